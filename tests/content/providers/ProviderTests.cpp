/*
 * Checks where the asset provider sends its assets for web, streaming, file system and resource
 * loading, which names it refuses, and what it posts. The fixture takes a provider and a loopback
 * server from its base; a test picks a route through load methods or settings, asks for an asset
 * and reads the address from its arguments. Settings and load methods have to be in place first,
 * because the address is compared on the asset as it was made. Where content matters, the asset
 * goes through RequestOperatorAsync and the texture, exception or posted body is checked.
 */
#include <gmock/gmock.h>

#include "content/assets/StickerSheetAsset.h"
#include "content/configuration/Configuration.h"
#include "content/configuration/MekUrlSanitize.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/providers/AssetAccessorUtils.h"
#include "engine/graphics/Texture.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "support/content/BundleService.h"
#include "support/engine/Frames.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {

namespace {

using namespace Testing;

// P is bound while the fixture is built, after its bases, so Provider must already be set by then.
// Replacing Provider inside a test would not move P along with it.
struct ProviderTest : testing::Test, BundleService {
    // Moves configuration, recipes and resources to one route together. NONE set here means that a
    // recipe gives no asset at all, whereas NONE passed to ConfigurationAsset leaves the choice to
    // the provider's own method.
    void Use(LoadMethod method) {
        Provider->ConfigMethod = Provider->RecipesMethod = Provider->ResourcesMethod = method;
    }

    // Goes through the asset's own AddQueries, so queries that are not yet part of FullUrl are
    // compared too. The streaming cases compare FullUrl directly, as they expect plain paths.
    static std::string AddressOf(const Asset* asset) { return asset->AddQueries(asset->Args.FullUrl); }

