/*
 * Fetches what belongs to one product, through the asset provider in the shared global data. Most
 * methods walk the sub-models or their enrichments, gather the assets in a batch, and load that
 * batch as a whole. Pictures meant for the disk cache go through `Prefetch`, which makes them
 * optional; backgrounds and music do not. `LoadEnrichmentAssets` puts the themes behind styling
 * links on the enrichments, where `DownloadAllFranchiseTexturesAsync` looks for them, so it
 * belongs before that call.
 */
#include "content/loading/SkuAssetAccessor.h"

#include "cache/DataDiskCache.h"
#include "content/drafts/PathStoryDraft.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/loading/LoadHelpers.h"
#include "content/loading/SubBuildLoader.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/theming/FranchiseManager.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {

namespace {

using RequestOperatorAsync::LoadEntities;
using RequestOperatorAsync::LoadEntity;

/// Adds the asset, if there is one, to a batch that fills the disk cache.
void Prefetch(EntityList& batch, const Ref<TextureAsset>& asset) {
    // Marks the asset itself and not a copy, so a reference that is kept elsewhere, as on a
    // sub-model, sees it as optional too.
    if (asset) batch.push_back(AsPrefetched(asset));
}

/// For pictures that are wanted on disk, and not yet in memory.
Task<> LoadAndUnload(EntityList batch, CancellationToken token, Progress<> progress) {
    co_await LoadEntities(batch, progress, token);
    // Reached only when the whole batch has loaded; if the load throws, nothing is unloaded here.
    for (const Ref<Entity>& asset : batch) asset->UnloadResources();
}

/// False when the load was cancelled, and after a warning when it failed.
Task<bool> TryLoad(Ref<Asset> asset, std::string subject, CancellationToken token) {
    // No asset gives false as well, but without a warning.
    if (!asset) co_return false;
    // `Settled` hands over the failure as a value, so that it can be logged here and does not
    // reach the caller as an exception.
    const std::exception_ptr failure = co_await LoadEntity(asset, token).Settled();
    if (failure && !ExceptionAs<OperationCanceledException>(failure))
        Log::Warning(Format("Failed to download {0}: {1}", subject, MessageOf(failure)));
    co_return !failure;
}

// Block compression works on squares of 4 by 4 pixels, so both sides must be multiples of 4: 512
// by 300 goes on to the next check, while 512 by 302 is left as it was loaded.
void CompressIfFit(TextureAsset& asset) {
    const Ref<Texture2D> loaded = asset.Texture;
    if (loaded->Width() % 4 != 0 || loaded->Height() % 4 != 0 || !IsFitForCompression(*loaded)) return;
    asset.ForceTexture(RecreateWithoutMipmaps(loaded));
    asset.Texture->Compress();
    // Comes last, because the copy is made from this texture and the asset refers to it until the
    // copy has taken its place.
    loaded->Destroy();
}

/// The pictures of one or more themes, each once.
class ThemeTextures {
public:
    void Collect(const FranchiseDataModel& theme) {
        for (const auto* texture : {&theme.CypBackgroundTexture, &theme.HoymBackgroundTexture, &theme.BackgroundTexture,
                                    &theme.SliderHandleTexture, &theme.ProgressBarTexture}) {
            // A theme without this texture and a texture without an address both come out as an
            // empty string, which is skipped.
            const std::string url = *texture ? (*texture)->ImageUrl.value_or("") : "";
            if (!url.empty()) _urls.insert(url);
        }
    }

    // Builds the batch before it returns and passes it on by value, so the running task needs
    // neither this object nor the provider reference.
    Task<> Download(const QudaAssetProvider& provider, CancellationToken token, Progress<> progress) const {
        EntityList batch;
        for (const std::string& url : _urls) Prefetch(batch, provider.FranchiseTextureAsset(url));
        return LoadAndUnload(batch, token, progress);
    }

private:
    OrderedSet<std::string> _urls;
};

// An image gives its cover even if that is empty, a video only if it has one. Everything else
// throws, a null item included. The result refers into the item, which has to outlive it.
const std::string& CoverOf(const StoryItemData* item) {
    if (const auto* image = dynamic_cast<const ImageMediaData*>(item)) return image->Cover;
    if (const auto* video = dynamic_cast<const VideoMediaData*>(item); video && !video->Cover.empty())
        return video->Cover;
    throw Exception("Unsupported story item type for additional texture download");
}

} // namespace

