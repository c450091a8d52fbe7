#pragma once

#include "engine/core/Callback.h"
#include "host/bridge/Messages.h"

#include <functional>
#include <map>

namespace QudaPlatform {

/// One handler for each command; connecting another replaces it, and a command without one is dropped.
class CommandSlots {
public:
    /// `Argument` is the kind that the command takes, if any: `Connect<bool>(HostCommand::OnSetUrlPassed, ...)`.
    template <class... Argument>
    void Connect(HostCommand command, Callback<std::type_identity_t<void(Argument...)>> handler) {
        _handlers[command] = [handler]([[maybe_unused]] const CommandMessage& message) {
            handler(std::get<Argument>(message.Argument)...);
        };
    }

    Action<const CommandMessage&> HandlerOf(HostCommand command) const;
    void Run(const CommandMessage& message) const { HandlerOf(message.Command)(message); }

private:
    std::map<HostCommand, Action<const CommandMessage&>> _handlers;
};

/// Where the library meets its host: commands come in from any thread, and events go out on the main one.
namespace NativeBridge {

using EventSink = std::function<void(const EventMessage&)>;

/// The binding that carries events to the host. Without one they are dropped.
void SetEventSink(EventSink sink);
CommandSlots& Commands();

/// Any thread. Even the main thread's commands wait for the next frame, so that a host which answers from inside an
/// event never re-enters the code that raised it.
void Receive(CommandMessage message);

void Send(const EventMessage& message);
inline void Send(HostEvent event) { Send(EventMessage{event}); }
inline void Send(HostEvent event, std::string text) { Send({event, std::move(text)}); }
inline void Send(HostEvent event, int number) { Send({.Event = event, .Number = number}); }

} // namespace NativeBridge
} // namespace QudaPlatform
