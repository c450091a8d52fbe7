/*
 * Checks how the bricks of a sub-model are put together from downloaded bundles: request order,
 * sharing between parallel loads, caching, failures and path lookup. A LoadedProduct supplies the
 * sub-model and the sample service, and its accessor hands out the loader that builds the drafts.
 * Tests that count bundle requests clear the record after the product has loaded, so that only the
 * loader's own traffic remains. The last test needs no service: it builds its sub-model and global
 * data from small sketches in memory.
 */
#include <gmock/gmock.h>

#include "content/assets/AssetCache.h"
#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperator.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/PlatformLoadingException.h"
#include "engine/scene/SceneObject.h"
#include "support/content/LoadedProduct.h"
#include "support/content/VerboseLog.h"
#include "support/timeline-data/Sketch.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline-data/side-data/ElementsData.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::Each, testing::ElementsAre, testing::Field, testing::IsEmpty, testing::Le, testing::StartsWith,
    testing::StrEq, testing::ThrowsMessage;

// Picks the bundles out by their platform parameter. The manifest request of a product load
// carries the same parameter, so the record must be cleared between that load and the loading of
// bricks.
std::vector<std::string> BundleRequests(const SampleService& service) { return service.Targets("Platform=android"); }

TEST(SubBuildLoader, FetchesEachBundleOnceSheetsFirstAndThenServesFromTheCache) {
    LoadedProduct product(Sku::LIGHTHOUSE);
    product.Service.ClearRequests();
    std::vector<float> reports;
    const auto loader = product.Accessor->GetSubBuildLoader(product.SubModel());
    const auto load = loader->Load({}, [&](float progress) { reports.push_back(progress); });
    // Started before the first load is awaited, so both are under way together. They must share
    // one result and must not request any bundle twice.
    const auto again = loader->LoadSubBuild("modularPath", {});
    const auto bricks = Await(load);
    EXPECT_EQ(Await(again), bricks);
    EXPECT_EQ(reports.back(), 1);
    EXPECT_THAT(std::span(reports).first(reports.size() - 1), Each(Le(0.9f)));

    const auto requests = BundleRequests(product.Service);
    EXPECT_THAT(requests.at(0), StartsWith("/api/v1/stickersheets/900102_" + product.SubModel()->VxId + "_"));
    // A set drops repeated entries, so equal sizes mean that no target was requested more than
    // once.
    EXPECT_EQ(std::set(requests.begin(), requests.end()).size(), requests.size());

    const SubBuildDraft& draft = *bricks->SubBuildDraft;
    OrderedSet<BrickGeometryAsset*> shapes;
    draft.CollectConstituentEntities(shapes);
    for (const BrickGeometryAsset* shape : shapes) EXPECT_TRUE(shape->FbxGeometry) << shape->Args.ID;
    std::map<std::string, BrickDraft*> draftsByTag;
    int stickers = 0;
    for (const auto& [brick, brickDraft] : draft.BricksMap) {
        // try_emplace keeps the draft already stored for a tag and returns it, so the comparison
        // fails as soon as two bricks with the same tag have different drafts.
        EXPECT_EQ(draftsByTag.try_emplace(ResourceTag(*brick), brickDraft).first->second, brickDraft);
        if (!brickDraft.As<StickerDraft>()) continue;
        ++stickers;
        // For a sticker, the entity at index 2 must be the decoration, with its content loaded.
        EXPECT_TRUE(Require(brickDraft->GetDataEntities().at(2).As<DecorationAsset>()).Decoration);
    }
    // Without a single sticker the checks inside the loop would pass without having tested
    // anything.
    EXPECT_GT(stickers, 0);
    EXPECT_EQ(bricks->BagMapping.size(), draft.BricksMap.size());
    // At most 100 bricks of a bag are mapped: a bag of 40 gives 40, while one of 130 gives 100.
    for (const MekLib::Bag& bag : GetBags(*product.SubModel()->BuildingExperience()))
        EXPECT_EQ(Count(draft.BagBricksMap.at(int(bag.Number))), std::min(Count(bag.Bricks), 100));

    Await(AssetCache::ClearCache(true));
    product.Load(Sku::LIGHTHOUSE);
    // Comes after the product load, whose manifest request would otherwise be counted as a bundle.
    // The bricks must then load without any bundle request, although AssetCache was cleared.
    product.Service.ClearRequests();
    product.LoadBricks();
    EXPECT_THAT(BundleRequests(product.Service), IsEmpty());
}

