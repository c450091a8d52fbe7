#pragma once

#include "co-building/protocol/BuildStep.h"
#include "timeline/services/BagService.h"

namespace QudaPlatform::CoBuilding {

/// The bags of the building phase: the server names which to open at each step.
class IVarnelBagService {
public:
    virtual ~IVarnelBagService() = default;

    /// The list itself is kept, not a copy: what is opened leaves the server step's own list. Null opens nothing.
    virtual void SetBagsToOpen(SharedList<int> bagsToOpen) = 0;
    virtual bool HasBagsToOpen(const BiStep* step) const = 0;
};

/// Opens exactly the bags that the server's step names, whatever the instructions say of the step.
class VarnelBagService final : public Object, public virtual IBagService, public virtual IVarnelBagService {
public:
    /// The list of bags already opened plays no part.
    void Init(BagBrickMap bagBrickMap, std::vector<BrickInfo> looseElements, IInstructionsTimeline* timeline,
              std::shared_ptr<std::vector<int>> openedBags = nullptr) override;
    /// The server's list; the step is not consulted.
    std::vector<int> GetBagIndexToShow(const BiStep* step) const override;
    /// The server names only bags of the model; another number is the caller's fault and throws.
    const std::vector<BrickInfo>& GetBricksForBag(int bagNumber) const override;
    void MarkBagAsOpened(int bagNumber) override;
    /// The building phase shows no loose elements.
    std::vector<BrickInfo> GetLooseBricks(const BiStep*) const override { return {}; }

    void SetBagsToOpen(SharedList<int> bagsToOpen) override { _bagsToOpen = std::move(bagsToOpen); }
    bool HasBagsToOpen(const BiStep* step) const override { return !GetBagIndexToShow(step).empty(); }

private:
    SharedList<int> _bagsToOpen;
    BagBrickMap _bagBrickMap;
    std::vector<BrickInfo> _looseElements;
    Handle<IInstructionsTimeline> _timeline;
};

} // namespace QudaPlatform::CoBuilding
