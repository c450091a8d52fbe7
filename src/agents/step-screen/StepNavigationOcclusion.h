#pragma once

#include "visualizer/navigation/IStepNavigationControl.h"

#include <optional>

namespace QudaPlatform::StepNavigationOcclusion {

/// What the event means for the step buttons, if it tells of a panel that covers or uncovers them.
/// Only its exact class counts.
std::optional<StepNavigationOcclusionSettings> IsNavigationOcclusionEvent(const EventArgument& event);

} // namespace QudaPlatform::StepNavigationOcclusion
