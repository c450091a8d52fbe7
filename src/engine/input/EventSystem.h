#pragma once

#include "engine/core/Log.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace Engine {

/// Turns pointers into events for the objects under them. Without an enabled one, no handler hears anything.
class EventSystem final : public Component {
public:
    /// Pixels that a pointer travels before its press becomes a drag.
    float DragThreshold = 10;

    /// The one that was enabled first, or null.
    static EventSystem* Current();
    /// Makes an object with an event system in the active scene.
    static EventSystem* Create();

    /// Everything under a screen point that takes input, top first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);

    /// Sends an event to the enabled handlers of one object: `Send(button, &IPointerClickHandler::OnPointerClick, e)`.
    template <class Handler>
    static void Send(SceneObject* target, void (Handler::*operation)(PointerEventData&), PointerEventData& event) {
        for (Handler* handler : HandlersOn<Handler>(target)) Guarded([&] { (handler->*operation)(event); });
    }

    /// The nearest object from `start` upwards with an enabled handler, or null.
    template <class Handler>
    static SceneObject* FindHandler(SceneObject* start) {
        for (Transform* node = start ? start->GetTransform() : nullptr; node; node = node->Parent()) {
            if (!HandlersOn<Handler>(node->GetSceneObject()).empty()) return node->GetSceneObject();
        }
        return nullptr;
    }

    /// The enabled handlers on one object; none while it is inactive.
    template <class Handler>
    static std::vector<Handler*> HandlersOn(SceneObject* target) {
        std::vector<Handler*> handlers;
        if (!target || !target->ActiveInHierarchy()) return handlers;
        for (const auto& component : target->Components()) {
            if (auto* handler = component.template As<Handler>(); handler && component->Enabled())
                handlers.push_back(handler);
        }
        return handlers;
    }

    /// Sends this frame's events; the input stage calls it.
    void Process();

private:
    class Press;

    void OnEnable() override;
    void OnDisable() override;
    void BeginPress(const Touch& pointer);
    void ProcessWheel();

    std::vector<std::shared_ptr<Press>> _presses;
    Handle<SceneObject> _lastPressed;
    int _lastClickCount = 0;
};

} // namespace Engine
