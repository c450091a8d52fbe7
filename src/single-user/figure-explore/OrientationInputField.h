#pragma once

#include "engine/input/PointerEvents.h"
#include "engine/ui/UiComponent.h"

namespace QudaPlatform {

using namespace Engine;

/// A drag area that turns a finger's movement into a look direction, the same speed on every screen.
class OrientationInputField final : public UiComponent,
                                    public virtual IBeginDragHandler,
                                    public virtual IDragHandler,
                                    public virtual IEndDragHandler {
public:
    Vector2 Output() const { return _output; }

    void OnBeginDrag(PointerEventData&) override { _output = {}; }
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData&) override { _output = {}; }

private:
    /// It fades while the finger rests.
    void OnLateUpdate() override;
    void OnDisable() override { _output = {}; }

    Vector2 _output;
};

} // namespace QudaPlatform
