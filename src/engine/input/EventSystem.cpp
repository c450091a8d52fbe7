/*
 * Follows each pointer from press to release and tells the objects under it what happens. A press
 * picks its targets once, from the first hit, and keeps them while later frames update the hover
 * path and may start a drag. Handlers run in the middle of this and may disable the event system
 * itself, so lists are updated before events go out and a running press is kept alive by a shared
 * pointer.
 */
#include "engine/input/EventSystem.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

// In the order of enabling; the front one is current.
std::vector<Handle<EventSystem>> enabledSystems;

RaycastResult TopHit(Vector2 screenPoint) {
    const auto hits = EventSystem::RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

} // namespace

/// One pointer from its press to its release, and the objects that are owed its events.
class EventSystem::Press {
public:
    PointerEventData Data;

    // Only picks the targets and sends nothing, so that the click count can be set before `Begin`.
    explicit Press(const Touch& pointer)
        : Data{.PointerId = pointer.FingerId,
               .Button = pointer.Button(),
               .Position = pointer.Position,
               .PressPosition = pointer.Position} {
        Data.CurrentRaycast = Data.PressRaycast = TopHit(pointer.Position);
        SceneObject* hit = Data.PressRaycast.Target;
        _clickTarget = FindHandler<IPointerClickHandler>(hit);
        _dragTarget = FindHandler<IDragHandler>(hit);
        _pressed = FindHandler<IPointerDownHandler>(hit);
        // From here on a click target implies a pressed object, which the next check relies on.
        if (!_pressed) _pressed = _clickTarget;
        // A press that something nearer takes is not a click on what lies around it.
        if (_clickTarget && !_clickTarget->GetTransform()->IsChildOf(_pressed->GetTransform())) _clickTarget = nullptr;
    }

    SceneObject* Pressed() const { return _pressed; }

    void Begin() {
        Hover(Data.CurrentRaycast.Target);
        Send(_pressed, &IPointerDownHandler::OnPointerDown, Data);
        Send(_dragTarget, &IPotentialDragHandler::OnPotentialDrag, Data);
    }

    void Follow(const Touch& pointer, float dragThreshold) {
        Data.Used = false;
        // Must come before the position is overwritten.
        Data.Delta = pointer.Position - Data.Position;
        Data.Position = pointer.Position;
        Data.CurrentRaycast = TopHit(pointer.Position);
        Hover(Data.CurrentRaycast.Target);
        // A resting pointer gets this far because objects may move beneath it and change the
        // hover, but it drags nothing.
        if (!_dragTarget || Data.Delta == Vector2::Zero) return;
        if (!Data.IsDragging) {
            // Measured straight from the press point, not along the path: with a threshold of 10,
            // going from (0, 0) to (6, 8) is exactly 10 and starts the drag.
            if (Data.UseDragThreshold && Vector2::Distance(Data.PressPosition, Data.Position) < dragThreshold) return;
            BeginDrag();
        }
        Send(_dragTarget, &IDragHandler::OnDrag, Data);
    }

    void End(bool mayClick) {
        // Decided first, because the release may hide or disable what is under the pointer.
        const bool isClick = mayClick && FindHandler<IPointerClickHandler>(Data.CurrentRaycast.Target) == _clickTarget;
        Release();
        // Without a click target the test above may compare null with null and pass; sending to
        // null reaches nobody.
        if (isClick) Send(_clickTarget, &IPointerClickHandler::OnPointerClick, Data);
        if (Data.IsDragging) SendEvenIfInactive(_dragTarget, &IEndDragHandler::OnEndDrag);
        // If a handler disables the event system during `Follow`, this runs inside it; with the
        // targets cleared, the drag events still to come there reach nobody.
        _clickTarget = _dragTarget = nullptr;
        Hover(nullptr);
    }

private:
    // Gives up the click for good. When the drag belongs to another object than the press, as with
    // a button in a draggable list, the button gets its pointer-up now instead of at the end.
    void BeginDrag() {
        _clickTarget = nullptr;
        Data.IsDragging = true;
        Send(_dragTarget, &IBeginDragHandler::OnBeginDrag, Data);
        if (_pressed.Get() != _dragTarget.Get()) Release();
    }

    // The exchange empties `_pressed` before the event goes out, so a release during the drag and
    // another in `End` still make one pointer-up.
    void Release() { SendEvenIfInactive(std::exchange(_pressed, nullptr), &IPointerUpHandler::OnPointerUp); }

