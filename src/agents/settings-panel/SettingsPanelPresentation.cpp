/*
 * Builds two interchangeable views of the same settings: a card of switches driven by animators,
 * and a pair of large buttons that swap their icons. In both, a click changes nothing by itself:
 * it sends out the state the view last received, and the look changes when `SetFeatureState` is
 * called in answer. The card view shows and hides by animator triggers and holds a high refresh
 * rate while they play, whereas the other view activates or deactivates its container.
 */
#include "agents/settings-panel/SettingsPanelPresentation.h"

#include "engine/animation/AnimatedProperties.h"
#include "engine/ui/widgets/Selectable.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/ButtonVariants.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

// These name the clips and also the triggers that `SetFeatureState` sets, so both uses must stay
// the same.
constexpr auto BUTTON_ON = "ButtonOn";
constexpr auto BUTTON_OFF = "ButtonOff";
// Each panel clip fires this at its end, and `OnCreate` listens for it to release the refresh rate
// hold.
constexpr auto ANIMATION_ENDED = "OnHideOrShowAnimationEnded";

const Ui::ViewTemplate<SettingsPanelPresentation> TEMPLATE{"Presentations/SettingsPanel"};
const Ui::ViewTemplate<SettingsPanelNewPresentation> NEW_TEMPLATE{"Presentations/SettingsPanelNew"};

// "Unset" holds no pose, so the look from the template stands until the first trigger. The blend
// time separates the two uses: icons swap at once with 0, the switch glides for 0.12 s.
Ref<AnimatorController> OnAndOff(ClipBuilder (*pose)(ClipBuilder, bool), float blendSeconds) {
    return ControllerBuilder("Toggle")
        .State("Unset")
        .Triggered(pose(ClipBuilder(BUTTON_ON), true), blendSeconds)
        .Triggered(pose(ClipBuilder(BUTTON_OFF), false), blendSeconds);
}

ClipBuilder SwitchPose(ClipBuilder clip, bool on) {
    // The empty path is the animated object itself. On a switch of 88 by 48 the 40 wide knob at x
    // = 20 reaches 40 of the 44 to the edge, leaving 4, the same gap as above and below it.
    return clip.Hold("", Animated::Tint, on ? Colors::Green600 : Colors::Gray300)
        .Hold("Knob", Animated::AnchoredPosition, {on ? 20.0f : -20.0f, 0});
}

// Exactly one of the two icons is active in either pose. The paths are the names of the children
// made in `Row`.
ClipBuilder IconPose(ClipBuilder clip, bool on) {
    return clip.Hold("On", Animated::Active, on).Hold("Off", Animated::Active, !on);
}

// Hiding works by alpha, raycasts and scale, not by deactivating the object, so the animator stays
// able to take the next trigger. "Panel/Card" has to match the node names in `Template`.
Ref<AnimatorController> PanelAnimations() {
    const auto clip = [](std::string name, bool shown, float seconds) {
        return ClipBuilder(std::move(name))
            .Hold("", Animated::Alpha, shown ? 1 : 0)
            .Hold("", Animated::BlocksRaycasts, shown)
            .Hold("Panel/Card", Animated::UniformScale, shown ? Kit::ByDevice(1, 1.25f) : 0.8f)
            .Length(seconds)
            .CallAtEnd(ANIMATION_ENDED);
    };
    // The immediate clip has no blend and lasts 0.01 s, yet it still reaches its end and fires the
    // event that frees the hold.
    return ControllerBuilder("SettingsPanel")
        .Triggered(clip("HideSettings", false, 0.2f), 0.2f)
        .Triggered(clip("ShowSettings", true, 0.2f), 0.2f)
        .Triggered(clip("ShowSettingsImmediate", true, 0.01f));
}

} // namespace

void ISettingsPanelPresentation::Show(Action<> onComplete) {
    ShowImmediate();
    onComplete();
}

// The card view inherits this. Its `HideImmediate` sets the hide trigger, so the callback runs as
// the animation starts, not when it ends.
void ISettingsPanelPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    onComplete();
}

// clang-format off
Ui::Node SettingsPanelToggleButton::Row(std::string name, Types::Icon on, Types::Icon off, Ui::Node label,
                                        Ui::Node toggle) {
    using namespace Kit;
    // The icon and the switch each have an animator under this row. `SetFeatureState` finds both
    // by going up to the row, and `SetFeaturePanelActive` turns the whole row on or off, so the
    // switch must stay a direct child of it.
    return Node(std::move(name)).Row({.Spacing = 16}).Children({
        Node("Icon").Size(36).Set(&Animator::SetController, OnAndOff(IconPose, 0))
            .Children({Icon("On", on, 36), Icon("Off", off, 36).Inactive()}),
        label.GrowWidth(),
        toggle.Size(88, 48).With<Button, SettingsPanelToggleButton>()
            .Set(&Animator::SetController, OnAndOff(SwitchPose, 0.12f))
            .Children({Box("Knob", Colors::White, 20).Size(40)}),
    });
}

