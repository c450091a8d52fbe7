#include "HostProcess.h"

namespace Bench {
namespace {

// Drawn each, 5,000 copies took 2 GB.
const CrowdedStepRows ROWS{Samples::Hostile::Placement::InPlace, "in one place"};

} // namespace
} // namespace Bench
