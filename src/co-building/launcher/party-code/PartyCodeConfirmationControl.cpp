// The guest's moment of joining: a large "you're in", a burst of bricks that stops in mid-air, then on by itself.

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/party-code/IPartyCodeConfirmationControl.h"
#include "co-building/ui/OnboardingBricksEffect.h"
#include "co-building/ui/TransformExtensions.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/Sounds.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/MorvikTextStyle.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Names the sound twice, in the library entry below and in the call that plays it from Celebrate,
// so both have to keep using this one constant.
constexpr auto CELEBRATION_SOUND = "vn_celebration";

const LibrarySound CELEBRATION(AudioLibrary::VARNEL, CELEBRATION_SOUND, Melody({0, 4, 7, 12, 16, 19, 24}, 0.07f, 0.5f));
constexpr auto TITLE = "Title";
constexpr auto BRICKS_IMAGE = "BricksImage";

/// The title in the sheet, and the bricks over the whole screen in both layouts, each under the same names.
class PartyCodeConfirmationPresentation final : public BaseLauncherScreenPresentation {
public:
    // The portrait parent starts active and the landscape one inactive, a starting state that
    // UpdateLayout replaces with the real orientation. The pictures and the effect node cover the
    // whole screen, so they pass touches on to what lies beneath them. The title is built by a
    // lambda because the phone sheet and the tablet sheet each need a node of their own.
    static Ui::Node Template() {
        using namespace Kit;
        using Self = PartyCodeConfirmationPresentation;
        const auto title = [] {
            return Label(TITLE, Typography::HeadingXL, Colors::Text::Varnel::Default)
                .Stretch(24)
                .With<MorvikTextStyle>();
        };
        // clang-format off
        return Screen({
            Elements({
                Node("PortraitLayout").Stretch().Into(&Self::_portraitLayoutParent).Children({
                    RawPicture(BRICKS_IMAGE).Stretch().PassTouches(),
                }),
                Node("LandscapeLayout").Stretch().Inactive().Into(&Self::_landscapeLayoutParent).Children({
                    RawPicture(BRICKS_IMAGE).Stretch().PassTouches(),
                }),
                Node("BricksEffect").Stretch().PassTouches()
                    .With([](OnboardingExplodingBricksEffect& effect) {
                        effect.SetTemplates(nullptr, &ObjectTemplate::Get(OnboardingBricks::EXPLODING));
                    })
                    .Into(&Self::_bricksEffect),
            }),
            PhoneSheet(240, 200, {title()}),
            TabletSheet(0, 0, {title()}),
        });
        // clang-format on
    }

    // Raised when the wait runs out; the control subscribes to it in Construct and turns it into
    // an event for the launcher.
    Event<> NextScreenEvent;
    // In seconds, counted from the end of the show transition and not from its start.
    float _invokeNextScreenDelay = 3;
    // In seconds, and started together with the wait above. With 1.5 against 3, the bricks fly for
    // the first half and hang still for the second.
    float _particleEffectDuration = 1.5f;

    // Cancels a pending wait first, so that two calls in a row still lead to one NextScreenEvent.
    // A restart counts the full delay again: stopped after 2 s and started anew, the screen stays
    // another 3 s.
    void StartTransitionToNextScreen() {
        CancelTransitionToNextScreen();
        _invokeNextScreenCoroutine =
            Tweens::DelayedCall(this, _invokeNextScreenDelay, Bind(this, [this] { NextScreenEvent(); }));
    }

    // The field is emptied before the old tween is killed, so it no longer refers to the tween by
    // the time Kill runs. This is also called with no wait pending, as on the first start.
    void CancelTransitionToNextScreen() { std::exchange(_invokeNextScreenCoroutine, nullptr).Kill(); }

    bool IsWaitingToMoveOn() const { return _invokeNextScreenCoroutine.IsActive(); }
    OnboardingExplodingBricksEffect* BricksEffect() const { return _bricksEffect; }

