#include "Bench.h"
#include "HostProcess.h"

namespace Bench {
namespace {

using Samples::Hostile::Placement;

const Figure FRAME{"longest frame while a step of 500 bricks in one place is built on, ms", Goal::AtMost, 1000,
                   [] { return BuildAStepOfCopies(Placement::InPlace).LongestFrameMs; }};
// Drawn each, 5,000 copies took 2 GB.
const Figure MEMORY{"peak memory of the desktop host with a step of 500 bricks in one place, MB", Goal::AtMost, 768,
                    [] {
                        DrawOnTheCallingThread();
                        return BuildAStepOfCopies(Placement::InPlace).PeakMegabytes;
                    }};

} // namespace
} // namespace Bench
