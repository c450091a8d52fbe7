/*
 * Checks and queues commands on their way in, and passes events out to a single sink. Commands
 * wait for the frame loop, while events reach the sink at once, on the sender's thread.
 */
#include "host/bridge/NativeBridge.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

NativeBridge::EventSink& Sink() {
    // Never deleted, so an event sent while the process ends still finds a sink object.
    static auto& sink = *new NativeBridge::EventSink;
    return sink;
}

} // namespace

std::optional<CommandMessage> CommandMessage::Parse(HostCommand command, std::string_view argument) {
    using enum HostCommand;
    switch (command) {
    case OnStartVanillaExperience:
    case OnStartVarnelExperience:
    case OnSetCurrentOrientation:
    case OnLoginComplete: return CommandMessage{command, std::string(argument)};
    case OnSetUrlPassed:
    case OnSaveToPhotoLibraryHandled:
        if (Strings::EqualsIgnoreCase(argument, "true")) return CommandMessage{command, true};
        if (Strings::EqualsIgnoreCase(argument, "false")) return CommandMessage{command, false};
        return std::nullopt;
    case OnSetModelPreviewerDragValue:
        if (const std::optional<int> value = Numbers::TryParse<int>(argument)) return CommandMessage{command, *value};
        return std::nullopt;
    // Commands without an argument ignore whatever text came along: OnCancelLoading with "x" still
    // parses.
    default: return CommandMessage{command};
    }
}

Action<const CommandMessage&> CommandSlots::HandlerOf(HostCommand command) const { return ValueOr(_handlers, command); }

void NativeBridge::SetEventSink(EventSink sink) { Sink() = std::move(sink); }

CommandSlots& NativeBridge::Commands() {
    static auto& commands = *new CommandSlots;
    return commands;
}

void NativeBridge::Receive(CommandMessage message) {
    // The message moves into the closure, as the caller's copy is gone by the time it runs.
    FrameLoop::Post([message = std::move(message)] { Commands().Run(message); });
}

void NativeBridge::Send(const EventMessage& message) {
    // Without a sink, as before loading, the event is dropped.
    if (Sink()) Sink()(message);
}

} // namespace QudaPlatform
