/*
 * Keeps hand-overs in order of arrival, with two indexes into the queue, by step and by sub-build.
 * An entry gets in when it repeats no queued one and its sub-build passes the model check, and a
 * matching acknowledgement takes it out. The indexes hold raw pointers that the queue's shared
 * pointers keep alive, so queue and indexes must change together.
 */
#include "co-building/connection/HandoverQueueManager.h"

#include <algorithm>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/web-socket/ConnectionLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

// What is known of the model and the count of refusals stay as they are.
void HandoverQueueManager::ClearQueue() {
    _handoverQueue.clear();
    _byStep.clear();
    _bySubBuild.clear();
}

void HandoverQueueManager::AddHandover(std::shared_ptr<HandoverInfo> handoverData) {
    if (!handoverData) return;
    const auto isQueued = [&](const Index& index, const std::string& key, auto isSame) {
        const auto [first, last] = index.equal_range(key);
        return std::any_of(first, last, [&](const auto& queued) { return isSame(*queued.second); });
    };
    // One entry for each sub-build and taker: the server confirms a hand-over by these, so a second word about one
    // that is queued, whatever its step, is answered by the confirmation of the first.
    if (isQueued(_byStep, handoverData->StepId,
                 [&](const HandoverInfo& queued) { return queued.IsSameHandover(handoverData.get()); }) ||
        isQueued(_bySubBuild, handoverData->SubBuildId,
                 [&](const HandoverInfo& queued) { return queued.IsSameSubBuild(handoverData.get()); }))
        return;
    if (!IsOfTheModel(handoverData->SubBuildId)) {
        // Three refusals leave the count at 3 and one warning in the log.
        if (_refused++ == 0)
            TavoLogger::LogWarning(LogCategories::Generic,
                                   "Hand-over of {0}, which the model lacks, refused as junk, and any other such",
                                   handoverData->SubBuildId);
        return;
    }
    _handoverQueue.push_back(handoverData);
    // The index copies its keys, so an entry's ids must not change while it is queued, or Unindex
    // would search under the wrong key.
    _byStep.emplace(handoverData->StepId, handoverData.get());
    _bySubBuild.emplace(handoverData->SubBuildId, handoverData.get());
    OnHandoverAdded(handoverData);
}

// Compares pointers because several entries can share a key, such as one sub-build passed to two
// receivers; erasing by key would drop them all.
void HandoverQueueManager::Unindex(Index& index, const std::string& key, const HandoverInfo* entry) {
    const auto [first, last] = index.equal_range(key);
    for (auto indexed = first; indexed != last; ++indexed)
        if (indexed->second == entry) {
            index.erase(indexed);
            return;
        }
}

void HandoverQueueManager::HandoverAcknowledged(const HandoverAcknowledgedData& data) {
    const auto match = std::ranges::find_if(_handoverQueue, [&](const std::shared_ptr<HandoverInfo>& queued) {
        return queued->MatchesHandoverAcknowledge(data);
    });
    if (match == _handoverQueue.end()) return;
    // This copy keeps the entry alive past the erase, as its ids and the event still need it.
    const std::shared_ptr<HandoverInfo> removed = *match;
    _handoverQueue.erase(match);
    Unindex(_byStep, removed->StepId, removed.get());
    Unindex(_bySubBuild, removed->SubBuildId, removed.get());
    OnHandoverRemoved(removed);
}

// Entries already queued are not checked again. An empty list also makes the model known, and then
// every new hand-over is refused.
void HandoverQueueManager::SetModelSubBuilds(const std::vector<std::string>& subBuildIds) {
    _modelSubBuilds = {subBuildIds.begin(), subBuildIds.end()};
    _knowsTheModel = true;
}

bool HandoverQueueManager::IsOfTheModel(std::string_view subBuildId) const {
    return !_knowsTheModel || _modelSubBuilds.contains(std::string(subBuildId));
}

void HandoverQueueManager::OnHandoverAcknowledgedMessage(const std::string& opCode,
                                                         const std::shared_ptr<HandoverAcknowledgedData>& data) {
    if (data && opCode == WebSocketMessageBroadcast::MessageHandoverAcknowledged) HandoverAcknowledged(*data);
}

} // namespace QudaPlatform::CoBuilding
