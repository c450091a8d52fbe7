#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/drafts/BrickDraft.h"
#include "content/providers/LoadMethod.h"

namespace Tavo::MekLib {
struct Model;
struct SubBuild;
} // namespace Tavo::MekLib

namespace QudaPlatform {

enum class ModelErrorLoadCode {
    None,
    MissingModelRecipe,
    BadBrickDownload,
    InconsistentData,
    Unsupported,
    Cancelled,
    Unknown
};
DESCRIBE_ENUM(ModelErrorLoadCode, None, MissingModelRecipe, BadBrickDownload, InconsistentData, Unsupported, Cancelled,
              Unknown)

/// All the bricks of a brick-model file.
class ModelDraft : public CompoundEntity {
public:
    ModelErrorLoadCode ErrorCode = ModelErrorLoadCode::None;
    std::shared_ptr<MekLib::Model> MekModel;
    /// A sticker has no draft unless the product and model ids are known.
    OrderedMap<MekLib::Brick*, Ref<BrickDraft>> BricksMap;
    std::vector<Ref<Entity>> FailedAssets;

    /// Fetches the file, which only the model generator's provider can do.
    ModelDraft(Ref<AssetProvider> provider, LoadMethod loadMethod, std::string zemoraUrl, std::string skuId,
               std::string vxId, bool interruptOnFail);
    ModelDraft(Ref<AssetProvider> provider, std::string zemoraString, bool interruptOnFail);
    ModelDraft(Ref<AssetProvider> provider, std::shared_ptr<MekLib::Model> model, bool interruptOnFail);

    void SetBrickDraftsState(EntityStatus targetStatus);
    /// Fills `FailedAssets` and `ErrorCode` after a load that did not complete.
    void CacheFailedAssets();

protected:
    /// For a draft that has its bricks from the start.
    ModelDraft(Ref<AssetProvider> provider, bool interruptOnFail);

    void Construct() override;
    void PopulateBaseEntities() override;
    void ReadRecipe() override;
    void PopulateDataEntities() override;
    void PopulateFrom(const std::vector<MekLib::Brick*>& bricks, const MekLib::ModelHandle& model);

private:
    Ref<BrickDraft> MakeDraft(MekLib::Brick* brick, const MekLib::ModelHandle& model) const;

    bool _fetchesFile = true;
    LoadMethod _loadMethod = LoadMethod::NONE;
    std::string _zemoraUrl;
    std::optional<std::string> _zemoraString;
    std::string _skuId;
    std::string _vxId;
};

/// The bricks of one sub-build.
class ModelSubBuildDraft final : public ModelDraft {
public:
    MekLib::SubBuild* const MekSubBuild;

    ModelSubBuildDraft(Ref<AssetProvider> provider, MekLib::SubBuild* subBuild, MekLib::ModelHandle model);

private:
    void PopulateDataEntities() override;

    MekLib::ModelHandle _model;
};

} // namespace QudaPlatform
