#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/async/Wait.h"
#include "engine/core/Log.h"

namespace Testing {

inline constexpr Engine::Seconds FRAME{1.0 / 60};

/// Runs frames on the simulated clock. While a worker or a request is busy, they are no faster than real time.
void RunFrames(int count = 1);
void RunFor(Engine::Seconds time);

/// Runs frames until the condition holds. False when it still does not after `limit` of simulated time.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition, Engine::Seconds limit = std::chrono::seconds(120));

/// Runs frames until the task ends, and gives its result or throws its exception.
template <class T>
T Await(const Engine::Task<T>& task, Engine::Seconds limit = std::chrono::seconds(120)) {
    if (!RunUntil([&] { return task.IsCompleted(); }, limit)) throw std::runtime_error("The task never ended.");
    return task.Result();
}

/// Collects the log for as long as it lives.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    ~LogCapture();

    /// How many lines contain the text.
    int CountOf(std::string_view text) const;
    bool Has(std::string_view text) const { return CountOf(text) > 0; }
    /// The errors, failed assertions and exceptions, each once.
    std::vector<std::string> Errors() const;
    std::vector<std::string> Warnings() const;

    std::vector<Engine::LogEntry> Entries;

private:
    Engine::Action<const Engine::LogEntry&> _subscription;
};

} // namespace Testing