TEST(SubBuildLoader, LoadsAnyPathByNameEvenWithoutTheSheetsOfTheBags) {
    const VerboseLog log;
    LoadedProduct product(Sku::LIGHTHOUSE);
    // An id that matches nothing must not prevent paths from being loaded by their names.
    const auto loader = product.Accessor->GetSubBuildLoader("unknown id");
    for (const char* path : {"Harbour", "Cottage", "Lighthouse"})
        EXPECT_EQ(Await(loader->LoadSubBuild(path, {}))->SubBuildDraft->SubBuild->Name, path);
    // Names are compared with regard to case, so harbour does not find Harbour and the load fails
    // with the key of the message to show.
    EXPECT_THAT([&] { Await(loader->LoadSubBuild("harbour", {})); },
                ThrowsMessage<PlatformLoadingException>(StrEq("SkuFailedPopup")));
    EXPECT_THAT(log.Errors(), IsEmpty());

    product.Load(Sku::LINEAR_FLOW);
    // In this product the path wanted is the root sub-build of the last instruction, and the
    // lookup must return that very object, not an equal one.
    MekLib::SubBuild* last = product.SubModel()->BuildingExperience()->BuildingInstructions.back()->RootSubBuild;
    const auto byName = product.Accessor->GetSubBuildLoader(product.SubModel())->LoadSubBuild(last->Name.value(), {});
    EXPECT_EQ(Await(byName)->SubBuildDraft->SubBuild, last);
}

TEST(SubBuildLoader, AFailedOrStoppedLoadIsMadeAnewAndTheResultOutlivesTheProduct) {
    LoadedProduct product(Sku::CAR);
    // Limited to one use, so a single bundle request fails and later ones are answered normally.
    product.Service.Inject({.Route = "/bricks/", .Status = 500, .Times = 1});
    EXPECT_THROW(product.LoadBricks(), RequestOperatorException);

    product.Service.ClearRequests();
    product.Service.Inject({.Route = "/bricks/", .Hold = true});
    const auto stopped = product.Accessor->GetSubBuildLoader(product.SubModel())->Load({}, {});
    // Waits until a bundle request is pending, so StopDownloads has something to stop.
    ASSERT_TRUE(RunUntil([&] { return product.Service.CountOf("/bricks/") > 0; }));
    RequestOperator::Instance().StopDownloads();
    EXPECT_THROW(Await(stopped), OperationCanceledException);

    // Ends the hold, so this load can finish. It must start afresh and not hand back the failed or
    // cancelled result of the loads before it.
    product.Service.ClearFaults();
    const auto bricks = product.LoadBricks();
    const int steps = bricks->GetStepCount();
    product.Manager->Dispose();
    // Lets two frames pass after Dispose, so work left for the next frames gets its turn before
    // the bricks are used again.
    RunFrames(2);
    EXPECT_EQ(bricks->GetStepCount(), steps);
}

TEST(SubBuildLoader, LookAlikesComeFromTheSameBagAndCopiesCountAsSteps) {
    using namespace Sketch;
    const auto brick = [](const std::string& id, const char* design) {
        return Brick(id, {Attribute("designID", design)});
    };
    const auto subModel = Make<SubModelInfo>();
    // The path uses only own, of design 1, and the three others share design 2. Bag one holds far;
    // bag two holds later, near and own.
    subModel->ZemoraAsset = Make<XmlAsset>(
        AssetArgs(),
        Write({brick("own", "1;A"), brick("far", "2;A"), brick("near", "2;A"), brick("later", "2;A"),
               Instruction("i", {Step("s1", {In("far near later")}),
                                 Step("s2", {SubBuild("path", {Step("p1", {In("own")}), Step("p2"), Step("p3")}),
                                             Repeat("path", "own>copy")})}),
               Bag("far"), Bag("later near own")}));
    const auto globalData = Make<GlobalDataAccessor>();
    // Designs 1 and 2 are declared to be easily confused. The sketch writes them as 1;A and 2;A,
    // so the part before the semicolon is what has to match.
    globalData->AdditionalBrickData = GlobalDataLoader::GetConflictingElements(Make<JsonAsset>(AssetArgs(), R"({
        "AlignmentElements": {}, "ConflictingElements": {"Configurations": [{"Conflicts": [
            {"Id": "1", "Bricks": [{"Id": "2"}, {"Id": "3"}]}, {"Id": "2", "Bricks": [{"Id": "1"}]}]}]}})",
                                                                                               true));
    const auto loader = Make<SubBuildLoader>(subModel, "1", true, false, globalData);

    const MekLib::SubBuild& root = *subModel->FirstBuildingInstruction()->RootSubBuild;
    // Brick far drops out because it lies in another bag than own. Of near and later, which share
    // both bag and design, only near is reported.
    EXPECT_THAT(loader->GetConflictingBricksForPath(root.Steps[1]->SubBuilds[0]),
                ElementsAre(Field(&MekLib::Brick::PersistentId, "near")));
    // Two steps in the root, three in the path and three more for its repeated copy make 8.
    EXPECT_EQ(SubBuildAssetsAccessor::GetStepCount(root), 8);

    EnrichmentDataModel withoutBags;
    withoutBags.DisableBags = true;
    // An explicit false given to the loader wins over the enrichment's wish; with nullopt, as in
    // the next check, the enrichment decides.
    EXPECT_FALSE(loader->DisableBags(&withoutBags));
    EXPECT_TRUE(Make<SubBuildLoader>(subModel, "1", true, std::nullopt, globalData)->DisableBags(&withoutBags));
}

} // namespace
