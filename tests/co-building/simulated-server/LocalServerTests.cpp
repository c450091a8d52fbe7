#include <gtest/gtest.h>

#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/simulated-server/LocalServer.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "engine/async/FrameLoop.h"
#include "engine/json/JsonValue.h"
#include "support/co-building/LocalServerBridge.h"
#include "support/co-building/TestEndpoints.h"
#include "support/engine/Frames.h"
#include "support/samples/SampleService.h"
#include "timeline-data/core/CoreSubBuildInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The simulated server with a device that speaks to it in raw frames through its in-process socket.
class RawDevice : public testing::Test {
protected:
    void Open(LocalServerOptions options = {}, HttpHeaders headers = {{"x-tavo-sembra-installid", "install-1"}}) {
        Server = Make<LocalServer>(std::move(options));
        Socket = Server->GenerateWebSocketProxy();
        Socket->MessageReceived +=
            [this](WebSocketLinkId, ByteView bytes) { Frames.push_back(JsonValue::Parse(AsText(bytes))); };
        Socket->SetURL("ws://127.0.0.1:9/co-building");
        Socket->SetHeaders(std::move(headers));
        Link = Socket->Connect();
    }

    void SendAction(std::string_view action, const std::string& data = "{}") {
        Await(Socket->SendText(fmt::format(R"({{"action":"{}","data":{}}})", action, data)));
    }

    /// Dispatches a frame at a time until a message of the type comes, and gives it.
    JsonValue WaitFor(std::string_view type) {
        std::size_t seen = Frames.size();
        JsonValue found;
        const bool came = RunUntil(
            [&] {
                Socket->DispatchMessageQueue();
                for (; seen < Frames.size(); ++seen)
                    if (found.IsNull() && Frames[seen]["MessageType"].AsString() == type) found = Frames[seen];
                return !found.IsNull();
            },
            std::chrono::seconds(60));
        EXPECT_TRUE(came) << "no " << type;
        return found;
    }

    std::vector<std::string> TypesSince(std::size_t first) const {
        std::vector<std::string> types;
        for (std::size_t i = first; i < Frames.size(); ++i) types.push_back(Frames[i]["MessageType"].AsString());
        return types;
    }

    void Host() {
        SendAction("hostsession", R"({"BuilderName":"Me","ProductNumber":"900107"})");
        WaitFor("sessionpincode");
    }

    SampleService Service;
    Ref<LocalServer> Server;
    Ref<IWebSocket> Socket;
    Task<> Link;
    std::vector<JsonValue> Frames;
};

TEST_F(RawDevice, HostsASessionOfThePlayerAndACompanionAndJoinsOnlyWithTheRightCode) {
    Open();
    Host();
    const JsonValue joined = Frames.at(Frames.size() - 2);
    ASSERT_EQ(joined["MessageType"].AsString(), "sessionjoined");
    const JsonValue& session = joined["Message"]["Session"];
    EXPECT_EQ(session["Id"].AsString(), "900107-580958");
    EXPECT_EQ(session["Builders"].Size(), 2u);
    EXPECT_EQ(session["Builders"][1]["Id"].AsString(), "User-1");
    EXPECT_EQ(session["Builders"][1]["AvatarIndex"].AsInt(), 1);
    EXPECT_EQ(session["Initiator"].AsString(), "");
    EXPECT_EQ(joined["Message"]["Builder"]["InstallId"].AsString(), "install-1");
    EXPECT_EQ(Frames.back()["Message"]["Pincode"]["Value"].AsString(), "580958");
    EXPECT_FALSE(Frames.back()["Message"]["Pincode"].Contains("SessionId")) << "the first code follows no session";
    EXPECT_EQ(Frames.back()["ProtocolVersion"].AsString(), "5.0.0");

    SendAction("joinwithpincode", R"({"Pincode":"111111"})");
    EXPECT_EQ(WaitFor("wrongorexpiredpincode")["Message"]["Message"].AsString(), "Pin mismatch");

    SendAction("joinwithpincode", R"({"Pincode":"580958"})");
    const JsonValue byCode = WaitFor("sessionjoined")["Message"]["Session"];
    // The code joins nobody: it makes a new session in which the companion hosts.
    EXPECT_EQ(byCode["Initiator"].AsString(), "User-1");
    EXPECT_EQ(byCode["Id"].AsString(), "900107-580958");

    // A later code is made before the session that it opens, and names the one before.
    Server->ForceNewPinGeneration("123456", 30);
    Host();
    EXPECT_EQ(Frames.at(Frames.size() - 2)["Message"]["Session"]["Id"].AsString(), "900107-123456");
    EXPECT_EQ(Frames.back()["Message"]["Pincode"]["Value"].AsString(), "123456");
    EXPECT_EQ(Frames.back()["Message"]["Pincode"]["SessionId"].AsString(), "900107-580958");
}