    // The celebration and the wait begin in the callback given to the base class, so the bricks
    // don't burst while the screen is still coming in. The caller's callback runs last and finds
    // the wait already started, which lets it cancel the wait; it may be empty.
    void Show(Action<> onComplete) override {
        BaseLauncherScreenPresentation::Show(Bind(this, [this, onComplete = std::move(onComplete)] {
            ShowCelebration();
            StartTransitionToNextScreen();
            if (onComplete) onComplete();
        }));
    }
    // There is no transition to wait for here, so the same two steps follow directly after the
    // base call.
    void ShowImmediate() override {
        BaseLauncherScreenPresentation::ShowImmediate();
        ShowCelebration();
        StartTransitionToNextScreen();
    }
    void Hide(Action<> onComplete) override {
        BaseLauncherScreenPresentation::Hide(Bind(this, [this, onComplete = std::move(onComplete)] {
            CancelTransitionToNextScreen();
            if (onComplete) onComplete();
        }));
    }
    // Without the cancelling, the wait would outlive the screen's showing and raise
    // NextScreenEvent from a hidden screen.
    void HideImmediate() override {
        BaseLauncherScreenPresentation::HideImmediate();
        CancelTransitionToNextScreen();
    }

protected:
    // Works on the title that UpdateLayout has looked up, so it changes nothing if no title was
    // found by then. The type and size set here replace the heading style from the template.
    // Without a localization service the text stays as it is, and without a theme the template's
    // colour stays.
    void OnFirstFrame() override {
        BaseLauncherScreenPresentation::OnFirstFrame();
        if (!_titleText) return;
        _titleText->SetType(Typography::TextType::Header);
        _titleText->SetSize(Typography::TextSize::xxxl);
        Text* text = _titleText->GetText();
        if (ILocalizationService* localization = GetLocalizationService())
            text->SetText(localization->GetString(TermsCollection::OnboardingYoureIn, true));
        if (const VarnelFranchiseData* theme = GetFranchiseData()) text->SetColor(theme->TextColor());
    }

    // Keeps exactly one of the two layout parents active and points the effect at the picture
    // inside it. The lookups are repeated on each run, because another orientation means another
    // picture.
    void UpdateLayout() override {
        const bool portrait = Engine::IsPortrait(Engine::Screen::Orientation());
        if (_portraitLayoutParent) _portraitLayoutParent->GetSceneObject()->SetActive(portrait);
        if (_landscapeLayoutParent) _landscapeLayoutParent->GetSceneObject()->SetActive(!portrait);
        // Searched from the current sheet and not from the screen's root, since the phone and
        // tablet sheets both hold a node with this name.
        if (LauncherSheetContent* sheet = GetSheetContent())
            _titleText = TransformExtensions::FindComponent<MorvikTextStyle>(sheet->GetTransform(), TITLE);
        RectTransform* shown = portrait ? _portraitLayoutParent : _landscapeLayoutParent;
        if (!shown || !_bricksEffect) return;
        // The search starts at the shown parent for the same reason: both layouts name their
        // picture alike, and a search from higher up could return the one in the inactive layout,
        // where the bricks would not be seen.
        _particleRawImage = TransformExtensions::FindComponent<RawImage>(shown->GetTransform(), BRICKS_IMAGE);
        _bricksEffect->SetDisplayTarget(_particleRawImage);
        // The bricks take the two colours of the screen's own background gradient, so they follow
        // whatever options the background uses.
        const GradientBackgroundOptions colours = GradientOf(GetBackgroundOptions());
        _bricksEffect->SetColor(colours.Color1, colours.Color2);
    }

    // Carries just the two colours over into the platform gradient type; its other settings keep
    // that type's defaults.
    LauncherBackgroundOptions GetPhoneBackgroundOptions() override {
        const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetPhoneBackgroundOptions());
        PlatformGradientBackgroundOptions options;
        options.Color1 = base.Color1;
        options.Color2 = base.Color2;
        return options;
    }

    // The screen brings its own burst of bricks, so the falling ones are turned off.
    bool ShouldShowFallingBricksEffect() const override { return false; }

