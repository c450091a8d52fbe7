#pragma once

#include <memory>

namespace QudaPlatform::CoBuilding {

struct BuildStep;

/// What the reconnect handler asks of the building phase once the link is back. The session manager gives it, and
/// the handler sees the building phase only through it.
class IReconnectHistorySync {
public:
    virtual ~IReconnectHistorySync() = default;

    /// Brings the timeline back in line with the server's history after a reconnect, with the step that the server
    /// gave last, which may be null, and returns to the hub.
    virtual void SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) = 0;
};

} // namespace QudaPlatform::CoBuilding