TEST_F(RawDevice, DelaysEachActionTwiceByTheLatencyAndDropsWhatWaitsWhenTheLinkCloses) {
    Open();
    Server->SetLatency(500);
    const auto sendHost = [&] {
        return Socket->SendText(R"({"action":"hostsession","data":{"ProductNumber":"900107"}})");
    };
    const Task<> first = sendHost();
    RunFor(std::chrono::milliseconds(400));
    EXPECT_FALSE(first.IsCompleted());
    Await(first);
    Socket->DispatchMessageQueue();
    // The server waits out the latency once more before it acts.
    RunFor(std::chrono::milliseconds(400));
    EXPECT_FALSE(Server->CurrentSession());
    WaitFor("sessionjoined");

    Await(sendHost());
    Socket->DispatchMessageQueue();
    const auto session = Server->CurrentSession();
    Await(Socket->Close());
    RunFor(std::chrono::seconds(1));
    EXPECT_EQ(Server->CurrentSession(), session);
}

TEST_F(RawDevice, ResendsAValidCodeAndRenewsOnlyAnExpiredOne) {
    Open();
    SendAction("getpincode");
    // Before any product is loaded the code names none.
    const JsonValue first = WaitFor("sessionpincode")["Message"]["Pincode"];
    EXPECT_EQ(first["Value"].AsString(), "580958");
    EXPECT_EQ(first["ProductNumber"].AsString(), "");
    EXPECT_FALSE(first.Contains("SessionId")) << "a code that opens no session yet names none";

    SendAction("getpincode");
    EXPECT_EQ(WaitFor("sessionpincode")["Message"]["Pincode"]["Value"].AsString(), "580958");

    RunFor(std::chrono::seconds(31));
    SendAction("getpincode");
    const std::string renewed = WaitFor("sessionpincode")["Message"]["Pincode"]["Value"].AsString();
    EXPECT_EQ(renewed.size(), 6u);
    EXPECT_EQ(renewed.find('9'), std::string::npos);
    EXPECT_EQ(Server->GetPincode().Value, renewed);
}

TEST_F(RawDevice, RefusesEveryJoinOfAFullSessionTheReconnectIncluded) {
    Open({.StartState = "MaxUsers"});
    SendAction("hostsession", R"({"ProductNumber":"900107"})");
    EXPECT_EQ(WaitFor("maxbuildersreached")["Message"]["Message"].AsString(), "Max builders reached");
    const std::size_t before = Frames.size();
    Server->TestReconnect();
    WaitFor("maxbuildersreached");
    EXPECT_EQ(TypesSince(before), std::vector<std::string>{"maxbuildersreached"});
}

TEST_F(RawDevice, AnswersAvatarRequestsFromThePoolAndRefusesATakenOne) {
    Open();
    Host();
    SendAction("chooseavatar", R"({"AvatarIndex":1})");
    EXPECT_EQ(WaitFor("avatarnotavailable")["Message"]["Builder"]["AvatarIndex"].AsInt(), 0);
    SendAction("chooseavatar", R"({"AvatarIndex":0})");
    WaitFor("avatarnotavailable");
    SendAction("chooseavatar", R"({"AvatarIndex":16})");
    WaitFor("avatarnotavailable");
    SendAction("chooseavatar", R"({"AvatarIndex":7})");
    EXPECT_EQ(WaitFor("avatarchanged")["Message"]["Builder"]["AvatarIndex"].AsInt(), 7);
    SendAction("requestavatar");
    EXPECT_EQ(WaitFor("avatarchanged")["Message"]["Builder"]["AvatarIndex"].AsInt(), 8);
    SendAction("availableavatars");
    const JsonValue free = WaitFor("availableavatars")["Message"]["AvailableAvatars"];
    EXPECT_EQ(free.Size(), 14u);
    EXPECT_EQ(free[free.Size() - 1].AsInt(), 7);
}

