#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QudaPlatform::CoBuilding {

/// What the server says while the experience loads, held back and handed out later in the order in which it came.
/// A server may go on talking without end meanwhile, and name something new in every message, so what is held is
/// bounded by a ceiling of events and one of bytes. Up to both every event is held as it came. Past them an event is
/// held only when its kind keeps its newest: each such kind keeps its newest, after all the others, in the order in
/// which they last came, whatever its size, and at most `mostKinds` kinds are kept, a new kind past them being let go;
/// every other event is let go, and its holder asks again for what it said. These are the words that cannot be asked
/// for again, so what bounds them is how many kinds there can be, not their bytes. An event's kind is its `Opcode`, or
/// what its `KindPastTheCeiling` gives when it has one, where none means that it is let go; its bytes are what its
/// `HeldBytes` gives, or its size. Holding costs a few steps an event, however many came before it.
template <class Event>
class HeldEvents {
public:
    HeldEvents(std::size_t most, std::size_t mostBytes, std::size_t mostKinds)
        : _most(most), _mostBytes(mostBytes), _mostKinds(mostKinds) {}

    void Hold(Event event) {
        const std::size_t bytes = BytesOf(event);
        if (!_isPastTheCeiling && _events.size() < _most && _bytes + bytes <= _mostBytes) {
            _bytes += bytes;
            _events.push_back(std::move(event));
            return;
        }
        // Once past, always past until the hand-out: an event that fits after one that did not would come before it.
        _isPastTheCeiling = true;
        std::optional<std::string> kind = KindOf(event);
        if (!kind) {
            ++_letGo;
            return;
        }
        const auto older = _newestOf.find(*kind);
        if (older == _newestOf.end() && _newestOf.size() >= _mostKinds) {
            ++_letGo;
            return;
        }
        if (older != _newestOf.end()) {
            _newestBytes -= older->second->Bytes;
            _newest.erase(older->second);
            _newestOf.erase(older);
            ++_letGo;
        }
        _newestBytes += bytes;
        _newestOf.emplace(std::move(*kind), _newest.insert(_newest.end(), Newest{std::move(event), bytes}));
    }

    /// Lets go of every held event for which `letGo` is true, keeping the others where they lie; they count among
    /// those let go.
    template <class Predicate>
    void LetGoOf(Predicate&& letGo) {
        const std::size_t before = Count();
        std::vector<Event> kept;
        std::size_t keptBytes = 0;
        for (Event& event : _events)
            if (!letGo(std::as_const(event))) {
                keptBytes += BytesOf(event);
                kept.push_back(std::move(event));
            }
        _events = std::move(kept);
        _bytes = keptBytes;
        for (auto held = _newest.begin(); held != _newest.end();) {
            if (!letGo(std::as_const(held->Held))) {
                ++held;
                continue;
            }
            _newestBytes -= held->Bytes;
            _newestOf.erase(*KindOf(held->Held));
            held = _newest.erase(held);
        }
        _letGo += before - Count();
    }

    /// Hands each held event to `handOut` in order, and then those that were held while it did, each where it lies:
    /// handing out a queue of any length costs a step an event.
    template <class Receiver>
    void HandOut(Receiver&& handOut) {
        _letGo = 0;
        while (!_events.empty() || !_newest.empty()) {
            std::vector<Event> events = std::exchange(_events, {});
            std::list<Newest> newest = std::exchange(_newest, {});
            _newestOf.clear();
            _bytes = _newestBytes = 0;
            _isPastTheCeiling = false;
            for (Event& event : events) handOut(event);
            for (Newest& held : newest) handOut(held.Held);
        }
    }

    /// Each held event, in the order of the hand-out.
    template <class Visitor>
    void ForEach(Visitor&& visit) const {
        for (const Event& event : _events) visit(event);
        for (const Newest& held : _newest) visit(held.Held);
    }
    std::size_t Count() const { return _events.size() + _newest.size(); }
    std::size_t Bytes() const { return _bytes + _newestBytes; }
    /// How many events have been let go, or have given way to a newer one of their kind, since the last hand-out.
    std::size_t LetGo() const { return _letGo; }

private:
    struct Newest {
        Event Held;
        std::size_t Bytes;
    };

    static std::optional<std::string> KindOf(const Event& event) {
        if constexpr (requires { event.KindPastTheCeiling(); })
            return event.KindPastTheCeiling();
        else
            return event.Opcode;
    }
    static std::size_t BytesOf(const Event& event) {
        if constexpr (requires { event.HeldBytes(); })
            return event.HeldBytes();
        else
            return sizeof(Event);
    }

    std::size_t _most;
    std::size_t _mostBytes;
    std::size_t _mostKinds;
    std::vector<Event> _events;
    std::size_t _bytes = 0;
    bool _isPastTheCeiling = false;
    std::list<Newest> _newest;
    std::unordered_map<std::string, typename std::list<Newest>::iterator> _newestOf;
    std::size_t _newestBytes = 0;
    std::size_t _letGo = 0;
};

} // namespace QudaPlatform::CoBuilding
