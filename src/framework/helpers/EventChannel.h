#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace QudaPlatform {

using namespace Engine;

/// A shared channel through which components talk without knowing each other.
template <class T>
class ScriptableObjectEvent : public Object {
public:
    Event<const T&> EventListeners;

    void Raise(const T& item) const { EventListeners(item); }
};

/// Passes what a channel raises on to its response, for as long as it is enabled.
template <class T, class Channel = ScriptableObjectEvent<T>, class Response = Event<const T&>>
class ScriptableObjectEventListener : public Component {
public:
    explicit ScriptableObjectEventListener(Ref<Channel> channel = nullptr)
        : _ScriptableObjectEvent(std::move(channel)) {}

    Response& Responses() { return _VexelEventResponse; }
    void TriggerResponses(const T& value) { _VexelEventResponse(value); }

private:
    void OnEnable() override {
        if (_ScriptableObjectEvent)
            _ScriptableObjectEvent->EventListeners += Bind(this, &ScriptableObjectEventListener::TriggerResponses);
    }
    void OnDisable() override {
        if (_ScriptableObjectEvent) _ScriptableObjectEvent->EventListeners.RemoveAllOf(this);
    }
    void CopyFrom(const Component& original, const CopyMap&) override {
        const auto& source = static_cast<const ScriptableObjectEventListener&>(original);
        _ScriptableObjectEvent = source._ScriptableObjectEvent;
        _VexelEventResponse = source._VexelEventResponse;
    }

    Ref<Channel> _ScriptableObjectEvent;
    Response _VexelEventResponse;
};

/// The value of a channel that carries none.
struct Void {};

/// A channel that only signals.
class ScriptableObjectEventVoid final : public ScriptableObjectEvent<Void> {
public:
    void Raise(Void item = {}) const { ScriptableObjectEvent::Raise(item); }
};

using VexelVoidEvent = Event<const Void&>;
using ScriptableObjectEventListenerVoid =
    ScriptableObjectEventListener<Void, ScriptableObjectEventVoid, VexelVoidEvent>;

} // namespace QudaPlatform
