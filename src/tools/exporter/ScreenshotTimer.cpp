/*
 * Measures an exporter run and writes one line for each finished step and one for the whole run.
 * Start sets the point that cumulative times count from, so it has to come before the first
 * EndStep. BeginStep stores the label and start time that EndStep reads, so steps are timed one
 * after another, not nested.
 */
#include "tools/exporter/ScreenshotTimer.h"

#include "engine/core/Log.h"
#include "engine/device/ProcessMemory.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

constexpr std::uint64_t BYTES_PER_MEGABYTE = 1'048'576;

} // namespace

void ScreenshotTimer::Start() {
    _totalStart = Clock::now();
    _isTotalRunning = true;
}

void ScreenshotTimer::BeginStep(std::string label) {
    _stepLabel = std::move(label);
    // Steps are counted when they begin, so the total includes one that never ended.
    ++_stepCount;
    _stepStart = Clock::now();
}

void ScreenshotTimer::EndStep() {
    // One reading serves both durations, so they end at the same moment.
    const Clock::time_point now = Clock::now();
    Write(Format("[TIMING] step={0} elapsed_ms={1} cumulative_ms={2}", _stepLabel, MillisecondsSince(_stepStart, now),
                 MillisecondsSince(_totalStart, _isTotalRunning ? now : _totalEnd)));
}

void ScreenshotTimer::EndTotal() {
    _totalEnd = Clock::now();
    _isTotalRunning = false;
    // What the heap holds now, without making it give anything back first.
    const std::uint64_t heap = AllocatedHeapBytes().value_or(0);
    // Whole megabytes, rounded down: 5,000,000 bytes are written as 4. An unknown heap size is
    // written as 0.
    Write(Format("[TIMING] total elapsed_ms={0} steps={1} memory_mb={2}", MillisecondsSince(_totalStart, _totalEnd),
                 _stepCount, heap / BYTES_PER_MEGABYTE));
}

long long ScreenshotTimer::MillisecondsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

void ScreenshotTimer::Write(const std::string& line) const {
    if (_log)
        _log(line);
    else
        Log::Info(line);
}

} // namespace QudaPlatform