TEST_F(RawDevice, GivesTheSameCompletedListTwiceAndKeepsTheSessionForAnUnknownSubModel) {
    Open();
    Host();
    Server->Switches().TestAllSubbuildsOnBack = true;
    SendAction("requestcompletedsubbuilds");
    const JsonValue first = WaitFor("completedsubbuilds")["Message"]["SubBuilds"];
    SendAction("requestcompletedsubbuilds");
    const JsonValue second = WaitFor("completedsubbuilds")["Message"]["SubBuilds"];
    EXPECT_EQ(first.Size(), Server->GetAllSubBuilds().size());
    for (std::size_t i = 0; i < first.Size(); ++i) {
        EXPECT_EQ(first[i]["CompletedBy"].AsString(), second[i]["CompletedBy"].AsString());
        EXPECT_EQ(first[i]["SubBuildId"].AsString(), second[i]["SubBuildId"].AsString());
    }

    const auto session = Server->CurrentSession();
    const std::size_t before = Frames.size();
    SendAction("changesubmodel", R"({"SubModelId":"NO-SUCH-MODEL"})");
    SendAction("buildersinsession");
    WaitFor("sessionbuilders");
    EXPECT_EQ(TypesSince(before), std::vector<std::string>{"sessionbuilders"});
    EXPECT_EQ(Server->CurrentSession(), session);
}

TEST_F(RawDevice, FinishesAnOddMultiBuildInTwosAndGoesOnAfterItsLastCopy) {
    Open();
    Host();
    const auto barrel = [&](int copy) { return Server->GetAllSubBuilds().at(2 + copy); };
    ASSERT_EQ(barrel(2)->Multiplier, 3);
    const auto complete = [&](std::string_view action, const JsonValue& step) {
        SendAction(action, fmt::format(R"({{"StepId":"{}"}})", step["StepId"].AsString()));
        return WaitFor("buildstep")["Message"];
    };
    const auto copyOf = [](const JsonValue& step) {
        return fmt::format("{}/{}", step["MultiBuildProgress"]["Current"].AsInt(),
                           step["MultiBuildProgress"]["Total"].AsInt());
    };

    Server->SetForceNextStep(barrel(0)->Steps[0]->Id, 0);
    SendAction("idlebuilder");
    const JsonValue first = WaitFor("buildstep")["Message"];
    EXPECT_EQ(copyOf(first), "0/2");
    // Completing the copy in twos finishes the second copy with it.
    const JsonValue afterTwo = complete("completemultibuild", first);
    EXPECT_EQ(Server->StepHistory().size(), 4u);

    // The third copy is announced as the first of another two, of which only one exists.
    Server->SetForceNextStep(barrel(2)->Steps[0]->Id, 2);
    const JsonValue third = complete("completestep", afterTwo);
    EXPECT_EQ(third["StepId"].AsString(), barrel(2)->Steps[0]->Id);
    EXPECT_EQ(copyOf(third), "0/2");
    const JsonValue next = complete("completemultibuild", third);
    EXPECT_FALSE(next["StepId"].AsString().empty());

    const auto& history = Server->StepHistory();
    ASSERT_EQ(history.size(), 7u);
    EXPECT_EQ(history.back().StepId, barrel(2)->Steps[1]->Id);
    EXPECT_EQ(history.back().MultiBuildIndex, 2);
    for (const CoreSubBuildInfo* copy : {barrel(0), barrel(1), barrel(2)})
        EXPECT_EQ(std::ranges::count(Server->GetAllSubBuilds(), copy), 1);
    SendAction("requestcompletedsubbuilds");
    EXPECT_EQ(WaitFor("completedsubbuilds")["Message"]["SubBuilds"].Size(), 3u);
}

