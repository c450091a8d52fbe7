#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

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

/// Whether a line of this type may be held back: failed assertions and exceptions always go out.
bool IsCounted(LogType type) { return type == LogType::Log || type == LogType::Warning || type == LogType::Error; }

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
        const bool counts = IsCounted(entry.Type);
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

/// Lines of one kind, from one place and of one form whatever their values, go out at most `SHOWN_A_SECOND` times a
/// second: a flood of messages that differ in their values writes each of their lines once a message, and would bury
/// the host's log. The lines held back are told by the last of them and their count when the second is over, or as
/// the library unloads; an error held back is told as an error.
class Kinds {
public:
    static Kinds& TheKinds() {
        static auto& kinds = *new Kinds;
        return kinds;
    }

    static constexpr int SHOWN_A_SECOND = 10;
    static constexpr double SECOND = 1;

    /// False for a line that is held back.
    bool Take(const LogEntry& entry, std::size_t key) {
        if (!IsCounted(entry.Type)) return true;
        // From the first kind on, whether or not any line is ever held back: the end of each frame forgets the kinds
        // that have gone quiet, and the library's unload tells what is held.
        static const FrameHook tellLate(FrameStage::EndOfFrame, [] { TheKinds().Flush(false); });
        [[maybe_unused]] static const bool tellsWhenLeaving = [] {
            FrameLoop::Unloading() += [] { TheKinds().Flush(true); };
            return true;
        }();
        const double now = Time::Real();
        Kind& kind = _kinds[key];
        if (now - kind.Since >= SECOND) {
            Tell(kind);
            kind.Since = now;
            kind.Shown = 0;
        }
        if (kind.Shown < SHOWN_A_SECOND) return ++kind.Shown, true;
        if (kind.Held++ == 0) ++_holding, kind.HeldAs = _held++;
        kind.Last = entry;
        return false;
    }

    /// Tells the lines held back of every kind whose second is over, or of all when `now`; forgets the kinds that
    /// have been quiet for a second, so that lines of ever new forms keep no more than a second's worth.
    void Flush(bool now) {
        if (_holding == 0 && _kinds.size() < FORGET_FROM) return;
        const double time = Time::Real();
        std::vector<std::pair<std::size_t, LogEntry>> told;
        for (auto kind = _kinds.begin(); kind != _kinds.end();) {
            const bool isOver = time - kind->second.Since >= SECOND;
            if (kind->second.Held > 0 && (now || isOver)) told.emplace_back(kind->second.HeldAs, Told(kind->second));
            kind = isOver ? _kinds.erase(kind) : std::next(kind);
        }
        // In the order in which the kinds began to hold lines back, and out of the loop: a listener may log.
        std::ranges::sort(told, {}, &std::pair<std::size_t, LogEntry>::first);
        for (const auto& [order, line] : told) PublishLine(line);
    }

private:
    static constexpr std::size_t FORGET_FROM = 256;

    struct Kind {
        double Since = -SECOND;
        int Shown = 0;
        std::size_t Held = 0;
        /// When it began to hold lines back, counted in kinds that did.
        std::size_t HeldAs = 0;
        LogEntry Last;
    };

    /// The line that tells what the kind holds back, which it then forgets.
    LogEntry Told(Kind& kind) {
        // One line is told as itself.
        std::string message = kind.Held == 1
                                  ? std::move(kind.Last.Message)
                                  : fmt::format("{} (and {} more like it)", kind.Last.Message, kind.Held - 1);
        kind.Held = 0;
        --_holding;
        return {kind.Last.Type, std::move(message), std::move(kind.Last.StackTrace)};
    }

    void Tell(Kind& kind) {
        if (kind.Held > 0) PublishLine(Told(kind));
    }

    std::unordered_map<std::size_t, Kind> _kinds;
    /// How many kinds hold lines back, and how many began to.
    std::size_t _holding = 0;
    std::size_t _held = 0;
};

/// What a line is made from, without its numbers and the insides of its quotes, as a hash.
std::size_t FormOf(std::string_view text) {
    std::string form;
    form.reserve(std::min<std::size_t>(text.size(), 256));
    bool isQuoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char letter = text[at];
        if (letter == '"') {
            isQuoted = !isQuoted;
            form += letter;
        } else if (isQuoted) {
            if (letter == '\\') ++at;
        } else if (letter >= '0' && letter <= '9') {
            if (form.empty() || form.back() != '#') form += '#';
        } else {
            form += letter;
        }
    }
    return std::hash<std::string>{}(form);
}

std::size_t KindOf(LogType type, std::size_t form, const std::string& place) {
    std::size_t key = std::hash<std::string>{}(place);
    for (const std::size_t part : {static_cast<std::size_t>(type), form})
        key ^= part + 0x9e3779b97f4a7c15 + (key << 6) + (key >> 2);
    return key;
}

void Publish(const LogEntry& entry, std::size_t kind) {
    if (!Repeats::TheRepeats().Take(entry)) return;
    if (!Kinds::TheKinds().Take(entry, kind)) return;
    PublishLine(entry);
    static bool isReporting = false;
    if (isReporting || (entry.Type != LogType::Assert && entry.Type != LogType::Exception)) return;
    isReporting = true;
    Guarded([&] { FailureReceived()(entry); });
    isReporting = false;
}

} // namespace

namespace {

void WriteOfKind(LogType type, std::string message, std::size_t form, Origin origin) {
    LogEntry entry{type, std::move(message),
                   fmt::format("at {} ({}:{})", origin.function_name(), origin.file_name(), origin.line())};
    const std::size_t kind = KindOf(type, form, entry.StackTrace);
    if (FrameLoop::IsMainThread())
        Publish(entry, kind);
    else
        FrameLoop::Post([entry = std::move(entry), kind] { Publish(entry, kind); });
}

} // namespace

void Write(LogType type, std::string message, Origin origin) {
    const std::size_t form = FormOf(message);
    WriteOfKind(type, std::move(message), form, origin);
}

void Write(LogType type, std::string message, std::string_view form, Origin origin) {
    WriteOfKind(type, std::move(message), FormOf(form), origin);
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
