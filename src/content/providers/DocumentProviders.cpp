/*
 * Gives each JSON or XML document its address for the load methods it supports. GetAsset in the
 * base classes chooses a route with empty arguments, the override here fills them through Offline,
 * At, Web or Shipped, and the qualified call to XmlLoader or JsonLoader then builds the asset
 * without dispatching back to the override. Web routes that ask Endpoints for an address
 * dereference it unchecked, so it must be set before they run. MiscDataProvider also builds save
 * and delete requests, which callers get directly and not through GetAsset.
 */
#include "content/providers/DocumentProviders.h"

#include "engine/core/Log.h"
#include "engine/text/Strings.h"
#include "framework/json/JsonParser.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {

namespace {

constexpr auto JSON = ResponseRequest::JSON;

// The envelope for both saving and deleting misc data. It names the model revision concerned, and
// a delete leaves the body without a value.
struct MiscPostData {
    std::string ProductNumber;
    std::string ModelId;
    std::string Revision;
    /// A JSON document, as text.
    std::optional<std::string> Body;

    DESCRIBE(MiscPostData, (ProductNumber, Key("productNumber")), (ModelId, Key("modelId")),
             (Revision, Key("revision")), (Body, Key("body")))
};

/// All that follows the first occurrence of the marker.
std::optional<std::string> After(const std::string& text, std::string_view marker) {
    const std::size_t position = text.find(marker);
    // In "a?ProductNumber=12" the marker "ProductNumber=" starts at 2 and is 14 long, so the
    // result starts at 16 and is "12". A marker at the very end gives an empty string, which is
    // not the same as no value. Later queries are not cut off.
    return position == std::string::npos ? std::nullopt : std::optional(text.substr(position + marker.size()));
}

} // namespace

Ref<Asset> StickerRotationsProvider::LoadFileAsset(AssetArgs args) {
    return XmlLoader::LoadFileAsset(Offline(args, "Text/sticker_rotations.xml"));
}

Ref<Asset> StickerRotationsProvider::LoadResourceAsset(AssetArgs args) {
    // Resource names are given without a file extension, unlike the offline and shipped paths.
    return XmlLoader::LoadResourceAsset(At(args, "QUDA/sticker_rotations"));
}

Ref<Asset> StickerRotationsProvider::LoadWebAsset(AssetArgs args) {
    return XmlLoader::LoadWebAsset(Web(args, _options.Endpoints->StickerRotations(), ResponseRequest::XML));
}

Ref<Asset> StickerRotationsProvider::LoadStreamingFileAsset(AssetArgs args) {
    return XmlLoader::LoadStreamingFileAsset(Shipped(args, "Text/sticker_rotations.xml"));
}

Ref<Asset> ConflictingElementsProvider::LoadFileAsset(AssetArgs args) {
    return JsonLoader::LoadFileAsset(Offline(args, "Text/QUDAConflictingElements.json"));
}

Ref<Asset> ConflictingElementsProvider::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(args, "QUDA/QUDAConflictingElements"));
}

Ref<Asset> ConflictingElementsProvider::LoadWebAsset(AssetArgs args) {
    return JsonLoader::LoadWebAsset(Web(args, _options.Endpoints->ConflictingElements(), JSON));
}

Ref<Asset> ConflictingElementsProvider::LoadStreamingFileAsset(AssetArgs args) {
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, "Text/QUDAConflictingElements.json"));
}

Ref<Asset> MaterialLibraryProvider::LoadWebAsset(AssetArgs args) {
    return JsonLoader::LoadWebAsset(Web(args, _options.Endpoints->MaterialLibrary(), JSON));
}

Ref<Asset> MaterialLibraryProvider::LoadStreamingFileAsset(AssetArgs args) {
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, "Text/SpecialMaterials.json"));
}

Ref<Asset> SkuPerformanceConfigProviderHelper::LoadWebAsset(AssetArgs args) {
    const std::string url = _options.Endpoints->SkuPerformanceConfigs();
    // OverTheWeb lets an empty address through unmarked, so without this test a request would be
    // set up with nowhere to go.
    if (url.empty()) return Make<JsonAsset>(AssetArgs(), "", true);
    return JsonLoader::LoadWebAsset(Web(args, url, JSON));
}

Ref<Asset> SkuPerformanceConfigProviderHelper::LoadStreamingFileAsset(AssetArgs args) {
    // Shipped sets just the address and the flag, so the response type that Web would have filled
    // in is set by hand.
    args.PreferredResponseType = JSON;
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, "Text/sku_performance_config.json"));
}

Ref<Asset> SkuRecipeProvider::LoadFileAsset(AssetArgs args) {
    // For the product "10" this is SKUs/10/10.json in the offline folder. The resource and shipped
    // routes spell the folder "Skus"; keep both spellings, as a file system may tell them apart.
    return JsonLoader::LoadFileAsset(Offline(args, Path("SKUs") / _options.SkuName / (_options.SkuName + ".json")));
}

Ref<Asset> SkuRecipeProvider::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(args, Path("Skus") / _options.SkuName / _options.SkuName));
}

