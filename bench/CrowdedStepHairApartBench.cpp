#include "HostProcess.h"

namespace Bench {
namespace {

// Each covers the brick's pixels again: 5,000 of them held frames for seconds.
const CrowdedStepRows ROWS{Samples::Hostile::Placement::AHairApart, "a hair apart"};

} // namespace
} // namespace Bench
