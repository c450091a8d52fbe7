#pragma once

#include "framework/agents/EventArgument.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// The step screen has finished changing to a step.
struct StepChangedEventArgument : EventArgument {
    explicit StepChangedEventArgument(Ref<TimelineStep> step) : StepInfo(std::move(step)) {}

    Ref<TimelineStep> StepInfo;
};

} // namespace QudaPlatform
