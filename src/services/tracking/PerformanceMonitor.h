#pragma once

#include <limits>
#include <vector>

#include "framework/async/FrameLoopUpdate.h"

namespace QudaPlatform {

/// The frame rate and memory use while a screen or a path is open. The figures stay until the next session starts.
class IPerformanceMonitor : public Object {
public:
    virtual float GetMinFps() const = 0;
    virtual float GetMaxFps() const = 0;
    virtual float GetAverageFps() const = 0;
    virtual float Get1PercentLowFPS() const = 0;
    virtual float GetMaxMemoryUsageMB() const = 0;
    virtual float GetCurrentMemoryUsageMB() = 0;
    virtual void StartSession() = 0;
    virtual void StopSession() = 0;
    virtual bool IsRunning() const = 0;
};

class PerformanceMonitor final : public IPerformanceMonitor, public virtual IDisposable {
public:
    float GetMinFps() const override { return _session.MinFps; }
    float GetMaxFps() const override { return _session.MaxFps; }
    float GetAverageFps() const override;
    /// The tenth lowest of the latest thousand frames.
    float Get1PercentLowFPS() const override;
    float GetMaxMemoryUsageMB() const override { return _session.MaxMemoryUsageMB; }
    float GetCurrentMemoryUsageMB() override;

    void StartSession() override;
    void StopSession() override;
    bool IsRunning() const override { return _isUpdatingMetrics; }
    void Dispose() override { StopSession(); }

private:
    struct Session {
        float MinFps = std::numeric_limits<float>::max();
        float MaxFps = 0;
        float TotalFps = 0;
        float MaxMemoryUsageMB = 0;
        int FrameCount = 0;
        std::vector<float> LatestFps;
    };

    void Sample();

    Session _session;
    bool _isUpdatingMetrics = false;
    float _lastMemoryUsageMB = 0;
    FrameLoopUpdate _sampling;
};

/// Measures nothing.
class NoPerformanceMonitor final : public IPerformanceMonitor {
public:
    float GetMinFps() const override { return 0; }
    float GetMaxFps() const override { return 0; }
    float GetAverageFps() const override { return 0; }
    float Get1PercentLowFPS() const override { return 0; }
    float GetMaxMemoryUsageMB() const override { return 0; }
    float GetCurrentMemoryUsageMB() override { return 0; }
    void StartSession() override {}
    void StopSession() override {}
    bool IsRunning() const override { return false; }
};

} // namespace QudaPlatform