TEST_F(RawDevice, HandsASubBuildToTheCompanionAndAcknowledgesItOnce) {
    Open();
    Host();
    Server->TestHandoverSend("");
    const JsonValue handover = WaitFor("handoversubbuild")["Message"];
    EXPECT_EQ(handover["HandoverTo"].AsString(), "User-1");
    EXPECT_EQ(handover["InstallId"].AsString(), "UserInstallID-1");
    const std::string subBuild = handover["SubBuildId"].AsString();
    SendAction("acknowledgehandover", fmt::format(R"({{"SubBuildId":"{}"}})", subBuild));
    const JsonValue acknowledged = WaitFor("handoveracknowledged")["Message"];
    EXPECT_EQ(acknowledged["SubBuildId"].AsString(), subBuild);
    EXPECT_EQ(acknowledged["HandedoverToBuilderId"].AsString(), "User-1");

    const std::size_t before = Frames.size();
    SendAction("acknowledgehandover", fmt::format(R"({{"SubBuildId":"{}"}})", subBuild));
    SendAction("buildersinsession");
    WaitFor("sessionbuilders");
    EXPECT_EQ(TypesSince(before), std::vector<std::string>{"sessionbuilders"});

    // At a named step the hand-over is that step's sub-build, with all its unfinished copies counted.
    const CoreSubBuildInfo* barrel = Server->GetAllSubBuilds().at(2);
    Server->TestHandoverSend(barrel->Steps[1]->Id);
    const JsonValue named = WaitFor("handoversubbuild")["Message"];
    EXPECT_EQ(named["SubBuildId"].AsString(), barrel->Id);
    EXPECT_EQ(named["StepId"].AsString(), barrel->Steps[1]->Id);
    EXPECT_EQ(named["SubBuildCount"].AsString(), "3");
    // The companion's acknowledgement, as if its device had sent it.
    Server->TestHandoverAcknowledgeMessage("");
    EXPECT_EQ(WaitFor("handoveracknowledged")["Message"]["SubBuildId"].AsString(), barrel->Id);
}

TEST_F(RawDevice, LetsMountingStepsBringTheirSubBuildsFromTheCompanionOnlyWhenAsked) {
    const std::string token = "h." + WebSocketProxy::EncodeTo64(R"({"sub":"me"})") + ".s";
    Open({}, {{"Authorization", "Bearer " + token}, {"x-tavo-sembra-installid", "install-1"}});
    Host();
    const CoreSubBuildInfo* root = Server->GetAllSubBuilds().back();
    const auto stepAt = [&](int index, bool disconnected) {
        Server->SetTestReceiveSubBuildDisconnected(disconnected);
        Server->SetForceNextStep(root->Steps[index]->Id, 0);
        Server->TestSendNoMoreStepsHide();
        return WaitFor("buildstep")["Message"];
    };
    EXPECT_EQ(stepAt(2, false)["Receive"].Size(), 0u);

    Server->Switches().SendHandoverOnMountingStep = true;
    // A step forced into the middle of a sub-build brings the steps before it first; then the barrels, built three
    // times, come as one hand-over of three.
    const JsonValue barrels = stepAt(2, false)["Receive"];
    ASSERT_EQ(barrels.Size(), 2u);
    EXPECT_EQ(barrels[0]["StepId"].AsString(), root->Steps[1]->Id);
    EXPECT_EQ(barrels[0]["SubBuildCount"].AsString(), "1");
    EXPECT_EQ(barrels[1]["SubBuildCount"].AsString(), "3");
    EXPECT_EQ(barrels[1]["StepId"].AsString(), Server->GetAllSubBuilds().at(4)->Steps[1]->Id);
    EXPECT_EQ(barrels[1]["FromBuilderId"].AsString(), "User-1");
    EXPECT_EQ(barrels[1]["BuilderState"].AsString(), "Connected");
    EXPECT_EQ(barrels[1]["AvatarIndex"].AsInt(), 1);
    EXPECT_EQ(barrels[1]["HandoverTo"].AsString(), "me");

    const JsonValue bollards = stepAt(1, true)["Receive"];
    ASSERT_EQ(bollards.Size(), 2u);
    EXPECT_EQ(bollards[1]["SubBuildCount"].AsString(), "2");
    EXPECT_EQ(bollards[1]["FromBuilderId"].AsString(), "broken");
    EXPECT_EQ(bollards[1]["BuilderState"].AsString(), "Disconnected");
    EXPECT_EQ(bollards[1]["BuilderIndex"].AsInt(), 5);
}

