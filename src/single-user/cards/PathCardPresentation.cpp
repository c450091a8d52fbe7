/*
 * Builds the path card from nodes and animation clips, and switches between its looks. The looks
 * live in one animator: some methods set triggers, which wait until the animator takes them, and
 * others play a state at once, so a method that changes the look first clears triggers that would
 * contradict it. Clips call back by event name, and OnCreate turns those calls into events for the
 * control, which answers a progress request through OnUpdateProgressCallback. _isLocked remembers
 * the lock outside the animator, so that OnEnable can restore it.
 */
#include "single-user/cards/PathCardPresentation.h"

#include "engine/animation/AnimatedProperties.h"
#include "framework/helpers/TimedRoutines.h"
#include "framework/helpers/UiHelpers.h"
#include "services/theming/FranchiseData.h"
#include "ui-kit/animation/AnimatorExtensions.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<PathCardPresentation> TEMPLATE{"Presentations/PathCard"};

// Each name is both the name of a clip in CardAnimations and the state or trigger that the methods
// below ask for, so the two uses have to share one constant.
constexpr auto ANIM_JUST_COMPLETED = "JustCompleted";
constexpr auto ANIM_COMPLETE = "Complete";
constexpr auto ANIM_COMPLETE_NO_CHECKMARK = "CompleteNoCheckMark";
constexpr auto ANIM_RESET_PROGRESS = "ResetProgress";
constexpr auto ANIM_RESET_PROGRESS_BAR = "ResetProgressBar";
constexpr auto ANIM_LOCKED_TRIGGER = "Lock";
constexpr auto ANIM_UNLOCK_TRIGGER = "Unlock";
constexpr auto ANIM_RESET_PROGRESS_AND_LOCK_PATH_TRIGGER = "ResetProgressAndLockPath";
constexpr auto ANIM_RESET_PROGRESS_BAR_AND_LOCK_PATH_TRIGGER = "ResetProgressBarAndLockPath";

// Counted from the moment the trigger is set; in the clip the body reaches its largest scale,
// 1.06, at the same 0.4 seconds.
constexpr float WAIT_BEFORE_COMPLETION_SOUND = 0.4f;
// Longer than the clip's last movement, which ends at 1.3 seconds. The particles start at 0.3 and
// so get 2.2 seconds before they are switched off.
constexpr float CELEBRATION_LENGTH = 2.5f;
constexpr float LOOK_BLEND = 0.3f;

constexpr float CAPTION_HEIGHT = 230;
// The strip kept free for the bar, which sits 22 above the bottom and is 32 high, so it ends at
// 54. The caption's lines start at 70 + 16 = 86, which leaves 230 - 86 = 144, exactly the title's
// 86 plus the subtitle's 58.
constexpr float BAR_ROOM = 70;
constexpr Vector2 BAR_SIZE{560, 32};
// The reset toggle's discs derive from this: the toggle is 180 wide and its white disc 156, which
// leaves a dark ring of 12, while the red disc at 182 covers both when the toggle is on.
constexpr float BADGE_SIZE = 170;

// Clips find their targets by these paths, so the last parts must stay equal to the node names
// given in PathFace and Sparkles.
constexpr auto CHECKMARK = "Body/Completed";
constexpr auto SPARKLES = "Body/Sparkles";
constexpr auto PADLOCK = "Body/Lock";
constexpr auto COVER = "Body/Window/MainImage";

// The look shared by the three locking clips. The unlock clip starts its fades from these same
// values, 1 for the padlock and 0.3 for the cover, so the change begins without a jump.
ClipBuilder Locked(std::string name) {
    return ClipBuilder(std::move(name)).Hold(PADLOCK, Animated::Alpha, 1).Hold(COVER, Animated::Alpha, 0.3f);
}