    QudaAssetProvider& P = *Provider;
};

TEST_F(ProviderTest, WebAddresses) {
    Settings::Set("origins.live", "http://live");
    P.Endpoints->AddEndpoint("orlap_products", "http://shop");
    const std::string service = Server.Url("/api/v1");
    // The Ref in each pair keeps its asset alive while AddressOf works on the raw pointer. Values
    // may change on their way into the address: the language da-DK becomes da-dk, the batch pair M
    // and R becomes M_R under a repeated key, and a box image width of 0 leaves the width query
    // out.
    const std::pair<Ref<Asset>, std::string> cases[] = {
        {P.ConfigurationAsset("da", "", "Config", LoadMethod::NONE), "http://live/go/313/2/android"},
        {P.SkuRecipeAsset("1"), service + "/buildinginstructions?ProductNumber=1"},
        {P.SpecificBIRecipeAsset("1", "M", "R"),
         service + "/buildinginstructions/specific?ProductNumber=1&BuildingInstructionId=M&Revision=R"},
        {P.BatchSpecificBIRecipeAsset("1", {{"M", "R"}, {"N", "S"}}),
         service + "/buildinginstructions/batchspecific?ProductNumber=1&Instructions=M_R&Instructions=N_S"},
        {P.StoryEnrichmentAsset("1", "M", "R", "da-DK"),
         service +
             "/buildinginstructions/enrichment?ProductNumber=1&BuildingInstructionId=M&Revision=R&Language=da-dk"},
        {P.MiscDataAsset("1", "M", "Missing!"), service + "/Misc?ProductNumber=1&ModelId=M&Revision=Missing!"},
        {P.BundleManifestAsset("1", "M", "R"),
         service +
             "/assetbundles/specificmanifest?ProductNumber=1&BuildingInstructionId=M&Revision=R&Platform=android"},
        {P.BundleAsset<StickerSheetAsset>({"7", "A"}, false), service + "/stickersheets/7?Platform=android"},
        {P.MaterialLibraryAsset(), service + "/SpecialMaterials"},
        {P.GetProductDataAsset("1"), "http://shop/1?culture=en-us&market=us"},
        {P.BoxImageTextureAsset("http://box", "1", 0), "http://box?autocrop=0"},
        {P.BoxImageTextureAsset("http://box", "1", 512), "http://box?autocrop=0&width=512"},
    };
    for (const auto& [asset, address] : cases) EXPECT_EQ(AddressOf(asset), address);

    // On the web route the sticker rotations have no address to be found and throw, the
    // performance configuration is complete without being loaded, and an empty cover address gives
    // a null asset.
    EXPECT_THROW(P.StickerRotationsAsset(), KeyNotFoundException);
    EXPECT_TRUE(P.SkuPerformanceConfigAsset()->IsComplete());
    EXPECT_FALSE(P.PathVideoTextureCoverAsset("M", "P", "", "1"));
}

TEST_F(ProviderTest, StreamingAddresses) {
    Use(LoadMethod::STREAMING_ASSETS);
    // FranchiseTextureAsset is given no product number, so its folder Skus/1 has to come from this
    // shared value.
    AssetArgs::CurrentSkuId = "1";
    const std::pair<Ref<Asset>, std::string> cases[] = {
        {P.ConfigurationAsset("da", "", "QUDA/Config", LoadMethod::NONE), "QUDA/Config_LIVE.json"},
        {P.SkuRecipeAsset("1"), "Skus/1/1.json"},
        {P.SubmodelAsset("Car", "http://unused", "1"), "Skus/1/1_Car.xml"},
        {P.SubmodelAsset("a.zemora", "1"), "Skus/1/a.xml"},
        {P.MiscDataAsset("1", "M", "R"), "MiscData/1/M_R.json"},
        {P.StoryEnrichmentAsset("1", "M", "R", "da"), "Skus/1/1.M.R.en-us.json"},
        {P.FullPortfolioEnrichmentAsset("http://e?BuildingInstructionId=M&Revision=R", "1"),
         "Skus/1/Enrichment.1.M.R.en-us.json"},
        {P.StyledThemeAsset("http://t?ProductNumber=2"), "Skus/2/StyledTheme.2.json"},
        {P.TextureCoverAsset("M", "P", "http://unused", "1"), "Skus/1/1_M_P.png"},
        {P.PathVideoTextureCoverAsset("M", "P", "", "1"), "Skus/1/1_M_PVideoCover.png"},
        {P.SkuTextureAsset(MekUrlSanitize::ConvertToStreamingAssetsURL("https://a/b c?d=adaptive.m3u8"), "1"),
         "Skus/1/a_b_c_d_video_1080p.mp4"},
        {P.FranchiseTextureAsset("http://a/b.png"), "Skus/1/a_b.png"},
        {P.BundleAsset<StickerSheetAsset>({"77", "1"}, false),
         "AssetBundles/StickerSheetAsset/android/77_1.assetbundle"},
    };
    for (const auto& [asset, path] : cases) {
        EXPECT_EQ(asset->Args.FullUrl, Folders::Streaming() / path);
        EXPECT_FALSE(asset->MarkedInvalid) << path;
    }
}

TEST_F(ProviderTest, CoverAddressesAndTheRoutesThatTheAddressOrTheSettingsChoose) {
    P.QudaEndpoints()->AddStepImageBaseUrlForEnvironment(P.BackendEnvironment(), "http://steps/");
    // Only the first part of the revision reaches the address, so 3.2.1 and 3 lead to the same
    // cover.
    EXPECT_EQ(P.GetCoverUrlFallback("1", "M", "3.2.1"), "http://steps/1/M/3/_EOAH.png");
    EXPECT_EQ(P.GetCoverUrlFallback("1", "M", "3"), "http://steps/1/M/3/_EOAH.png");
    EXPECT_EQ(P.GetFullUrl("cover.png", "1"), "cover.png");
    EXPECT_TRUE(P.PathVideoTextureCoverAsset("M", "P", std::nullopt, "1")) << "only an empty address means none";

    Use(LoadMethod::STREAMING_ASSETS);
    EXPECT_EQ(P.GetFullUrl("cover.png", "1"), (Folders::Streaming() / "Skus/1/cover.png").string());
    // The scheme is recognised whatever its case; otherwise this address would be joined to the
    // streaming folder like the bare name above.
    EXPECT_EQ(P.GetFullUrl("HTTP://a/cover.png", "1"), "HTTP://a/cover.png");

    Use(LoadMethod::FILESYSTEM);
    EXPECT_EQ(AddressOf(P.PathVideoTextureAsset("HTTPS://a/v.png", "1")), "HTTPS://a/v.png");

    Use(LoadMethod::WEB);
    EXPECT_TRUE(P.StoryEnrichmentAsset("1", "M", "R", "da"));
    // The flag outranks the WEB method set just before, for both kinds of enrichment.
    P.LoadEnrichmentFromResources = true;
    // No product ships its enrichment as a resource here, so taking that route finds nothing.
    EXPECT_FALSE(P.StoryEnrichmentAsset("1", "M", "R", "da"));
    EXPECT_FALSE(P.FullPortfolioEnrichmentAsset("http://e?BuildingInstructionId=M&Revision=R", "1"));
}

TEST_F(ProviderTest, FilesLoadFromTheirFolderAndNoNameLeadsOutOfIt) {
    const std::filesystem::path root = Folders::Persistent();
    Folders::SetStreaming(root / "shipped content");
    const Bytes picture = ImageCodec::EncodePng(PartPicture("").Picture);
    // The secret lies exactly three levels above both product folders. For the textures below,
    // ../../../secret.png therefore names a picture that exists, so a failure to load it comes
    // from the refusal and not from a missing file.
    for (const char* file : {"secret.png", "shipped content/Skus/1/a.png", "OfflineFiles/SKUs/1/a.png"})
        Files::WriteBytes(root / file, picture);

    for (const LoadMethod method : {LoadMethod::STREAMING_ASSETS, LoadMethod::FILESYSTEM}) {
        Use(method);
        const auto inside = P.SkuTextureAsset("a.png", "1");
        Await(RequestOperatorAsync::LoadEntity(inside));
        EXPECT_EQ(inside->Texture->Width(), 8);

        // The absolute path matters because joining one to a folder with std::filesystem discards
        // the folder. The last case climbs through the product number instead of the file name.
        const Ref<Asset> outside[] = {P.SkuTextureAsset("../../../secret.png", "1"),
                                      P.SkuTextureAsset(root / "secret.png", "1"),
                                      P.SubmodelAsset("../../../secret.png", "1"), P.SkuRecipeAsset("../../..")};
        for (const Ref<Asset>& asset : outside) {
            EXPECT_TRUE(asset->MarkedInvalid) << asset->Args.FullUrl;
            EXPECT_THROW(Await(RequestOperatorAsync::LoadEntity(asset)), RequestOperatorException);
        }
    }
}

TEST_F(ProviderTest, OnlySomeAssetsAreSavedByThemselvesAndSomeNever) {
    EXPECT_TRUE(P.ChoiceTextureAsset("http://a")->Args.SaveToDisk);
    EXPECT_FALSE(P.NpsCardTextureAsset("http://a")->Args.SaveToDisk);
    // The switch covers recipes, but batch recipes and product data stay unsaved even with it on.
    P.SaveToDisk = true;
    EXPECT_TRUE(P.SkuRecipeAsset("1")->Args.SaveToDisk);
    EXPECT_FALSE(P.BatchSpecificBIRecipeAsset("1", {})->Args.SaveToDisk);
    EXPECT_FALSE(P.GetProductDataAsset("1")->Args.SaveToDisk);
    Use(LoadMethod::NONE);
    EXPECT_FALSE(P.SkuRecipeAsset("1"));
}

TEST_F(ProviderTest, EveryBackendHasABundledConfiguration) {
    for (const WebBackend backend : EnumValues<WebBackend>()) {
        // The backend has to be chosen before the asset is requested. The resource text is then
        // read straight from the asset, with no load in between.
        P.WebEnvironment = backend;
        const auto asset = P.ConfigurationAsset("", "", "QUDA/QUDA_BundledConfig", LoadMethod::RESOURCES);
        const auto configuration = Json::Deserialize<ConfigurationContainer>(asset->JsonText).Configuration;
        EXPECT_TRUE(configuration && configuration->QudaServices && configuration->Assets &&
                    configuration->CustomValues);
    }
    EXPECT_NO_THROW(ReadStickerRotations(P.StickerRotationsAsset(LoadMethod::RESOURCES)->XmlText));
    EXPECT_TRUE(P.ConflictingElementsAsset(LoadMethod::RESOURCES)->IsComplete());
}

TEST_F(ProviderTest, MiscDataIsPostedInItsEnvelope) {
    Settings::Set("origins.miscData", Server.Url());
    Server.Serve("/api/v1/Misc/save-misc", {.Status = 201});
    const auto upload = P.MiscPostDataAsset("1", "M", "R", MiscDataSubmodel());
    Await(RequestOperatorAsync::LoadEntity(upload));

    const LoopbackServer::Request request = Server.Requests().at(0);
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Headers.Find("Content-Type"), "application/json");
    const JsonValue envelope = JsonValue::Parse(request.Body);
    EXPECT_EQ(envelope["modelId"].AsString(), "M");
    // The body is JSON held as a string inside the envelope's JSON, so it has to be parsed a
    // second time.
    EXPECT_TRUE(JsonValue::Parse(envelope["body"].AsString()).IsObject());
    EXPECT_TRUE(upload->WebRequest);
}

TEST(ImageAddresses, GetTheirSizeQueries) {
    using AssetAccessorUtils::FixImageResolutionsInUrlParams;
    EXPECT_EQ(FixImageResolutionsInUrlParams("u", 640, 480), "u?width=640&height=480");
    // Width is replaced in place and the missing height is appended. Both & and ; separate
    // queries, the two values of a are joined as 1,2, b=x=y splits at its first equals sign, c
    // gains an empty value, and the nameless =?z is dropped.
    EXPECT_EQ(FixImageResolutionsInUrlParams("u?width=1&a=1&a=2;b=x=y&c&=?z", 6, 4),
              "u?width=6&a=1,2&b=x=y&c=&height=4");
}

} // namespace

} // namespace QudaPlatform