Ui::Node SettingsPanelPresentation::Template() {
    using namespace Kit;
    using Self = SettingsPanelPresentation;
    using enum Types::Icon;
    const auto label = [] { return Label("Label", Typography::LabelMD, Colors::Text::Default, Align::Left); };
    const auto toggle = [](std::string name) { return Box(std::move(name), Colors::Gray300, 24); };
    // The start values, alpha 0 and no raycasts, equal the hidden pose, so the panel is neither
    // seen nor touched before a trigger arrives.
    return Node().Screen().Group(0).Set(&CanvasGroup::SetBlocksRaycasts, false)
        .Set(&Animator::SetController, PanelAnimations()).Into(&Self::_animator).Children({
            Dimmer("Panel").Children({
                Card("Card").Width(360).Column({.Spacing = 20, .Padding = 28, .ExpandWidth = true}).FitHeight()
                    .Children({
                        Label("Title", Typography::HeadingLG).Into(&Self::_title),
                        SettingsPanelToggleButton::Row("Sound", VolumeHigh, VolumeSlash,
                            label().Into(&Self::_soundLabel), toggle("SoundButton").Into(&Self::_soundButton)),
                        SettingsPanelToggleButton::Row("Music", MusicNote, MusicNoteSlash,
                            label().Into(&Self::_musicLabel), toggle("MusicButton").Into(&Self::_musicButton)),
                    }),
            }),
        });
}

Ui::Node SettingsPanelNewPresentation::Template() {
    using namespace Kit;
    using Self = SettingsPanelNewPresentation;
    const Vector2 size = DisplayUtility::IsTablet() ? ButtonsContainerSizeTablet : ButtonsContainerSizePhone;
    const ButtonOptions options{.size = Types::Size::XtraLarge, .style = Types::ColorStyle::Secondary,
                                .icon = Types::Icon::VolumeHigh, .hasPadding = false};
    const auto toggle = [&](std::string name) {
        // The scale brings a button of the kit's size to the full height of the container, 250 on
        // a phone.
        return ActionButton(std::move(name), options).Scale(size.y / MorvikResources::GetButtonSize(options.size));
    };
    constexpr float SCALE = 0.6f;
    // The distance of each button's centre from the middle. On a phone (250 + 16) / 2 = 133, so
    // the centres are 266 apart and buttons 250 wide leave the spacing of 16, before the container
    // is scaled.
    const float apart = (size.y + ButtonsSpacing) / 2;
    // Each button is named under it, as the switches of the other panel are beside them.
    const auto caption = [&](std::string name, float x, Handle<Text> Self::* field) {
        // The captions stand outside the scaled container, so the scale is worked into their
        // offsets. On a phone the left one is at x = -133 * 0.6 = -79.8 and y = -(250 * 0.6 / 2 +
        // 44) = -119, which is 44 below the button's lower edge.
        return Panel(std::move(name), Colors::TransparentBlack1000, BorderRadius::Round)
            .Offset({x * SCALE, -(size.y * SCALE / 2 + 44)}).Row({.Padding = {16, 4}}).Fit().PassTouches()
            .Children({Label("Text", Typography::HeadingLG, Colors::White).SingleLine().Into(field)});
    };
    // The buttons stand on the screen itself, with no card of their own: the usual dimmer, blended as light adds up,
    // left a hub's markers at two thirds of their brightness between them, where a child took them for part of the
    // settings. Behind this one the screen reads as behind.
    return Node().Screen().Children({
        Dimmer("Container").Tint(Colors::TransparentBlack1400).Into(&Self::_container).Children({
            Node("Buttons").Size(size.x, size.y).Scale(SCALE).Children({
                toggle("SoundButton").Offset({-apart, 0}).Into(&Self::_soundsToggle),
                toggle("MusicButton").Offset({apart, 0}).Into(&Self::_musicToggle),
            }),
            caption("SoundLabel", -apart, &Self::_soundLabel),
            caption("MusicLabel", apart, &Self::_musicLabel),
            SafeArea().Children({
                RoundButton("Close", Types::Icon::Close).At(Align::TopRight).Into(&Self::_closeButton),
            }),
        }),
    });
}
// clang-format on

void SettingsPanelToggleButton::OnCreate() {
    // Sends the stored state without flipping it; the listener decides on the new one and returns
    // it through `SetFeatureState`.
    RequireComponent<Button>()->OnClick += Bind(this, [this] { OnToggleClick(_state); });
}