TEST_F(RawDevice, StartsFromAFakedHistoryOrWaitsOnceAsTheStartStateSays) {
    Open({.StartState = "StartWithHistory"});
    Host();
    EXPECT_EQ(Server->CurrentSession()->State, "Started");
    EXPECT_FALSE(Server->Switches().UseBags);
    // Built up to the second-to-last step of the longest sub-build, the root.
    const CoreSubBuildInfo* root = Server->GetAllSubBuilds().back();
    ASSERT_EQ(Server->StepHistory().size(), 3u);
    EXPECT_EQ(Server->StepHistory()[2].StepId, root->Steps[2]->Id);
    SendAction("idlebuilder");
    EXPECT_EQ(WaitFor("buildstep")["Message"]["StepId"].AsString(), root->Steps[3]->Id);
    SendAction("requesthistory");
    EXPECT_EQ(WaitFor("stephistory")["Message"]["StepHistory"][0]["StepId"].AsString(), root->Steps[2]->Id);

    Frames.clear();
    Open({.StartState = "Waiting"});
    Host();
    SendAction("idlebuilder");
    WaitFor("nostepsavailable");
    SendAction("idlebuilder");
    EXPECT_EQ(WaitFor("buildstep")["Message"]["StepId"].AsString(), Server->GetAllSubBuilds().back()->Steps[0]->Id);
}

TEST_F(RawDevice, AddsBuildersUpToEightAndRemovesAllButTheDevice) {
    Open();
    Host();
    for (int i = 0; i < 8; ++i) Server->TestAddUser();
    EXPECT_EQ(Server->CurrentSession()->Builders().size(), 8u);
    EXPECT_EQ(WaitFor("builderjoinedsession")["Message"]["Builder"]["Id"].AsString(), "User-2");
    Server->TestChangeAvatar();
    EXPECT_EQ(WaitFor("avatarchanged")["Message"]["Builder"]["Id"].AsString(), "User-1");
    for (int i = 0; i < 9; ++i) Server->TestRemoveUser();
    ASSERT_EQ(Server->CurrentSession()->Builders().size(), 1u);
    EXPECT_EQ(Server->CurrentSession()->Builders()[0]->InstallId, "install-1");
    // Every avatar is free again but the device's.
    EXPECT_EQ(Server->FreeAvatars().size(), 15u);
}

TEST_F(RawDevice, AnswersACompletedStepAsItsSwitchesSay) {
    const struct {
        void (*Set)(LocalServerSwitches&);
        std::vector<std::string> Answer;
    } cases[] = {
        {[](LocalServerSwitches&) {}, {"buildstep"}},
        {[](LocalServerSwitches& s) { s.LooseStepCompletePackage = true; }, {}},
        {[](LocalServerSwitches& s) { s.TestStepCompletedBadRequest = true; }, {"responsemessage"}},
        {[](LocalServerSwitches& s) { s.EnableNoMoreStepsReceiveHandover = true; },
         {"nostepsavailable", "handoversubbuild"}},
    };
    for (const auto& c : cases) {
        Frames.clear();
        Open();
        Host();
        SendAction("idlebuilder");
        const std::string stepId = WaitFor("buildstep")["Message"]["StepId"].AsString();
        c.Set(Server->Switches());
        const std::size_t before = Frames.size();
        SendAction("completestep", fmt::format(R"({{"StepId":"{}"}})", stepId));
        SendAction("buildersinsession");
        WaitFor("sessionbuilders");
        std::vector<std::string> answer = TypesSince(before);
        answer.pop_back();
        EXPECT_EQ(answer, c.Answer);
        if (c.Answer == std::vector<std::string>{"responsemessage"}) {
            const JsonValue response = Frames[before]["Message"];
            EXPECT_EQ(response["Type"].AsString(), "bad-request");
            EXPECT_EQ(response["StatusCode"].AsInt(), 400);
        }
    }
    // While no steps are to come, idle requests go unanswered, and the step stays.
    SendAction("idlebuilder");
    SendAction("buildersinsession");
    const std::size_t before = Frames.size();
    WaitFor("sessionbuilders");
    EXPECT_EQ(TypesSince(before), std::vector<std::string>{"sessionbuilders"});
}

