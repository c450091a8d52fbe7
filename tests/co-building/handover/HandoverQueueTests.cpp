/*
 * Exercises the queue of pass hand-overs: which entries it refuses as already queued, which
 * acknowledgement takes one out, and what it announces on the way. The fixture's listeners record
 * added and removed entries in order, so a test checks those lists beside the queue's own
 * contents; a refused entry shows as a list that did not grow. Most tests feed a bare queue with
 * hand-made entries and acknowledgements. The last one goes through a whole device and a scripted
 * server, to show what happens before an entry reaches the queue.
 */
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/text/Format.h"
#include "framework/logging/TavoLogger.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Processes.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

// Each call makes a new object. Two entries for "b-2" thus hold different Builder pointers, and
// the queue can find them equal only by their ids.
std::shared_ptr<Builder> BuilderOf(const std::string& id, const std::string& install) {
    auto builder = std::make_shared<Builder>();
    builder->Id = id;
    builder->InstallId = install;
    return builder;
}

// The sender is fixed, so entries differ only by the arguments given. An acknowledgement has to
// name the same install id, "install-b" unless another is passed, to match. A test that wants the
// receiving side clears IsPassHandover before it adds the entry.
std::shared_ptr<HandoverInfo> Pass(const std::string& step, const std::string& subBuild, const std::string& to,
                                   const std::string& install = "install-b") {
    auto handover = std::make_shared<HandoverInfo>();
    handover->StepId = step;
    handover->SubBuildId = subBuild;
    handover->Sender = BuilderOf("b-1", "install-a");
    handover->Receiver = BuilderOf(to, install);
    handover->IsPassHandover = true;
    return handover;
}

// Sets the three values that a match rests on. It names neither step nor sender, so an
// acknowledgement cannot tell apart two entries that differ only in those.
HandoverAcknowledgedData Acknowledgement(const std::string& subBuild, const std::string& to,
                                         const std::string& install) {
    HandoverAcknowledgedData data;
    data.SubBuildId = subBuild;
    data.HandedoverToBuilderId = to;
    data.HandedoverToInstallId = install;
    return data;
}

/// The session's queue, and what it announced.
struct HandoverQueue : testing::Test {
    HandoverQueue() {
        Queue->OnHandoverAdded += [this](const std::shared_ptr<HandoverInfo>& entry) { Added.push_back(entry); };
        Queue->OnHandoverRemoved += [this](const std::shared_ptr<HandoverInfo>& entry) { Removed.push_back(entry); };
    }

    Ref<HandoverQueueManager> Queue = Make<HandoverQueueManager>();
    // Holds the very pointers announced, so ElementsAre(first) checks that the same object was
    // kept, not merely one with equal fields.
    std::vector<std::shared_ptr<HandoverInfo>> Added;
    std::vector<std::shared_ptr<HandoverInfo>> Removed;
};

TEST_F(HandoverQueue, TheSameStepSenderReceiverAndSideIsQueuedOnceWhateverItsSubBuild) {
    const auto first = Pass("s-1", "wheel", "b-2");
    Queue->AddHandover(first);
    // Refused: step, sender, receiver and side equal those of the first, and the differing
    // sub-build does not count. The two entries after it each change one of the four, which makes
    // three in all.
    Queue->AddHandover(Pass("s-1", "door", "b-2"));
    Queue->AddHandover(Pass("s-1", "wheel", "b-2", "install-c"));
    auto receive = Pass("s-1", "wheel", "b-2");
    receive->IsPassHandover = false;
    Queue->AddHandover(receive);
    EXPECT_THAT(Added, ElementsAre(first, testing::_, testing::_)) << "another install id or side is another one";
    EXPECT_EQ(Queue->HandoverQueue().size(), 3u);
    EXPECT_FALSE(first->IsSameHandover(nullptr));
}

