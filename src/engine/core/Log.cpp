#include "engine/core/Log.h"

#include <cstdio>

#include <fmt/format.h>

#include "engine/async/FrameLoop.h"

namespace Engine::Log {
namespace {

void Print(const LogEntry& entry) {
    constexpr const char* NAMES[] = {"error", "assert", "warning", "log", "exception"};
    fmt::print(stderr, "{}: {}\n", NAMES[static_cast<int>(entry.Type)], entry.Message);
}

void PublishLine(const LogEntry& entry) {
    // A subscriber that logs would hear its own line for ever.
    static bool isPublishing = false;
    if (isPublishing || !MessageReceived().HasSubscribers()) return Print(entry);
    isPublishing = true;
    MessageReceived().ForEach([&](const auto& subscriber) { Guarded([&] { subscriber(entry); }); });
    isPublishing = false;
}

void Publish(const LogEntry& entry) {
    PublishLine(entry);
    static bool isReporting = false;
    if (isReporting || (entry.Type != LogType::Assert && entry.Type != LogType::Exception)) return;
    isReporting = true;
    Guarded([&] { FailureReceived()(entry); });
    isReporting = false;
}

} // namespace

void Write(LogType type, std::string message, Origin origin) {
    LogEntry entry{type, std::move(message),
                   fmt::format("at {} ({}:{})", origin.function_name(), origin.file_name(), origin.line())};
    if (FrameLoop::IsMainThread())
        Publish(entry);
    else
        FrameLoop::Post([entry = std::move(entry)] { Publish(entry); });
}

void Info(std::string message, Origin origin) { Write(LogType::Log, std::move(message), origin); }
void Warning(std::string message, Origin origin) { Write(LogType::Warning, std::move(message), origin); }
void Error(std::string message, Origin origin) { Write(LogType::Error, std::move(message), origin); }

void Exception(const std::exception_ptr& error, Origin origin) {
    if (!ExceptionAs<OperationCanceledException>(error)) Write(LogType::Exception, DescribeException(error), origin);
}

Event<const LogEntry&>& MessageReceived() {
    static auto& subscribers = *new Event<const LogEntry&>;
    return subscribers;
}

Event<const LogEntry&>& FailureReceived() {
    static auto& subscribers = *new Event<const LogEntry&>;
    return subscribers;
}

} // namespace Engine::Log
