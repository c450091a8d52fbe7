/*
 * Event arguments that carry a step name, a step pointer, or ZemoraSteps with or without scene
 * parts. They only transport data: the constructors move or copy their input into public fields,
 * which the receiver reads directly.
 */
#pragma once

#include "framework/agents/EventArgument.h"
#include "timeline/TimelineTypes.h"

#include <string>
#include <vector>

// What step screens and the developer tools tell each other, by way of the experience.
namespace QudaPlatform {

struct GoToStepEventArgument : EventArgument {
    explicit GoToStepEventArgument(std::string stepName) : StepName(std::move(stepName)) {}
    std::string StepName;
};

struct DebugStepChangedEventArgument : EventArgument {
    explicit DebugStepChangedEventArgument(TimelineStep* currentStep) : CurrentStep(currentStep) {}
    // A plain pointer, so the argument does not keep the step alive; a receiver that stores it
    // depends on the step's own lifetime.
    TimelineStep* CurrentStep;
};

struct DebugValidateExplodedPartsArgument : EventArgument {
    DebugValidateExplodedPartsArgument(std::vector<Handle<ScenePart>> parts, ZemoraSteps steps)
        : Parts(std::move(parts)), Steps(std::move(steps)) {}
    std::vector<Handle<ScenePart>> Parts;
    ZemoraSteps Steps;
};

struct DebugValidateVumoArgument : EventArgument {
    explicit DebugValidateVumoArgument(ZemoraSteps steps) : Steps(std::move(steps)) {}
    ZemoraSteps Steps;
};

} // namespace QudaPlatform
