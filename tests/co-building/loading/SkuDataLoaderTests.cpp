/*
 * Drives the loader of a co-building start through whole loads, failures and cancels, and checks
 * what it holds afterwards. A test gives the loopback REST server a metadata answer, names the
 * product in the SKU options and starts a load, then pumps frames until a callback has recorded
 * the end in an Outcome. The metadata decides which sub-models and revisions are kept, and the
 * requests recorded by the content server show whether the product was fetched a second time.
 * Sub-model data builds on loaded product data, so its tests call Load first and then Run with the
 * other load function.
 */
#include "co-building/experience/VarnelExperience.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelManager.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/storage/Settings.h"
#include "engine/text/Format.h"
#include "support/co-building/CoBuildingStart.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/samples/SampleService.h"
#include "timeline/TimelineContext.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Ends in a slash because the product number is appended to it as it stands.
const std::string METADATA = "/api/v1/BuildingInstructions/metadata/";

/// What one load reported.
struct Outcome {
    // A count and not a flag, so that a completion reported twice shows as 2 and fails the checks
    // for exactly 1.
    int Completions = 0;
    std::exception_ptr Failure;

    // Either callback ends the wait, so a load that fails is noticed at once and does not use up
    // the whole waiting time.
    bool Ended() const { return Completions > 0 || Failure; }
    // No failure and a failure of another type both give an empty string, so a test that expects a
    // named popup also proves the type of the exception.
    std::string PopUpId() const {
        const auto* failure = ExceptionAs<PlatformLoadingException>(Failure);
        return failure ? failure->PopUpId : "";
    }
};

/// A co-building start without a product, whose loader the test then drives against the sample content and a
/// server whose metadata it chooses.
struct SkuDataLoaderTest : testing::Test, CoBuildingStart {
    SkuDataLoaderTest() : CoBuildingStart({}) {}

    // Has to be called before the load that is to see the answer. Without a revisions map the
    // sample answer agrees with the revisions of the sample content, which spares the loader a
    // second fetch.
    void ServeMetadata(const std::string& product, const std::map<std::string, std::string>& revisions = {}) {
        Rest.Serve(METADATA + product, {.Body = SampleMetadata(product, revisions)});
    }

    // The loader takes its product from the SKU options, so these are set first. The empty strings
    // leave no sub-model chosen.
    Outcome Load(const std::string& product) {
        Experience->SkuOptions()->SetSkuData(product, "", "");
        return Run(&VarnelSkuDataLoader::LoadSkuInfo);
    }

    // Takes a pointer to member because both load functions share this signature and so can share
    // one way of waiting.
    Outcome Run(Task<> (VarnelSkuDataLoader::*load)(Ref<SubscribableProgress<float>>, Action<>,
                                                    VarnelSkuDataLoader::FailureCallback)) {
        // Shared and captured by value: if the wait below gives up, this function returns while
        // the forgotten task may still call back, and a captured local would be gone by then.
        auto outcome = std::make_shared<Outcome>();
        (Loader().*load)(
            nullptr, [outcome] { ++outcome->Completions; },
            [outcome](std::exception_ptr failure) { outcome->Failure = failure; })
            .Forget();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value. After a wait in vain the outcome has 0 completions and no failure, so the
        // caller's own checks fail too.
        EXPECT_TRUE(RunUntil([&] { return outcome->Ended(); }));
        return *outcome;
    }

    // Needs a loaded product, as GetSkuInfo gives null before a load and after a failed one.
    std::vector<std::string> Revisions() const {
        std::vector<std::string> revisions;
        for (const auto& subModel : Loader().GetSkuInfo()->SubModels) revisions.push_back(subModel->Revision);
        return revisions;
    }
};

