/*
 * Drives the request scheduler against a loopback server and checks tiers, cancellation, failures,
 * retries and the order of callbacks. The fixture answers some paths at once, fails one and stalls
 * another, so a test can hold downloads under way, look at the scheduler, and then let them go
 * with Release. Work enters either through the awaitable LoadEntity and LoadEntities or through
 * ScheduleSingle with a callback and a tier number, where a lower number goes first. Both ways
 * share one scheduler instance, so what one request does can affect another. Nothing advances
 * until frames run, which RunUntil, RunFrames and Await take care of.
 */
#include <gmock/gmock.h>

#include "content/assets/TextAsset.h"
#include "content/entities/CompoundEntity.h"
#include "content/entities/RequestOperator.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/providers/AssetProvider.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/SceneObject.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace QudaPlatform {

namespace {

using namespace Testing;
using namespace RequestOperatorAsync;
using testing::ElementsAre;
using testing::EndsWith;
using enum EntityStatus;

// A compound entity whose children are handed in by the test: Base is loaded before the recipe is
// read, Data after it. The two hooks let a test throw from inside the load; most tests leave them
// unset, so calling an empty Action has to be harmless.
struct Draft final : CompoundEntity {
    Draft(EntityList base, EntityList data)
        : CompoundEntity(nullptr, false), Base(std::move(base)), Data(std::move(data)) {}

    void PopulateBaseEntities() override { _baseEntities = Base; }
    void ReadRecipe() override { OnRecipe(); }
    void PopulateDataEntities() override { _dataEntities = Data; }
    void OnComplete() override { OnEnd(); }

    EntityList Base;
    EntityList Data;
    Action<> OnRecipe;
    Action<> OnEnd;
};

struct SchedulerTest : testing::Test {
    SchedulerTest() {
        Server.Serve("/ok", {"{}"});
        Server.Serve("/broken", {.Status = 500});
        // Stalled requests reach the server and are counted, but do not finish before
        // Server.Release(). That keeps slots occupied for as long as a test needs.
        Server.Serve("/slow", {.Body = "[1, 2, 3]", .How = LoopbackServer::Delivery::Stalled});
    }

    Ref<Entity> At(const std::string& path, bool optional = false) {
        const auto asset = Make<JsonAsset>(AssetArgs{.FullUrl = Server.Url(path)});
        asset->Optional = optional;
        return asset;
    }

    // Gives count separate assets that share one path, so the server's count for that path is the
    // number of downloads started. The vector of ints serves just for its length.
    EntityList Many(const std::string& path, int count) {
        return Map(std::vector<int>(count), [&](int) { return At(path); });
    }

    LoopbackServer Server;
};

// With 25 stalled assets, 21 start and 4 wait for a slot. The tier 2 asset was scheduled first and
// still has to wait, so the tier outranks the order of arrival.
TEST_F(SchedulerTest, RunsTwentyOneAtOnceAndHoldsLowerTiersBack) {
    const EntityList urgent = Many("/slow", 25);
    const Ref<Entity> later = At("/ok");
    RequestOperator::Instance().ScheduleSingle(later, {}, 2);
    const auto load = LoadEntities(urgent);

    ASSERT_TRUE(RunUntil([&] { return Server.CountOf("/slow") == 21; }));
    // The extra frames give a 22nd request the chance to show up; without them the count could be
    // read too early.
    RunFrames(5);
    EXPECT_EQ(Count(Filter(urgent, [](const Entity* asset) { return asset->IsInProgress(); })), 21);
    EXPECT_EQ(Server.CountOf("/slow"), 21);
    EXPECT_EQ(later->Status, Scheduled);

    Server.Release();
    Await(load);
    EXPECT_TRUE(RunUntil([&] { return later->IsComplete(); }));
}

// The token belongs to the first load alone, yet cancelling it also ends the draft's load, which
// was given no token. The second round reuses the same objects, so a cancelled entity must be able
// to start again.
TEST_F(SchedulerTest, OneCancelledTokenStopsEverybodyAndTheSameAssetsLoadAfterwards) {
    const EntityList mine = Many("/slow", 23);
    const auto theirs = Make<Draft>(EntityList{}, Many("/slow", 1));
    const CancellationTokenSource source;
    const auto myLoad = LoadEntities(mine, {}, source.Token());
    const auto theirLoad = LoadEntity(theirs);
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf("/slow") == 21; }));

    source.Cancel();
    EXPECT_THROW(Await(myLoad), OperationCanceledException);
    EXPECT_THROW(Await(theirLoad), OperationCanceledException);
    // Status is a set of flags: the draft is back at Init and carries Cancelled beside it.
    EXPECT_EQ(theirs->Status, Init | Cancelled);

    Server.Release();
    Await(LoadEntities(mine));
    Await(LoadEntity(theirs));
}

