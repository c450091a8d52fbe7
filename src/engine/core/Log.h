#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType Type;
    std::string Message;
    /// Where the line was written.
    std::string StackTrace;
};

/// The engine's log stream. Any thread may write to it; subscribers hear it on the main thread, runs of a line and
/// floods of a kind of line counted.
namespace Log {

using Origin = std::source_location;

void Write(LogType type, std::string message, Origin origin = Origin::current());
/// `form` is what the line is made from without its values, such as its format: lines of one form from one place are
/// one kind, which a flood cannot write more than a few times a second. Without it, the form is the message with its
/// numbers and quoted texts left out.
void Write(LogType type, std::string message, std::string_view form, Origin origin = Origin::current());
void Info(std::string message, Origin origin = Origin::current());
void Warning(std::string message, Origin origin = Origin::current());
void Error(std::string message, Origin origin = Origin::current());
/// Logs a failure with its type. A cancellation is no failure, and is passed over.
void Exception(const std::exception_ptr& error, Origin origin = Origin::current());

/// While nobody subscribes, lines go to standard error.
Event<const LogEntry&>& MessageReceived();
/// Follows it for failed assertions and exceptions. What these subscribers log is heard like any other line.
Event<const LogEntry&>& FailureReceived();

} // namespace Log

/// Runs `work`, and logs what it throws instead of passing it on.
template <class Work>
void Guarded(Work&& work, Log::Origin origin = Log::Origin::current()) noexcept {
    try {
        work();
    } catch (...) {
        Log::Exception(std::current_exception(), origin);
    }
}

} // namespace Engine