TEST_F(SkuDataLoaderTest, RevisionsThatAgreeLoadTheProductOnceAndKeepTheServersSubModelsInItsOrder) {
    ServeMetadata(Sku::CO_BUILDING);
    int loaded = 0;
    Loader().SkuInfoLoaded += [&] { ++loaded; };
    const Outcome outcome = Load(Sku::CO_BUILDING);
    ASSERT_EQ(outcome.Completions, 1) << MessageOf(outcome.Failure);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(Log.Has("Revisions are the same on backend and quda for " + Sku::CO_BUILDING));
    // No batch request means that the agreeing revisions made a second fetch of the product
    // unnecessary.
    EXPECT_EQ(Content.CountOf("batchspecific"), 0);
    EXPECT_EQ(Loader().GetValidSubModels().size(), 2u);
    ASSERT_EQ(Loader().GetAllSubModelData().size(), 2u);
    // The count of 2 would also hold with the metadata swapped between the records, so the two
    // halves of each pair are compared by id.
    for (const auto& record : Loader().GetAllSubModelData())
        EXPECT_EQ(record->SubModelMetadataResponse.Id, record->SubModelInfo->VxId);
    EXPECT_FALSE(Loader().IsLoading());

    // Loaded already: only the completion, no second load and no second event.
    const int requests = int(Content.Requests().size());
    // Goes through Run and not Load, so that the SKU options stay untouched between the two loads.
    EXPECT_EQ(Run(&VarnelSkuDataLoader::LoadSkuInfo).Completions, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(int(Content.Requests().size()), requests);
}

TEST_F(SkuDataLoaderTest, AnotherRevisionOnTheServerFetchesTheProductAgainWithOnePairPerSubModel) {
    ServeMetadata(Sku::CO_BUILDING);
    ASSERT_EQ(Load(Sku::CO_BUILDING).Completions, 1);
    // Copies the ids as strings, because the switch to another product below drops the SkuInfo
    // that they are read from.
    const std::vector<std::string> ids = [&] {
        std::vector<std::string> all;
        for (const auto& subModel : Loader().GetSkuInfo()->SubModels) all.push_back(subModel->VxId);
        return all;
    }();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_THAT(Revisions(), ElementsAre("1", "1"));

    // A new product drops what was loaded; the server then names the buoy's newer revision, in other letters.
    Experience->SkuOptions()->SetSkuData(Sku::CAR, "", "");
    // No frame runs between the switch and these checks, so the old data has to be dropped within
    // SetSkuData itself.
    EXPECT_EQ(Loader().GetSkuInfo(), nullptr);
    EXPECT_TRUE(Loader().GetAllSubModelData().empty());
    std::string lowerBuoy = ids[1];
    // Takes the character as unsigned because std::tolower is undefined for negative values other
    // than EOF.
    std::ranges::transform(lowerBuoy, lowerBuoy.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The doubled braces come out of Format as single ones. Three entries name two sub-models: the
    // first id with revision 1, and the buoy with revisions 1 and 2. The loader must keep one pair
    // per sub-model and the newer buoy, so the revisions below are 1 and 2, not 1, 1 and 2.
    Rest.Serve(METADATA + Sku::CO_BUILDING,
               {.Body = Format(R"({{"productNumber": "{0}", "subModels": [{{"id": "{1}", "revision": "1"}},
                                   {{"id": "{2}", "revision": "1"}}, {{"id": "{2}", "revision": "2"}}]}})",
                               Sku::CO_BUILDING, ids[0], lowerBuoy)});
    const Outcome outcome = Load(Sku::CO_BUILDING);
    ASSERT_EQ(outcome.Completions, 1) << MessageOf(outcome.Failure);

    const std::vector<std::string> batches = Content.Targets("batchspecific");
    // Both sub-models travel in one batch request, each written as id, underscore and revision,
    // with the id in the letters that the server used.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_NE(batches[0].find("Instructions=" + ids[0] + "_1"), std::string::npos) << batches[0];
    EXPECT_NE(batches[0].find("Instructions=" + lowerBuoy + "_2"), std::string::npos) << batches[0];
    EXPECT_THAT(Revisions(), ElementsAre("1", "2"));
    // The lookup uses the content's spelling although the server sent lower case. The ids are thus
    // matched without regard to case, and the record's metadata carries the content's spelling.
    EXPECT_EQ(Loader().GetSubModelData(ids[1])->SubModelMetadataResponse.Id, ids[1]);
}