SkuAssetAccessor::SkuAssetAccessor(Ref<QudaPlatform::SkuInfo> skuInfo, Ref<GlobalDataAccessor> globalDataAccessor,
                                   Ref<FranchiseFactory> franchiseFactory, bool enableConflictingElements,
                                   std::optional<bool> disableBags)
    : SkuInfo(std::move(skuInfo)),
      _globalDataAccessor(std::move(globalDataAccessor)),
      _franchiseFactory(std::move(franchiseFactory)),
      _enableConflictingElements(enableConflictingElements),
      _disableBags(disableBags) {}

// The caller does not own the provider. It belongs to the global data, which this accessor holds
// and which must not be null.
QudaAssetProvider* SkuAssetAccessor::AssetProvider() const { return _globalDataAccessor->QudaAssetProvider; }

// Keeps the order of the sub-models and drops those without an enrichment, so callers can use each
// entry without a null check.
std::vector<std::shared_ptr<EnrichmentDataModel>> SkuAssetAccessor::Enrichments() const {
    auto enrichments = Map(SkuInfo->SubModels, [](SubModelInfo* subModel) { return subModel->EnrichmentData(); });
    std::erase(enrichments, nullptr);
    return enrichments;
}

Ref<SubBuildLoader> SkuAssetAccessor::MakeSubBuildLoader(SubModelInfo* subModel) const {
    return Make<SubBuildLoader>(subModel, SkuInfo->Id, _enableConflictingElements, _disableBags, _globalDataAccessor);
}

Ref<SubBuildLoader> SkuAssetAccessor::GetSubBuildLoader(SubModelInfo* subModel) {
    // For a new sub-model the lookup adds a null entry, which the next line fills in place through
    // the reference. The key is the bare pointer, so two objects with the same id get a loader
    // each.
    Ref<SubBuildLoader>& loader = _subBuildLoaders[subModel];
    if (!loader) loader = MakeSubBuildLoader(subModel);
    return loader;
}

Ref<SubBuildLoader> SkuAssetAccessor::GetSubBuildLoader(const std::string& subModelVxId) const {
    // The fallback below takes the first sub-model, and `front()` is undefined on an empty list.
    if (SkuInfo->SubModels.empty()) throw InvalidOperationException("The product has no sub-models.");
    SubModelInfo* subModel = SkuInfo->FindSubModel(subModelVxId);
    return MakeSubBuildLoader(subModel ? subModel : SkuInfo->SubModels.front().Get());
}

Task<std::vector<BrickInfo>> SkuAssetAccessor::GetLooseBricks(Ref<SubModelInfo> subModel, CancellationToken token) {
    const auto model = subModel->BuildingExperience();
    std::vector<BrickInfo> bricks;
    for (MekLib::Brick* brick : Require(model).Bags.Loose.Bricks)
        if (!IsStickerBrick(*brick)) bricks.push_back({brick, Make<BrickDraft>(AssetProvider(), brick, model)});

    // The drafts load as one batch, and the list is returned only after that, so a failure that
    // the batch throws leaves the caller without a partial list.
    co_await LoadEntities(Map(bricks, [](const BrickInfo& brick) { return Ref<Entity>(brick.Draft); }), {}, token);
    co_return bricks;
}

Task<std::optional<BackendProductData>> SkuAssetAccessor::GetProductData(CancellationToken token) {
    const Ref<JsonAsset> asset = AssetProvider()->GetProductDataAsset(SkuInfo->Id);
    if (!co_await TryLoad(asset, "product Data " + SkuInfo->Id, token)) co_return std::nullopt;
    // Only the download is guarded by `TryLoad`; an exception from reading the document reaches
    // the caller.
    co_return Json::Deserialize<std::optional<BackendProductData>>(asset->JsonText);
}

