#pragma once

#include <string>
#include <vector>

#include "content/drafts/BrickDraft.h"
#include "instructions/model/Bag.h"
#include "instructions/model/Step.h"
#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

/// The shapes that bricks take in the exploded views of one sub-build.
class ExplosionsDraft final : public CompoundEntity {
public:
    ExplosionsDraft(Ref<AssetProvider> provider, MekLib::SubBuild* pathBI, MekLib::ModelHandle model);

    MekLib::SubBuild* const PathBI;

private:
    void PopulateBaseEntities() override { _baseEntities.emplace(); }
    void ReadRecipe() override;
    void PopulateDataEntities() override;

    MekLib::ModelHandle _model;
    std::vector<MekLib::Identifier> _variants;
};

/// The bricks of one sub-build and of the bags: first the sticker sheets, then one draft for each distinct brick.
class SubBuildDraft final : public CompoundEntity {
public:
    /// The most bricks of one bag that are prepared for the bag view.
    static constexpr int MAX_BRICK_COUNT = 100;

    SubBuildDraft(Ref<AssetProvider> provider, MekLib::SubBuild* subBuild, MekLib::ModelHandle model,
                  const std::string& skuId, const std::string& vxId, std::string modelRevision);

    MekLib::SubBuild* const SubBuild;
    /// Owns the sub-build, its bricks and the bags.
    const MekLib::ModelHandle Model;
    /// The sub-build's bricks and their look-alikes, but not those that are only in a bag.
    OrderedMap<MekLib::Brick*, Ref<BrickDraft>> BricksMap;
    /// By bag number. A sticker is left out unless the sub-build uses its sheet.
    OrderedMap<int, std::vector<BrickInfo>> BagBricksMap;
    Ref<ExplosionsDraft> ExplosionDraft;

    /// Both only before the load.
    void AddBag(const MekLib::Bag& bag);
    void AddConflictingBricks(const BrickList& bricks) { Append(_bricks, bricks); }

    /// At most 0.9.
    float Progress() const override;
    void HandleFailedLoad() override;

private:
    void PopulateBaseEntities() override;
    void ReadRecipe() override;
    void PopulateDataEntities() override;
    /// Null for a sticker whose sheet was not asked for.
    Ref<BrickDraft> ProcessBrick(MekLib::Brick* brick) const;

    BrickList _bricks;
    OrderedMap<int, BrickList> _bagBricks;
    OrderedMap<std::int64_t, Ref<StickerSheetAsset>> _stickerSheets;
    std::string _modelRevision;
    std::string _stickerSheetIdPrefix;
};

} // namespace QudaPlatform