TEST_F(RawDevice, AnswersTheRestApiAsItsStartStateSays) {
    const struct {
        const char* StartState;
        const char* Product;
        const char* Version;
        int Major;
        std::size_t SubModels;
    } cases[] = {
        {"", "900107", "5.0.0", 5, 2},
        {"ProtocolUpgrade", "900107", "6.0.0", 6, 2},
        {"EmptyProtocol", "900107", "", 0, 2},
        {"NonValidSubModelInfos", "900107", "5.0.0", 5, 1},
        // The product whose second sub-model is left out.
        {"", "900104", "5.0.0", 5, 2},
    };
    for (const auto& c : cases) {
        Open({.StartState = c.StartState});
        Protocol protocol;
        Server->GetServerProtocolVersion([&](const Protocol& answer) { protocol = answer; }, {});
        ASSERT_TRUE(protocol.CurrentProtocol);
        EXPECT_EQ(protocol.CurrentProtocol->Version, c.Version) << c.StartState;
        EXPECT_EQ(protocol.CurrentProtocol->MajorVersion, c.Major) << c.StartState;
        std::optional<SkuMetadataResponse> metadata;
        Server->GetSkuMetadata(c.Product, [&](const SkuMetadataResponse& answer) { metadata = answer; }, {});
        ASSERT_TRUE(RunUntil([&] { return metadata.has_value(); }));
        EXPECT_EQ(metadata->ProductNumber, c.Product);
        EXPECT_EQ(metadata->SubModels.size(), c.SubModels) << c.StartState << " " << c.Product;
        EXPECT_EQ(metadata->SubModels.front().MaxBuilders, 6);
    }
    std::string failure;
    Open();
    Server->GetSkuMetadata("900999", {}, [&](const ApiError& error) { failure = error.Message; });
    ASSERT_TRUE(RunUntil([&] { return !failure.empty(); }));
}

TEST_F(RawDevice, ReadsTheProductsThemeAsADeviceDoesAndFailsTheLoadOfOneThatDoesNotRead) {
    const struct {
        std::optional<Samples::Fault> Theme;
        bool Loads;
    } cases[] = {
        {std::nullopt, true},
        // A theme that did not come leaves the default one.
        {Samples::Fault{.Route = "/styledtheme", .Status = 404}, true},
        {Samples::Fault{.Route = "/styledtheme", .Body = "[1, 2]"}, false},
    };
    for (const auto& c : cases) {
        Service.ClearFaults();
        if (c.Theme) Service.Inject(*c.Theme);
        Open();
        std::optional<SkuMetadataResponse> metadata;
        std::string failure;
        // The lighthouse brings a theme of its own.
        Server->GetSkuMetadata(
            "900102", [&](const SkuMetadataResponse& answer) { metadata = answer; },
            [&](const ApiError& error) { failure = error.Message; });
        ASSERT_TRUE(RunUntil([&] { return metadata || !failure.empty(); }));
        EXPECT_EQ(metadata.has_value(), c.Loads)
            << (c.Theme ? c.Theme->Body.value_or("") : "its own") << ": " << failure;
    }
}

/// A device as the app makes one, whose connection takes its socket from the simulated server.
class ConnectedDevice : public testing::Test {
protected:
    void SetUp() override {
        Endpoints = EndpointsAt("http://127.0.0.1:9", "ws://127.0.0.1:9/co-building");
        WebSocketConnectionOptions options;
        options.IdentityHandler = Identity;
        options.VarnelEndpoints = Endpoints;
        options.ApiClient = Server;
        options.ForceReconnectOnAbnormalClose = false;
        // Nothing answers a probe here: the simulated server never answers a keepalive.
        options.EnableKeepAlive = false;
        options.EnableConnectionMonitor = false;
        options.WebSocketGenerationOverride = Bind(Server.Get(), &LocalServer::GenerateWebSocketProxy);
        Connection = Make<WebSocketConnection>(options);
        Manager = Make<ConnectionManager>(Connection, Server);
    }

    void TearDown() override {
        Manager->Dispose();
        Connection->Dispose();
        Server->Dispose();
    }

    SampleService Service;
    Ref<LocalServer> Server = Make<LocalServer>();
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-7");
    Ref<VarnelEndpoints> Endpoints;
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;
};

