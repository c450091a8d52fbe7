#include "Bench.h"
#include "HostProcess.h"

namespace Bench {
namespace {

using Samples::Hostile::Placement;

const Figure FRAME{"longest frame while a step of 500 bricks side by side is built on, ms", Goal::AtMost, 1000,
                   [] { return BuildAStepOfCopies(Placement::SideBySide).LongestFrameMs; }};
const Figure MEMORY{"peak memory of the desktop host with a step of 500 bricks side by side, MB", Goal::AtMost, 768,
                    [] {
                        DrawOnTheCallingThread();
                        return BuildAStepOfCopies(Placement::SideBySide).PeakMegabytes;
                    }};

} // namespace
} // namespace Bench
