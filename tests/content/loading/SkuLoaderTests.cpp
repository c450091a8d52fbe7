/*
 * Loads whole products from a sample web service and checks which requests go out, in what order,
 * and what the loaded model holds afterwards. A typical test loads through the fixture's Product,
 * injects answers into its Service by route, loads again and then looks at the model, the
 * exception or the log. The service keeps recorded requests and injected answers from one load to
 * the next, so tests clear them wherever a later count or load depends on it. Loads that must be
 * caught midway are started with Begin, run until a held request has arrived, and are only then
 * awaited.
 */
#include <gmock/gmock.h>

#include "cache/DataDiskCache.h"
#include "content/entities/RequestOperator.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/graphics/Texture.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "services/theming/FranchiseManager.h"
#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::Each, testing::ElementsAre, testing::HasSubstr, testing::IsEmpty, testing::Le, testing::StrEq,
    testing::ThrowsMessage, testing::UnorderedElementsAre;

// Serves both as the start of an expected request target and as the route under which answers are
// injected, so the recipe is matched whatever product number follows.
const std::string RECIPE = "/api/v1/buildinginstructions?ProductNumber=";

// Member order matters here: Service is a reference into Product and can only be bound once
// Product exists. Log is declared first, so it is there before the product is set up and outlives
// it.
class SkuLoaderTest : public testing::Test {
protected:
    // Cuts the origin off by its length alone, without comparing it, so the address must belong to
    // the sample service. What remains has the form in which the service records its targets.
    std::string PathOf(const std::string& url) const { return url.substr(Service.Origin().size()); }

    VerboseLog Log;
    LoadedProduct Product;
    SampleService& Service = Product.Service;
};

// Splits the recorded targets into stages: three in fixed order, six in any order, the recipe at
// index 9, then five more in any order. The last matcher must account for everything from index 10
// on, so a sixteenth request would fail the test.
TEST_F(SkuLoaderTest, AProductNumberLeadsToExactlyItsFilesAndThenToItsPaths) {
    std::vector<float> reports;
    Await(Product.Begin(Sku::LIGHTHOUSE, {}, [&](float progress) { reports.push_back(progress); }));

    SubModelInfo& island = *Product.SubModel();
    // Starts with the equals sign because the id parameter is called ModelId in one request and
    // BuildingInstructionId in the others, while the rest of the query is the same.
    const std::string revision = "=" + island.VxId + "&Revision=" + island.Revision;
    const std::vector<std::string> targets = Service.Targets();
    // Stops the test when too few requests were made, because the spans below and index 9 would
    // otherwise reach past the end of the list.
    ASSERT_GE(targets.size(), 10u);
    EXPECT_THAT(std::span(targets).first(3), ElementsAre("/go/313", "/go/313/2/android", "/go/313"));
    EXPECT_THAT(std::span(targets).subspan(3, 6),
                UnorderedElementsAre(HasSubstr("sticker_rotations"), HasSubstr("sku_performance_config"),
                                     "/api/v1/SpecialMaterials", HasSubstr("SurveyAvailable"), HasSubstr("SurveyTaken"),
                                     "/api/v1/conflictingelements"));
    // The recipe comes after the six requests above and before the files below, whose addresses
    // and revision are those of the loaded sub-model.
    EXPECT_EQ(targets[9], RECIPE + "900102");
    EXPECT_THAT(
        std::span(targets).subspan(10),
        UnorderedElementsAre(PathOf(island.ZemoraUrl), "/api/v1/Misc?ProductNumber=900102&ModelId" + revision,
                             "/api/v1/assetbundles/specificmanifest?ProductNumber=900102&BuildingInstructionId" +
                                 revision + "&Platform=android",
                             "/api/v1/buildinginstructions/enrichment?ProductNumber=900102&BuildingInstructionId" +
                                 revision + "&Language=en-us",
                             PathOf(island.StyledThemeUrl)));
    EXPECT_EQ(Service.Requests(RECIPE).at(0).Headers.at("accept"), "application/json");
    EXPECT_EQ(Service.Requests(PathOf(island.ZemoraUrl)).at(0).Headers.at("accept"), "application/none");

    const auto paths = island.PathsForBIs.at(island.FirstBuildingInstruction());
    EXPECT_THAT(Map(paths, [](auto* path) { return path->Name.value(); }),
                ElementsAre("Harbour", "Cottage", "Lighthouse"));
    EXPECT_NE(island.GetRecipePath(paths[1]), nullptr);
    // Exactly 1 is kept for the end: everything reported before it must stay at or below 0.9, so a
    // listener can take 1 to mean that the load is complete.
    EXPECT_EQ(reports.back(), 1);
    EXPECT_THAT(std::span(reports).first(reports.size() - 1), Each(Le(0.9f)));
}

