#pragma once

#include <string>

#include "framework/agents/EventArgument.h"

namespace QudaPlatform::CoBuilding {

/// Opens the troubleshooter, from the step view's top panel or from the celebration screen.
struct TroubleShooterButtonClickedEventArgument : EventArgument {};
/// The builder tapped the own avatar: the hub takes the 3D view over.
struct DuzeShowEventArgument : EventArgument {};
/// A developer asks for the next step at once; the session manager hands it to the screen in front.
struct InstantNextPressedEventArgument : EventArgument {};

/// A step has been built; nothing in the step views raises it yet.
struct StepCompletedEventArgument : EventArgument {
    explicit StepCompletedEventArgument(std::string stepId = {}) : StepId(std::move(stepId)) {}
    std::string StepId;
};

/// The builder leaves a step; the session manager times the stay.
struct StepExitedEventArgument : EventArgument {
    explicit StepExitedEventArgument(std::string stepName = {}) : StepName(std::move(stepName)) {}
    std::string StepName;
};

} // namespace QudaPlatform::CoBuilding
