#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "co-building/connection/HandoverInfo.h"
#include "engine/core/Event.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The pass hand-overs of the session that wait for their receiver's acknowledgement.
class IHandoverQueueHandler {
public:
    virtual ~IHandoverQueueHandler() = default;

    Event<const std::shared_ptr<HandoverInfo>&> OnHandoverAdded;
    Event<const std::shared_ptr<HandoverInfo>&> OnHandoverRemoved;

    virtual const std::vector<std::shared_ptr<HandoverInfo>>& HandoverQueue() const = 0;
    /// Raises nothing.
    virtual void ClearQueue() = 0;
    /// Ignored when the queue holds the same hand-over already, or has no room for it (`HasRoomForHandover`).
    virtual void AddHandover(std::shared_ptr<HandoverInfo> handoverData) = 0;
    /// Removes the first entry that the acknowledgement matches.
    virtual void HandoverAcknowledged(const HandoverAcknowledgedData& data) = 0;
};

class HandoverQueueManager final : public Object, public virtual IHandoverQueueHandler {
public:
    const std::vector<std::shared_ptr<HandoverInfo>>& HandoverQueue() const override { return _handoverQueue; }
    void ClearQueue() override;
    void AddHandover(std::shared_ptr<HandoverInfo> handoverData) override;
    void HandoverAcknowledged(const HandoverAcknowledgedData& data) override;
    /// The same as `HandoverAcknowledged`, shaped as a handler of the connection's event.
    void OnHandoverAcknowledgedMessage(const std::string& opCode,
                                       const std::shared_ptr<HandoverAcknowledgedData>& data);

private:
    std::vector<std::shared_ptr<HandoverInfo>> _handoverQueue;
    /// The queued entries by their step, which every two that are the same hand-over share: a server that hands one
    /// builder sub-build after sub-build of new steps made a search of the whole queue for each grow with its square.
    std::unordered_multimap<std::string, const HandoverInfo*> _byStep;
    /// Hand-overs that found no room, of which only the first is told of.
    std::size_t _letGo = 0;
};

} // namespace QudaPlatform::CoBuilding