Task<Ref<TextureAsset>> SkuAssetAccessor::GetBoxImage(CancellationToken token, int width) {
    const std::optional<BackendProductData> product = co_await GetProductData(token);
    // A product download that failed or was cancelled ends here too, as it leaves no product. Null
    // is returned only when the image itself could not be loaded.
    if (!product || product->BoxImageUrl.empty())
        throw Exception("Failed to get product data for box image for sku: " + SkuInfo->Id);

    const Ref<TextureAsset> image = AssetProvider()->BoxImageTextureAsset(product->BoxImageUrl, SkuInfo->Id, width);
    // Compression is left to `CompressIfFit`, which can look at the size of the loaded picture
    // first.
    if (image) image->Args.IgnoreCompression = true;
    if (!co_await TryLoad(image, "box image " + SkuInfo->Id, token)) co_return nullptr;
    CompressIfFit(*image);
    co_return image;
}

Task<> SkuAssetAccessor::SaveAllSubModelCovers(CancellationToken token, Progress<> progress) {
    return SaveSubModelCovers(SkuInfo->SubModels, token, progress);
}

Task<> SkuAssetAccessor::SaveSubModelCovers(std::vector<Ref<SubModelInfo>> subModels, CancellationToken token,
                                            Progress<> progress) {
    EntityList batch;
    for (const Ref<SubModelInfo>& subModel : subModels)
        if (!subModel->CoverUrl.empty())
            Prefetch(batch,
                     AssetProvider()->TextureSubModelCoverAsset(subModel->Name, subModel->CoverUrl, SkuInfo->Id));
    // These covers are unloaded again, whereas `SavePathCovers` leaves its batch loaded.
    co_await LoadAndUnload(batch, token, progress);
}

Task<> SkuAssetAccessor::SavePathCovers(const SubModelInfo* subModel, CancellationToken token, Progress<> progress) {
    // Wraps the one sub-model in a map of a single entry. The map is a temporary that is gone once
    // this statement ends, so the other overload must be done with it when it returns.
    return SavePathCovers(PathsBySubModelName{{Require(subModel).Name, subModel->RecipePaths}}, token, progress);
}

// Has to stay a plain function that reads `paths` before it returns. As a coroutine it could still
// refer to the map after the overload above has destroyed it.
Task<> SkuAssetAccessor::SavePathCovers(const PathsBySubModelName& paths, CancellationToken token,
                                        Progress<> progress) {
    const std::string shipped = Folders::Streaming().string();
    EntityList batch;
    for (const auto& [subModelName, subModelPaths] : paths) {
        for (const BIPath& path : subModelPaths) {
            const auto cover = AssetProvider()->TextureCoverAsset(subModelName, path.Name, path.ImageUrl, SkuInfo->Id);
            // A cover in the streaming folder is taken in any case, another one only when its
            // cache check comes back empty. This keeps covers that are already cached out of the
            // batch.
            if (cover && (cover->Args.FullUrl.starts_with(shipped) || !cover->GetTextureCheckCache()))
                Prefetch(batch, cover);
        }
    }
    return LoadEntities(batch, progress, token);
}

Task<EntityList> SkuAssetAccessor::DownloadChoiceMomentAssets(CancellationToken token, Progress<> progress) {
    EntityList batch;
    for (const auto& enrichment : Enrichments()) {
        if (enrichment->StoryChoices.empty()) continue;
        // Only the first story choice of an enrichment is used; further ones add nothing to the
        // batch.
        const StoryChoices& choices = enrichment->StoryChoices.front();
        if (!choices.BackgroundImageUrl.empty())
            Prefetch(batch, AssetProvider()->ChoiceTextureAsset(choices.BackgroundImageUrl));
        for (const Choice& choice : choices.Choices)
            Prefetch(batch, AssetProvider()->ChoiceTextureAsset(choice.ImageUrl));
    }
    co_return co_await LoadEntities(batch, progress, token);
}

