#pragma once

#include "engine/core/Handle.h"
#include "framework/agents/DebugRequest.h"

namespace QudaPlatform {
class TimelineStep;
}

namespace QudaPlatform::CoBuilding {

/// Whether the hand-over screen shows; answered as a `DebugRequestResult<bool>`.
struct DebugRequestHasActiveFullscreenHandover : DebugRequest {
    DebugAnswer GetDefaultResponse() const override { return DebugRequestResult<bool>::Empty(); }
};

/// The timeline step of the hand-over on screen; a `DebugRequestResult<Engine::Handle<TimelineStep>>`, empty when
/// none shows or its step is unknown.
struct DebugRequestActiveFullscreenHandoverStep : DebugRequest {
    DebugAnswer GetDefaultResponse() const override {
        return DebugRequestResult<Engine::Handle<TimelineStep>>::Empty();
    }
};

/// Asked by the testing interface; no screen answers it.
struct DebugRequestActiveHandoverNotificationStep : DebugRequest {};
/// Neither sent nor answered.
struct DebugRequestActiveHandoverStep : DebugRequest {};

} // namespace QudaPlatform::CoBuilding
