/*
 * Makes an asset for each request: a method builds a provider from its arguments through
 * GetProvider and runs it with a load method. Configuration content goes by ConfigMethod, recipes
 * and most pictures by RecipesMethod, and a few kinds come from the web whatever the settings are.
 * When recipes are streamed, the methods for submodels and covers ignore the address they are
 * given and build a file name from the product and model names instead. The load methods and the
 * market are read at the time of the call, so a change affects later requests only.
 */
#include "content/providers/QudaAssetProvider.h"

#include "content/providers/DocumentProviders.h"
#include "content/providers/MediaProviders.h"
#include "content/quality/QualityManager.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextHelpers.h"

namespace QudaPlatform {

// The base class takes the configuration and resources methods; the recipes method is kept here,
// because only the product content uses it.
QudaAssetProvider::QudaAssetProvider(LoadMethod configMethod, LoadMethod recipesMethod, LoadMethod resourcesMethod,
                                     WebBackend webEnvironment, std::shared_ptr<ICacheManifest> manifest,
                                     std::shared_ptr<QudaPlatform::QudaEndpoints> endpoints, bool useRevisions,
                                     Ref<IQudaWexaService> wexaService, std::string culture, bool saveToDisk)
    : AssetProvider(configMethod, resourcesMethod, webEnvironment, std::move(manifest), std::move(endpoints),
                    useRevisions, std::move(wexaService), saveToDisk),
      RecipesMethod(recipesMethod),
      Culture(std::move(culture)) {}

QudaEndpoints* QudaAssetProvider::QudaEndpoints() const {
    // Null when there are no endpoints or they are of another type. The pointer owns nothing:
    // Endpoints keeps the object alive. The type is written with its namespace because inside this
    // class the plain name means the method.
    return dynamic_cast<QudaPlatform::QudaEndpoints*>(Endpoints.get());
}

Ref<XmlAsset> QudaAssetProvider::StickerRotationsAsset(LoadMethod overrideMethod) const {
    // The override is handed to the provider, while the request itself still carries ConfigMethod.
    return Request<XmlAsset>(GetProvider<StickerRotationsProvider>(QudaEndpoints(), overrideMethod), ConfigMethod);
}

Ref<JsonAsset> QudaAssetProvider::SkuPerformanceConfigAsset() const {
    return Request<JsonAsset>(GetProvider<SkuPerformanceConfigProviderHelper>(QudaEndpoints()), ConfigMethod);
}

Ref<JsonAsset> QudaAssetProvider::ConflictingElementsAsset(LoadMethod overrideMethod) const {
    return Request<JsonAsset>(GetProvider<ConflictingElementsProvider>(QudaEndpoints(), overrideMethod), ConfigMethod);
}

Ref<JsonAsset> QudaAssetProvider::MaterialLibraryAsset() const {
    // Always from the web, even when the rest of the configuration comes from files or resources.
    return Request<JsonAsset>(GetProvider<MaterialLibraryProvider>(QudaEndpoints()), LoadMethod::WEB);
}

Ref<TextureAsset> QudaAssetProvider::NpsCardTextureAsset(Text absPath) const {
    return Request<TextureAsset>(GetProvider<NpsCardProvider>(absPath), LoadMethod::WEB);
}

Ref<JsonAsset> QudaAssetProvider::SkuRecipeAsset(Text skuName) const {
    return Request<JsonAsset>(GetProvider<SkuRecipeProvider>(QudaEndpoints(), skuName), RecipesMethod);
}

Ref<JsonAsset> QudaAssetProvider::SpecificBIRecipeAsset(Text skuName, Text modelID, Text revision) const {
    // One model is passed as a filter with a single pair of id and revision, the same shape that
    // the batch request uses for many.
    const std::vector<TextPair> model{{modelID, revision}};
    return Request<JsonAsset>(GetProvider<SpecificSubmodelAssetProvider>(QudaEndpoints(), skuName, model),
                              RecipesMethod);
}

Ref<JsonAsset> QudaAssetProvider::BatchSpecificBIRecipeAsset(Text skuName,
                                                             const std::vector<TextPair>& subModelsFilter) const {
    auto provider = GetProvider<SkuFilteredRecipeProvider>(QudaEndpoints(), skuName, subModelsFilter);
    return provider.GetAsset(RecipesMethod).As<JsonAsset>();
}

Ref<XmlAsset> QudaAssetProvider::SubmodelAsset(Text absPath, Text skuID) const {
    return Request<XmlAsset>(GetProvider<SubmodelAssetProvider>(absPath, skuID), RecipesMethod);
}

Ref<XmlAsset> QudaAssetProvider::SubmodelAsset(Text subModelName, Text zemoraUrl, Text skuID) const {
    // For product "100" and submodel "A", streaming asks for "100_A.xml" and any other method for
    // the given address. Both then go through the overload with two arguments, so the load method
    // is chosen in one place.
    return SubmodelAsset(IsStreaming() ? skuID + "_" + subModelName + ".xml" : zemoraUrl, skuID);
}

Ref<JsonAsset> QudaAssetProvider::MiscDataAsset(Text skuId, Text modelId, Text revision) const {
    return Request<JsonAsset>(GetProvider<MiscDataProvider>(QudaEndpoints(), skuId, modelId, revision), RecipesMethod);
}

Ref<JsonAsset> QudaAssetProvider::MiscPostDataAsset(Text skuId, Text modelId, Text revision,
                                                    const MiscDataSubmodel& body) const {
    // Uses the same provider and ids as MiscDataAsset, but sends the body, so no load method is
    // involved and RecipesMethod has no effect.
    return GetProvider<MiscDataProvider>(QudaEndpoints(), skuId, modelId, revision).GetPostAsset(body);
}

Ref<JsonAsset> QudaAssetProvider::StoryEnrichmentAsset(Text skuId, Text modelId, Text revision, Text locale) const {
    // The method comes from EnrichmentMethod(), so enrichment can be read from resources while the
    // recipes themselves come from elsewhere.
    return Request<JsonAsset>(GetProvider<StoryEnrichmentProvider>(QudaEndpoints(), skuId, modelId, revision, locale),
                              EnrichmentMethod());
}

Ref<JsonAsset> QudaAssetProvider::FullPortfolioEnrichmentAsset(Text url, Text skuId) const {
    return Request<JsonAsset>(GetProvider<FullPortfolioEnrichmentProvider>(url, skuId), EnrichmentMethod());
}

Ref<JsonAsset> QudaAssetProvider::StyledThemeAsset(Text url) const {
    return Request<JsonAsset>(GetProvider<StyledThemeProvider>(url), RecipesMethod);
}

Ref<JsonAsset> QudaAssetProvider::DependencyGraphAsset(Text url) const {
    return Request<JsonAsset>(GetProvider<DependencyGraphProvider>(url), RecipesMethod);
}

Ref<JsonAsset> QudaAssetProvider::GetProductDataAsset(Text skuId) const {
    // Culture and Market are read now, so both must be set before the call.
    auto provider = GetProvider<BiProductDataProvider>(QudaEndpoints(), skuId, Culture, Market);
    return provider.GetAsset(RecipesMethod).As<JsonAsset>();
}

Ref<TextureAsset> QudaAssetProvider::ChoiceTextureAsset(Text absPath) const {
    return Request<TextureAsset>(GetProvider<ChoiceMomentTextureProvider>(absPath), LoadMethod::WEB);
}

Ref<TextureAsset> QudaAssetProvider::SkuTextureAsset(Text absPath, Text skuID) const {
    return Request<TextureAsset>(GetProvider<SkuTextureProvider>(absPath, skuID), RecipesMethod);
}

Ref<TextureAsset> QudaAssetProvider::PathTextureAsset(Text absPath, Text skuID) const {
    return Request<TextureAsset>(GetProvider<PathTextureAssetProvider>(absPath, skuID), RecipesMethod);
}

Ref<TextureAsset> QudaAssetProvider::BoxImageTextureAsset(Text boxImageUrl, Text skuID, int width) const {
    return Request<TextureAsset>(GetProvider<BoxImageTextureProvider>(boxImageUrl, skuID, width), RecipesMethod);
}

Ref<TextureAsset> QudaAssetProvider::FranchiseTextureAsset(Text url) const {
    return Request<TextureAsset>(GetProvider<FranchiseAssetProvider>(url), RecipesMethod);
}

Ref<TextureAsset> QudaAssetProvider::StoryAsset(Text absPath, Text skuID, LoadMethod loadMethod) const {
    // The size is asked for on each call, so the picture fits the base screen size of that moment.
    // The file and resource routes of this provider throw, which leaves WEB and STREAMING_ASSETS
    // as useful methods.
    return Request<TextureAsset>(GetProvider<StoryAssetProvider>(absPath, skuID, QualityManager::GetBaseScreenSize()),
                                 loadMethod);
}

Ref<TextureAsset> QudaAssetProvider::TextureSubModelCoverAsset(Text subModelName, Text coverUrl, Text skuID) const {
    // The two cases use different providers. The shipped "100_A.png" goes through the path
    // provider, which also asks for a copy on disk; the given address goes through the plain
    // product provider.
    return IsStreaming() ? PathTextureAsset(skuID + "_" + subModelName + ".png", skuID)
                         : SkuTextureAsset(coverUrl, skuID);
}

Ref<TextureAsset> QudaAssetProvider::TextureCoverAsset(Text subModelName, Text pathName, Text pathCoverUrl,
                                                       Text skuID) const {
    // Product "100", submodel "A" and path "B" give "100_A_B.png". Unlike the submodel cover, both
    // cases share one provider and only the path differs.
    return PathTextureAsset(IsStreaming() ? Format("{0}_{1}_{2}.png", skuID, subModelName, pathName) : pathCoverUrl,
                            skuID);
}

Ref<TextureAsset> QudaAssetProvider::PathVideoTextureCoverAsset(Text subModelName, Text pathName,
                                                                const std::optional<std::string>& coverUrl,
                                                                Text skuID) const {
    // Comes before the look at `coverUrl`, so a streamed cover is requested even when the address
    // is empty.
    if (IsStreaming())
        return PathVideoTextureAsset(Format("{0}_{1}_{2}VideoCover.png", skuID, subModelName, pathName), skuID);
    // An optional without a value is not equal to "", so only a present but empty address gives
    // null. An absent one goes on as an empty path.
    return coverUrl == "" ? nullptr : PathVideoTextureAsset(coverUrl.value_or(""), skuID);
}

Ref<TextureAsset> QudaAssetProvider::PathVideoTextureAsset(Text absPath, Text skuID) const {
    // A full address can only be fetched from the web, so it overrides RecipesMethod. A bare file
    // name, such as the ones built for streaming, follows RecipesMethod.
    return Request<TextureAsset>(GetProvider<PathVideoTextureAssetProvider>(absPath, skuID),
                                 HasUrlPrefix(absPath) ? LoadMethod::WEB : RecipesMethod);
}

Ref<TextureAsset> QudaAssetProvider::PathVideoTextureAsset(Text subModelName, Text coverUrl, Text skuID) const {
    // There is no underscore before the suffix: "100" and "A" give "100_AModelVideoCover.png". The
    // name has to match the shipped file exactly.
    return PathVideoTextureAsset(IsStreaming() ? skuID + "_" + subModelName + "ModelVideoCover.png" : coverUrl, skuID);
}

Ref<AudioAsset> QudaAssetProvider::AudioAsset(Text path) const {
    // The namespace is needed, as the plain name means this method inside the class.
    return Request<QudaPlatform::AudioAsset>(GetProvider<AudioProvider>(path), LoadMethod::WEB);
}

std::string QudaAssetProvider::GetFullUrl(Text path, Text skuID) const {
    // A full address comes back unchanged, and so does a relative path when recipes are not
    // streamed. Otherwise "a.png" of product "100" becomes "Skus/100/a.png" below the streaming
    // folder, the same "Skus" that SkuTextureProvider uses. Nothing checks that the file exists.
    return HasUrlPrefix(path) || !IsStreaming() ? path : (Folders::Streaming() / "Skus" / skuID / path).string();
}

std::string QudaAssetProvider::GetCoverUrlFallback(Text skuId, Text vxId, Text revision) const {
    // The base address and the product name are joined without a separator, so the base has to end
    // in a slash: "base/", "100", "7" and "12.3" give "base/100/7/12/_EOAH.png". A revision
    // without a dot is kept whole, because `find` then returns `npos` and `substr` runs to the
    // end.
    return Format("{0}{1}/{2}/{3}/_EOAH.png", Require(QudaEndpoints()).StepImagesBaseUrl(), skuId, vxId,
                  revision.substr(0, revision.find('.')));
}

} // namespace QudaPlatform