TEST_F(SkuDataLoaderTest, AFailedLoadLeavesNothingBehindAndTheNextLoadRunsAnew) {
    struct Case {
        std::string Name;
        // Without a text the server answers 404.
        std::optional<std::string> Metadata;
    };
    // The cases share one fixture, so each round after the first also shows that the failure
    // before it did not block the loader.
    for (const auto& [name, metadata] : {
             Case{"no answer", std::nullopt},
             Case{"no sub-models", R"({"productNumber": "900107", "subModels": []})"},
             Case{"none of ours",
                  R"({"productNumber": "900107", "subModels": [{"id": "ELSEWHERE", "revision": "1"}]})"},
         }) {
        if (metadata)
            Rest.Serve(METADATA + Sku::CO_BUILDING, {.Body = *metadata});
        else
            Rest.Serve(METADATA + Sku::CO_BUILDING, {.Status = 404});
        const Outcome failed = Load(Sku::CO_BUILDING);
        EXPECT_EQ(failed.PopUpId(), "SkuDoesNotExistPopup") << name;
        EXPECT_EQ(Loader().GetSkuInfo(), nullptr) << name;
        EXPECT_TRUE(Loader().GetAllSubModelData().empty()) << name;
        EXPECT_FALSE(Loader().IsLoading()) << name;
    }
    // Asked once after the loop, so it proves that at least one of the cases wrote the line, not
    // that each did.
    EXPECT_TRUE(Log.Has("No valid submodels found for SKU " + Sku::CO_BUILDING));

    ServeMetadata(Sku::CO_BUILDING);
    EXPECT_EQ(Load(Sku::CO_BUILDING).Completions, 1);
    EXPECT_EQ(Loader().GetValidSubModels().size(), 2u);
}

TEST_F(SkuDataLoaderTest, ACancelWithNothingRunningOrDuringALoadLeavesTheNextLoadALiveSource) {
    ServeMetadata(Sku::CO_BUILDING);
    // Cancels before any load. If this left a cancelled source in place, the load started next
    // would take it up and end at once.
    Loader().CancelLoad();
    Experience->SkuOptions()->SetSkuData(Sku::CO_BUILDING, "", "");
    auto outcome = std::make_shared<Outcome>();
    // Started by hand because Run waits for the end and would leave no moment to cancel in.
    Loader()
        .LoadSkuInfo(
            nullptr, [outcome] { ++outcome->Completions; },
            [outcome](std::exception_ptr failure) { outcome->Failure = failure; })
        .Forget();
    // Waits for the loader to report a load, so that the cancel meets one that is running.
    ASSERT_TRUE(RunUntil([&] { return Loader().IsLoading(); }));
    Loader().CancelLoad();
    ASSERT_TRUE(RunUntil([&] { return outcome->Ended(); }));
    // A cancel reaches the caller through the failure callback as an exception of its own type, so
    // the caller is not left waiting.
    EXPECT_TRUE(ExceptionAs<OperationCanceledException>(outcome->Failure));
    EXPECT_EQ(Loader().GetSkuInfo(), nullptr);
    EXPECT_TRUE(Log.Has("Global data load cancelled"));

    EXPECT_EQ(Load(Sku::CO_BUILDING).Completions, 1);
}

TEST_F(SkuDataLoaderTest, SubModelDataLoadsEverySubModelOnceAndAFailureDropsEveryRecord) {
    Experience->SkuOptions()->SetSkuData(Sku::CO_BUILDING, "", "");
    // The product is named but its data is not loaded, so the sub-model load fails by itself and
    // reports this in the popup id.
    const Outcome early = Run(&VarnelSkuDataLoader::LoadAllSubModelData);
    EXPECT_EQ(early.PopUpId(), "Sku data not loaded");

    ServeMetadata(Sku::CO_BUILDING);
    const Outcome loaded = Load(Sku::CO_BUILDING);
    ASSERT_EQ(loaded.Completions, 1) << MessageOf(loaded.Failure);
    // Copied because the failure below drops the record that holds it.
    const std::string quay = Loader().GetAllSubModelData()[0]->SubModelInfo->VxId;

    // The sub-builds cannot be had: no record may pass for loaded afterwards.
    Content.Inject({.Route = "/bricks/", .Status = 500});
    const Outcome failed = Run(&VarnelSkuDataLoader::LoadAllSubModelData);
    EXPECT_TRUE(failed.Failure);
    EXPECT_TRUE(Loader().GetAllSubModelData().empty());
    // The lookup by id has to give null as well, not a timeline from a dropped record.
    EXPECT_EQ(Loader().GetTimelineContext(quay), nullptr);
    EXPECT_FALSE(Loader().IsLoading());

    Content.ClearFaults();
    // Runs without another Load: the failure dropped the records but kept the product data, from
    // which the records are made again.
    ASSERT_EQ(Run(&VarnelSkuDataLoader::LoadAllSubModelData).Completions, 1);
    ASSERT_EQ(Loader().GetAllSubModelData().size(), 2u);
    for (const auto& record : Loader().GetAllSubModelData()) {
        EXPECT_NE(record->TimelineContext, nullptr) << record->SubModelInfo->VxId;
        EXPECT_EQ(record->SubBuildAssetsAccessors.size(),
                  record->SubModelInfo->BuildingExperience()->BuildingInstructions.size());
    }
    // Kept as an address, so that the check after the next load shows that the repeated load
    // completed without building the timelines anew.
    TimelineContext* context = Loader().GetTimelineContext(quay);
    EXPECT_EQ(Run(&VarnelSkuDataLoader::LoadAllSubModelData).Completions, 1);
    EXPECT_EQ(Loader().GetTimelineContext(quay), context);
    EXPECT_EQ(Loader().GetCurrentSubModelData(), nullptr);
    // Choosing a sub-model of the loaded product keeps the loaded data, so its record is there at
    // once without another load.
    Experience->SkuOptions()->SetSkuData(Sku::CO_BUILDING, quay, "1");
    EXPECT_EQ(Loader().GetCurrentSubModelData()->SubModelInfo->VxId, quay);
}