Task<> SkuAssetAccessor::DownloadFranchiseDataTextures(Ref<FranchiseData> franchiseData, CancellationToken token,
                                                       Progress<> progress) {
    if (!franchiseData) co_return;
    ThemeTextures textures;
    textures.Collect(franchiseData->Model);
    co_await textures.Download(*AssetProvider(), token, progress);
}

Task<> SkuAssetAccessor::DownloadAllFranchiseTexturesAsync(CancellationToken token, Progress<> progress) {
    ThemeTextures textures;
    for (const Ref<SubModelInfo>& subModel : SkuInfo->SubModels) {
        // The sub-model's own styled theme and the one on its enrichment are both collected,
        // neither in place of the other. A picture that both name is loaded once. A styled
        // document without text is passed over.
        if (const JsonAsset* styled = subModel->StyledThemeAsset; styled && !styled->JsonText.empty())
            if (const Ref<FranchiseData> theme = _franchiseFactory->FromJson(styled->JsonText))
                textures.Collect(theme->Model);
        if (const auto enrichment = subModel->EnrichmentData(); enrichment && enrichment->FranchiseData)
            textures.Collect(*enrichment->FranchiseData);
    }
    co_await textures.Download(*AssetProvider(), token, progress);
}

// The four steps run one after another, so an exception in one keeps the later ones from starting.
Task<> SkuAssetAccessor::SaveAdditionalTextures(CancellationToken token, Progress<> progress) {
    co_await DownloadPathVideoCovers(token, progress);
    co_await DownloadEoahVideoCovers(token, progress);
    co_await DownloadAdditionalTextures(token, progress);
    co_await DownloadAllFranchiseTexturesAsync(token, progress);
}

Task<> SkuAssetAccessor::DownloadPathVideoCovers(CancellationToken token, Progress<> progress) {
    EntityList batch;
    for (const Ref<SubModelInfo>& subModel : SkuInfo->SubModels) {
        const auto enrichment = subModel->EnrichmentData();
        if (!enrichment) continue;
        for (const StoryData& story : enrichment->Paths) {
            // A path without a closing video adds nothing; a path without a name is asked for with
            // an empty one.
            if (!story.EndOnAHighVideo) continue;
            Prefetch(batch,
                     AssetProvider()->PathVideoTextureCoverAsset(subModel->VxId, story.Name.value_or(""),
                                                                 story.EndOnAHighVideo->CoverImage, SkuInfo->Id));
        }
    }
    co_await LoadEntities(batch, progress, token);
}

Task<> SkuAssetAccessor::DownloadEoahVideoCovers(CancellationToken token, Progress<> progress) {
    EntityList batch;
    for (const Ref<SubModelInfo>& subModel : SkuInfo->SubModels) {
        const auto fetch = [&](const std::string& url, Ref<TextureAsset>& cover) {
            if (url.empty()) return;
            // The sub-model gets the asset before it is loaded, and the asset is optional. Its
            // presence there therefore does not show that the picture has arrived.
            cover = AssetProvider()->PathVideoTextureAsset(subModel->VxId, url, SkuInfo->Id);
            Prefetch(batch, cover);
        };
        fetch(subModel->AssemblyPathVideoCoverUrl, subModel->AssemblyPathVideoCoverAsset);
        fetch(subModel->SoahVideoCoverUrl(), subModel->SoahVideoCoverAsset);
    }
    co_await LoadEntities(batch, progress, token);
}

Task<> SkuAssetAccessor::DownloadAdditionalTextures(CancellationToken token, Progress<> progress) {
    EntityList batch;
    // Takes the items that go before the story and then those that go after it. `CoverOf` runs
    // while the batch is still being gathered, so a single item that it rejects stops the call
    // before any picture is loaded.
    for (const auto& enrichment : Enrichments())
        for (const StoryItems* items : {&enrichment->PrependStoryItems, &enrichment->AppendStoryItems})
            for (const auto& item : *items)
                Prefetch(batch, AssetProvider()->PathVideoTextureAsset(CoverOf(item.get()), SkuInfo->Id));
    co_await LoadEntities(batch, progress, token);
}

