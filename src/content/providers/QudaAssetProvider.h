/*
 * Gives callers one place to ask for product content by id, name or address, without knowing the
 * provider behind it. The public fields steer the requests: RecipesMethod picks the source of most
 * product content and, through IsStreaming(), also decides whether covers and submodels go by
 * address or by file name. The fields have to be set before a request that depends on them, since
 * nothing is made again when they change.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/assets/AudioAsset.h"
#include "content/assets/TextureAsset.h"
#include "content/providers/AssetProvider.h"

namespace QudaPlatform {

// A declaration is enough here, as the type is only passed by reference.
struct MiscDataSubmodel;

/// Makes every product asset and global asset, each with the load method that belongs to its content.
///
/// Nothing is shared between calls. The result is null for a method of `NONE` and for a missing resource.
class QudaAssetProvider final : public AssetProvider {
    using Text = const std::string&;

public:
    // Open to change at any time. Switching to STREAMING_ASSETS changes more than the source, as
    // file names then replace the addresses that callers pass.
    LoadMethod RecipesMethod;
    std::string NpsUrl;
    std::string Culture;
    // Sent together with Culture in the product data request and nowhere else in this class.
    std::string Market = "us";
    // When true, both kinds of enrichment come from resources, whatever RecipesMethod says.
    bool LoadEnrichmentFromResources = false;

    QudaAssetProvider(LoadMethod configMethod, LoadMethod recipesMethod, LoadMethod resourcesMethod,
                      WebBackend webEnvironment, std::shared_ptr<ICacheManifest> manifest,
                      std::shared_ptr<QudaPlatform::QudaEndpoints> endpoints, bool useRevisions,
                      Ref<IQudaWexaService> wexaService, std::string culture, bool saveToDisk);

    bool IsOnProtectedEnvironment() const { return BackendEnvironment() == ServiceBackend::PROTECTED; }
    // May be null. The caller must not delete the result or keep it longer than the endpoints
    // live.
    QudaPlatform::QudaEndpoints* QudaEndpoints() const;

    Ref<XmlAsset> StickerRotationsAsset(LoadMethod overrideMethod = LoadMethod::NONE) const;
    Ref<JsonAsset> SkuPerformanceConfigAsset() const;
    Ref<JsonAsset> ConflictingElementsAsset(LoadMethod overrideMethod = LoadMethod::NONE) const;
    Ref<JsonAsset> MaterialLibraryAsset() const;
    Ref<TextureAsset> NpsCardTextureAsset(Text absPath) const;
    /// For content whose provider lives elsewhere.
    Ref<Asset> GetConfigAsset(BaseProvider& provider) const { return provider.GetAsset(ConfigMethod); }

    Ref<JsonAsset> SkuRecipeAsset(Text skuName) const;
    Ref<JsonAsset> SpecificBIRecipeAsset(Text skuName, Text modelID, Text revision) const;
    /// The filter holds instruction ids with their revisions.
    Ref<JsonAsset> BatchSpecificBIRecipeAsset(Text skuName, const std::vector<TextPair>& subModelsFilter) const;
    Ref<XmlAsset> SubmodelAsset(Text absPath, Text skuID) const;
    // `zemoraUrl` is used only when recipes are not streamed; the other two names make up the file
    // name when they are.
    Ref<XmlAsset> SubmodelAsset(Text subModelName, Text zemoraUrl, Text skuID) const;
    Ref<JsonAsset> MiscDataAsset(Text skuId, Text modelId, Text revision) const;
    // Sends `body` instead of loading, whatever the load methods are.
    Ref<JsonAsset> MiscPostDataAsset(Text skuId, Text modelId, Text revision, const MiscDataSubmodel& body) const;
    Ref<JsonAsset> StoryEnrichmentAsset(Text skuId, Text modelId, Text revision, Text locale) const;
    Ref<JsonAsset> FullPortfolioEnrichmentAsset(Text url, Text skuId) const;
    Ref<JsonAsset> StyledThemeAsset(Text url) const;
    Ref<JsonAsset> DependencyGraphAsset(Text url) const;
    Ref<JsonAsset> GetProductDataAsset(Text skuId) const;

    Ref<TextureAsset> ChoiceTextureAsset(Text absPath) const;
    Ref<TextureAsset> SkuTextureAsset(Text absPath, Text skuID) const;
    Ref<TextureAsset> PathTextureAsset(Text absPath, Text skuID) const;
    // A `width` below 1 leaves the size to the image service.
    Ref<TextureAsset> BoxImageTextureAsset(Text boxImageUrl, Text skuID, int width) const;
    Ref<TextureAsset> FranchiseTextureAsset(Text url) const;
    // The one picture here whose load method the caller picks; RecipesMethod is not consulted.
    Ref<TextureAsset> StoryAsset(Text absPath, Text skuID, LoadMethod loadMethod) const;
    // `coverUrl` is ignored when recipes are streamed.
    Ref<TextureAsset> TextureSubModelCoverAsset(Text subModelName, Text coverUrl, Text skuID) const;
    Ref<TextureAsset> TextureCoverAsset(Text subModelName, Text pathName, Text pathCoverUrl, Text skuID) const;
    /// Null for an empty cover address, though not for an absent one.
    Ref<TextureAsset> PathVideoTextureCoverAsset(Text subModelName, Text pathName,
                                                 const std::optional<std::string>& coverUrl, Text skuID) const;
    // An address with a web prefix is loaded from the web even when recipes are streamed.
    Ref<TextureAsset> PathVideoTextureAsset(Text absPath, Text skuID) const;
    Ref<TextureAsset> PathVideoTextureAsset(Text subModelName, Text coverUrl, Text skuID) const;
    Ref<QudaPlatform::AudioAsset> AudioAsset(Text path) const;

    /// With streaming recipes, a relative path leads into the product's folder.
    std::string GetFullUrl(Text path, Text skuID) const;
    // Only builds the address and loads nothing. Of the revision, the part before the first dot is
    // used.
    std::string GetCoverUrlFallback(Text skuId, Text vxId, Text revision) const;

private:
    bool IsStreaming() const { return RecipesMethod == LoadMethod::STREAMING_ASSETS; }
    LoadMethod EnrichmentMethod() const { return LoadEnrichmentFromResources ? LoadMethod::RESOURCES : RecipesMethod; }
};

} // namespace QudaPlatform