// The draft fails because its required child gets a 500, and the two stalled assets are then
// cancelled, the optional one included. The null entry counts towards the 4 in the batch but not
// towards the 3 that are not complete.
TEST_F(SchedulerTest, TheFirstRequiredFailureStopsTheBatchAndTheMessageIsTheTree) {
    const auto draft = Make<Draft>(EntityList{At("/broken")}, EntityList{});
    std::vector<float> reports;
    const auto load =
        LoadEntities({draft, At("/slow"), nullptr, At("/slow", true)}, [&](float value) { reports.push_back(value); });

    // Settled() hands the error over as a value instead of throwing it, so that its whole text can
    // be compared.
    const std::exception_ptr error = Await(load.Settled());
    const std::string url = " url=" + Server.Url();
    EXPECT_EQ(MessageOf(error), "RequestOperatorException: 4 entity(ies) in batch, 3 not complete:"
                                "\n  - Draft status=Init, FailedNetwork optional=False"
                                "\n    - JsonAsset status=FailedNetwork optional=False" +
                                    url +
                                    "/broken"
                                    "\n  - JsonAsset status=Cancelled optional=False" +
                                    url +
                                    "/slow"
                                    "\n  - JsonAsset status=Cancelled optional=True" +
                                    url + "/slow");
    EXPECT_THAT(reports, ElementsAre(0.25f, 0.5f, 0.75f));
    // The message lists at most 50 entities: of 60, the last 10 are folded into one closing line.
    EXPECT_THAT(RequestOperatorException::BuildMessage(Many("/ok", 60)), EndsWith("\n  ... (10 more truncated)"));
}

// The path /late has no answer yet, so the first load fails on a required data asset, after the
// base is done. This is why the status holds Partial. The optional /broken asset fails in both
// rounds and does not stop the second from succeeding.
TEST_F(SchedulerTest, ADraftExcusesOptionalFailuresAndResumesWhereItFailed) {
    const auto draft =
        Make<Draft>(EntityList{At("/ok"), nullptr}, EntityList{At("/ok"), At("/late"), At("/broken", true)});
    EXPECT_THROW(Await(LoadEntity(draft)), RequestOperatorException);
    EXPECT_EQ(draft->Status, Partial | FailedNetwork);
    EXPECT_FLOAT_EQ(draft->Progress(), 0.5f);

    Server.Serve("/late", {"{}"});
    Await(LoadEntity(draft));
    // One /ok asset is in the base and one in the data. Two requests in total mean that neither
    // was fetched again on the second load.
    EXPECT_EQ(Server.CountOf("/ok"), 2);

    draft->UnloadResources();
    EXPECT_TRUE(draft->IsInit() && draft->Base[0]->IsInit());
}

// The throwing draft is nested in the data of another, so the exception has to climb through the
// outer one. Its type must survive the climb rather than turn into a RequestOperatorException. The
// load after the loop shows that the scheduler still works.
TEST_F(SchedulerTest, WhatAHookThrowsEndsTheDraftOnceAndReachesTheAwaiter) {
    for (const auto hook : {&Draft::OnRecipe, &Draft::OnEnd}) {
        const auto inner = Make<Draft>(EntityList{At("/ok")}, EntityList{});
        inner.Get()->*hook = [] { throw OverflowException(); };
        const auto load = LoadEntity(Make<Draft>(EntityList{}, EntityList{inner}));
        EXPECT_THROW(Await(load), OverflowException);
        EXPECT_TRUE(inner->IsFailedData());
    }
    Await(LoadEntity(At("/ok")));
}

// The awaiter is registered before the callback and at another tier, and still runs last. The
// asset also takes over the tier of the newest request, here 3.
TEST_F(SchedulerTest, AnAwaiterResumesAfterEveryCallbackOfTheEntity) {
    const Ref<Entity> asset = At("/ok");
    std::vector<std::string> order;
    const auto load = LoadEntity(asset);
    load.OnCompleted([&] { order.push_back("awaiter"); });
    RequestOperator::Instance().ScheduleSingle(asset, [&] { order.push_back("callback"); }, 3);
    EXPECT_EQ(asset->Priority, 3);

    Await(load);
    EXPECT_THAT(order, ElementsAre("callback", "awaiter"));
}

// The second request for a running asset starts no second download. Both callbacks are kept and
// run in the order of their requests. The tier 3 asset can finish at the end just because neither
// tier 2 nor tier 1 holds on to the moved one.
TEST_F(SchedulerTest, ARunningAssetMovesToTheTierOfItsNewRequestAndLeavesTheOldOne) {
    RequestOperator& scheduler = RequestOperator::Instance();
    const VerboseLog log;
    const Ref<Entity> moved = At("/slow");
    std::vector<std::string> order;
    scheduler.ScheduleSingle(moved, [&] { order.push_back("tier 2"); }, 2);
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf("/slow") == 1; }));
    scheduler.ScheduleSingle(moved, [&] { order.push_back("tier 1"); }, 1);
    const Ref<Entity> last = At("/ok");
    scheduler.ScheduleSingle(last, {}, 3);
    RunFrames(3);
    EXPECT_EQ(last->Status, Scheduled);

    Server.Release();
    ASSERT_TRUE(RunUntil([&] { return last->IsComplete(); }));
    EXPECT_THAT(order, ElementsAre("tier 2", "tier 1"));
    EXPECT_EQ(Server.CountOf("/slow"), 1);
    EXPECT_FALSE(log.Has("orphaned"));
}