/// What a clip does not drive returns to the open look.
Ref<AnimatorController> CardAnimations() {
    using namespace Animated;
    // clang-format off
    const auto justCompleted = ClipBuilder(ANIM_JUST_COMPLETED)
        .Animate("Body", UniformScale, {{0, 1}, {0.15f, 0.96f}, {0.4f, 1.06f}, {0.8f, 1}})
        .Animate(CHECKMARK, UniformScale, {{0.3f, 0}, {0.7f, 1, Ease::OutBack}})
        .Animate(SPARKLES, UniformScale, {{0.3f, 0.3f}, {1.2f, 1.2f, Ease::OutCubic}})
        .Animate(SPARKLES, Alpha, {{0.3f, 0}, {0.5f, 1}, {1.3f, 0}})
        .Call(0.3f, "EnableParticle")
        .Call(CELEBRATION_LENGTH, "OnCompleteFinished")
        .Call(CELEBRATION_LENGTH, "DisableParticle");
    // The padlock shakes for 0.4 seconds, then grows and fades out while the cover brightens over
    // the next 0.4.
    const auto unlock = ClipBuilder(ANIM_UNLOCK_TRIGGER)
        .Animate(PADLOCK, Angle, {{0, 0}, {0.1f, 14}, {0.25f, -14}, {0.4f, 0}})
        .Animate(PADLOCK, UniformScale, {{0.4f, 1}, {0.8f, 1.6f}})
        .Animate(PADLOCK, Alpha, {{0.4f, 1}, {0.8f, 0}})
        .Animate(COVER, Alpha, {{0.4f, 0.3f}, {0.8f, 1}});
    // The event at time 0 has the bar redrawn as the checkmark starts to shrink, not after it is
    // gone.
    const auto reset = ClipBuilder(ANIM_RESET_PROGRESS)
        .Animate(CHECKMARK, UniformScale, {{0, 1}, {0.4f, 0, Ease::InBack}})
        .Call(0, "UpdateProgress");

    // Of triggers that are set in one frame, the one listed last gives the look that stays.
    return ControllerBuilder("PathCard")
        .State("Open")
        .State(ANIM_COMPLETE_NO_CHECKMARK)
        .State(reset)
        .State(ClipBuilder(ANIM_RESET_PROGRESS_BAR).Call(0, "UpdateProgress").Length(LOOK_BLEND))
        .Triggered(unlock)
        .Triggered(ClipBuilder(ANIM_COMPLETE).Hold(CHECKMARK, UniformScale, 1))
        .Triggered(justCompleted)
        .Triggered(Locked(ANIM_RESET_PROGRESS_AND_LOCK_PATH_TRIGGER).Call(0, "UpdateProgress"), LOOK_BLEND)
        .Triggered(Locked(ANIM_RESET_PROGRESS_BAR_AND_LOCK_PATH_TRIGGER).Call(0, "UpdateProgress"), LOOK_BLEND)
        .Triggered(Locked(ANIM_LOCKED_TRIGGER));
    // clang-format on
}

Ui::Node Disc(std::string name, Color color, float diameter) {
    return Ui::Picture(std::move(name), Sprites::Circle(), color).Size(diameter);
}

Ui::Node Sparkles() {
    constexpr int COUNT = 8;
    std::vector<Ui::Node> stars;
    for (int star = 0; star < COUNT; ++star) {
        // Spreads the stars evenly on a circle of radius 340: with 8 of them the step is 45
        // degrees, so star 2 lands at (0, 340). The float factor comes first, which keeps the
        // division from being done in integers.
        const Vector3 place = Quaternion::Euler({0, 0, 360.0f * star / COUNT}) * Vector3(340, 0, 0);
        stars.push_back(
            Ui::Picture("Star", Sprites::Icon("star"), Colors::Yellow200).Size(110).Offset({place.x, place.y}));
    }
    // The group starts fully transparent; the celebration clip alone fades it in and out again.
    return Ui::Node("Sparkles").Group(0).Children(std::move(stars));
}

void ShowText(Text& label, const std::string& text, bool isShown) {
    label.SetText(text);
    label.GetSceneObject()->SetActive(isShown);
}

} // namespace

Ui::Node PathCardProgressBar::Template() {
    using namespace Kit;
    using Self = PathCardProgressBar;
    // Both full-size bars hang on the left edge, so the mask uncovers the fill from left to right
    // as it widens, without squeezing it.
    const auto bar = [](std::string name, Color color) {
        return Box(std::move(name), color).At(Align::Left).Size(BAR_SIZE.x, BAR_SIZE.y);
    };
    // clang-format off
    return Node("ProgressBar").Size(BAR_SIZE.x, BAR_SIZE.y).With<Self>().Clip(BAR_SIZE.y).PassTouches().Children({
        bar("Empty", Colors::Progress::Default).Into(&Self::_progressImageBackground),
        Node("Mask").At(Align::Left).Size(0, BAR_SIZE.y).Clip(BAR_SIZE.y).Into(&Self::_mask).Children({
            bar("Fill", Colors::Progress::Primary).Into(&Self::_progressImage),
            bar("Highlight", Colors::TransparentWhite300).Height(6).Offset({12, 6}).Into(&Self::_highlight),
        }),
    });
    // clang-format on
}

void PathCardProgressBar::SetProgress(float progress) {
    for (Image* image : {_progressImageBackground, _progressImage, _highlight}) image->SetEnabled(progress > 0);
    // Only the mask changes width, and the fill keeps its own: at 0.25 a fill of 560 shows 140.
    // The value is not clamped here, so the caller has to keep it between 0 and 1.
    _mask->SetWidth(_progressImage->GetRectTransform()->Width() * progress);
}

