#pragma once

#include <string>

#include "framework/agents/DebugRequest.h"
#include "services/settings/ServiceBackend.h"

// The questions and commands with which automated tests drive a co-building experience.
namespace QudaPlatform::CoBuilding {

/// Settings for a developer's test lobby; nothing in this system answers it.
struct VarnelLobbyTesterSettingsRequest : DebugRequest {
    std::string sku;
    std::string subModel;
    std::string revision;
    std::string sessionId;
    std::string startStep;
    std::string startSubModel;
    bool cleanCache = false;
    bool offlineMode = false;
    ServiceBackend vnWebBackend = ServiceBackend::NONE;
    ServiceBackend qudaWebBackEnd = ServiceBackend::NONE;
};

/// Each of these is answered with a `DebugRequestResult<bool>`.
/// The hub shows its celebration.
struct VarnelCelebrationScreenStateRequest : DebugRequest {};
/// The step view has seen the session end.
struct VarnelSessionFinishedStateRequest : DebugRequest {};
/// A launcher exists.
struct LauncherStateRequest : DebugRequest {};
/// The hub shows its no-more-steps state.
struct DebugRequestHasActiveNoMoreSteps : DebugRequest {};
/// The step view waits for the server to confirm a finished step.
struct DebugRequestIsWaitingForStepCompletedResponse : DebugRequest {};

/// The name of a hand-over's step.
struct DebugActiveHandoverStepResponse : DebugRequestResult<std::string> {
    using DebugRequestResult::DebugRequestResult;
};

} // namespace QudaPlatform::CoBuilding
