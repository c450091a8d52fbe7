/*
 * Turns a brick model into one draft per distinct resource tag and maps each brick to its draft,
 * or to null. The model comes from a fetched file, from XML text or as a ready object; ReadRecipe
 * parses the first two. PopulateFrom then makes the drafts, sharing them through BrickStore.
 * Drafts that fetch nothing run all the stages inside Construct. After a load that did not
 * complete, CacheFailedAssets turns the outcome into an error code and a list of assets.
 */
#include "content/drafts/ModelDraft.h"

#include "content/providers/AssetProvider.h"
#include "engine/core/ScopeExit.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace QudaPlatform {

ModelDraft::ModelDraft(Ref<AssetProvider> provider, LoadMethod loadMethod, std::string zemoraUrl, std::string skuId,
                       std::string vxId, bool interruptOnFail)
    : CompoundEntity(std::move(provider), interruptOnFail),
      _loadMethod(loadMethod),
      _zemoraUrl(std::move(zemoraUrl)),
      _skuId(std::move(skuId)),
      _vxId(std::move(vxId)) {}

ModelDraft::ModelDraft(Ref<AssetProvider> provider, std::string zemoraString, bool interruptOnFail)
    : ModelDraft(std::move(provider), interruptOnFail) {
    _zemoraString = std::move(zemoraString);
}

ModelDraft::ModelDraft(Ref<AssetProvider> provider, std::shared_ptr<MekLib::Model> model, bool interruptOnFail)
    : ModelDraft(std::move(provider), interruptOnFail) {
    MekModel = std::move(model);
}

ModelDraft::ModelDraft(Ref<AssetProvider> provider, bool interruptOnFail)
    : CompoundEntity(std::move(provider), interruptOnFail), _fetchesFile(false) {
    Status = EntityStatus::Partial;
}

// With nothing to fetch, the stages run here in a fixed order: ReadRecipe parses what
// PopulateBaseEntities listed, and PopulateDataEntities needs the resulting bricks. The calls are
// virtual, so a ModelSubBuildDraft reaches its own PopulateDataEntities; called from the base
// constructor, they would not.
void ModelDraft::Construct() {
    CompoundEntity::Construct();
    if (_fetchesFile) return;
    PopulateBaseEntities();
    ReadRecipe();
    PopulateDataEntities();
}

void ModelDraft::PopulateBaseEntities() {
    _baseEntities.emplace();
    // Text from the caller is wrapped as an asset, so ReadRecipe parses it just as it does a
    // fetched file.
    if (_zemoraString) _baseEntities->push_back(Make<XmlAsset>(AssetArgs(), _zemoraString));
    if (!_fetchesFile) return;

    const auto* provider = _assetProvider.As<ModelGeneratorAssetProvider>();
    if (!provider) throw InvalidOperationException("Only the model generator's provider fetches brick-model files.");
    const Ref<XmlAsset> file = provider->ZemoraAsset(_zemoraUrl, _loadMethod);
    // A missing resource fails as a missing file does.
    _baseEntities->push_back(file ? file : Make<XmlAsset>(AssetArgs(), std::nullopt));
}

void ModelDraft::ReadRecipe() {
    // The list is empty for a draft made from a ready model or a sub-build, which has nothing to
    // parse.
    if (GetBaseEntities().empty()) return;
    // Parse errors end here as an error code. MekModel then stays null, and PopulateDataEntities
    // adds nothing.
    try {
        MekModel = MekLib::ModelFactory::Create(GetBaseEntities().front().As<XmlAsset>()->XmlText);
    } catch (const MekLib::VersionException&) {
        TavoLogger::LogWarning(DivavEVELogCategories::Model, "ZEMORA version is not supported!");
        ErrorCode = ModelErrorLoadCode::Unsupported;
    } catch (const std::exception& error) {
        TavoLogger::LogWarning(DivavEVELogCategories::Model, "Unknown MekLib Exception -> {0}",
                               DescribeException(error));
        ErrorCode = ModelErrorLoadCode::Unknown;
    }
}

void ModelDraft::PopulateDataEntities() {
    if (MekModel) PopulateFrom(MekModel->Bricks, MekModel);
}

void ModelDraft::PopulateFrom(const std::vector<MekLib::Brick*>& bricks, const MekLib::ModelHandle& model) {
    const ScopeExit clearStore(BrickStore::ClearStore);
    BricksMap.clear();
    _dataEntities.emplace();
    // Three bricks with tags A, A and B give two data entities but three map entries. A sticker
    // without a draft is mapped to null and not stored, so readers of BricksMap must expect null.
    for (MekLib::Brick* brick : bricks) {
        const std::string tag = ResourceTag(*brick);
        Ref<BrickDraft> draft = BrickStore::GetBrickDraft(tag);
        if (!draft) {
            draft = MakeDraft(brick, model);
            if (draft) {
                BrickStore::AddBrickDraft(tag, draft);
                _dataEntities->push_back(draft);
            }
        }
        BricksMap[brick] = draft;
    }
}

Ref<BrickDraft> ModelDraft::MakeDraft(MekLib::Brick* brick, const MekLib::ModelHandle& model) const {
    if (!IsStickerBrick(*brick)) return Make<BrickDraft>(_assetProvider, brick, model);
    // Only the fetching constructor sets these ids, so stickers get no draft when the bricks come
    // from text, a ready model or a sub-build. For product 10, model V1 and sheet 7, the bundle is
    // named 10_V1_7.
    if (_skuId.empty() || _vxId.empty()) return nullptr;

    const MekLib::Identifier sheet = GetStickerSheet(*brick);
    const BundleDescription description{Format("{0}_{1}_{2}", _skuId, _vxId, sheet.Id), sheet.Revision.value_or("")};
    return Make<StickerDraft>(_assetProvider, description, brick, model);
}

void ModelDraft::SetBrickDraftsState(EntityStatus targetStatus) {
    for (const Ref<Entity>& draft : GetDataEntities()) draft->Status = targetStatus;
}

// A failed model file is reported alone, without a look at the drafts. Otherwise a code set by
// ReadRecipe stays, unless a failed asset replaces it.
void ModelDraft::CacheFailedAssets() {
    if (!GetBaseEntities().empty() && GetBaseEntities().front()->IsFailed()) {
        FailedAssets.push_back(GetBaseEntities().front());
        ErrorCode = ModelErrorLoadCode::MissingModelRecipe;
        return;
    }
    for (const Ref<Entity>& draft : GetDataEntities()) {
        for (const Ref<Entity>& asset : draft.As<CompoundEntity>()->GetAllSubEntities()) {
            if (!asset || !asset->IsFailed()) continue;
            FailedAssets.push_back(asset);
            ErrorCode = ModelErrorLoadCode::BadBrickDownload;
        }
    }
    // A load that did not complete never reads as a success.
    if (ErrorCode == ModelErrorLoadCode::None && !IsComplete())
        ErrorCode = IsCancelled() ? ModelErrorLoadCode::Cancelled : ModelErrorLoadCode::Unknown;
}

ModelSubBuildDraft::ModelSubBuildDraft(Ref<AssetProvider> provider, MekLib::SubBuild* subBuild,
                                       MekLib::ModelHandle model)
    : ModelDraft(std::move(provider), true), MekSubBuild(subBuild), _model(std::move(model)) {}

void ModelSubBuildDraft::PopulateDataEntities() { PopulateFrom(GetBricks(MekSubBuild), _model); }

} // namespace QudaPlatform