TEST_F(HandoverQueue, AnAcknowledgementRemovesTheEntryOfItsSubBuildAndReceiver) {
    const auto wheel = Pass("s-1", "wheel", "b-2");
    const auto door = Pass("s-2", "door", "b-2");
    Queue->AddHandover(wheel);
    Queue->AddHandover(door);

    // The first of these has the right sub-build and builder but a foreign install id; the second
    // has the right receiver but a sub-build that nobody queued.
    Queue->HandoverAcknowledged(Acknowledgement("wheel", "b-2", "install-x"));
    Queue->HandoverAcknowledged(Acknowledgement("roof", "b-2", "install-b"));
    EXPECT_TRUE(Removed.empty()) << "the install id and the sub-build must match too";

    Queue->HandoverAcknowledged(Acknowledgement("wheel", "b-2", "install-b"));
    EXPECT_THAT(Removed, ElementsAre(wheel));
    EXPECT_THAT(Queue->HandoverQueue(), ElementsAre(door));

    // The payload would match the door entry, so only the message kind keeps it in the queue. The
    // next call turns this round: the right kind with no payload.
    Queue->OnHandoverAcknowledgedMessage(
        "subbuildcompleted", std::make_shared<HandoverAcknowledgedData>(Acknowledgement("door", "b-2", "install-b")));
    Queue->OnHandoverAcknowledgedMessage("handoveracknowledged", nullptr);
    EXPECT_EQ(Removed.size(), 1u) << "only a present acknowledgement of the right kind";
    Queue->OnHandoverAcknowledgedMessage("handoveracknowledged", std::make_shared<HandoverAcknowledgedData>(
                                                                     Acknowledgement("door", "b-2", "install-b")));
    EXPECT_THAT(Removed, ElementsAre(wheel, door));

    auto receive = Pass("s-3", "wheel", "b-2");
    receive->IsPassHandover = false;
    EXPECT_FALSE(receive->MatchesHandoverAcknowledge(Acknowledgement("wheel", "b-2", "install-b")));
    // Both earlier entries have gone by now, so this one gives ClearQueue something to drop.
    Queue->AddHandover(Pass("s-4", "roof", "b-3"));
    Queue->ClearQueue();
    EXPECT_TRUE(Queue->HandoverQueue().empty());
    EXPECT_EQ(Removed.size(), 2u) << "clearing announces nothing";
}

TEST_F(HandoverQueue, AHandOverThatLeftTheQueueIsQueuedAgain) {
    const auto first = Pass("s-1", "wheel", "b-2");
    Queue->AddHandover(first);
    Queue->AddHandover(Pass("s-1", "wheel", "b-3"));
    // Removal must also forget that s-1 was queued for b-2, or the next entry for that step and
    // receiver would be refused as a duplicate. What is remembered for b-3 has to stay.
    Queue->HandoverAcknowledged(Acknowledgement("wheel", "b-2", "install-b"));
    const auto again = Pass("s-1", "door", "b-2");
    Queue->AddHandover(again);
    Queue->AddHandover(Pass("s-1", "roof", "b-3"));
    EXPECT_THAT(Added, ElementsAre(first, testing::_, again)) << "the one to b-3 is still queued";

    // Clearing has to forget the duplicates too: the entry refused a moment ago is now accepted,
    // as the fourth addition.
    Queue->ClearQueue();
    Queue->AddHandover(Pass("s-1", "roof", "b-3"));
    EXPECT_EQ(Added.size(), 4u);
    EXPECT_EQ(Queue->HandoverQueue().size(), 1u);
}

// Each hand-over that a server sends stays under way until its taker confirms it, by its sub-build and taker, so the
// queue keeps one entry of each, however many there are: another step's word about one that is queued adds nothing,
// and one of a sub-build that the model lacks is junk. None of the model's is let go.
TEST_F(HandoverQueue, OneEntryForEachOfTheModelsSubBuildsAndTakersAndNoneOfASubBuildThatItLacks) {
    LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    constexpr std::size_t SUB_BUILDS = 300;
    Queue->AddHandover(Pass("s-early", "before-the-model", "b-2"));
    EXPECT_EQ(Added.size(), 1u) << "until the model is known, any may be its own";
    // Clearing raises no removal, so only Added needs resetting for the counts below to start from
    // zero.
    Queue->ClearQueue();
    Added.clear();

    std::vector<std::string> model;
    // Gives 150 names with two copies each: index 0 is sub-0_M0, 1 is sub-0_M1, 2 is sub-1_M0, and
    // 299 is sub-149_M1.
    for (std::size_t index = 0; index < SUB_BUILDS; ++index)
        model.push_back(Format("sub-{0}_M{1}", index / 2, index % 2));
    Queue->SetModelSubBuilds(model);
    for (const std::string& subBuild : model) Queue->AddHandover(Pass("s-" + subBuild, subBuild, "b-2"));
    ASSERT_EQ(Added.size(), SUB_BUILDS) << "each copy is a sub-build of its own";

    Queue->AddHandover(Pass("s-again", "sub-0_M0", "b-2"));
    EXPECT_EQ(Added.size(), SUB_BUILDS) << "the same sub-build to the same taker under another step";
    Queue->AddHandover(Pass("s-again", "sub-0_M0", "b-3"));
    EXPECT_EQ(Added.size(), SUB_BUILDS + 1) << "to another taker it is another hand-over";
    // The bare name without its copy suffix is no sub-build of the model: ids are compared whole,
    // not by their beginning.
    Queue->AddHandover(Pass("s-junk", "sub-0", "b-2"));
    Queue->AddHandover(Pass("s-junk-2", "no-such-sub-build", "b-2"));
    EXPECT_EQ(Added.size(), SUB_BUILDS + 1) << "what the model lacks";
    EXPECT_EQ(log.CountOf("which the model lacks, refused as junk"), 1) << "told of once";

    for (const std::string& subBuild : model)
        Queue->HandoverAcknowledged(Acknowledgement(subBuild, "b-2", "install-b"));
    EXPECT_EQ(Removed.size(), SUB_BUILDS);
    ASSERT_EQ(Queue->HandoverQueue().size(), 1u);
    // This sub-build and taker were refused under another step while the first entry waited. Its
    // acknowledgement frees the pair, and the new entry joins at the end, behind the one for b-3.
    Queue->AddHandover(Pass("s-last", "sub-0_M0", "b-2"));
    EXPECT_EQ(Queue->HandoverQueue().back()->StepId, "s-last") << "once confirmed, it may come again";
}

