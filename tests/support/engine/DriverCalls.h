#pragma once

#include "support/engine/Driver.h"

namespace Testing {

/// Stands between the engine and the GL driver for as long as it lives, and counts the calls that show how the draws
/// are handed over: fences, waits for them, and draws. One at a time.
///
///     const DriverCalls calls;
///     Display::Capture();
///     EXPECT_EQ(calls.Fences, 0);
class DriverCalls {
public:
    DriverCalls();
    DriverCalls(const DriverCalls&) = delete;
    DriverCalls& operator=(const DriverCalls&) = delete;
    ~DriverCalls();

    int Fences = 0;
    int Waits = 0;
    /// `glDrawElements` and `glDrawElementsInstanced`, each call once.
    int Draws = 0;
    /// The waits for a fence that are answered with a time-out at once, as a driver that is stuck answers them, before
    /// the driver answers again.
    int StuckWaits = 0;
};

/// Has the engine take the driver for the one described while it lives, and then for what the driver reports.
class DescribedDriver {
public:
    explicit DescribedDriver(Engine::Gl::DriverFacts facts);
    DescribedDriver(const DescribedDriver&) = delete;
    DescribedDriver& operator=(const DescribedDriver&) = delete;
    ~DescribedDriver();

    /// A phone's GPU.
    static Engine::Gl::DriverFacts HardwareGpu() { return {"Pebblecore P4", "Pebblecore Graphics"}; }

private:
    Engine::Gl::DriverFacts _reported;
};

} // namespace Testing
