/*
 * Loads what is needed to show one sub-build and the bags added to it. Sticker sheets are the base
 * entities, because a sticker draft can only be made from a sheet that is already known.
 * ReadRecipe then creates the ExplosionsDraft, which loads the geometry of the variants in the
 * steps. PopulateDataEntities makes the brick drafts, shared by resource tag through BrickStore,
 * and lists them with that nested draft.
 */
#include "content/drafts/SubBuildDraft.h"

#include "content/assets/AssetCache.h"
#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/loading/LoadHelpers.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/providers/AssetProvider.h"
#include "engine/core/ScopeExit.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {

ExplosionsDraft::ExplosionsDraft(Ref<AssetProvider> provider, MekLib::SubBuild* pathBI, MekLib::ModelHandle model)
    : CompoundEntity(std::move(provider), true), PathBI(pathBI), _model(std::move(model)) {}

void ExplosionsDraft::ReadRecipe() { _variants = GetVariantsInSteps(PathBI); }

void ExplosionsDraft::PopulateDataEntities() {
    const auto descriptions = Map(_variants, [](const MekLib::Identifier& variant) {
        return BundleDescription(ToText(variant.Id), variant.Revision.value_or(""));
    });
    const auto shapes = AssetCache::GetAddBundleAssets<BrickGeometryAsset>(*_assetProvider, descriptions);
    _dataEntities = Distinct({shapes.begin(), shapes.end()});
}

// Besides its own bricks, the draft covers those of all the multi-builds in the parent step: 10
// own bricks and two multi-builds of 10 give 30 entries. The prefix for product 10 and model V1 is
// "10_V1_", to which the sheet id is added.
SubBuildDraft::SubBuildDraft(Ref<AssetProvider> provider, MekLib::SubBuild* subBuild, MekLib::ModelHandle model,
                             const std::string& skuId, const std::string& vxId, std::string modelRevision)
    : CompoundEntity(std::move(provider), false),
      SubBuild(subBuild),
      Model(std::move(model)),
      _bricks(GetBricks(subBuild)),
      _modelRevision(std::move(modelRevision)),
      _stickerSheetIdPrefix(skuId + "_" + vxId + "_") {
    if (const MekLib::Step* mountingStep = Require(subBuild).Parent)
        for (const MekLib::MultiBuild* copy : mountingStep->MultiBuilds) Append(_bricks, copy->Bricks);
}

// Call this before the data entities are populated, since the bag's drafts are made there. Bricks
// beyond MAX_BRICK_COUNT are left out, and adding a bag with the same number replaces the earlier
// one.
void SubBuildDraft::AddBag(const MekLib::Bag& bag) {
    const auto number = static_cast<int>(bag.Number);
    _bagBricks[number].assign(bag.Bricks.begin(), bag.Bricks.begin() + std::min(Count(bag.Bricks), MAX_BRICK_COUNT));
    BagBricksMap[number].clear();
}

float SubBuildDraft::Progress() const { return std::clamp(CompoundEntity::Progress(), 0.0f, MAXIMUM_DRAFT_PROGRESS); }

void SubBuildDraft::HandleFailedLoad() {
    TavoLogger::LogInfo("QudaCore.QudaApplication", "Couldn't download brick data for BI");
    throw PlatformLoadingException("SkuLoadFailed");
}

void SubBuildDraft::PopulateBaseEntities() {
    for (const MekLib::Brick* brick : _bricks) {
        if (!IsStickerBrick(*brick)) continue;
        const MekLib::Identifier sheet = GetStickerSheet(*brick);
        // Many stickers can come from one sheet, so each sheet id is requested once.
        if (_stickerSheets.contains(sheet.Id)) continue;
        // The revision joins model and sheet: "3" and "2" give "3_2", and a sheet without a
        // revision gives "3_".
        const BundleDescription description(_stickerSheetIdPrefix + ToText(sheet.Id),
                                            _modelRevision + "_" + sheet.Revision.value_or(""));
        _stickerSheets[sheet.Id] =
            AssetCache::GetAddBundleAssets<StickerSheetAsset>(*_assetProvider, {description}).front();
    }
    _baseEntities = Map(_stickerSheets, [](const auto& entry) { return Ref<Entity>(entry.second); });
}

void SubBuildDraft::ReadRecipe() { ExplosionDraft = Make<ExplosionsDraft>(_assetProvider, SubBuild, Model); }

void SubBuildDraft::PopulateDataEntities() {
    const ScopeExit clearStore(&BrickStore::ClearStore);
    EntityList drafts;
    // A sticker whose sheet is not known is mapped to null here, whereas the bag loop below leaves
    // such a brick out.
    for (MekLib::Brick* brick : _bricks) drafts.push_back(BricksMap[brick] = ProcessBrick(brick));

    for (const auto& [number, bricks] : _bagBricks) {
        for (MekLib::Brick* brick : bricks) {
            const Ref<BrickDraft> draft = ProcessBrick(brick);
            if (!draft) continue;
            drafts.push_back(draft);
            BagBricksMap[number].push_back({brick, draft});
        }
    }
    drafts.push_back(ExplosionDraft);
    // Bricks with one tag return the same draft, in bags as well, so the list has repeats: tags A,
    // A and B give three entries but two drafts.
    _dataEntities = Distinct(drafts);
}

// Sheets are collected from the sub-build's bricks, not from the bags, so a bag's sticker gets a
// draft only if its sheet is among those or its tag is already stored. A null result is not
// stored.
Ref<BrickDraft> SubBuildDraft::ProcessBrick(MekLib::Brick* brick) const {
    const std::string tag = ResourceTag(*brick);
    Ref<BrickDraft> draft = BrickStore::GetBrickDraft(tag);
    if (draft) return draft;

    if (!IsStickerBrick(*brick))
        draft = Make<BrickDraft>(_assetProvider, brick, Model);
    else if (const Ref<StickerSheetAsset>* sheet = Find(_stickerSheets, GetStickerSheet(*brick).Id))
        draft = Make<StickerDraft>(_assetProvider, *sheet, brick, Model);
    if (draft) BrickStore::AddBrickDraft(tag, draft);
    return draft;
}

} // namespace QudaPlatform
