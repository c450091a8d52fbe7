#pragma once

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {
using namespace Engine;

/// One sample of a pointer, in screen pixels and seconds.
struct GestureInputData {
    enum class InputType { PointerDown, PointerUp, Drag };

    Vector2 Position;
    /// Since the pointer's previous event.
    Vector2 Delta;
    int PointerId = 0;
    InputType TouchType = InputType::PointerDown;
    float Time = 0;

    static GestureInputData From(const PointerEventData& event, InputType type, float time) {
        return {event.Position, event.Delta, event.PointerId, type, time};
    }

    /// A drag that moved by more than the trembling of a resting finger.
    bool IsDragging() const;
};

/// Sees pointer events before an input field does, and keeps those from it that it marks as used.
class IInputProcessor {
public:
    virtual ~IInputProcessor() = default;
    virtual void ProcessInput(PointerEventData& event) = 0;
};

/// Turns the touches on its rectangle into samples: `Node("Input").Stretch().CatchTouches().With<GestureInputField>()`.
class GestureInputField final : public Component,
                                public virtual IPointerDownHandler,
                                public virtual IPointerUpHandler,
                                public virtual IDragHandler {
public:
    Event<const GestureInputData&> TouchEvent;

    void SetInputProcessor(IInputProcessor* processor) { _inputProcessor = processor; }

    void OnPointerDown(PointerEventData& event) override { Report(event, GestureInputData::InputType::PointerDown); }
    void OnPointerUp(PointerEventData& event) override { Report(event, GestureInputData::InputType::PointerUp); }
    void OnDrag(PointerEventData& event) override { Report(event, GestureInputData::InputType::Drag); }

private:
    void Report(PointerEventData& event, GestureInputData::InputType type);

    Handle<IInputProcessor> _inputProcessor;
};

} // namespace QudaPlatform