// Going back while the sub-models load cancels the load; the next start loads them all again and whole, whether the
// cancel came before anything was read or after a sub-model had its timeline.
TEST_F(SkuDataLoaderTest, ASubModelLoadCancelledOnTheWayLeavesTheNextLoadWhole) {
    ServeMetadata(Sku::CO_BUILDING);
    ASSERT_EQ(Load(Sku::CO_BUILDING).Completions, 1);
    // Asks for emptiness first because front() on an empty vector is undefined, and the records
    // may not be there yet on the first frames.
    const auto firstHasItsTimeline = [&] {
        const auto& records = Loader().GetAllSubModelData();
        return !records.empty() && records.front()->TimelineContext != nullptr;
    };
    // The pairs spell out std::function because the two conditions have different types, while the
    // list needs a single element type.
    for (const auto& [name, cancelWhen] : {
             std::pair<const char*, std::function<bool()>>{"at once", [&] { return Loader().IsLoading(); }},
             std::pair<const char*, std::function<bool()>>{"after the first sub-model", firstHasItsTimeline},
         }) {
        auto cancelled = std::make_shared<Outcome>();
        Loader()
            .LoadAllSubModelData(
                nullptr, [cancelled] { ++cancelled->Completions; },
                [cancelled](std::exception_ptr failure) { cancelled->Failure = failure; })
            .Forget();
        ASSERT_TRUE(RunUntil(cancelWhen)) << name;
        Loader().CancelLoad();
        ASSERT_TRUE(RunUntil([&] { return cancelled->Ended(); })) << name;
        EXPECT_TRUE(ExceptionAs<OperationCanceledException>(cancelled->Failure)) << name;
        // In the second round one record already had its timeline; it is dropped with the others,
        // so that no half-loaded set remains.
        EXPECT_TRUE(Loader().GetAllSubModelData().empty()) << name;

        const Outcome again = Run(&VarnelSkuDataLoader::LoadAllSubModelData);
        ASSERT_EQ(again.Completions, 1) << name << ": " << DescribeException(again.Failure);
        ASSERT_EQ(Loader().GetAllSubModelData().size(), 2u) << name;
        for (const auto& record : Loader().GetAllSubModelData()) {
            ASSERT_NE(record->TimelineContext, nullptr) << name << ": " << record->SubModelInfo->VxId;
            EXPECT_EQ(record->SubBuildAssetsAccessors.size(),
                      record->SubModelInfo->BuildingExperience()->BuildingInstructions.size())
                << name;
        }
        // The next round starts from nothing loaded.
        Experience->SkuOptions()->SetSkuData(Sku::CAR, "", "");
        // Load names the product again after the switch away from it. Without that switch the next
        // round would find its records loaded and complete with nothing to cancel.
        ASSERT_EQ(Load(Sku::CO_BUILDING).Completions, 1) << name;
    }
    // A cancel is no error: neither the cancelled loads nor the repeated ones may write one to the
    // log.
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
