#include "engine/core/Log.h"

#include <cstdio>
#include <optional>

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

/// A line that comes again and again in a row from one place, as each message of a flood of equal ones logs it, goes
/// out the first `SHOWN_IN_A_ROW` times. After that its copies are counted, and the count goes out as the line followed
/// by
/// "(repeated N times)" once another line comes, at the end of the frame a second after the first counted copy, or as
/// the library unloads.
class Repeats {
public:
    static Repeats& TheRepeats() {
        static auto& repeats = *new Repeats;
        return repeats;
    }

    static constexpr int SHOWN_IN_A_ROW = 10;
    static constexpr double LONGEST_SILENCE = 1;

    /// False for a copy that is counted rather than published.
    bool Take(const LogEntry& entry) {
        const bool counts =
            entry.Type == LogType::Log || entry.Type == LogType::Warning || entry.Type == LogType::Error;
        // A line alike from another place is another run: the count goes out with the place of its copies.
        if (counts && _run && _run->Type == entry.Type && _run->Message == entry.Message &&
            _run->StackTrace == entry.StackTrace) {
            if (_shown < SHOWN_IN_A_ROW) return ++_shown, true;
            if (_held++ == 0) _heldSince = Time::Real();
            static const FrameHook flushLate(FrameStage::EndOfFrame, [] { TheRepeats().Flush(false); });
            // No frame follows the unload, and the count would be lost with the process.
            [[maybe_unused]] static const bool flushesWhenLeaving = [] {
                FrameLoop::Unloading() += [] { TheRepeats().Flush(true); };
                return true;
            }();
            return false;
        }
        Flush(true);
        _run = counts ? std::optional(entry) : std::nullopt;
        _shown = 1;
        return true;
    }

    /// Publishes the count of the copies held back, when there are any and they have waited long enough or `now`.
    void Flush(bool now) {
        if (_held == 0 || (!now && Time::Real() - _heldSince < LONGEST_SILENCE)) return;
        // One copy is told as itself.
        const std::string message =
            _held == 1 ? _run->Message : fmt::format("{} (repeated {} times)", _run->Message, _held);
        _held = 0;
        PublishLine({_run->Type, message, _run->StackTrace});
    }

private:
    std::optional<LogEntry> _run;
    int _shown = 0;
    std::size_t _held = 0;
    double _heldSince = 0;
};

void Publish(const LogEntry& entry) {
    if (!Repeats::TheRepeats().Take(entry)) return;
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
