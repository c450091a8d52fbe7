/*
 * Answers two separate questions: which bags to open, from the list shared through SetBagsToOpen,
 * and which bricks a bag holds, from the map moved in by Init. Before Init every brick lookup
 * throws.
 */
#include "co-building/step-views/VarnelBagService.h"

#include "engine/core/Exception.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform::CoBuilding {

void VarnelBagService::Init(BagBrickMap bagBrickMap, std::vector<BrickInfo> looseElements,
                            IInstructionsTimeline* timeline, std::shared_ptr<std::vector<int>>) {
    _bagBrickMap = std::move(bagBrickMap);
    _looseElements = std::move(looseElements);
    _timeline = timeline;
}

std::vector<int> VarnelBagService::GetBagIndexToShow(const BiStep*) const {
    // A copy, so a caller can mark bags as opened while it walks the result.
    return _bagsToOpen ? *_bagsToOpen : std::vector<int>{};
}

const std::vector<BrickInfo>& VarnelBagService::GetBricksForBag(int bagNumber) const {
    const auto found = _bagBrickMap.find(bagNumber);
    if (found == _bagBrickMap.end()) throw KeyNotFoundException("The model has no bag " + std::to_string(bagNumber));
    return found->second;
}

void VarnelBagService::MarkBagAsOpened(int bagNumber) {
    if (!_bagsToOpen) return;
    // Removes the first match only: marking 2 in 2, 3, 2 leaves 3, 2.
    if (const auto found = std::ranges::find(*_bagsToOpen, bagNumber); found != _bagsToOpen->end())
        _bagsToOpen->erase(found);
}

} // namespace QudaPlatform::CoBuilding