/// Hosts the sample, builds it step by step to its end, and asks for the history.
void BuildTheSample(ConnectionManager& manager, LocalServer& server, const std::string& player,
                    bool unblockedFirst = true) {
    std::vector<std::shared_ptr<BuildStep>> steps;
    std::vector<HistoricalBuildStep> history;
    bool completed = false;
    manager.OnBuildMessage +=
        [&](const std::string&, const std::shared_ptr<BuildStep>& step) { steps.push_back(step); };
    manager.OnSessionCompleted += [&](const auto&) { completed = true; };
    manager.OnBuildHistoryReceived += [&](const std::vector<HistoricalBuildStep>& received) { history = received; };

    manager.HostSession("900107");
    ASSERT_TRUE(RunUntil([&] { return manager.Session() && !manager.Session()->Id.empty(); }));
    EXPECT_EQ(manager.Session()->Id, "900107-580958");
    EXPECT_EQ(manager.Session()->Builders().size(), 2u);
    ASSERT_TRUE(manager.GetMyBuilder());
    EXPECT_EQ(manager.GetMyBuilder()->Id, player);

    server.Switches().UseUnblockedSubBuildsFirst = unblockedFirst;
    manager.ActionsHandler().SendStartBuilding().Forget();
    manager.ActionsHandler().SendIdleBuilder().Forget();
    std::size_t answered = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (answered < steps.size()) manager.ActionsHandler().SendCompleteStep(steps[answered++]->StepId).Forget();
        return completed;
    })) << steps.size()
        << " steps";

    std::vector<int> bags;
    for (const auto& step : steps)
        if (step->BagsToOpen) bags.insert(bags.end(), step->BagsToOpen->begin(), step->BagsToOpen->end());
    // In the order in which the sub-builds that use them come, and each only once.
    if (unblockedFirst) EXPECT_EQ(bags, (std::vector<int>{4, 3, 2, 1}));
    std::ranges::sort(bags);
    EXPECT_EQ(bags, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(steps.size(), server.GetAllSteps().size());
    EXPECT_EQ(manager.Session()->State, "Completed");

    manager.ActionsHandler().SendRequestBuildHistory(false, "").Forget();
    ASSERT_TRUE(RunUntil([&] { return !history.empty(); }));
    ASSERT_EQ(history.size(), steps.size());
    EXPECT_EQ(history.front().StepId, steps.back()->StepId);
    EXPECT_EQ(history.back().StepId, steps.front()->StepId);
}

TEST_F(ConnectedDevice, BuildsTheSampleFromHostingToTheEndAnnouncingEachBagOnce) {
    // Without an account the device's builder has no id.
    BuildTheSample(*Manager, *Server, "");
}

TEST_F(ConnectedDevice, BuildsTheSampleToTheEndInTheDefaultOrderTooRootFirst) {
    BuildTheSample(*Manager, *Server, "", false);
}

TEST(BridgedDevice, BuildsTheSampleBehindARealLoopbackSocketAndComesBackAfterALostLink) {
    SampleService service;
    LocalServerBridge bridge;
    const std::string token = "head." + WebSocketProxy::EncodeTo64(R"({"sub":"builder-9"})") + ".signature";
    const auto identity = Make<ManualIdentityHandler>(token, "builder-9", "Builder", false, "install-9");
    const auto endpoints = EndpointsAt(bridge.RestUrl(), bridge.SocketUrl());
    const auto apiClient = Make<ApiClient>();
    apiClient->SetVarnelEndpoints(endpoints);
    WebSocketConnectionOptions options;
    options.IdentityHandler = identity;
    options.VarnelEndpoints = endpoints;
    options.ApiClient = apiClient;
    const auto connection = Make<WebSocketConnection>(options);
    const auto manager = Make<ConnectionManager>(connection, apiClient);
    const BackgroundWork talking;

    BuildTheSample(*manager, *bridge.Server, "builder-9");
    EXPECT_GT(bridge.Rest.CountOf("/api/v1/Sessions/900107-580958"), 0);

    // The link drops as a network's would; the device comes back once by itself and joins again.
    std::vector<std::string> errors;
    manager->OnErrorEvent += [&](const std::string& error) { errors.push_back(error); };
    bridge.Server->TestSendErrorCode();
    ASSERT_TRUE(RunUntil([&] { return bridge.Links == 2 && manager->IsConnected(); }, std::chrono::seconds(20)));
    EXPECT_EQ(errors.front(), "socket-connection-error");
    ASSERT_TRUE(RunUntil([&] { return bridge.Server->CurrentSession()->State == "Lobby"; }));
    EXPECT_EQ(bridge.Server->CurrentSession()->Id, "900107-580958");

    manager->Dispose();
    Await(connection->DisposeAsync());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