// `OnEnable` calls this too, with the stored state, so a row that was inactive takes up its pose
// again.
void SettingsPanelToggleButton::SetFeatureState(bool state) {
    _state = state;
    // The search starts at the row and includes inactive objects, so the icon's animator is found
    // as well as the switch's own.
    for (Animator* animator : GetTransform()->Parent()->GetComponentsInChildren<Animator>(true)) {
        // The opposite trigger may still be pending after a quick change and would otherwise fire
        // later and undo this one.
        animator->ResetTrigger(state ? BUTTON_OFF : BUTTON_ON);
        animator->SetTrigger(state ? BUTTON_ON : BUTTON_OFF);
    }
}

void SettingsPanelPresentation::OnCreate() {
    _animator->ClipEvent(ANIMATION_ENDED) += Bind(this, &SettingsPanelPresentation::OnHideOrShowAnimationEnded);
    _soundButton->OnToggleClick += Bind(this, [this](bool state) { OnFeatureClicked(Feature::Sfx, state); });
    _musicButton->OnToggleClick += Bind(this, [this](bool state) { OnFeatureClicked(Feature::Music, state); });
}

void SettingsPanelPresentation::UpdateLocalizations() {
    const ILocalizationService& texts = Require(GetLocalizationService());
    _title->SetText(texts.GetString("Settings/Title"));
    _soundLabel->SetText(texts.GetString("Settings/Sounds"));
    _musicLabel->SetText(texts.GetString("Settings/Music"));
}

// There is no row for `BrickPreview`, so callers must expect null and skip it.
SettingsPanelToggleButton* SettingsPanelPresentation::ButtonOf(Feature feature) const {
    if (feature == Feature::BrickPreview) return nullptr;
    return feature == Feature::Sfx ? _soundButton : _musicButton;
}

void SettingsPanelPresentation::SetFeatureState(Feature feature, bool state) {
    if (auto* button = ButtonOf(feature)) button->SetFeatureState(state);
}

void SettingsPanelPresentation::SetFeaturePanelActive(Feature feature, bool on) {
    if (auto* button = ButtonOf(feature)) button->GetTransform()->Parent()->GetSceneObject()->SetActive(on);
}

void SettingsPanelPresentation::Show(Action<> onComplete) {
    // The callback does not wait for the animation, so whatever follows it runs while the card is
    // still fading in.
    Animate("ShowSettings");
    onComplete();
}

/// The latest trigger wins.
void SettingsPanelPresentation::Animate(std::string_view trigger) {
    // Follows the request, not the animation: a panel that is fading out already counts as hidden.
    _isShowing = trigger != "HideSettings";
    // A show and a hide before the animator's next update would leave both triggers set; clearing
    // all of them first leaves just the last.
    for (const char* other : {"ShowSettings", "ShowSettingsImmediate", "HideSettings"}) _animator->ResetTrigger(other);
    _animator->SetTrigger(trigger);
    // An inactive object plays no clip, so no end event would come to release the hold. One taken
    // here ends with that event or in `OnDisable`.
    if (IsActiveAndEnabled()) _fullRate.emplace(*this, HighRefreshRateType::TwoDimensional);
}

void SettingsPanelNewPresentation::OnCreate() {
    _closeButton->OnClick += Bind(this, [this] { OnCloseClicked(); });
    _soundsToggle->OnClick += Bind(this, [this] { OnFeatureClicked(Feature::Sfx, _sfxOn); });
    _musicToggle->OnClick += Bind(this, [this] { OnFeatureClicked(Feature::Music, _musicOn); });
}

void SettingsPanelNewPresentation::OnUpdate() {
    Presentation::OnUpdate();
    ClickOnBackKey(_closeButton->GetSceneObject());
}

void SettingsPanelNewPresentation::UpdateLocalizations() {
    const ILocalizationService& texts = Require(GetLocalizationService());
    _soundLabel->SetText(texts.GetString("Settings/Sounds"));
    _musicLabel->SetText(texts.GetString("Settings/Music"));
}

// The stored flag is what the next click sends. After a call with true the speaker icon shows and
// a click reports true; the answer with false then puts the crossed icon in its place.
// `BrickPreview` matches neither branch and is ignored.
void SettingsPanelNewPresentation::SetFeatureState(Feature feature, bool state) {
    using enum Types::Icon;
    if (feature == Feature::Sfx) {
        _sfxOn = state;
        _soundsToggle->SetIcon(Kit::IconSprite(state ? VolumeHigh : VolumeSlash), Color::Black);
    } else if (feature == Feature::Music) {
        _musicOn = state;
        _musicToggle->SetIcon(Kit::IconSprite(state ? MusicNote : MusicNoteSlash), Color::Black);
    }
}

} // namespace QudaPlatform
