#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/assets/TextAsset.h"
#include "content/providers/BaseProvider.h"
#include "content/providers/Endpoints.h"

// Where each JSON and XML document lies. A route that a provider leaves to its loader finds nothing.

namespace QudaPlatform {

struct MiscDataSubmodel;

struct ServiceOptions : BaseProviderOptions {
    const QudaEndpoints* Endpoints = nullptr;
};

struct GlobalDocumentOptions : BaseProviderOptions {
    const QudaEndpoints* Endpoints = nullptr;
    LoadMethod OverrideMethod = LoadMethod::NONE;
};

/// For a document whose address comes from the recipe.
struct LinkedDocumentOptions : BaseProviderOptions {
    std::string Path;
    std::string SkuId;
};

/// For a document that belongs to one revision of one model.
struct ModelDocumentOptions : BaseProviderOptions {
    const QudaEndpoints* Endpoints = nullptr;
    std::string SkuId;
    std::string ModelId;
    std::string Revision;
    std::string Locale;
};

struct SkuRecipeProviderOptions : BaseProviderOptions {
    const QudaEndpoints* Endpoints = nullptr;
    std::string SkuName;
    /// Instruction ids with their revisions, for the providers that ask for particular ones.
    std::vector<TextPair> SubModelsFilter;
};

struct BiProductDataProviderOptions : BaseProviderOptions {
    const QudaEndpoints* Endpoints = nullptr;
    std::string SkuId;
    std::string Culture = "en-us";
    std::string Market = "us";
};

class StickerRotationsProvider final : public ContentProvider<XmlLoader, GlobalDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class ConflictingElementsProvider final : public ContentProvider<JsonLoader, GlobalDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class MaterialLibraryProvider final : public ContentProvider<JsonLoader, GlobalDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class SkuPerformanceConfigProviderHelper final : public ContentProvider<JsonLoader, ServiceOptions> {
public:
    using ContentProvider::ContentProvider;

    /// Without the endpoint, a complete asset with an empty text.
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// The product's current recipe.
class SkuRecipeProvider : public ContentProvider<JsonLoader, SkuRecipeProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;

protected:
    virtual void FillLoadWebAssetArgs(AssetArgs& args) const;
};

/// The recipe of the chosen instructions only.
class SkuFilteredRecipeProvider final : public SkuRecipeProvider {
public:
    using SkuRecipeProvider::SkuRecipeProvider;

private:
    void FillLoadWebAssetArgs(AssetArgs& args) const override;
};

/// The recipe of one instruction at one revision: the only pair of the filter.
class SpecificSubmodelAssetProvider final : public SkuRecipeProvider {
public:
    using SkuRecipeProvider::SkuRecipeProvider;

    Ref<Asset> LoadResourceAsset(AssetArgs args) override { return JsonLoader::LoadResourceAsset(std::move(args)); }

private:
    void FillLoadWebAssetArgs(AssetArgs& args) const override;
};

/// A model's instructions file.
class SubmodelAssetProvider final : public ContentProvider<XmlLoader, LinkedDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class MiscDataProvider final : public ContentProvider<JsonLoader, ModelDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;

    /// Both keep their finished request for the caller to read.
    Ref<JsonAsset> GetPostAsset(const MiscDataSubmodel& data) const;
    Ref<JsonAsset> GetDeleteAsset() const;

private:
    Ref<JsonAsset> MakeUpload(const std::string& url, HTTPMethod method, std::optional<std::string> body) const;
    Path RelativePath() const;
};

class StoryEnrichmentProvider final : public ContentProvider<JsonLoader, ModelDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// Fetches the JSON at the address that the recipe gave.
class LinkedJsonProvider : public ContentProvider<JsonLoader, LinkedDocumentOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
};

using DependencyGraphProvider = LinkedJsonProvider;

class FullPortfolioEnrichmentProvider final : public LinkedJsonProvider {
public:
    using LinkedJsonProvider::LinkedJsonProvider;

    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    /// The file is named from the address's queries; null when it lacks them.
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class StyledThemeProvider final : public LinkedJsonProvider {
public:
    using LinkedJsonProvider::LinkedJsonProvider;

    /// The file is named from the address's query; null when it lacks it.
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// The shop's record of a product.
class BiProductDataProvider final : public ContentProvider<JsonLoader, BiProductDataProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

} // namespace QudaPlatform
