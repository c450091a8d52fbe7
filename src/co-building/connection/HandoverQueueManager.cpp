#include "co-building/connection/HandoverQueueManager.h"

#include <algorithm>

#include "co-building/protocol/WebSocketMessageBroadcast.h"

namespace QudaPlatform::CoBuilding {

void HandoverQueueManager::AddHandover(std::shared_ptr<HandoverInfo> handoverData) {
    if (!handoverData) return;
    for (const std::shared_ptr<HandoverInfo>& queued : _handoverQueue)
        if (queued->IsSameHandover(handoverData.get())) return;
    _handoverQueue.push_back(handoverData);
    OnHandoverAdded(handoverData);
}

void HandoverQueueManager::HandoverAcknowledged(const HandoverAcknowledgedData& data) {
    const auto match = std::ranges::find_if(_handoverQueue, [&](const std::shared_ptr<HandoverInfo>& queued) {
        return queued->MatchesHandoverAcknowledge(data);
    });
    if (match == _handoverQueue.end()) return;
    const std::shared_ptr<HandoverInfo> removed = *match;
    _handoverQueue.erase(match);
    OnHandoverRemoved(removed);
}

void HandoverQueueManager::OnHandoverAcknowledgedMessage(const std::string& opCode,
                                                         const std::shared_ptr<HandoverAcknowledgedData>& data) {
    if (data && opCode == WebSocketMessageBroadcast::MessageHandoverAcknowledged) HandoverAcknowledged(*data);
}

} // namespace QudaPlatform::CoBuilding
