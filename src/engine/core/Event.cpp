/*
 * Keeps the subscribers in a shared list that is not edited in place: adding and removing copy it,
 * change the copy and then swap the pointer. Copies of an event therefore share a list until one
 * changes, and a handler may subscribe or leave while a raise runs over the old list.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace Engine::Detail {

EventBase::EventBase() = default;
EventBase::EventBase(const EventBase& other) = default;
EventBase& EventBase::operator=(const EventBase& other) = default;
EventBase::~EventBase() = default;

bool EventBase::HasSubscribers() const {
    // A list may hold only handlers that have gone dead, so its being there is not enough.
    return _handlers && std::ranges::any_of(*_handlers, [](const CallbackBase& handler) { return bool(handler); });
}

void EventBase::Clear() { _handlers.reset(); }

void EventBase::Add(const CallbackBase& handler) {
    if (!handler) return;
    Handlers next = _handlers ? *_handlers : Handlers{};
    // Subscribers that never leave would otherwise pile up in an event that outlives them.
    std::erase_if(next, [](const CallbackBase& existing) { return !existing; });
    next.push_back(handler);
    _handlers = std::make_shared<const Handlers>(std::move(next));
}

void EventBase::Remove(const CallbackBase& handler) {
    if (!_handlers) return;
    Handlers next = *_handlers;
    const auto latest = std::find(next.rbegin(), next.rend(), handler);
    if (latest == next.rend()) return;
    // A reverse iterator's base lies one past its element, hence the step back.
    next.erase(std::prev(latest.base()));
    _handlers = std::make_shared<const Handlers>(std::move(next));
}

void EventBase::RemoveAllOf(const Object* owner) {
    if (!_handlers) return;
    Handlers next = *_handlers;
    std::erase_if(next, [owner](const CallbackBase& handler) { return handler.IsBoundTo(owner); });
    _handlers = std::make_shared<const Handlers>(std::move(next));
}

} // namespace Engine::Detail