// Feeds the loader a hand-written recipe that leaves out most fields and points to side files that
// are empty, failing or absent. The load must still succeed, with defaults or null in their place.
TEST_F(SkuLoaderTest, ASparseRecipeGetsItsDefaultsAndMissingSideFilesFailNothing) {
    Product.Load(Sku::CAR);
    // The address of the instructions is taken from the load above, so the one file that is really
    // required can still be fetched. The id is in lower case and no revision is given, which shows
    // in the enrichment request checked at the end.
    const JsonValue instruction = JsonValue::Object({{"Id", "ab-1"},
                                                     {"Url", Product.SubModel()->ZemoraUrl},
                                                     {"HasEnrichment", "yes"},
                                                     {"StyledThemeUrl", Service.Url("/gone")}});
    Service.Inject({.Route = "specificmanifest", .Body = "{}"});
    Service.Inject({.Route = "/Misc", .Status = 500});

    // The age is rounded to the nearest whole number, with halves going to the even one: 4.5
    // becomes 4 and 5.5 becomes 6. Plain rounding up would give 5 for the first and turn
    // IsFourPlus off.
    for (const auto& [from, age] : {std::pair("4.5", 4), std::pair("5.5", 6)}) {
        const JsonValue recipe = JsonValue::Object({{"Suitability", JsonValue::Object({{"From", from}})},
                                                    {"BuildingInstructions", JsonValue::Array({instruction})}});
        // The second round injects on the same route as the first, and its recipe has to win,
        // since a different age is expected.
        Service.Inject({.Route = RECIPE, .Body = recipe.ToString()});
        Product.Load(Sku::CAR);
        EXPECT_EQ(Product.Accessor->SkuInfo->Suitability, age);
        EXPECT_EQ(Product.Accessor->SkuInfo->IsFourPlus, age < 5);
    }
    // The empty manifest names no platform, which leaves this placeholder, and the failed Misc
    // request leaves its data null instead of ending the load.
    EXPECT_EQ(Product.SubModel()->TargetPlatform, "Unknown");
    EXPECT_EQ(Product.SubModel()->MiscData(), nullptr);
    EXPECT_EQ(Product.SubModel()->EnrichmentData(), nullptr);
    // The id ab-1 is asked for in upper case, and the revision that the recipe lacks is filled
    // with the text Missing!.
    EXPECT_GT(
        Service.CountOf("enrichment?ProductNumber=900101&BuildingInstructionId=AB-1&Revision=Missing!&Language=en-us"),
        0);
}

// Keeps the kinds of failure apart: a version that is not supported, a request that fails, and
// content that arrives but cannot be read.
TEST_F(SkuLoaderTest, WhatCannotBeReadOrFetchedFailsWithItsOwnKindOfFailure) {
    EXPECT_THROW(Product.Load(Sku::TOO_NEW), MekLib::VersionException);
    EXPECT_THROW(Product.Load("123"), RequestOperatorException);

    // Three unreadable recipes: JSON that breaks off, an object without the needed fields, and an
    // age that is not a number.
    for (const char* recipe : {"{\"Build", "{}", R"({"Suitability": {"From": "x"}, "BuildingInstructions": []})"}) {
        Service.Inject({.Route = RECIPE, .Body = recipe});
        EXPECT_THROW(Product.Load(Sku::CAR), FormatException) << recipe;
    }
    // The last broken recipe would still be served without this, and a good load is needed to
    // learn the address of the instructions.
    Service.ClearFaults();
    Product.Load(Sku::CAR);
    const std::string instructions = PathOf(Product.SubModel()->ZemoraUrl);

    Service.Inject({.Route = instructions, .Harm = Fault::Damage::Truncate});
    EXPECT_THROW(Product.Load(Sku::CAR), FormatException);
    // Same route as the truncated answer, but now the request itself fails, so the exception
    // changes from a format failure to a request failure that names the asset type.
    Service.Inject({.Route = instructions, .Status = 500});
    EXPECT_THAT([&] { Product.Load(Sku::CAR); }, ThrowsMessage<RequestOperatorException>(HasSubstr("XmlAsset")));
}

