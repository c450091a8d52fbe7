#include "ui-kit/button/ButtonStateController.h"

#include "engine/async/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/components/ImageShadowFitter.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/components/MorvikTextStyle.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Motion.h"

namespace QudaPlatform {
namespace {

using Types::ButtonState;
namespace Motion = Morvik::Motion;

constexpr float LARGEST_CAPTION = 18;
constexpr float SPINNER_DEGREES_PER_SECOND = 200;
constexpr float BEZEL_TRAVEL = 2;

StylizedPanel* PanelUnder(RectTransform* parent, const std::string& name) {
    SceneObject* object = SearchOrCreateGameObject(parent, name);
    if (Image* plain = object->GetComponent<Image>()) plain->Destroy();
    return object->GetOrAddComponent<StylizedPanel>();
}

RectTransform* StretchedUnder(RectTransform* parent, const std::string& name) {
    RectTransform* rect = SearchOrCreateChild<CanvasGroup>(parent, name)->GetRectTransform();
    rect->Stretch();
    return rect;
}

void SetTopOffset(RectTransform& rect, float offset) { rect.SetOffsetMax({0, offset}); }

void SetBottomOffset(RectTransform& rect, float offset) { rect.SetOffsetMin({0, offset}); }

/// Starts at `from` at once, in place of the tween that `slot` held.
template <class Owner, class T, class Setter>
void Animate(Tween& slot, Owner& owner, T from, T to, float duration, Setter set) {
    slot.Kill();
    set(owner, from);
    const auto tick = [&owner, set](T value) {
        set(owner, value);
        AnimationEventBroadcaster::NotifyAnimationUpdate();
    };
    slot = Tweens::Value(&owner, from, to, duration, tick)
               .SetEase(Morvik::Easing::Default)
               .OnComplete(Bind(&owner, [&owner, set, to] { set(owner, to); }));
}

} // namespace

ComponentManager::ComponentManager(RectTransform* buttonRoot) : Resources(MorvikResources::Instance()) {
    StateRoot = StretchedUnder(buttonRoot, "State");
    BackgroundStylizedPanel = PanelUnder(StateRoot, "Background");
    BackgroundStylizedPanel->GetRectTransform()->Stretch();

    auto* mask = SearchOrCreateChild<Mask>(BackgroundStylizedPanel->GetRectTransform(), "BackgroundProgressMask");
    mask->SetShowMaskGraphic(false);
    mask->GetSceneObject()->GetOrAddComponent<Image>();
    ProgressMaskRectTransform = mask->GetRectTransform();
    BackgroundProgressStylizedPanel = PanelUnder(ProgressMaskRectTransform, "BackgroundProgressImage");
    ProgressMaskRectTransform->SetAnchorsAndPivot(PointOf(Align::Left));
    BackgroundProgressStylizedPanel->GetRectTransform()->SetAnchorsAndPivot(PointOf(Align::Left));

    ContentRoot = StretchedUnder(StateRoot, "Content");
    ContentRoot->GetSceneObject()->GetOrAddComponent<HorizontalLayoutGroup>();
    Text = SetUpCaption(SearchOrCreateGameObject(ContentRoot, "Text"), LARGEST_CAPTION);
    Icon = SearchOrCreateChild<ImageShadowFitter>(ContentRoot, "Icon");
    Icon->GetSceneObject()->SetActive(false);
    Spinner = SearchOrCreateChild<Image>(ContentRoot, "Spinner");
    Spinner->GetSceneObject()->SetActive(false);
}

void ComponentManager::SetProgress(float progress) {
    _progress = progress;
    RefreshProgress();
}

void ComponentManager::RefreshProgress() {
    const Vector2 size = BackgroundStylizedPanel->GetRectTransform()->Size();
    ProgressMaskRectTransform->SetSizeDelta({size.x * _progress, size.y});
    BackgroundProgressStylizedPanel->GetRectTransform()->SetSizeDelta(size);
}

void ComponentManager::TurnSpinner() {
    Spinner->GetTransform()->Rotate({0, 0, SPINNER_DEGREES_PER_SECOND * Time::Delta()});
}

void ComponentManager::KillAnimations() {
    for (const Tween& tween :
         {Running.Color, Running.ShadowSize, Running.Bezel, Running.ContentOffset, Running.Padding, Running.Scale})
        tween.Kill();
}

ButtonProperties::ButtonProperties(Types::ButtonState state, const ButtonOptions& options)
    : ButtonState(state),
      Colors(Morvik::Button::GetColorConfiguration(options.appearance, options.style).GetState(state)),
      BackgroundStylizedPanelOptions(MorvikResources::GetBackgroundStylizedPanelOptions(
          options.appearance, options.style, state, options.GetSize(), false, options.shadow)) {
    const float travel = state == Types::ButtonState::Pressed ? -BEZEL_TRAVEL : BEZEL_TRAVEL;
    const float pixels =
        IsElevated(options.appearance) ? MorvikResources::GetButtonBezel(options.appearance) + travel : 0;
    BezelOffset = pixels / DisplayUtility::GetDisplayScaleFactor();
}

void ButtonStateController::Activate(ButtonState previous) {
    const StylizedPanelOptions from = _parts.BackgroundStylizedPanel->GetCurrentOptions();
    // A fade that is under way would end in the colour of a style or state that no longer holds.
    _parts.Running.Color.Kill();
    if (std::exchange(_parts.Appearance, _options.appearance) != _options.appearance) SettlePose();
    RefreshBackground();
    RefreshContent();
    if (_properties.ButtonState == ButtonState::Disabled) RefreshSpinner();

    if (previous == _properties.ButtonState) return;
    if (IsElevated(_options.appearance))
        AnimateElevated(from, ButtonProperties(previous, _options).BezelOffset);
    else
        AnimateFlat(from);
}

void ButtonStateController::SettlePose() {
    _parts.KillAnimations();
    _parts.StateRoot->SetLocalScale(Vector3::One * TargetScale());
    // The content stands on the face, clear of the band below it.
    SetBottomOffset(*_parts.ContentRoot, _properties.BackgroundStylizedPanelOptions.Padding.w);
}

void ButtonStateController::RefreshBackground() {
    SetTopOffset(*_parts.BackgroundStylizedPanel->GetRectTransform(), _properties.BezelOffset);
    _parts.BackgroundStylizedPanel->SetOptions(_properties.BackgroundStylizedPanelOptions);
    // Words that must be read are not dimmed with the rest: the icon alone takes the content's alpha then.
    _parts.ContentRoot->RequireComponent<CanvasGroup>()->SetAlpha(
        _options.useOverwriteTextColor ? 1 : _properties.Colors.ContentAlpha);
    _parts.StateRoot->RequireComponent<CanvasGroup>()->SetAlpha(_properties.Colors.RootStateAlpha);

    _parts.BackgroundProgressStylizedPanel->SetOptions(MorvikResources::GetBackgroundStylizedPanelOptions(
        _options.appearance, _options.style, _properties.ButtonState, _options.GetSize(), true, _options.shadow));
    _parts.ProgressMaskRectTransform->GetSceneObject()->SetActive(_options.showProgress);
}

void ButtonStateController::RefreshContent() {
    const Types::Size size = _options.GetSize();
    _parts.ContentRoot->RequireComponent<HorizontalLayoutGroup>()->SetSettings(
        {.Spacing = MorvikResources::GetContentSpacing(size),
         .Padding = {0, MorvikResources::GetContentVerticalPadding(size)},
         .ControlWidth = false,
         .ControlHeight = false});
    ShowCaption(*_parts.Text, _options.text, MorvikResources::GetTextStyleButtonFromSize(size),
                _options.useOverwriteTextColor ? _options.overwriteTextColor : _properties.Colors.Text);

    const auto icon = _options.GetIcon(_parts.Resources);
    _parts.Icon->GetSceneObject()->SetActive(icon.has_value());
    if (!icon) return;
    const Color tint = _options.useOverwriteIconColor ? _options.overwriteIconColor : _properties.Colors.Text;
    const Color color = _options.colorizeIcon ? tint : Color::White;
    _parts.Icon->SetSpriteData(icon);
    _parts.Icon->SetColor(_options.useOverwriteTextColor ? color.WithAlpha(color.a * _properties.Colors.ContentAlpha)
                                                         : color);
    if (_options.iconOnLeft) _parts.Icon->GetTransform()->SetAsFirstSibling();
}

void ButtonStateController::RefreshSpinner() {
    _parts.Spinner->GetSceneObject()->SetActive(false);
    const auto spinner = _options.GetSpinner(_parts.Resources);
    if (!spinner) return;
    ShowSpriteData(*_parts.Spinner, *spinner, _properties.Colors.Text);
    _parts.Spinner->GetRectTransform()->SetSizeDelta(
        spinner->FitSpriteDataInHeight(MorvikResources::GetIconButtonHeight(_options.GetSize())));
}

void ButtonStateController::SetSpinner(bool show) {
    RefreshSpinner();
    _parts.Spinner->GetSceneObject()->SetActive(show && _options.GetSpinner(_parts.Resources));
    _parts.Icon->GetSceneObject()->SetActive(!show && _options.GetIcon(_parts.Resources));
    _parts.Text->GetSceneObject()->SetActive(!show && _options.HasText());
}

float ButtonStateController::SizeContent(float givenWidth) {
    const Types::Size size = _options.GetSize();
    const float padding = MorvikResources::GetContentHorizontalPadding(size);
    const float spacing = MorvikResources::GetContentSpacing(size);

    Vector2 iconSize;
    if (const auto icon = _options.GetIcon(_parts.Resources)) {
        iconSize =
            icon->FitSpriteDataInHeight(_options.overrideIconHeight >= 1 ? _options.overrideIconHeight
                                                                         : MorvikResources::GetIconButtonHeight(size));
        _parts.Icon->SetSize(iconSize);
    }
    const float icon = iconSize.x;
    const float text = _parts.Text->PreferredWidth();
    const float width =
        icon + text + (text > 0 || _options.hasPadding ? 2 * padding : 0) + (text > 0 && icon > 0 ? spacing : 0);

    float textWidth = text;
    if (givenWidth > 0 && width > givenWidth)
        textWidth = Math::Min(text, givenWidth - 2 * padding - (icon > 0 ? icon + 2 * spacing : 0));
    _parts.Text->GetRectTransform()->SetSizeDelta(
        Vector2(textWidth > 0 ? textWidth : text, MorvikResources::GetTextStyleButtonFromSize(size).Size));
    return width;
}

void ButtonStateController::AnimateElevated(const StylizedPanelOptions& from, float fromBezel) {
    constexpr auto MOTION = Motion::ElevatedButtonAnimation;
    const StylizedPanelOptions& to = _properties.BackgroundStylizedPanelOptions;
    const bool flattensShadow =
        _properties.ButtonState == ButtonState::Pressed && to.ShadowSize.w > MOTION.PressedShadowSize;
    const Vector4 shadow = flattensShadow ? Vector4(0, 0, 0, MOTION.PressedShadowSize) : to.ShadowSize;

    StylizedPanel& panel = *_parts.BackgroundStylizedPanel;
    RectTransform& content = *_parts.ContentRoot;
    ComponentManager::Animations& running = _parts.Running;
    Animate(running.Bezel, *panel.GetRectTransform(), fromBezel, _properties.BezelOffset, MOTION.Duration,
            SetTopOffset);
    Animate(running.ContentOffset, content, content.OffsetMin().y, to.Padding.w, MOTION.Duration, SetBottomOffset);
    Animate(running.Padding, panel, from.Padding, to.Padding, MOTION.Duration,
            [](StylizedPanel& target, Vector4 padding) { target.SetPadding(padding); });
    Animate(running.ShadowSize, panel, from.ShadowSize, shadow, MOTION.Duration,
            [](StylizedPanel& target, Vector4 size) { target.SetShadowSize(size); });
}

float ButtonStateController::TargetScale() const {
    if (_properties.ButtonState != ButtonState::Pressed || IsElevated(_options.appearance)) return 1;
    const bool isSquare = std::abs(_parts.StateRoot->Width() - _parts.StateRoot->Height()) < 0.01f;
    return (isSquare ? Motion::IconButtonAnimation : Motion::FlatButtonAnimation).PressedScale;
}

void ButtonStateController::AnimateFlat(const StylizedPanelOptions& from) {
    constexpr float DURATION = Motion::FlatButtonAnimation.Duration;
    RectTransform& root = *_parts.StateRoot;
    Animate(_parts.Running.Scale, root, root.LocalScale(), Vector3::One * TargetScale(), DURATION,
            std::mem_fn(&Transform::SetLocalScale));
    const Color color = _properties.Colors.Background;
    if (from.PrimaryColor != color)
        Animate(_parts.Running.Color, *_parts.BackgroundStylizedPanel, from.PrimaryColor, color, DURATION,
                std::mem_fn(&StylizedPanel::SetPrimaryColor));
}

} // namespace QudaPlatform
