#pragma once

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;

/// One thing under a screen point.
struct RaycastResult {
    Handle<SceneObject> Target;
    /// What turns the screen point into a ray for this target; null on an overlay canvas.
    Handle<const Camera> EventCamera;
};

/// A pointer as its handlers see it, from its press to its release. Positions are screen pixels.
struct PointerEventData {
    int PointerId = 0;
    PointerButton Button = PointerButton::Left;
    Vector2 Position;
    /// Since the last frame.
    Vector2 Delta;
    Vector2 PressPosition;
    Vector2 ScrollDelta;
    /// 2 for the second tap of a double tap on one object.
    int ClickCount = 1;
    bool IsDragging = false;
    /// A potential-drag handler clears this to hear of the smallest movement.
    bool UseDragThreshold = true;
    RaycastResult CurrentRaycast;
    RaycastResult PressRaycast;
    /// A mark for handlers to tell each other that the event is dealt with. It is cleared every frame.
    bool Used = false;

    void Use() { Used = true; }
    const Camera* PressCamera() const { return PressRaycast.EventCamera; }
};

// A component implements these to get pointer events. An event goes to the nearest object, from the one that was hit
// upwards, with an enabled handler for it.

/// Declares a handler interface with its one operation.
#define ENGINE_POINTER_HANDLER(Name)                                                                                   \
    class I##Name##Handler {                                                                                           \
    public:                                                                                                            \
        virtual ~I##Name##Handler() = default;                                                                         \
        virtual void On##Name(PointerEventData& event) = 0;                                                            \
    }

/// IPointerEnterHandler, IPointerExitHandler: every object above the hit gets these, and a release is an exit.
ENGINE_POINTER_HANDLER(PointerEnter);
ENGINE_POINTER_HANDLER(PointerExit);
/// IPointerDownHandler
ENGINE_POINTER_HANDLER(PointerDown);
/// IPointerUpHandler: for the object that was pressed, even once it is inactive; early if another one takes the drag.
ENGINE_POINTER_HANDLER(PointerUp);
/// Pressed and released over the same handler, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
    /// Whether a click now would do anything. One that turns clicks away for a while and keeps its look meanwhile, as a
    /// locked button does, says no, so that whoever stands in for the user does not count it in reach.
    virtual bool TakesClicks() const { return true; }
};
/// IDragHandler: its object also gets the next three.
ENGINE_POINTER_HANDLER(Drag);
/// IPotentialDragHandler (at the press), IBeginDragHandler, IEndDragHandler
ENGINE_POINTER_HANDLER(PotentialDrag);
ENGINE_POINTER_HANDLER(BeginDrag);
ENGINE_POINTER_HANDLER(EndDrag);
/// IScrollHandler: the mouse wheel.
ENGINE_POINTER_HANDLER(Scroll);

#undef ENGINE_POINTER_HANDLER

/// Turns the pointer events of its object into events to subscribe to. It keeps them all from the objects above.
class EventTrigger final : public Component,
                           public virtual IPointerDownHandler,
                           public virtual IPointerUpHandler,
                           public virtual IPointerClickHandler,
                           public virtual IBeginDragHandler,
                           public virtual IDragHandler,
                           public virtual IEndDragHandler {
public:
    Event<PointerEventData&> PointerDown;
    Event<PointerEventData&> PointerUp;
    Event<PointerEventData&> PointerClick;
    Event<PointerEventData&> BeginDrag;
    Event<PointerEventData&> Drag;
    Event<PointerEventData&> EndDrag;

    void OnPointerDown(PointerEventData& event) override { PointerDown(event); }
    void OnPointerUp(PointerEventData& event) override { PointerUp(event); }
    void OnPointerClick(PointerEventData& event) override { PointerClick(event); }
    void OnBeginDrag(PointerEventData& event) override { BeginDrag(event); }
    void OnDrag(PointerEventData& event) override { Drag(event); }
    void OnEndDrag(PointerEventData& event) override { EndDrag(event); }
};

} // namespace Engine