    /// Whoever saw the start of a press or a drag must see its end, or would wait for it for ever.
    template <class Handler>
    void SendEvenIfInactive(SceneObject* target, void (Handler::*operation)(PointerEventData&)) {
        if (!target) return;
        for (Handler* handler : target->GetComponents<Handler>()) Guarded([&] { (handler->*operation)(Data); });
    }

    // Compares the chain from the hit up to its root with the previous one and tells only the
    // difference. Moving from A to its sibling B under P sends an exit to A and an enter to B, and
    // nothing to P. Null leaves everything.
    void Hover(SceneObject* hit) {
        std::vector<Handle<SceneObject>> hovered;
        for (Transform* node = hit ? hit->GetTransform() : nullptr; node; node = node->Parent()) {
            hovered.emplace_back(node->GetSceneObject());
        }
        const auto before = std::exchange(_hovered, hovered);
        for (const auto& object : before) {
            if (!Contains(hovered, object.Get())) Send(object, &IPointerExitHandler::OnPointerExit, Data);
        }
        for (const auto& object : hovered) {
            if (!Contains(before, object.Get())) Send(object, &IPointerEnterHandler::OnPointerEnter, Data);
        }
    }

    Handle<SceneObject> _pressed;
    Handle<SceneObject> _clickTarget;
    Handle<SceneObject> _dragTarget;
    std::vector<Handle<SceneObject>> _hovered;
};

EventSystem* EventSystem::Current() { return enabledSystems.empty() ? nullptr : enabledSystems.front().Get(); }

EventSystem* EventSystem::Create() { return SceneObject::Create("EventSystem")->AddComponent<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    return Map(Canvas::Raycast(screenPoint),
               [](const GraphicHit& hit) { return RaycastResult{hit.Target->GetSceneObject(), hit.EventCamera}; });
}

void EventSystem::Process() {
    for (const Touch& pointer : Input::Pointers()) {
        // Checked for each pointer, as a handler of the previous one may have disabled this
        // component.
        if (!IsActiveAndEnabled()) return;
        if (pointer.Phase == TouchPhase::Began) {
            BeginPress(pointer);
            continue;
        }
        const auto found =
            std::ranges::find(_presses, pointer.FingerId, [](const auto& press) { return press->Data.PointerId; });
        // The pointer went down while this system was not listening; it is ignored until its next
        // press.
        if (found == _presses.end()) continue;
        // A copy of the shared pointer, which keeps the press alive if a handler empties
        // `_presses`.
        const auto press = *found;
        // Taken out before its last events, so that `OnDisable` cannot end it a second time.
        if (!pointer.IsHeld()) _presses.erase(found);
        press->Follow(pointer, DragThreshold);
        // A canceled pointer is released too, but never clicks.
        if (!pointer.IsHeld()) press->End(pointer.Phase == TouchPhase::Ended);
    }
    ProcessWheel();
}

void EventSystem::OnEnable() { enabledSystems.emplace_back(this); }

void EventSystem::OnDisable() {
    RemoveFirst(enabledSystems, this);
    // Nothing will follow these presses any more, so each gets its closing events now, without a
    // click.
    for (const auto& press : std::exchange(_presses, {})) press->End(false);
}

void EventSystem::BeginPress(const Touch& pointer) {
    const auto press = std::make_shared<Press>(pointer);
    // Listed before its first events, so that a handler that disables the system also gets this
    // press ended.
    _presses.push_back(press);
    // The tap count knows only time and place, so the object is compared as well. Tapping A, then
    // B, then B in quick succession gives tap counts 1, 2, 3 but click counts 1, 1, 2.
    const bool isRepeat = pointer.TapCount > 1 && press->Pressed() == _lastPressed;
    _lastClickCount = isRepeat ? _lastClickCount + 1 : 1;
    _lastPressed = press->Pressed();
    press->Data.ClickCount = _lastClickCount;
    press->Begin();
}

void EventSystem::ProcessWheel() {
    if (Input::ScrollDelta() == Vector2::Zero) return;
    PointerEventData event{.PointerId = MousePointerId(PointerButton::Left),
                           .Position = Input::PointerPosition(),
                           .ScrollDelta = Input::ScrollDelta(),
                           .CurrentRaycast = TopHit(Input::PointerPosition())};
    Send(FindHandler<IScrollHandler>(event.CurrentRaycast.Target), &IScrollHandler::OnScroll, event);
}

} // namespace Engine
