#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "co-building/connection/HandoverInfo.h"
#include "engine/core/Event.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The pass hand-overs of the session that wait for their receiver's acknowledgement, and the sub-builds of the model
/// that any hand-over may be of.
class IHandoverQueueHandler {
public:
    virtual ~IHandoverQueueHandler() = default;

    Event<const std::shared_ptr<HandoverInfo>&> OnHandoverAdded;
    Event<const std::shared_ptr<HandoverInfo>&> OnHandoverRemoved;

    virtual const std::vector<std::shared_ptr<HandoverInfo>>& HandoverQueue() const = 0;
    /// Raises nothing.
    virtual void ClearQueue() = 0;
    /// Ignored when the queue holds the same hand-over already, or one of the same sub-build between the same builders
    /// (`IsSameSubBuild`), whose acknowledgement answers for both, or when the model lacks its sub-build.
    virtual void AddHandover(std::shared_ptr<HandoverInfo> handoverData) = 0;
    /// Removes the first entry that the acknowledgement matches.
    virtual void HandoverAcknowledged(const HandoverAcknowledgedData& data) = 0;
    /// The ids of the model's sub-builds, each copy with its suffix, once the model has loaded.
    virtual void SetModelSubBuilds(const std::vector<std::string>& subBuildIds) = 0;
    virtual bool KnowsTheModel() const = 0;
    /// Whether a hand-over of that sub-build can be one of the model's; any can, until the model is known.
    virtual bool IsOfTheModel(std::string_view subBuildId) const = 0;
};

class HandoverQueueManager final : public Object, public virtual IHandoverQueueHandler {
public:
    const std::vector<std::shared_ptr<HandoverInfo>>& HandoverQueue() const override { return _handoverQueue; }
    void ClearQueue() override;
    void AddHandover(std::shared_ptr<HandoverInfo> handoverData) override;
    void HandoverAcknowledged(const HandoverAcknowledgedData& data) override;
    void SetModelSubBuilds(const std::vector<std::string>& subBuildIds) override;
    bool KnowsTheModel() const override { return _knowsTheModel; }
    bool IsOfTheModel(std::string_view subBuildId) const override;
    /// The same as `HandoverAcknowledged`, shaped as a handler of the connection's event.
    void OnHandoverAcknowledgedMessage(const std::string& opCode,
                                       const std::shared_ptr<HandoverAcknowledgedData>& data);

private:
    using Index = std::unordered_multimap<std::string, const HandoverInfo*>;

    static void Unindex(Index& index, const std::string& key, const HandoverInfo* entry);

    std::vector<std::shared_ptr<HandoverInfo>> _handoverQueue;
    /// The queued entries by their step and by their sub-build: a server that hands one builder sub-build after
    /// sub-build of new steps made a search of the whole queue for each grow with its square.
    Index _byStep;
    Index _bySubBuild;
    /// So the queue holds at most one entry for each of the model's sub-builds and takers, however many a server
    /// sends.
    std::unordered_set<std::string> _modelSubBuilds;
    bool _knowsTheModel = false;
    /// Hand-overs of sub-builds that the model lacks, of which only the first is told of.
    std::size_t _refused = 0;
};

} // namespace QudaPlatform::CoBuilding
