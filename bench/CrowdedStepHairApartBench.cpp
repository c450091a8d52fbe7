#include "Bench.h"
#include "HostProcess.h"

namespace Bench {
namespace {

using Samples::Hostile::Placement;

// Each covers the brick's pixels again: 5,000 of them held frames for seconds.
const Figure FRAME{"longest frame while a step of 500 bricks a hair apart is built on, ms", Goal::AtMost, 1000,
                   [] { return BuildAStepOfCopies(Placement::AHairApart).LongestFrameMs; }};
const Figure MEMORY{"peak memory of the desktop host with a step of 500 bricks a hair apart, MB", Goal::AtMost, 768,
                    [] {
                        DrawOnTheCallingThread();
                        return BuildAStepOfCopies(Placement::AHairApart).PeakMegabytes;
                    }};

} // namespace
} // namespace Bench
