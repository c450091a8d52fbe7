#include "single-user/figure-explore/Joystick.h"

#include "engine/core/Log.h"

namespace QudaPlatform {

void Joystick::OnEnable() {
    UiComponent::OnEnable();
    if (std::exchange(_wasChecked, true)) return Reset();
    if (!Container || !Knob) {
        Log::Error("Joystick: Container and Knob must be assigned!");
        return SetEnabled(false);
    }
    _radius = Container->Width() / 2;
    Reset();
}

void Joystick::OnPointerDown(PointerEventData& event) {
    _isDragging = true;
    OnDrag(event);
}

void Joystick::OnPointerUp(PointerEventData&) {
    _isDragging = false;
    Reset();
}

void Joystick::OnDrag(PointerEventData& event) {
    if (!_isDragging || !Container || !Knob) return;
    const auto local = Container->ScreenToLocalPoint(event.Position, event.PressCamera());
    if (!local || Container->Width() <= 0) return;
    // The rectangle may have been laid out again since it was first enabled.
    _radius = Container->Width() / 2;
    // From the middle, wherever the layout put the pivot.
    Vector2 offset = (*local - Container->GetRect().Center()) / Container->Width();
    if (offset.Magnitude() > 1) offset = offset.Normalized();
    _output = offset;
    Knob->SetAnchoredPosition(_output * _radius);
}

void Joystick::Reset() {
    _output = {};
    if (Knob) Knob->SetAnchoredPosition({});
}

} // namespace QudaPlatform
