#pragma once

#include "engine/graphics/gl/Context.h"

// What only tests and benchmarks ask of the graphics driver. The library itself never waits until the driver has done
// everything, nor takes it for another.

namespace Engine::Graphics {

/// Waits until the driver has done everything, and forgets the runs of triangles that it was handed.
void Finish();

} // namespace Engine::Graphics

namespace Engine::Gl {

/// Takes the driver for the one described, whatever it reports: a test of how another driver is served sets it.
void DescribeDriver(DriverFacts facts);

} // namespace Engine::Gl
