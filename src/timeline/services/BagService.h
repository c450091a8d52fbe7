#pragma once

#include "content/drafts/BrickDraft.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// Knows which bags the builder has opened, and what each holds.
class IBagService {
public:
    using BagBrickMap = OrderedMap<int, std::vector<BrickInfo>>;

    virtual ~IBagService() = default;

    /// Openings are added to `openedBags`, so that its other holders see them; null starts a list of its own.
    virtual void Init(BagBrickMap bagBrickMap, std::vector<BrickInfo> looseElements, IInstructionsTimeline* timeline,
                      std::shared_ptr<std::vector<int>> openedBags = nullptr) = 0;
    /// The bags that the step needs and that are still closed now.
    virtual std::vector<int> GetBagIndexToShow(const BiStep* step) const = 0;
    /// Throws a `KeyNotFoundException` for an unknown bag.
    virtual const std::vector<BrickInfo>& GetBricksForBag(int bagNumber) const = 0;
    virtual void MarkBagAsOpened(int bagNumber) = 0;
    /// The elements outside any bag that are needed from this step until the next closed bag.
    virtual std::vector<BrickInfo> GetLooseBricks(const BiStep* step) const = 0;
};

/// Keeps the bags of one opened timeline.
class BagService final : public Object, public virtual IBagService {
public:
    void Init(BagBrickMap bagBrickMap, std::vector<BrickInfo> looseElements, IInstructionsTimeline* timeline,
              std::shared_ptr<std::vector<int>> openedBags = nullptr) override;
    std::vector<int> GetBagIndexToShow(const BiStep* step) const override;
    const std::vector<BrickInfo>& GetBricksForBag(int bagNumber) const override;
    void MarkBagAsOpened(int bagNumber) override { _openedBags->push_back(bagNumber); }
    std::vector<BrickInfo> GetLooseBricks(const BiStep* step) const override;

private:
    std::shared_ptr<std::vector<int>> _openedBags = std::make_shared<std::vector<int>>();
    BagBrickMap _bagBrickMap;
    std::vector<BrickInfo> _looseElements;
    Ref<IInstructionsTimeline> _timeline;
};

namespace BagServiceUtils {
/// In the order of `looseElements`; each brick of the steps stands for one element at most.
std::vector<BrickInfo> GetLooseBricks(const std::vector<BrickInfo>& looseElements, const BiStep* step,
                                      const TimelineSteps& steps, const IBagService::BagBrickMap& bagBrickMap,
                                      const std::vector<int>& openedBags);
} // namespace BagServiceUtils

} // namespace QudaPlatform
