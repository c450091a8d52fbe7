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

/// Holds back what floods the log, in two ways, and tells what it held in a count.
///
/// A line that comes again and again in a row from one place, as each message of a flood of equal ones logs it, goes
/// out the first `SHOWN_IN_A_ROW` times; its copies after that are counted, and the count goes out as the line
/// followed by "(repeated N times)" once another line comes or a second after the first counted copy.
///
/// Lines of one kind, from one place and of one form whatever their values, go out at most `SHOWN_A_SECOND` times a
/// second: a flood of messages that differ in their values writes a line for each, and would bury the host's log. The
/// lines held back are told by the last of them and their count, "(and N more like it)", once the second is over. A
/// run's count that comes while its kind holds lines back is held with them, so that runs of a few copies each do not
/// write a count apiece.
///
/// Whatever is held goes out as the library unloads; an error held back is told as an error.
class Floods {
public:
    static Floods& TheFloods() {
        static auto& floods = *new Floods;
        return floods;
    }

    static constexpr int SHOWN_IN_A_ROW = 10;
    static constexpr int SHOWN_A_SECOND = 10;
    static constexpr double SECOND = 1;

    /// False for a line that is held back.
    bool Take(const LogEntry& entry, std::size_t kind) {
        if (!IsCounted(entry.Type)) {
            EndRun();
            return true;
        }
        // From the first counted line on, whether or not any is ever held back: the end of each frame forgets the
        // kinds that have gone quiet, and no frame follows the unload, with which whatever is held would be lost.
        static const FrameHook flushLate(FrameStage::EndOfFrame, [] { TheFloods().Flush(false); });
        [[maybe_unused]] static const bool flushesWhenLeaving = [] {
            FrameLoop::Unloading() += [] { TheFloods().Flush(true); };
            return true;
        }();
        // A line alike from another place is another run: the count goes out with the place of its copies.
        if (_run && _run->Line.Type == entry.Type && _run->Line.Message == entry.Message &&
            _run->Line.StackTrace == entry.StackTrace) {
            if (_run->Shown < SHOWN_IN_A_ROW) return ++_run->Shown, Admit(entry, kind, 1);
            if (_run->Held++ == 0) _run->HeldSince = Time::Real();
            return false;
        }
        EndRun();
        _run = Run{.Line = entry, .Kind = kind};
        return Admit(entry, kind, 1);
    }

    /// Tells what is held of the run a second after its first counted copy, and of every kind whose second is over;
    /// all of it when `now`. Forgets the kinds that have been quiet for a second, so that lines of ever new forms keep
    /// no more than a second's worth.
    void Flush(bool now) {
        if (_run && _run->Held > 0 && (now || Time::Real() - _run->HeldSince >= SECOND)) TellRun();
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

    struct Run {
        LogEntry Line;
        std::size_t Kind = 0;
        int Shown = 1;
        /// The copies counted since the count last went out.
        std::size_t Held = 0;
        double HeldSince = 0;
    };

    struct Kind {
        double Since = -SECOND;
        int Shown = 0;
        /// The lines held back, each copy of a run's count among them.
        std::size_t Held = 0;
        /// When it began to hold lines back, counted in kinds that did.
        std::size_t HeldAs = 0;
        LogEntry Last;
    };

    /// Whether the kind lets `line` go out, which stands for `copies` lines; if not, it holds them.
    bool Admit(const LogEntry& line, std::size_t key, std::size_t copies) {
        const double now = Time::Real();
        Kind& kind = _kinds[key];
        if (now - kind.Since >= SECOND) {
            if (kind.Held > 0) PublishLine(Told(kind));
            kind.Since = now;
            kind.Shown = 0;
        }
        if (kind.Shown < SHOWN_A_SECOND) return ++kind.Shown, true;
        if (kind.Held == 0) ++_holding, kind.HeldAs = _held++;
        kind.Held += copies;
        kind.Last = line;
        return false;
    }

    void EndRun() {
        if (_run && _run->Held > 0) TellRun();
        _run.reset();
    }

    /// Tells the copies of the run counted so far, which goes on counting those that follow.
    void TellRun() {
        const std::size_t copies = std::exchange(_run->Held, 0);
        auto held = _kinds.find(_run->Kind);
        if (held != _kinds.end() && held->second.Held > 0) {
            held->second.Held += copies;
            held->second.Last = _run->Line;
            return;
        }
        // One copy is told as itself.
        PublishLine(
            {_run->Line.Type,
             copies == 1 ? _run->Line.Message : fmt::format("{} (repeated {} times)", _run->Line.Message, copies),
             _run->Line.StackTrace});
    }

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

    std::optional<Run> _run;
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
    if (!Floods::TheFloods().Take(entry, kind)) return;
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