TEST_F(SchedulerTest, AFinishedDownloadWaitsForTheFrameBudgetAndForTheCallbacksOfItsEqual) {
    RequestOperator& scheduler = RequestOperator::Instance();
    const std::int64_t budget = RequestOperator::OnCompleteThrottleLimit;
    // A negative limit leaves no time in a frame for completing assets, so the download is done
    // while its asset stays in progress. The limit is static, so the old value is kept above and
    // put back further down.
    RequestOperator::OnCompleteThrottleLimit = -1;
    const auto asset = Make<JsonAsset>(AssetArgs{.ID = "3001", .FullUrl = Server.Url("/ok")});
    std::vector<int> locksWhileReported;
    scheduler.ScheduleSingle(asset, [&] { locksWhileReported.push_back(scheduler.GetAssetLock("3001")); }, 1);
    ASSERT_TRUE(RunUntil([&] { return asset->WebRequest && asset->WebRequest->IsDone(); }));
    RunFrames(3);
    EXPECT_TRUE(asset->IsInProgress());

    // Another asset of this id is calling back.
    scheduler.IncAssetLock("3001");
    RequestOperator::OnCompleteThrottleLimit = budget;
    ASSERT_TRUE(RunUntil([&] { return asset->IsComplete(); }));
    RunFrames(3);
    // The asset is complete, but its callback is held back while the lock count of its id is above
    // zero.
    EXPECT_THAT(locksWhileReported, testing::IsEmpty());

    scheduler.DecAssetLock("3001");
    RunFrames();
    // The callback sees a count of 1, which is the lock the scheduler takes around its own
    // callbacks. It is released again afterwards, hence the 0 below.
    EXPECT_THAT(locksWhileReported, ElementsAre(1));
    EXPECT_EQ(scheduler.GetAssetLock("3001"), 0);
}

// The stop comes between the first failed attempt and the retry. The asset must report Cancelled
// once, with no failure before or after it, and the second of waiting would reveal a retry that
// was still pending.
TEST_F(SchedulerTest, AStopDuringARetryPauseIsTheOnlyReport) {
    const Ref<Entity> asset = At("/missing");
    std::vector<EntityStatus> reports;
    const VerboseLog log;
    RequestOperator::Instance().ScheduleSingle(
        asset, [&](EntityStatus status, Entity*) { reports.push_back(status); }, 1);
    ASSERT_TRUE(RunUntil([&] { return log.Has("Retry attempt: 1"); }));

    RequestOperator::Instance().StopDownloads({1});
    RunFor(1s);
    EXPECT_THAT(reports, ElementsAre(Cancelled));
    EXPECT_EQ(Server.CountOf("/missing"), 1);
}

// What a flood of requests leaves at an exit: thousands scheduled behind those under way. Each is cancelled once, in
// the order in which they came, and the tiers are empty after it.
TEST_F(SchedulerTest, StoppingThousandsCancelsEachOnceInTheirOrder) {
    const EntityList many = Many("/slow", 3000);
    std::vector<Entity*> cancelled;
    for (const Ref<Entity>& asset : many)
        RequestOperator::Instance().ScheduleSingle(
            asset,
            [&](EntityStatus status, Entity* entity) {
                if (status == Cancelled) cancelled.push_back(entity);
            },
            1);
    ASSERT_TRUE(RunUntil([&] { return Server.CountOf("/slow") == 21; }));

    RequestOperator::Instance().StopDownloads();
    // Comparing the raw pointers in sequence also compares the lengths, so an asset left out,
    // cancelled twice or out of turn fails the check. No frame runs in between, so the callbacks
    // have to be called within StopDownloads itself.
    EXPECT_TRUE(std::ranges::equal(cancelled, many, {}, {}, &Ref<Entity>::Get));
    // Tier 2 gets its turn once tier 1 is empty, and the server is still stalling, so a leftover
    // entry would block this asset.
    const Ref<Entity> next = At("/ok");
    RequestOperator::Instance().ScheduleSingle(next, {}, 2);
    EXPECT_TRUE(RunUntil([&] { return next->IsComplete(); })) << "a stopped one still holds the tier";
    Server.Release();
}

// Destroying the scheduler's scene object must cancel the waiting load, and the same asset must
// then load through a new request. Unloading it in mid-download must end the second wait without
// an exception.
TEST_F(SchedulerTest, UnloadingOrLosingTheSchedulerLeavesNoAssetStuck) {
    const Ref<Entity> asset = At("/slow");
    const auto first = LoadEntity(asset);
    RunFrames();
    RequestOperator::Instance().GetSceneObject()->DestroyImmediate();
    EXPECT_THROW(Await(first), OperationCanceledException);

    const auto second = LoadEntity(asset);
    RunFrames();
    asset->UnloadResources();
    Server.Release();
    Await(second);
}

} // namespace

} // namespace QudaPlatform
