#include "services/tracking/PerformanceMonitor.h"

#include <algorithm>

#include "engine/device/ProcessMemory.h"

namespace QudaPlatform {
namespace {

constexpr int SAMPLE_SIZE = 1000;
constexpr std::size_t LOW_RANK = SAMPLE_SIZE / 100;
constexpr std::uint64_t MEMORY_UNIT_MB = 1048576;

} // namespace

float PerformanceMonitor::GetAverageFps() const {
    return _session.FrameCount == 0 ? 0 : _session.TotalFps / static_cast<float>(_session.FrameCount);
}

float PerformanceMonitor::Get1PercentLowFPS() const {
    std::vector<float> samples = _session.LatestFps;
    if (samples.empty()) return 0;
    std::ranges::sort(samples);
    return samples[samples.size() > LOW_RANK ? LOW_RANK - 1 : 0];
}

float PerformanceMonitor::GetCurrentMemoryUsageMB() {
    const std::optional<std::uint64_t> bytes = _isUpdatingMetrics ? ResidentMemoryBytes() : std::nullopt;
    if (bytes) {
        const std::uint64_t wholeMegabytes = *bytes / MEMORY_UNIT_MB;
        _lastMemoryUsageMB = static_cast<float>(wholeMegabytes);
    }
    return _lastMemoryUsageMB;
}

void PerformanceMonitor::StartSession() {
    if (std::exchange(_isUpdatingMetrics, true)) return;
    _session = {};
    _session.LatestFps.reserve(SAMPLE_SIZE);
    Sample();
    _sampling.StartUpdating(Bind(this, &PerformanceMonitor::Sample));
}

void PerformanceMonitor::StopSession() {
    _isUpdatingMetrics = false;
    _sampling.StopUpdating();
}

void PerformanceMonitor::Sample() {
    // A frame of no length has no rate, and an infinite one could not be written as JSON.
    if (Time::Delta() <= 0) return;
    const float fps = 1 / Time::Delta();
    _session.MinFps = std::min(_session.MinFps, fps);
    _session.MaxFps = std::max(_session.MaxFps, fps);
    _session.TotalFps += fps;
    _session.MaxMemoryUsageMB = std::max(_session.MaxMemoryUsageMB, GetCurrentMemoryUsageMB());
    if (_session.FrameCount < SAMPLE_SIZE)
        _session.LatestFps.push_back(fps);
    else
        _session.LatestFps[_session.FrameCount % SAMPLE_SIZE] = fps;
    ++_session.FrameCount;
}

} // namespace QudaPlatform
