/*
 * Turns the loader options into a readable product in a fixed sequence: choose a draft, download
 * it, then deserialize it into a SkuInfo that goes to the caller inside a SkuAssetAccessor. Load
 * also sets the static AssetArgs::CurrentSkuId and resets the AssetSizeMonitor before a draft
 * exists, so both already belong to this product while its files arrive. The loader keeps the
 * draft and the products it has read, and Dispose releases them.
 */
#include "content/loading/SkuLoader.h"

#include "content/assets/AssetSizeMonitor.h"
#include "content/assets/BundleManifest.h"
#include "content/drafts/SkuDraft.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/loading/LoadHelpers.h"
#include "content/providers/QudaAssetProvider.h"

namespace QudaPlatform {

SkuLoader::SkuLoader(SkuLoaderOptions options, Ref<GlobalDataAccessor> globalDataAccessor,
                     Ref<FranchiseFactory> franchiseFactory, CancellationToken token)
    : _options(std::move(options)),
      _globalDataAccessor(std::move(globalDataAccessor)),
      _franchiseFactory(std::move(franchiseFactory)),
      _cancellationToken(std::move(token)) {}

Task<Ref<SkuAssetAccessor>> SkuLoader::Load(CancellationToken token, Progress<> progress) {
    AssetArgs::CurrentSkuId = _options.SkuId;
    AssetSizeMonitor::Reset();
    const Ref<SkuDraft> draft = _currentSkuDraft = MakeDraft();
    draft->StylingUrl = _options.StylingUrl;
    co_await LoadWithProgress(draft, SKU_PROGRESS_POLLING_RATE_MILLISECONDS, token, progress);
    progress(1);

    co_return Make<SkuAssetAccessor>(ReadProduct(*draft), _globalDataAccessor, _franchiseFactory,
                                     _options.EnableConflictingElements, _options.DisableBags);
}

Ref<SkuDraft> SkuLoader::MakeDraft() const {
    const Ref<QudaAssetProvider>& provider = _globalDataAccessor->QudaAssetProvider;
    // Without a revision the sub-models are chosen by the filter; with one, the draft is pinned to
    // a single sub-model id and the filter plays no part.
    if (_options.Revision.empty())
        return Make<SkuDraft>(provider, _options.SkuId, _options.Locale, _options.SubModelsFilter);
    return Make<RevisionedSkuDraft>(provider, _options.SkuId, _options.SubmodelVXID, _options.Revision,
                                    _options.Locale);
}

Ref<SkuInfo> SkuLoader::ReadProduct(const SkuDraft& draft) {
    const QudaAssetProvider& provider = *_globalDataAccessor->QudaAssetProvider;
    ICacheManifest& manifest = Require(provider.Manifest);
    // The manifest map is emptied once and then filled additively, so it ends up with the entries
    // of all this product's sub-models. Clearing inside the loop would leave just the last one.
    manifest.ClearManifestMap();
    for (const Ref<SubModelInfo>& subModel : draft.SubModels) {
        if (subModel->ManifestAsset) manifest.LoadSessionAdditive(*subModel->ManifestAsset);
        subModel->AnimationsLoadingOverride = _options.AnimationsLoadingOverride;
    }

    // Stored before deserializing, so that Dispose still reaches the product if reading it throws.
    const Ref<SkuInfo> product = _loadedSkuInfos.emplace_back(Make<SkuInfo>(draft));
    product->DeserializeAllData();
    if (provider.ResourcesMethod == LoadMethod::STREAMING_ASSETS) product->ChangeURLSToStreamingAssets();
    return product;
}

void SkuLoader::Dispose() {
    // The exchange empties the list first, so a second call finds no products to dispose again.
    for (const Ref<SkuInfo>& product : std::exchange(_loadedSkuInfos, {})) product->Dispose();
    if (_currentSkuDraft) _currentSkuDraft->Dispose();
}

} // namespace QudaPlatform
