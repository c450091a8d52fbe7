#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/drafts/BrickDraft.h"
#include "content/loading/Loader.h"
#include "content/product/BackendProductData.h"
#include "content/product/SkuInfo.h"

namespace QudaPlatform {

class FranchiseData;
class FranchiseFactory;
class GlobalDataAccessor;
class QudaAssetProvider;
class SubBuildLoader;
struct EnrichmentConfiguration;

/// A loaded product, through which its bricks, pictures and music are fetched.
///
/// Pictures are fetched ahead of their screens, into the disk cache; one that is missing fails nothing.
class SkuAssetAccessor final : public Object, public virtual IAssetAccessor {
public:
    /// Each with the configuration value that it was made from.
    using NamedAssets = std::vector<std::pair<std::string, Ref<Asset>>>;
    using PathsBySubModelName = OrderedMap<std::string, std::vector<BIPath>>;

    SkuAssetAccessor(Ref<QudaPlatform::SkuInfo> skuInfo, Ref<GlobalDataAccessor> globalDataAccessor,
                     Ref<FranchiseFactory> franchiseFactory, bool enableConflictingElements,
                     std::optional<bool> disableBags);

    const Ref<QudaPlatform::SkuInfo> SkuInfo;

    QudaAssetProvider* AssetProvider() const;
    const QudaPlatform::DependencyGraph* DependencyGraph() const { return SkuInfo->DependencyGraph(); }

    /// One for each sub-model, which is kept.
    Ref<SubBuildLoader> GetSubBuildLoader(SubModelInfo* subModel);
    /// A new one each time; for the first sub-model when none has that id.
    Ref<SubBuildLoader> GetSubBuildLoader(const std::string& subModelVxId) const;
    /// Only for loaders that are made afterwards.
    void SetDisabledBags(bool disableBags) { _disableBags = disableBags; }
    /// Without the stickers.
    Task<std::vector<BrickInfo>> GetLooseBricks(Ref<SubModelInfo> subModel, CancellationToken token);

    /// Both give nothing when their download fails or is cancelled.
    Task<std::optional<BackendProductData>> GetProductData(CancellationToken token);
    /// Throws when the product has no box image to ask for.
    Task<Ref<TextureAsset>> GetBoxImage(CancellationToken token, int width);

    Task<> SaveAllSubModelCovers(CancellationToken token, Progress<> progress = {});
    Task<> SaveSubModelCovers(std::vector<Ref<SubModelInfo>> subModels, CancellationToken token,
                              Progress<> progress = {});
    Task<> SavePathCovers(const SubModelInfo* subModel, CancellationToken token, Progress<> progress = {});
    Task<> SavePathCovers(const PathsBySubModelName& paths, CancellationToken token, Progress<> progress = {});
    Task<EntityList> DownloadChoiceMomentAssets(CancellationToken token, Progress<> progress = {});
    /// The theme may be null.
    Task<> DownloadFranchiseDataTextures(Ref<FranchiseData> franchiseData, CancellationToken token,
                                         Progress<> progress = {});
    Task<> DownloadAllFranchiseTexturesAsync(CancellationToken token, Progress<> progress = {});

    /// The covers of videos and extra story items, then the themes' textures. Progress starts anew for each batch.
    Task<> SaveAdditionalTextures(CancellationToken token, Progress<> progress = {});
    Task<> DownloadPathVideoCovers(CancellationToken token, Progress<> progress = {});
    /// Leaves the assets on the sub-models.
    Task<> DownloadEoahVideoCovers(CancellationToken token, Progress<> progress = {});
    Task<> DownloadAdditionalTextures(CancellationToken token, Progress<> progress = {});
    /// The backgrounds and ambient music, which are required, and the themes behind the styling links.
    Task<NamedAssets> LoadEnrichmentAssets(CancellationToken token, Progress<> progress = {});
    Task<NamedAssets> DownloadEnrichmentAssets(EnrichmentConfiguration configuration, CancellationToken token,
                                               Progress<> progress = {});
    /// Caches the pictures of every path's story, and points the stories at them.
    Task<> LoadStoryData(CancellationToken token);

private:
    Ref<SubBuildLoader> MakeSubBuildLoader(SubModelInfo* subModel) const;
    Task<> LoadStyledTheme(std::shared_ptr<EnrichmentDataModel> enrichment, CancellationToken token);
    std::vector<std::shared_ptr<EnrichmentDataModel>> Enrichments() const;

    Ref<GlobalDataAccessor> _globalDataAccessor;
    Ref<FranchiseFactory> _franchiseFactory;
    bool _enableConflictingElements;
    std::optional<bool> _disableBags;
    OrderedMap<SubModelInfo*, Ref<SubBuildLoader>> _subBuildLoaders;
};

} // namespace QudaPlatform
