#pragma once

#include <memory>

namespace QudaPlatform::CoBuilding {

struct HandoverInfo;

/// The screen in front, as the session manager hands it the pass hand-overs of the session's queue.
class IHandoverHandler {
public:
    virtual ~IHandoverHandler() = default;
    virtual void HandlePassHandover(std::shared_ptr<HandoverInfo> handoverInfo) = 0;
    virtual void HandleHandoverAcknowledged(std::shared_ptr<HandoverInfo> data) = 0;
    /// A hand-over is on screen.
    virtual bool IsHandoverActive() const = 0;
};

} // namespace QudaPlatform::CoBuilding
