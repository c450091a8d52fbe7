#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/text/Format.h"
#include "framework/logging/TavoLogger.h"
#include "support/co-building/ScriptedCoBuildingServer.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

std::shared_ptr<Builder> BuilderOf(const std::string& id, const std::string& install) {
    auto builder = std::make_shared<Builder>();
    builder->Id = id;
    builder->InstallId = install;
    return builder;
}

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
    std::vector<std::shared_ptr<HandoverInfo>> Added;
    std::vector<std::shared_ptr<HandoverInfo>> Removed;
};

TEST_F(HandoverQueue, TheSameStepSenderReceiverAndSideIsQueuedOnceWhateverItsSubBuild) {
    const auto first = Pass("s-1", "wheel", "b-2");
    Queue->AddHandover(first);
    Queue->AddHandover(Pass("s-1", "door", "b-2"));
    Queue->AddHandover(Pass("s-1", "wheel", "b-2", "install-c"));
    auto receive = Pass("s-1", "wheel", "b-2");
    receive->IsPassHandover = false;
    Queue->AddHandover(receive);
    EXPECT_THAT(Added, ElementsAre(first, testing::_, testing::_)) << "another install id or side is another one";
    EXPECT_EQ(Queue->HandoverQueue().size(), 3u);
    EXPECT_FALSE(first->IsSameHandover(nullptr));
}

TEST_F(HandoverQueue, AnAcknowledgementRemovesOnlyTheFirstEntryThatItMatches) {
    const auto early = Pass("s-1", "wheel", "b-2");
    const auto late = Pass("s-2", "wheel", "b-2");
    Queue->AddHandover(early);
    Queue->AddHandover(late);

    Queue->HandoverAcknowledged(Acknowledgement("wheel", "b-2", "install-x"));
    Queue->HandoverAcknowledged(Acknowledgement("door", "b-2", "install-b"));
    EXPECT_TRUE(Removed.empty()) << "the install id and the sub-build must match too";

    Queue->HandoverAcknowledged(Acknowledgement("wheel", "b-2", "install-b"));
    EXPECT_THAT(Removed, ElementsAre(early));
    EXPECT_THAT(Queue->HandoverQueue(), ElementsAre(late));

    Queue->OnHandoverAcknowledgedMessage(
        "subbuildcompleted", std::make_shared<HandoverAcknowledgedData>(Acknowledgement("wheel", "b-2", "install-b")));
    Queue->OnHandoverAcknowledgedMessage("handoveracknowledged", nullptr);
    EXPECT_EQ(Removed.size(), 1u) << "only a present acknowledgement of the right kind";
    Queue->OnHandoverAcknowledgedMessage("handoveracknowledged", std::make_shared<HandoverAcknowledgedData>(
                                                                     Acknowledgement("wheel", "b-2", "install-b")));
    EXPECT_THAT(Removed, ElementsAre(early, late));

    auto receive = Pass("s-3", "wheel", "b-2");
    receive->IsPassHandover = false;
    EXPECT_FALSE(receive->MatchesHandoverAcknowledge(Acknowledgement("wheel", "b-2", "install-b")));
    Queue->AddHandover(Pass("s-4", "roof", "b-3"));
    Queue->ClearQueue();
    EXPECT_TRUE(Queue->HandoverQueue().empty());
    EXPECT_EQ(Removed.size(), 2u) << "clearing announces nothing";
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
    server.Send(server.Last(),
                Frames::Message("handoversubbuild", R"({"SubBuildId":"roof","StepId":"s-1","HandoverTo":"b-9",)"
                                                    R"("InstallId":"install-z","SubBuildCount":"1"})"));
    ASSERT_TRUE(server.WaitFor([&] { return !told.empty(); }));
    EXPECT_TRUE(device->Manager->HandoverQueueHandler().HandoverQueue().empty());
    EXPECT_TRUE(log.Has("Hand-over of roof to unknown builder b-9 dropped"));
    EXPECT_TRUE(device->Manager->SubBuildsListRequestHandler().AnyCompletedSubBuilds())
        << "the sub-build is recorded all the same";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
