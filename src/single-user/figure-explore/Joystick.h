#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// An on-screen stick: the knob follows the finger within the container, and the output is its offset, at most 1 long.
class Joystick final : public UiComponent,
                       public virtual IPointerDownHandler,
                       public virtual IPointerUpHandler,
                       public virtual IDragHandler {
public:
    Handle<RectTransform> Container;
    Handle<RectTransform> Knob;

    Vector2 Output() const { return _output; }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    void OnEnable() override;
    void OnDisable() override { Reset(); }
    void Reset();

    Vector2 _output;
    float _radius = 0;
    bool _isDragging = false;
    bool _wasChecked = false;
};

} // namespace QudaPlatform