Ref<Asset> SkuRecipeProvider::LoadWebAsset(AssetArgs args) {
    // The step that derived recipe providers replace. They change what is asked of the server and
    // share the rest of the route.
    FillLoadWebAssetArgs(args);
    return JsonLoader::LoadWebAsset(std::move(args));
}

// The filtered and the specific provider inherit this route, which does not look at the filter:
// they get the product's whole shipped file.
Ref<Asset> SkuRecipeProvider::LoadStreamingFileAsset(AssetArgs args) {
    return JsonLoader::LoadStreamingFileAsset(
        Shipped(args, Path("Skus") / _options.SkuName / (_options.SkuName + ".json")));
}

void SkuRecipeProvider::FillLoadWebAssetArgs(AssetArgs& args) const {
    args = Web(args, _options.Endpoints->BIEndpoint(), JSON, {{"ProductNumber", _options.SkuName}});
}

void SkuFilteredRecipeProvider::FillLoadWebAssetArgs(AssetArgs& args) const {
    // The base call must come first, since it rewrites the address, headers and queries. The
    // address is then swapped, while the headers stay those asked for the general endpoint.
    SkuRecipeProvider::FillLoadWebAssetArgs(args);
    args.FullUrl = _options.Endpoints->BIBatchSpecificEndpoint();
    // The same key repeats for each pair, which the keyed query map is not used for. The pairs 7,
    // 2 and 9, 1 add "Instructions" twice, as "7_2" and "9_1". An empty filter adds nothing.
    for (const auto& [id, revision] : _options.SubModelsFilter)
        args.QueriesTuple.emplace_back("Instructions", fmt::format("{}_{}", id, revision));
}

void SpecificSubmodelAssetProvider::FillLoadWebAssetArgs(AssetArgs& args) const {
    // The filter must hold at least one pair: at() throws std::out_of_range on an empty one.
    // Further pairs are ignored.
    const auto& [id, revision] = _options.SubModelsFilter.at(0);
    args = Web(args, _options.Endpoints->BISpecificEndpoint(), JSON,
               {{"ProductNumber", _options.SkuName}, {"BuildingInstructionId", id}, {"Revision", revision}});
}

Ref<Asset> SubmodelAssetProvider::LoadFileAsset(AssetArgs args) {
    // "SKUs" is relative to the working directory here, not to the offline folder. If the recipe's
    // path is absolute, joining drops the product id and the folder, and the check in Inside then
    // judges that path as it stands.
    return XmlLoader::LoadFileAsset(Inside(args, "SKUs", Path(_options.SkuId) / _options.Path));
}

Ref<Asset> SubmodelAssetProvider::LoadWebAsset(AssetArgs args) {
    // The recipe's path is used as the full address, and no response type is asked for.
    return XmlLoader::LoadWebAsset(Web(args, _options.Path));
}

Ref<Asset> SubmodelAssetProvider::LoadStreamingFileAsset(AssetArgs args) {
    // The recipe names the file as "house.zemora", for example, while the shipped copy is
    // "house.xml".
    const std::string name = Strings::Replace(_options.Path, ".zemora", ".xml");
    return XmlLoader::LoadStreamingFileAsset(Shipped(args, Path("Skus") / _options.SkuId / name));
}

// Product "10", model "7" and revision "2" give MiscData/10/7_2. The extension is left out because
// the resource route needs the bare name.
BaseProvider::Path MiscDataProvider::RelativePath() const {
    return Path("MiscData") / _options.SkuId / (_options.ModelId + "_" + _options.Revision);
}

Ref<Asset> MiscDataProvider::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(args, RelativePath()));
}

Ref<Asset> MiscDataProvider::LoadWebAsset(AssetArgs args) {
    const TextMap queries{
        {"ProductNumber", _options.SkuId}, {"ModelId", _options.ModelId}, {"Revision", _options.Revision}};
    return JsonLoader::LoadWebAsset(Web(args, _options.Endpoints->MiscData(), JSON, queries));
}

Ref<Asset> MiscDataProvider::LoadStreamingFileAsset(AssetArgs args) {
    // The += operator appends characters without a separator, giving "7_2.json"; the / operator
    // would make ".json" a file inside a folder. It also keeps a dot within the revision, which
    // replacing the extension would cut at. The path changed is a temporary.
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, RelativePath() += ".json"));
}

Ref<JsonAsset> MiscDataProvider::GetPostAsset(const MiscDataSubmodel& data) const {
    // The data is serialized here and again as a string inside the envelope, so the receiver has
    // to parse the body separately.
    return MakeUpload(_options.Endpoints->MiscDataSave(), HTTPMethod::POST,
                      JsonParser::Parser().SerializeToJson(data, true));
}

Ref<JsonAsset> MiscDataProvider::GetDeleteAsset() const {
    return MakeUpload(_options.Endpoints->MiscDataDelete(), HTTPMethod::DELETE, std::nullopt);
}

