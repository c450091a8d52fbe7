#pragma once

#include "engine/core/Type.h"

namespace QudaPlatform {

using namespace Engine;

/// Something that happened in an agent, on its way up the tree. An event is a subclass with public fields.
struct EventArgument {
    EventArgument() = default;
    EventArgument(const EventArgument&) = default;
    EventArgument& operator=(const EventArgument&) = default;
    virtual ~EventArgument() = default;

    /// A subclass of an event counts as that event.
    template <class T>
    bool Is() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }

    template <class T>
    T* As() {
        return dynamic_cast<T*>(this);
    }
};

/// The upward channel: every control, and at the top the experience.
class IMediator {
public:
    virtual ~IMediator() = default;

    /// An override handles the events that it knows, and passes the rest to its base.
    virtual void Notify(EventArgument& event) = 0;

    /// `Notify` for an event made on the spot.
    void Raise(EventArgument&& event) { Notify(event); }
};

} // namespace QudaPlatform
