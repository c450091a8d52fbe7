#pragma once

#include "engine/tween/Tween.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"
#include "ui-kit/Kit.h"
#include "ui-kit/effects/StylizedPanelOptions.h"

namespace Engine {
class RawImage;
}

namespace QudaPlatform {

class ProgressBar;

/// The frame of a cover card, which sinks while it is held and lights up once it is picked.
class ModelSelectionEntryButton final : public UiComponent,
                                        public virtual IPointerDownHandler,
                                        public virtual IPointerUpHandler,
                                        public virtual IPointerClickHandler {
public:
    struct StateValue {
        BorderWidthVector4 BorderWidth;
        Engine::Color Color;
        Vector2 Offset;
    };

    StateValue DefaultState{
        .BorderWidth = {BorderWidth::Bold, BorderWidth::Bold, BorderWidth::Bold, BorderWidth::Chunky}};
    StateValue PressedState{.BorderWidth = {BorderWidth::Bold, BorderWidth::Bold, BorderWidth::Bold, BorderWidth::Bold},
                            .Offset = {0, -4}};
    StateValue ClickedState{
        .BorderWidth = {BorderWidth::Chunky, BorderWidth::Chunky, BorderWidth::Chunky, BorderWidth::Chunky}};
    Handle<StylizedPanel> Panel;
    Handle<RectTransform> Image;
    Event<> OnClick;

    /// At once.
    void SetState(const StateValue& state);
    /// Blends from the state that was set last, so a change that interrupts another starts from the older state.
    void ChangeState(const StateValue& state);
    const StateValue& CurrentState() const { return _state; }

    void OnPointerDown(PointerEventData&) override { ChangeState(PressedState); }
    void OnPointerUp(PointerEventData&) override { ChangeState(DefaultState); }
    void OnPointerClick(PointerEventData&) override { OnClick(); }

private:
    static constexpr float CHANGE_DURATION = 0.15f;

    void OnEnable() override;

    StateValue _state = DefaultState;
    Vector2 _restingPosition;
    Ease _ease = Ease::OutQuad;
    Tween _change;
};

/// One model in the carousel: its cover, how far it is built, and a tick once it is finished.
class ModelSelectionEntry final : public UiComponent {
public:
    static Ui::Node Template(float width);

    std::string Identifier;
    float Progress = 0;

    void Set(std::string identifier, Ref<Texture2D> image, const ModelSelectionColors& colors, Action<> onClick,
             float progress);
    /// The label helps to tell cards apart while debugging; the card shows no text.
    void SetDebugLabel(const std::string& label);
    void ChangeToDefault() { _button->ChangeState(_button->DefaultState); }
    ModelSelectionEntryButton* Button() const { return _button; }

private:
    Handle<RawImage> _image;
    Handle<Text> _label;
    Handle<ModelSelectionEntryButton> _button;
    Handle<ProgressBar> _progressBar;
    Handle<RectTransform> _completedIcon;
};

} // namespace QudaPlatform
