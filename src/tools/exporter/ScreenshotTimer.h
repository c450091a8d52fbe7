#pragma once

#include <chrono>
#include <string>

#include "engine/core/Callback.h"

namespace QudaPlatform {

/// The timing log of an exporter run: how long each step took and, at the end, the whole run and its memory.
class ScreenshotTimer {
public:
    /// The timer of the run in progress, or null.
    static inline ScreenshotTimer* Current = nullptr;

    /// Without a log the lines go to the engine's.
    explicit ScreenshotTimer(Engine::Action<const std::string&> log) : _log(std::move(log)) {}

    void Start();
    void BeginStep(std::string label);
    void EndStep();
    void EndTotal();

    int StepCount() const { return _stepCount; }

private:
    // The machine's clock, not the engine's: the log says how long the work took, and a simulated frame takes none.
    using Clock = std::chrono::steady_clock;

    static long long MillisecondsSince(Clock::time_point start, Clock::time_point end);
    void Write(const std::string& line) const;

    Engine::Action<const std::string&> _log;
    Clock::time_point _totalStart;
    Clock::time_point _totalEnd;
    Clock::time_point _stepStart;
    bool _isTotalRunning = false;
    std::string _stepLabel;
    int _stepCount = 0;
};

} // namespace QudaPlatform
