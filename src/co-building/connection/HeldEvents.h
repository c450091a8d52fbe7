#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace QudaPlatform::CoBuilding {

/// What the server says while the experience loads, held back and handed out later in the order in which it came.
/// A server may go on talking without end meanwhile: up to the ceiling every event is held as it came, and past it each
/// kind keeps only its newest, at the end, so that the last word of every kind is handed out however much came before
/// it. An event's kind is its `Opcode`, or what its `IsSameKind` says when it has one: a message about one builder
/// tells nothing of another's.
template <class Event>
class HeldEvents {
public:
    explicit HeldEvents(std::size_t most) : _most(most) {}

    void Hold(Event event) {
        if (_events.size() >= _most) {
            // Past the ceiling there is at most one event of each kind, so the look is short.
            const auto pastTheCeiling = _events.begin() + static_cast<std::ptrdiff_t>(_most);
            const auto older =
                std::find_if(pastTheCeiling, _events.end(), [&](const Event& held) { return IsSameKind(held, event); });
            if (older != _events.end()) {
                std::move(older + 1, _events.end(), older);
                _events.pop_back();
                ++_letGo;
            }
        }
        _events.push_back(std::move(event));
    }

    /// Hands each held event to `handOut` in order, and then those that were held while it did, each where it lies:
    /// handing out a queue of any length costs a step an event.
    template <class Receiver>
    void HandOut(Receiver&& handOut) {
        _letGo = 0;
        while (!_events.empty()) {
            std::vector<Event> events = std::exchange(_events, {});
            for (Event& event : events) handOut(event);
        }
    }

    const std::vector<Event>& Events() const { return _events; }
    /// How many events have given way to a newer one of their kind since the last hand-out.
    std::size_t LetGo() const { return _letGo; }

private:
    static bool IsSameKind(const Event& held, const Event& event) {
        if constexpr (requires { held.IsSameKind(event); })
            return held.IsSameKind(event);
        else
            return held.Opcode == event.Opcode;
    }

    std::size_t _most;
    std::vector<Event> _events;
    std::size_t _letGo = 0;
};

} // namespace QudaPlatform::CoBuilding