private:
    void ShowCelebration() {
        if (!_bricksEffect) return;
        _bricksEffect->EnableEffect(true, false);
        // Drops the timer of an earlier showing. If the screen were shown again 1 s after the
        // first burst, the old timer would otherwise stop the new bricks after 0.5 s instead of
        // 1.5 s.
        _freeze.Kill();
        // The bricks stop where they are, in mid-air.
        _freeze = Tweens::DelayedCall(this, _particleEffectDuration, Bind(this, [this] {
                                          // Checked again because this runs 1.5 s later, when the
                                          // effect may be gone.
                                          if (_bricksEffect) _bricksEffect->PauseEffect();
                                      }));
    }

    Handle<RectTransform> _portraitLayoutParent;
    Handle<RectTransform> _landscapeLayoutParent;
    Handle<MorvikTextStyle> _titleText;
    Handle<RawImage> _particleRawImage;
    Handle<OnboardingExplodingBricksEffect> _bricksEffect;
    // Holds the pending move to the next screen; StartTransitionToNextScreen fills it and
    // CancelTransitionToNextScreen empties it.
    Tween _invokeNextScreenCoroutine;
    Tween _freeze;
};

/// Moves on to the avatar chooser once the celebration has had its 3 s; the launcher stops and restarts the wait
/// around its leave question.
class PartyCodeConfirmationControl final
    : public BaseLauncherScreenControl<PartyCodeConfirmationPresentation, BaseLauncherScreenAbstraction>,
      public virtual IPartyCodeConfirmationControl {
public:
    using BaseLauncherScreenControl::BaseLauncherScreenControl;

    void CancelTransitionToNextScreen() override { Presentation->CancelTransitionToNextScreen(); }
    void StartTransitionToNextScreen() override { Presentation->StartTransitionToNextScreen(); }

    // Both ways of showing wrap the caller's callback with Celebrate, so the sound belongs to the
    // completion of the showing and not to its start.
    void Show(Action<> onComplete) override { BaseLauncherScreenControl::Show(Celebrate(std::move(onComplete))); }
    void ShowImmediate(Action<> onComplete) override {
        BaseLauncherScreenControl::ShowImmediate(Celebrate(std::move(onComplete)));
    }

protected:
    void Construct() override {
        // The base runs first, so that the unsubscribing below comes after any subscription made
        // there.
        BaseLauncherScreenControl::Construct();
        Presentation->NextScreenEvent += Bind(this, &PartyCodeConfirmationControl::OnNextScreenEvent);
        // This screen keeps the theme that it was made in.
        if (FranchiseManager* themes = Abstraction->FranchiseManager.Get())
            themes->FranchiseChanged -= Bind(this, &PartyCodeConfirmationControl::OnFranchiseChanged);
    }

    std::unique_ptr<EventArgument> GenerateBackButtonEventArgument() override {
        return std::make_unique<PartyCodeConfirmationBackButtonEventArgument>();
    }

private:
    void OnNextScreenEvent() { Raise(PartyCodeConfirmationNextScreenEventArgument{}); }

    // The returned action runs later, so it captures a handle to the audio manager and tests it at
    // that time, and it doesn't capture the control itself. The sound starts before the caller's
    // callback, which may be empty.
    Action<> Celebrate(Action<> onComplete) {
        return [audio = Handle<IAudioManager>(GetAudioManager()), onComplete = std::move(onComplete)] {
            if (audio) audio->PlaySfxForId(CELEBRATION_SOUND, 0, false);
            if (onComplete) onComplete();
        };
    }
};

const Ui::ViewTemplate<PartyCodeConfirmationPresentation> TEMPLATE{"Presentations/CoBuilding/PartyCodeConfirmation"};

// Builds the screen for a request: the view comes first, because the control takes it in its
// constructor along with an abstraction made from the same options.
const AgentKind<IPartyCodeConfirmationControl, PartyCodeConfirmationCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<PartyCodeConfirmationPresentation>(request);
        view->GetSceneObject()->Name = "PartyCodeConfirmation";
        return Make<PartyCodeConfirmationControl>(view, Make<BaseLauncherScreenAbstraction>(request.Options),
                                                  request.Parent, factory.AudioManager, request.Options);
    });

} // namespace
} // namespace QudaPlatform::CoBuilding