// A server may hand one builder sub-build after sub-build of steps it never named before: each costs the same however
// many came before it, and the first of each step is still the one kept.
TEST_F(HandoverQueue, AHandOverOfANewStepCostsTheSameAfterManyOthers) {
    const auto sender = BuilderOf("b-1", "install-a");
    const auto receiver = BuilderOf("b-2", "install-b");
    // Runs on across calls to make, so no step or sub-build repeats and every entry is accepted.
    std::size_t made = 0;
    const auto make = [&](std::size_t count) {
        std::vector<std::shared_ptr<HandoverInfo>> handovers;
        for (std::size_t index = 0; index < count; ++index, ++made)
            handovers.push_back(std::make_shared<HandoverInfo>(HandoverInfo{.StepId = Format("s-{0}", made),
                                                                            .SubBuildId = Format("wheel-{0}", made),
                                                                            .Sender = sender,
                                                                            .Receiver = receiver,
                                                                            .IsPassHandover = true}));
        return handovers;
    };
    // Counts this thread's processor time, so other processes do not distort it. The entries are
    // built before the call, as its argument, and stay out of the measurement.
    const auto add = [&](const std::vector<std::shared_ptr<HandoverInfo>>& handovers) {
        const double before = ThreadProcessorSeconds();
        for (const auto& handover : handovers) Queue->AddHandover(handover);
        return ThreadProcessorSeconds() - before;
    };
    constexpr std::size_t MEASURED = 1'000;
    // An unmeasured first thousand, so that the early figure does not include the queue's first
    // growth.
    add(make(MEASURED));
    const double early = add(make(MEASURED));
    add(make(48'000));
    // By now 50,000 entries are queued. The limit below allows four times the early cost plus a
    // tenth of a second, which keeps very small timings from failing by noise: 0.02 s early
    // permits 0.18 s late.
    const double late = add(make(MEASURED));
    fmt::print("{} hand-overs after {}: {:.0f} ms; after {}: {:.0f} ms of the main thread\n", MEASURED, MEASURED,
               early * 1000, 50'000, late * 1000);
    // Compared with the whole queue each, the late thousand cost 77 times the early one, 3.4 s under the sanitizers.
    EXPECT_LT(late, 4 * early + 0.1);
    ASSERT_EQ(Queue->HandoverQueue().size(), 51'000u);

    // Repeats only the step of entry 7, and the next one only its sub-build. Each alone is enough
    // for a refusal, even with this many queued.
    Queue->AddHandover(std::make_shared<HandoverInfo>(HandoverInfo{
        .StepId = "s-7", .SubBuildId = "door", .Sender = sender, .Receiver = receiver, .IsPassHandover = true}));
    Queue->AddHandover(std::make_shared<HandoverInfo>(HandoverInfo{
        .StepId = "s-new", .SubBuildId = "wheel-7", .Sender = sender, .Receiver = receiver, .IsPassHandover = true}));
    EXPECT_EQ(Queue->HandoverQueue()[7]->SubBuildId, "wheel-7");
    EXPECT_EQ(Added.size(), 51'000u);
}

TEST(HandoverQueueOverTheSocket, AReceiverThatTheSessionLacksIsDroppedWithAWarningAndTheRestGoesOn) {
    LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    ScriptedCoBuildingServer server;
    const Ref<TestDevice> device = Make<TestDevice>(server, "install-a");
    device->JoinStartedSession("party-1", "b-1");
    std::vector<std::string> told;
    device->Manager->OnSubBuildMessage +=
        [&](const std::string&, const std::shared_ptr<SubbuildData>& data) { told.push_back(data->SubBuildId); };
    // Names a receiver, b-9, who never joined this session, where only b-1 was put.
    server.Send(server.Last(),
                Frames::Message("handoversubbuild", R"({"SubBuildId":"roof","StepId":"s-1","HandoverTo":"b-9",)"
                                                    R"("InstallId":"install-z","SubBuildCount":"1"})"));
    // The message arrives asynchronously, so the wait comes first; without it the empty queue
    // would prove nothing. That the listener hears of the sub-build also shows that dropping the
    // hand-over did not stop the message.
    ASSERT_TRUE(server.WaitFor([&] { return !told.empty(); }));
    EXPECT_TRUE(device->Manager->HandoverQueueHandler().HandoverQueue().empty());
    EXPECT_TRUE(log.Has("Hand-over of roof to unknown builder b-9 dropped"));
    EXPECT_TRUE(device->Manager->SubBuildsListRequestHandler().AnyCompletedSubBuilds())
        << "the sub-build is recorded all the same";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
