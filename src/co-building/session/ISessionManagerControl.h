#pragma once

#include <memory>

#include "framework/agents/IControl.h"

namespace QudaPlatform::CoBuilding {

struct BuildStep;

/// The agent that runs the building phase of a co-building session.
class ISessionManagerControl : public virtual IControl {
public:
    /// Brings the timeline back in line with the server's history after a reconnect, with the step that the server
    /// gave last, which may be null.
    virtual void SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) = 0;
};

} // namespace QudaPlatform::CoBuilding
