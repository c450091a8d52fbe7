#include "co-building/connection/HandoverQueueManager.h"

#include <algorithm>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/web-socket/ConnectionLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

void HandoverQueueManager::ClearQueue() {
    _handoverQueue.clear();
    _byStep.clear();
}

void HandoverQueueManager::AddHandover(std::shared_ptr<HandoverInfo> handoverData) {
    if (!handoverData) return;
    const auto [first, last] = _byStep.equal_range(handoverData->StepId);
    for (auto queued = first; queued != last; ++queued)
        if (queued->second->IsSameHandover(handoverData.get())) return;
    if (!HasRoomForHandover(_handoverQueue, *handoverData)) {
        if (_letGo++ == 0)
            TavoLogger::LogWarning(LogCategories::Generic,
                                   "Hand-over of {0} and any other past the ceiling let go: {1} hand-overs are under "
                                   "way",
                                   handoverData->SubBuildId, _handoverQueue.size());
        return;
    }
    _handoverQueue.push_back(handoverData);
    _byStep.emplace(handoverData->StepId, handoverData.get());
    OnHandoverAdded(handoverData);
}

void HandoverQueueManager::HandoverAcknowledged(const HandoverAcknowledgedData& data) {
    const auto match = std::ranges::find_if(_handoverQueue, [&](const std::shared_ptr<HandoverInfo>& queued) {
        return queued->MatchesHandoverAcknowledge(data);
    });
    if (match == _handoverQueue.end()) return;
    const std::shared_ptr<HandoverInfo> removed = *match;
    _handoverQueue.erase(match);
    const auto [first, last] = _byStep.equal_range(removed->StepId);
    for (auto indexed = first; indexed != last; ++indexed)
        if (indexed->second == removed.get()) {
            _byStep.erase(indexed);
            break;
        }
    OnHandoverRemoved(removed);
}

void HandoverQueueManager::OnHandoverAcknowledgedMessage(const std::string& opCode,
                                                         const std::shared_ptr<HandoverAcknowledgedData>& data) {
    if (data && opCode == WebSocketMessageBroadcast::MessageHandoverAcknowledged) HandoverAcknowledged(*data);
}

} // namespace QudaPlatform::CoBuilding