Task<SkuAssetAccessor::NamedAssets> SkuAssetAccessor::LoadEnrichmentAssets(CancellationToken token,
                                                                           Progress<> progress) {
    NamedAssets assets;
    // The enrichments are handled one at a time, so progress starts anew for each configuration. A
    // failed background or music download ends the loop with its exception, while a failed theme
    // is only logged in `LoadStyledTheme`.
    for (const auto& enrichment : Enrichments()) {
        if (enrichment->Configuration)
            Append(assets, co_await DownloadEnrichmentAssets(*enrichment->Configuration, token, progress));
        if (!enrichment->StylingUrl.empty()) co_await LoadStyledTheme(enrichment, token);
    }
    co_return assets;
}

Task<SkuAssetAccessor::NamedAssets> SkuAssetAccessor::DownloadEnrichmentAssets(EnrichmentConfiguration configuration,
                                                                               CancellationToken token,
                                                                               Progress<> progress) {
    const auto& theme = configuration.ColorTheme;
    const std::string background = theme ? theme->CypBackgroundImageName.value_or("") : "";
    const std::string& music = configuration.AmbientMusic;
    NamedAssets assets;
    // Each asset is stored under its configuration value, background first. An empty value adds no
    // entry, so the list can be empty.
    if (!background.empty()) assets.emplace_back(background, AssetProvider()->SkuTextureAsset(background, SkuInfo->Id));
    if (!music.empty()) assets.emplace_back(music, AssetProvider()->AudioAsset(music));

    EntityList batch;
    // Asks for saving to disk but, unlike `Prefetch`, does not mark the asset as optional.
    for (const auto& [name, asset] : assets) batch.emplace_back(asset->WithSaveToDisk(true));
    co_await LoadEntities(batch, progress, token);
    co_return assets;
}

Task<> SkuAssetAccessor::LoadStyledTheme(std::shared_ptr<EnrichmentDataModel> enrichment, CancellationToken token) {
    try {
        const Ref<JsonAsset> document = AsOptional(AssetProvider()->StyledThemeAsset(enrichment->StylingUrl));
        co_await LoadEntity(document, token);
        // A document that did not arrive leaves the enrichment's theme as it was.
        if (!document || !document->IsComplete()) co_return;
        const Ref<FranchiseData> theme = _franchiseFactory->FromJson(document->JsonText);
        // A document that did arrive but yields no theme clears the one that was there before.
        enrichment->FranchiseData = theme ? std::make_shared<FranchiseDataModel>(theme->Model) : nullptr;
    } catch (const std::exception& error) {
        // Ends the failure here, so that one broken styling link does not keep the remaining
        // enrichments from loading.
        TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders,
                               "Failed to download EnrichmentData FranchiseData from {0}: {1}", enrichment->StylingUrl,
                               error);
    }
}

Task<> SkuAssetAccessor::LoadStoryData(CancellationToken token) {
    std::vector<Ref<PathStoryDraft>> drafts;
    // Each draft gets a bare pointer into `Paths`, so that list must stay in place, neither freed
    // nor resized, while the drafts use it.
    for (const auto& enrichment : Enrichments())
        for (const StoryData& story : enrichment->Paths)
            drafts.push_back(
                Make<PathStoryDraft>(AssetProvider(), PathStoryDraftArgs{&story, SkuInfo->Id, _franchiseFactory}));

    // The drafts load one by one, and the themes follow in a second pass. A draft whose load
    // throws thus keeps every theme download from starting.
    for (const Ref<PathStoryDraft>& draft : drafts) co_await LoadEntity(draft, token);
    for (const Ref<PathStoryDraft>& draft : drafts) co_await draft->DownloadFranchiseStyleThemesData(token);
}

} // namespace QudaPlatform
