#include "HostProcess.h"

namespace Bench {
namespace {

const CrowdedStepRows ROWS{Samples::Hostile::Placement::SideBySide, "side by side"};

} // namespace
} // namespace Bench