Ref<JsonAsset> MiscDataProvider::MakeUpload(const std::string& url, HTTPMethod method,
                                            std::optional<std::string> body) const {
    // Web asks for the headers of the general misc data endpoint, and At then changes the address
    // alone, so the save and delete requests carry those same headers.
    AssetArgs args = At(Web({.OperationType = method, .DisposeOnFinish = false}, _options.Endpoints->MiscData()), url);
    // Must follow Web, which replaces the whole header map.
    args.CustomHeaders["Content-Type"] = "application/json";
    const MiscPostData envelope{_options.SkuId, _options.ModelId, _options.Revision, std::move(body)};
    // The text is what the request is to send, not loaded content, hence false where the routes
    // that already hold their content pass true.
    return Make<JsonAsset>(std::move(args), JsonParser::Parser().SerializeToJson(envelope), false);
}

Ref<Asset> StoryEnrichmentProvider::LoadResourceAsset(AssetArgs args) {
    // Named by the product alone, so all models and revisions of a product share one resource.
    return JsonLoader::LoadResourceAsset(At(args, _options.SkuId + "_enrichment"));
}

Ref<Asset> StoryEnrichmentProvider::LoadWebAsset(AssetArgs args) {
    return JsonLoader::LoadWebAsset(Web(args, _options.Endpoints->Enrichment(), JSON,
                                        {{"ProductNumber", _options.SkuId},
                                         {"BuildingInstructionId", _options.ModelId},
                                         {"Revision", _options.Revision},
                                         {"Language", Strings::ToLower(_options.Locale)}}));
}

Ref<Asset> StoryEnrichmentProvider::LoadStreamingFileAsset(AssetArgs args) {
    // The language in the file name is fixed, whatever the locale option says. Product "10", model
    // "7" and revision "2" give "10.7.2.en-us.json".
    const std::string name = Format("{0}.{1}.{2}.en-us.json", _options.SkuId, _options.ModelId, _options.Revision);
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, Path("Skus") / _options.SkuId / name));
}

Ref<Asset> LinkedJsonProvider::LoadWebAsset(AssetArgs args) {
    return JsonLoader::LoadWebAsset(Web(args, _options.Path, JSON));
}

Ref<Asset> FullPortfolioEnrichmentProvider::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(args, _options.SkuId + "_enrichment"));
}

Ref<Asset> FullPortfolioEnrichmentProvider::LoadStreamingFileAsset(AssetArgs args) {
    // For an address ending in "BuildingInstructionId=7&Revision=2" this holds "7&Revision=2",
    // which is cut at the ampersand further down, and the revision is "2". The revision is taken
    // to the end of the address, so it has to be the last query.
    const std::optional<std::string> id = After(_options.Path, "BuildingInstructionId=");
    const std::optional<std::string> revision = After(_options.Path, "Revision=");
    if (!id || !revision) {
        Log::Error("FullPortfolioEnrichmentProvider: Path does not contain BuildingInstructionId or Revision query "
                   "parameters.");
        return nullptr;
    }
    // When no ampersand follows the id, find gives npos and substr keeps the whole text. With
    // product "10" the example above gives "Enrichment.10.7.2.en-us.json".
    const std::string name =
        Format("Enrichment.{0}.{1}.{2}.en-us.json", _options.SkuId, id->substr(0, id->find('&')), *revision);
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, Path("Skus") / _options.SkuId / name));
}

Ref<Asset> StyledThemeProvider::LoadStreamingFileAsset(AssetArgs args) {
    // The product comes from the address and not from the SkuId option. It runs to the end of the
    // address, so "ProductNumber=12" must come last; it leads to Skus/12/StyledTheme.12.json.
    const std::optional<std::string> product = After(_options.Path, "ProductNumber=");
    if (!product) {
        Log::Error("StyledThemeProvider: Path does not contain ProductNumber");
        return nullptr;
    }
    return JsonLoader::LoadStreamingFileAsset(
        Shipped(args, Path("Skus") / *product / ("StyledTheme." + *product + ".json")));
}

Ref<Asset> BiProductDataProvider::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(args, Path("ProductData") / _options.SkuId / _options.SkuId));
}

Ref<Asset> BiProductDataProvider::LoadWebAsset(AssetArgs args) {
    // The headers are asked for the bare endpoint, before the product id is added to the address.
    args = Web(args, _options.Endpoints->OrlapProductsEndpoint(), JSON,
               {{"culture", _options.Culture}, {"market", _options.Market}});
    // Without an endpoint the address would read as a path on the device.
    if (!args.FullUrl.empty()) args.FullUrl += "/" + _options.SkuId;
    const Ref<Asset> asset = JsonLoader::LoadWebAsset(std::move(args));
    // Set on the finished asset, which is not null here because the loader's web route makes one
    // even for an empty or marked address.
    asset->Optional = true;
    return asset;
}

Ref<Asset> BiProductDataProvider::LoadStreamingFileAsset(AssetArgs args) {
    // The product id is in both the folder and the name: "10" gives Skus/10/ProductData.10.json.
    // Culture and market play no part in the shipped copy.
    const std::string name = "ProductData." + _options.SkuId + ".json";
    return JsonLoader::LoadStreamingFileAsset(Shipped(args, Path("Skus") / _options.SkuId / name));
}

} // namespace QudaPlatform