TEST_F(SkuLoaderTest, ALoadThatIsCancelledOrStoppedByAnotherEndsCancelledAndTheNextSucceeds) {
    // One source serves both rounds, so the order of the stops matters: a cancelled source stays
    // cancelled, and with own.Cancel first the second load would begin with a token that is
    // already cancelled.
    const CancellationTokenSource own;
    const Action<> stops[] = {[] { RequestOperator::Instance().StopDownloads(); }, [&] { own.Cancel(); }};
    for (const Action<>& stop : stops) {
        Service.ClearRequests();
        // Holding the manifest's answer keeps the load unfinished, so the stop is certain to meet
        // it halfway.
        Service.Inject({.Route = "specificmanifest", .Hold = true});
        const auto load = Product.Begin(Sku::CAR, own.Token());
        // The count must come from this round's request, which is why the recorded requests were
        // cleared at the top of the loop.
        ASSERT_TRUE(RunUntil([&] { return Service.CountOf("specificmanifest") > 0; }));
        stop();
        EXPECT_THROW(Await(load), OperationCanceledException);
        Service.ClearFaults();
    }
    Product.Load(Sku::CAR);
    // Being cancelled is an expected end and must not be logged as an error.
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

TEST_F(SkuLoaderTest, ARevisionOrAFilterAsksForThatRecipe) {
    Product.Load(Sku::ANIMALS);
    EXPECT_FALSE(Require(Product.Accessor->DependencyGraph()).BuildGraph.empty());
    const SubModelInfo& second = *Product.SubModel(1);
    // Builds a loader of its own for the given options and returns the ids of the sub-models it
    // loaded. Product keeps its own loaded model, so the reference to the second sub-model stays
    // usable.
    const auto load = [&](const SkuLoaderOptions& options) {
        const auto loader = Make<SkuLoader>(options, Product.GlobalData, Make<FranchiseFactory>(), CancellationToken());
        return Map(Await(loader->Load())->SkuInfo->SubModels, [](SubModelInfo* subModel) { return subModel->VxId; });
    };

    EXPECT_THAT(load({Product.Options, Sku::ANIMALS, second.VxId, second.Revision}), ElementsAre(second.VxId));
    // Id and revision are left empty, so the filter alone selects the sub-model.
    SkuLoaderOptions filtered(Product.Options, Sku::ANIMALS, "", "");
    filtered.SubModelsFilter = {{second.VxId, second.Revision}};
    EXPECT_THAT(load(filtered), ElementsAre(second.VxId));
}

TEST_F(SkuLoaderTest, AProductLoadsFromTheStreamingFolder) {
    const auto folder = Folders::TemporaryCache() / "shipped";
    // Only the first product of the catalogue is written, and it has to be the one loaded below.
    // The folder must be filled and set before the load starts.
    Samples::GeneratedContent({Samples::Catalogue().front()}).WriteTo(folder);
    Folders::SetStreaming(folder);
    Product.Options.ModelLoadMethod = Product.Options.ResourcesLoadMethod = LoadMethod::STREAMING_ASSETS;

    Product.Load(Sku::CAR);
    EXPECT_FALSE(Product.LoadBricks()->SubBuildDraft->BricksMap.empty());
    EXPECT_EQ(AssetArgs::CurrentSkuId, Sku::CAR);
    // Counts cannot be negative, so a sum of zero means that neither the product nor its bricks
    // were asked of the service.
    EXPECT_EQ(Service.CountOf(Sku::CAR) + Service.CountOf("/bricks/"), 0);
    EXPECT_THAT(Log.Errors(), IsEmpty());
}

TEST_F(SkuLoaderTest, PicturesAreCachedUnderTheAddressesThatTheScreensWillUse) {
    Product.Load(Sku::WORKSHOP);
    Product.LoadMedia();
    const auto enrichment = Product.SubModel()->EnrichmentData();
    std::vector<std::string> urls{Product.SubModel()->CoverUrl};
    for (const Choice& choice : enrichment->StoryChoices.at(0).Choices) urls.push_back(choice.ImageUrl);
    for (const StoryData& path : enrichment->Paths)
        for (const auto& item : path.Story)
            if (const auto* image = item->As<ImageMediaData>()) urls.push_back(image->Cover);

    // Makes sure that at least one address carries a size query, so the loop below really proves
    // that pictures are stored under the full address, query included.
    EXPECT_THAT(urls, testing::Contains(HasSubstr("?width=1260&height=588")));
    for (const std::string& url : urls) EXPECT_TRUE(DataDiskCache::Instance().Exists(url)) << url;
}

TEST_F(SkuLoaderTest, WithTheSaveMarkAStartAgainTakesTheProductsFilesFromTheDiskCache) {
    Product.Options.SaveToDisk = true;
    Product.Load(Sku::WORKSHOP);
    Product.LoadMedia();
    const std::vector<std::string> first = Service.Targets();
    // Proves that the theme was fetched in the first start; otherwise its absence from the second
    // start would say nothing.
    ASSERT_THAT(first, testing::Contains(HasSubstr("/styledtheme?")));

    // Another start, with every accessor made anew, as after an exit.
    DataDiskCache::DestroyInstance();
    // From here on only the second start's requests are recorded, so an empty list means that
    // nothing had to be fetched again.
    Service.ClearRequests();
    Product.Manager = nullptr;
    Product.Load(Sku::WORKSHOP);
    Product.LoadMedia();
    // The configuration and the global data are kept in memory; everything else that was marked is on disk.
    EXPECT_THAT(Service.Targets(), IsEmpty());
    EXPECT_THAT(Product.SubModel()->BuildingExperience()->BuildingInstructions, testing::Not(IsEmpty()));
}

TEST_F(SkuLoaderTest, PathCoversAreFetchedOnceAndThemePicturesOncePerBatch) {
    Product.Load(Sku::LIGHTHOUSE);
    Service.ClearRequests();
    for (int round = 0; round < 2; ++round) Await(Product.Accessor->SavePathCovers(Product.SubModel(), {}));
    // Two rounds over three paths make three requests and not six, because the second round finds
    // the covers already saved.
    EXPECT_EQ(Service.Targets().size(), 3u);

    const HostedTexture picture{Product.SubModel()->CoverUrl, {}};
    const auto theme = Make<FranchiseData>();
    // Two fields of the same theme share one picture, which must be downloaded once. The requests
    // are not cleared in between, so the total goes from 3 to 4.
    theme->Model.BackgroundTexture = theme->Model.HoymBackgroundTexture = picture;
    Await(Product.Accessor->DownloadFranchiseDataTextures(theme, {}));
    EXPECT_EQ(Service.Targets().size(), 4u);
}

TEST_F(SkuLoaderTest, StoryThemesAreReadAndOnlyRequiredMediaFailsTheEnrichment) {
    Product.Load(Sku::CAR);
    const std::string picture = Product.SubModel()->CoverUrl;
    Service.Inject({.Route = "/good", .Body = R"({"BackgroundTexture": {"ImageUrl": ")" + picture + "\"}}"});
    // Valid JSON, but an array where a theme object is expected, so the request succeeds and the
    // reading fails.
    Service.Inject({.Route = "/broken", .Body = "[1]"});
    const auto styled = [&](std::string_view target) {
        const auto item = std::make_shared<BagOpeningData>();
        item->StylingUrl = Service.Url(target);
        return item;
    };
    const auto enrichment = std::make_shared<EnrichmentDataModel>();
    enrichment->StylingUrl = Service.Url("/broken");
    // The reference is bound to the list inside the enrichment, so the themes that LoadStoryData
    // sets become visible through it. The null item in the middle must be passed over without
    // stopping the good one after it.
    const StoryItems& story = enrichment->Paths.emplace_back().Story = {styled("/broken"), nullptr, styled("/good")};
    Product.SubModel()->SetEnrichmentData(enrichment);

    Await(Product.Accessor->LoadStoryData({}));
    EXPECT_EQ(story[0]->FranchiseData, nullptr);
    EXPECT_NE(story[2]->FranchiseData, nullptr);
    EXPECT_TRUE(DataDiskCache::Instance().Exists(picture));
    // The enrichment's own theme is broken as well, yet that only leaves a log entry. Missing
    // music, added next, does make the same call throw.
    EXPECT_THAT(Await(Product.Accessor->LoadEnrichmentAssets({})), IsEmpty());
    EXPECT_TRUE(Log.Has("Failed to download EnrichmentData FranchiseData from " + enrichment->StylingUrl));

    enrichment->Configuration.emplace().AmbientMusic = Service.Url("/gone.mp3");
    EXPECT_THROW(Await(Product.Accessor->LoadEnrichmentAssets({})), RequestOperatorException);
    enrichment->AppendStoryItems = {std::make_shared<VideoMediaData>()};
    EXPECT_THAT([&] { Await(Product.Accessor->SaveAdditionalTextures({})); },
                ThrowsMessage<Exception>(HasSubstr("Unsupported story item type")));
}

TEST_F(SkuLoaderTest, TheBoxImageNeedsTheProductRecord) {
    Product.Load(Sku::CAR);
    // Leaves the product record as the first request of the next call, which is what index 0
    // relies on below.
    Service.ClearRequests();
    const Ref<TextureAsset> box = Await(Product.Accessor->GetBoxImage({}, 400));
    EXPECT_EQ(box->Texture->Format(), TextureFormat::Compressed);
    EXPECT_EQ(box->Texture->MipmapCount(), 1);

    // The target recorded from the successful call becomes the route that fails, so the second
    // call meets the failure at the product record and not at the picture.
    Service.Inject({.Route = Service.Targets().at(0), .Status = 500});
    EXPECT_THAT([&] { Await(Product.Accessor->GetBoxImage({}, 400)); },
                ThrowsMessage<Exception>(StrEq("Failed to get product data for box image for sku: 900101")));
    EXPECT_TRUE(Log.Has("Failed to download product Data 900101: "));
}

} // namespace
