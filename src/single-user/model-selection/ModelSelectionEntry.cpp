/*
 * Draws one model card and animates its frame between looks. The button part keeps a default, a
 * pressed and a clicked state, each with border widths, a color and an offset for the cover;
 * SetState applies one at once and ChangeState blends towards one. The entry part builds the card,
 * gives the states their colors and passes taps on. Template has to build the card before Set can
 * fill it.
 */
#include "single-user/model-selection/ModelSelectionEntry.h"

#include <limits>

#include "engine/graphics/Texture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui-kit/components/ProgressBar.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform {
namespace {

Vector4 Padding(const ModelSelectionEntryButton::StateValue& state) {
    return state.BorderWidth.ToPoints(Morvik::Border::Width::Values);
}

/// Equal within a millionth, as a float comparison that scales with its operands.
bool IsWhole(float progress) {
    // 0.9999995 counts as whole, being 0.0000005 away; 0.99999 does not.
    return std::abs(1 - progress) <
           std::max(0.000001f * std::max(std::abs(progress), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
}

} // namespace

void ModelSelectionEntryButton::OnEnable() {
    UiComponent::OnEnable();
    // Taken before any offset is applied, because SetState and ChangeState both place the cover
    // relative to it.
    _restingPosition = Image->AnchoredPosition();
    SetState(DefaultState);
}

void ModelSelectionEntryButton::SetState(const StateValue& state) {
    // A blend that is still running would overwrite this state on its next update.
    _change.Kill();
    Panel->SetPadding(state.BorderWidth);
    Panel->SetPrimaryColor(state.Color);
    Image->SetAnchoredPosition(_restingPosition + state.Offset);
    _state = state;
}

void ModelSelectionEntryButton::ChangeState(const StateValue& state) {
    _change.Kill();
    const StateValue from = _state;
    _change =
        Tweens::Value(this, 0.0f, 1.0f, CHANGE_DURATION,
                      [this, from, state](float t) {
                          Panel->SetPadding(Vector4::Lerp(Padding(from), Padding(state), t));
                          Panel->SetPrimaryColor(Color::Lerp(from.Color, state.Color, t));
                          Image->SetAnchoredPosition(_restingPosition + Vector2::Lerp(from.Offset, state.Offset, t));
                      })
            .SetEase(_ease)
            .OnComplete(Bind(this, [this, state] { SetState(state); }));
}

// The height is 1.15 times the width, so a card 200 wide is 230 high.
Ui::Node ModelSelectionEntry::Template(float width) {
    using namespace Kit;
    using Self = ModelSelectionEntry;
    // clang-format off
    return Panel("ModelSelectionEntry", Color::White, BorderRadius::Lg)
        .Size(width, width * 1.15f)
        .With<Self, ModelSelectionEntryButton>()
        .Group()
        .CatchTouches()
        .Into(&Self::_button)
        .Into(&ModelSelectionEntryButton::Panel)
        .Children({
            Node("Frame").Stretch(12).Into(&ModelSelectionEntryButton::Image).Children({
                RawPicture("Cover").Aspect(0.75f).Into(&Self::_image),
            }),
            Label("Label").Into(&Self::_label),
            Node("Progress").Dock(Align::Bottom, 24, {24, 24, 0, 20}).With<ProgressBar>().Into(&Self::_progressBar),
            Panel("Completed", Colors::Green500, BorderRadius::Round).Size(40).At(Align::TopRight, {-8, -8})
                .Into(&Self::_completedIcon).Children({
                    Icon("Tick", Types::Icon::Checkmark, 24, Color::White).At(Align::Center),
                }),
        });
    // clang-format on
}

// Call it once for each card, as each call adds another click handler.
void ModelSelectionEntry::Set(std::string identifier, Ref<Texture2D> image, const ModelSelectionColors& colors,
                              Action<> onClick, float progress) {
    Identifier = std::move(identifier);
    Progress = progress;
    _image->SetTexture(image);
    _button->DefaultState.Color = colors.EntryBackgroundColor;
    _button->PressedState.Color = colors.EntryPressedColor;
    _button->ClickedState.Color = colors.EntrySelectedColor;
    // The card takes its clicked look first, so a handler that puts it back to default has the
    // last word.
    _button->OnClick += Bind(this, [this, onClick] {
        _button->ChangeState(_button->ClickedState);
        onClick();
    });
    // New colors in DefaultState reach the panel only through SetState.
    _button->SetState(_button->DefaultState);

    // A picture of 600 by 800 gives 0.75, which is also the ratio used without one.
    const float aspect = image ? static_cast<float>(image->Width()) / static_cast<float>(image->Height()) : 0.75f;
    _image->GetSceneObject()->GetComponent<AspectRatioFitter>()->SetAspectRatio(aspect);
    // The bar shows only between the two ends: nothing at 0, and at 1 the tick takes its place.
    _progressBar->GetSceneObject()->SetActive(progress > 0 && progress < 1);
    _progressBar->SetOptions({.knob = Types::Knob::None});
    _progressBar->SetProgress(progress);
    _completedIcon->GetSceneObject()->SetActive(IsWhole(progress));
}

void ModelSelectionEntry::SetDebugLabel(const std::string& label) {
    _label->SetText(label);
    _label->GetSceneObject()->Destroy();
}

} // namespace QudaPlatform