// The padlock starts transparent, the checkmark at scale 0 and the video button inactive, so a
// fresh card has the open look before any clip has run.
Ui::Node PathCardPresentation::PathFace(Ui::Node face) {
    using namespace Kit;
    using Self = PathCardPresentation;
    face.With([](Animator& animator) { animator.SetController(CardAnimations()); }).Into(&Self::_animator);
    // clang-format off
    return Face(std::move(face), "PathCard", {
        RoundedPanel("Caption", Colors::Layer::Default, CardMetrics::CORNER_RADIUS).Dock(Align::Bottom, CAPTION_HEIGHT)
            .PassTouches().Into(&Self::_caption).Children({
            // The lines sit high enough that the progress bar under them keeps clear of the subtitle.
            Node("Lines").Stretch({40, 40, 0, BAR_ROOM + 16}).Column({.ExpandWidth = true}).Children({
                CardLabel("Title", "", 68, Colors::Text::Default).Height(86).Into(&Self::_titleText),
                CardLabel("Subtitle", "", 46, Colors::Text::Subdued).Height(58).Into(&Self::_subTitleText),
            }),
        }),
        CardLabel("Name", "", 56, Colors::Text::Default).Dock(Align::Top, 70, {220, 30}).Into(&Self::_elementName),
        CardLabel("Bags", "", 44, Colors::Text::Subdued).Dock(Align::Top, 60, {220, 100}).Into(&Self::_bagMapping),
        PathCardProgressBar::Template().At(Align::Bottom, {0, 22}).Into(&Self::_progressSlider),
        Sparkles(),
        Disc("Lock", Colors::Gray1300, 260).Group(0).Children({Icon("Icon", Types::Icon::Lock, 150, Colors::White)}),
        Disc("Completed", Colors::Green800, BADGE_SIZE).At(Align::TopRight, {-120, -120}).Pivot(Vector2::Half).Scale(0)
            .Into(&Self::_completedImage).Children({Icon("Icon", Types::Icon::Checkmark, 120, Colors::White)}),
        RoundButton("PlayVideo", Types::Icon::MediaPlaySolid, Types::ColorStyle::SecondaryOnWhite)
            .At(Align::TopLeft, {36, -36}).Scale(1 / CardMetrics::Scale()).Inactive().Into(&Self::_playVideoButton),
        Disc("ResetToggle", Colors::Gray1300, BADGE_SIZE + 10).At(Align::TopLeft, {32, -32}).CatchTouches()
            .With<Toggle>().Into(&Self::_resetToggle).Children({
            Disc("Off", Colors::White, BADGE_SIZE - 14).At(Align::Center),
            Disc("On", Colors::Red900, BADGE_SIZE + 12).At(Align::Center).Into(&Toggle::SetCheckmark).Children({
                Icon("Icon", Types::Icon::Trash, 110, Colors::White),
            }),
        }),
    });
    // clang-format on
}

void PathCardPresentation::OnCreate() {
    BaseCardPresentation::OnCreate();
    _playVideoButton->OnClick += Bind(this, [this] { PlayVideoButtonClicked(); });
    _resetToggle->OnValueChanged += Bind(this, [this](bool isOn) { ResetToggleValue(isOn); });
    // These names must match the ones that the clips pass to Call in CardAnimations.
    _animator->ClipEvent("UpdateProgress") += Bind(this, [this] { UpdatePathProgress(); });
    _animator->ClipEvent("OnCompleteFinished") += Bind(this, [this] { CompleteAnimationFinished(); });
    _animator->ClipEvent("EnableParticle") += Bind(this, [this] { AnimationParticleToggle(true); });
    _animator->ClipEvent("DisableParticle") += Bind(this, [this] { AnimationParticleToggle(false); });
}

void PathCardPresentation::OnEnable() {
    BaseCardPresentation::OnEnable();
    SetResetToggleActive(false);
    // Comes before the lock is restored, because the control's handler may set the completed
    // trigger, which a locked card then has to drop.
    ComponentEnabled();
    // An animator forgets its state while it is inactive.
    if (_isLocked) {
        _animator->ResetTrigger(ANIM_COMPLETE);
        // Played directly, since the card was already locked and only its look has to come back.
        _animator->Play(ANIM_LOCKED_TRIGGER);
    }
}

void PathCardPresentation::OnUpdate() {
    BaseCardPresentation::OnUpdate();
    // Asks for the high refresh rate only while a blend or a clip is still running; a normalized
    // time of 1 means that the clip has reached its end.
    if (_animator->IsInTransition() || _animator->CurrentState().NormalizedTime < 1)
        TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
}

