#pragma once

#include <string>

#include "co-building/step-views/IBaseVarnelTimelineViewControl.h"
#include "framework/agents/DebugRequest.h"
#include "framework/agents/EventArgument.h"

namespace QudaPlatform {
class TimelineStep;
}

namespace QudaPlatform::CoBuilding {

/// The troubleshooter has ended; its parent picks the view that comes next.
struct CloseTroubleshooterEvent : EventArgument {};

/// The builder closed the troubleshooter with its close button. It follows `CloseTroubleshooterEvent`.
struct ExitTroubleshooterNavigationEventArgument : EventArgument {
    /// How long the troubleshooter was shown, in seconds.
    double TimeSpent = 0;
};

/// Whether the troubleshooter is on screen; answered with a `DebugRequestResult<bool>`.
struct DebugRequestIsTroubleshooterActive : DebugRequest {
    DebugAnswer GetDefaultResponse() const override { return DebugRequestResult<bool>::Empty(); }
};

/// The session manager fills it as it does the step view's, without the developer and co-building settings.
struct CreateTroubleshooterTimelineViewOptions : BaseVarnelTimelineCreateOptions {};

/// The screen on which a builder looks back through the steps already built.
class ITroubleshooterTimelineViewControl : public virtual IBaseVarnelTimelineViewControl {
public:
    /// Fills the timeline with the finished steps up to `currentStep` (every step, once the session is complete)
    /// and shows them on a strip of thumbnails.
    virtual void ShowSubBuilds(TimelineStep* currentStep) = 0;
    /// The sub-build being looked at; empty once the troubleshooter has ended.
    virtual const std::string& CurrentSubBuildId() const = 0;
};

} // namespace QudaPlatform::CoBuilding
