#pragma once

#include <memory>
#include <vector>

#include "engine/core/Callback.h"

namespace Engine {

namespace Detail {

/// The list behind every event, whatever its signature.
class EventBase {
public:
    bool HasSubscribers() const;
    void Clear();
    /// Removes every subscription that is bound to `owner`, lambdas included.
    void RemoveAllOf(const Object* owner);

protected:
    EventBase();
    EventBase(const EventBase& other);
    EventBase& operator=(const EventBase& other);
    ~EventBase();

    void Add(const CallbackBase& handler);
    void Remove(const CallbackBase& handler);

    /// Replaced whole on every change, so that raising needs no copy to run over a snapshot.
    using Handlers = std::vector<CallbackBase>;
    std::shared_ptr<const Handlers> _handlers;
};

} // namespace Detail

template <class Signature>
class Multicast;

/// A copyable list of callbacks, raised over a snapshot in subscription order. It gives the last handler's result.
template <class Result, class... Arguments>
class Multicast<Result(Arguments...)> : public Detail::EventBase {
public:
    using Handler = Callback<Result(Arguments...)>;

    void operator+=(const Handler& handler) { Add(handler); }
    /// Removes the latest subscription that equals `handler`.
    void operator-=(const Handler& handler) { Remove(handler); }

    /// Adds, or removes, the handlers that another event has now.
    void operator+=(const Multicast& other) {
        other.ForEach([this](const Handler& handler) { Add(handler); });
    }
    void operator-=(const Multicast& other) {
        other.ForEach([this](const Handler& handler) { Remove(handler); });
    }

    Result operator()(Arguments... arguments) const {
        if constexpr (std::is_void_v<Result>) {
            ForEach([&](const Handler& handler) { handler(arguments...); });
        } else {
            Result last{};
            ForEach([&](const Handler& handler) { last = handler(arguments...); });
            return last;
        }
    }

    template <class Visit>
    void ForEach(Visit visit) const {
        const auto snapshot = _handlers;
        if (!snapshot) return;
        for (const Detail::CallbackBase& handler : *snapshot)
            if (handler) visit(Handler(Detail::SameSignature{}, handler));
    }
};

/// `Event<int> StepChanged;`, then `StepChanged += Bind(this, &Panel::OnStepChanged);` and `StepChanged(3);`.
template <class... Arguments>
using Event = Multicast<void(Arguments...)>;

} // namespace Engine