void PathCardPresentation::PathCardInit(bool imageFillsContainer, const PathCardTexts& texts,
                                        const std::string& presentationName) {
    const bool hasCaption = !texts.Headline.empty() || !texts.Subtitle.empty();
    _caption->SetActive(hasCaption);
    // With a caption the image ends at the caption's top edge, 230 up; without one it reaches down
    // to the bar's strip at 70.
    SetBottom(_mainImage->GetRectTransform(), hasCaption ? CAPTION_HEIGHT : BAR_ROOM);
    ResizeMainImage(imageFillsContainer);

    ShowText(*_titleText, texts.Headline, !texts.Headline.empty());
    ShowText(*_subTitleText, texts.Subtitle, !texts.Subtitle.empty());
    ShowText(*_bagMapping, texts.BagMapping, !texts.BagMapping.empty());
    ShowText(*_elementName, texts.PathName, !texts.BagMapping.empty());
    if (!presentationName.empty()) GetSceneObject()->Name = "PathCardPresentation_" + presentationName;
}

void PathCardPresentation::ApplyFranchiseData(const FranchiseData& franchiseData) {
    BaseCardPresentation::ApplyFranchiseData(franchiseData);
    // Paler, since a theme may give the bar the same colour.
    if (franchiseData.Model.SecondaryColorHex)
        _progressSlider->SetBackgroundColor(franchiseData.SecondaryColor().WithAlpha(0.2f));
    if (franchiseData.Model.ProgressBarColorHex) _progressSlider->SetBarColor(franchiseData.ProgressBarColor());
}

void PathCardPresentation::SetLockedState(bool locked) {
    // Repeated calls do not restart a clip. A new card starts out unlocked, so a first call with
    // false changes nothing.
    if (locked != _isLocked) ChangeLock(locked, locked ? ANIM_LOCKED_TRIGGER : ANIM_UNLOCK_TRIGGER);
}

void PathCardPresentation::ResetProgressAndLock(bool isPathCompleted) {
    // A completed look that is still waiting would bring the checkmark back after the progress is
    // gone. The lock change below skips the comparison in SetLockedState, so that a card that is
    // already locked also gets its bar redrawn.
    _animator->ResetTrigger(ANIM_COMPLETE);
    ChangeLock(true, isPathCompleted ? ANIM_RESET_PROGRESS_AND_LOCK_PATH_TRIGGER
                                     : ANIM_RESET_PROGRESS_BAR_AND_LOCK_PATH_TRIGGER);
}

void PathCardPresentation::ChangeLock(bool locked, AnimatorId trigger) {
    // A lock that has not been shown yet must not be shown after this.
    if (!locked) {
        // If a card is locked and unlocked before the animator runs, both triggers are waiting,
        // and Lock, being listed last, would win over Unlock.
        for (const AnimatorId locking : {ANIM_LOCKED_TRIGGER, ANIM_RESET_PROGRESS_AND_LOCK_PATH_TRIGGER,
                                         ANIM_RESET_PROGRESS_BAR_AND_LOCK_PATH_TRIGGER})
            _animator->ResetTrigger(locking);
    }
    PulseTrigger(_animator, trigger);
    _button->Interactable = !locked;
    _playVideoButton->SetEnabled(!locked);
    // OnEnable and SetLockedState go by this flag, not by the animator.
    _isLocked = locked;
}

// Only sets a trigger, so the look can still be waiting when the card is reset or locked; that is
// why those methods clear it first.
void PathCardPresentation::OnEnableCallback() { _animator->SetTrigger(ANIM_COMPLETE); }

void PathCardPresentation::SetCompletedNoCheckMark() {
    _animator->Play(ANIM_COMPLETE_NO_CHECKMARK);
    _isLocked = false;
}

void PathCardPresentation::DoCompletedWithConfetti() {
    // An inactive card gets no clip and no sound, and so no CompleteAnimationFinished either; the
    // control makes up for that flag at its next check.
    if (!GetSceneObject()->ActiveInHierarchy()) return;
    _animator->SetTrigger(ANIM_JUST_COMPLETED);
    StartRoutine(Utils::WaitAndActionCo(WAIT_BEFORE_COMPLETION_SOUND, Bind(this, [this] { CompletePathPlaySound(); })));
}

void PathCardPresentation::ResetProgress(bool noResetAnimation) {
    _animator->ResetTrigger(ANIM_COMPLETE);
    // ResetProgress starts the checkmark at full scale and shrinks it, while ResetProgressBar has
    // no checkmark movement and only asks for the bar to be redrawn.
    _animator->Play(noResetAnimation ? ANIM_RESET_PROGRESS_BAR : ANIM_RESET_PROGRESS);
}

void PathCardPresentation::SetResetToggleActive(bool isActive) {
    // Silent, because a normal change would reach the control as ResetToggleValue, with its sound
    // and its event, although nobody tapped.
    _resetToggle->SetIsOnWithoutNotify(false);
    _resetToggle->GetSceneObject()->SetActive(isActive);
}

} // namespace QudaPlatform
