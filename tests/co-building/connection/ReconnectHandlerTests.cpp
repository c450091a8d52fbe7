#include <algorithm>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/ReconnectHandler.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

constexpr auto RECONNECT = "ReconnectPopup";
constexpr auto UNREACHABLE = "PartyUnreachablePopup";
constexpr auto LOST = "PartyLostPopup";
constexpr auto BUSY = "PartyServerBusyPopup";
constexpr auto STILL_BUSY = "PartyServerStillBusyPopup";
constexpr auto QUIT = "QuitSembraPopup";
constexpr auto OVER = "PartyEndedPopup";

/// A device in the building phase of a session on the scripted server, with the reconnect handler and a real popup
/// queue, wired as the experience wires them. The server answers a join, an idle builder and a history request.
struct Reconnects : GraphicsTest {
    ScriptedCoBuildingServer Server;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IPopupManagerControl> Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ReconnectHandler> Handler;
    int Exits = 0;
    /// What a server in the middle of a party answers.
    const std::function<void(ScriptedCoBuildingServer::Peer&, const std::string&, const JsonValue&)> Answers =
        [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            const std::string me = Frames::Builder("b-1", "install-a", 0);
            if (action == "joinsession")
                Server.Send(peer, Frames::SessionJoined(Frames::Session("party-1", "Started", {me}), me));
            if (action == "idlebuilder") Server.Send(peer, Frames::BuildStep("step-4"));
            if (action == "requesthistory")
                Server.Send(peer, Frames::Message("stephistory",
                                                  R"({"StepHistory":[{"StepId":"step-3","StepName":"Step 3"}]})"));
        };

    void SetUp() override {
        Handler = Make<ReconnectHandler>(Device->Manager, Popups, [this] { ++Exits; });
        Handler->SetIsInBuildingExperience([] { return true; });
        Device->Manager->OnErrorEvent += [this](const std::string& type) {
            if (type == "connection-error" || type == "socket-connection-error")
                Handler->HandleReconnectErrorEvent(type);
        };
        Server.OnAction = Answers;
        Device->JoinStartedSession("party-1", "b-1");
    }
    void TearDown() override {
        // The device first, while the handler that its connection's errors reach is still there.
        Device->DestroyImmediate();
        Handler->Dispose();
    }

    std::string Current() const { return Popups->HasActivePopup() ? Popups->CurrentPopUp()->Arguments.PopupName : ""; }
    /// The title and the text of the popup that is drawn, once it has come in.
    static std::string ShownWords() {
        RunFor(0.6s);
        const std::vector<Popup*> shown = FindComponents<Popup>();
        return shown.size() == 1 ? shown[0]->Title->GetText() + " / " + shown[0]->Description->GetText()
                                 : std::to_string(shown.size()) + " popups";
    }
    static std::size_t Leaves(const ScriptedCoBuildingServer::Peer& peer) {
        return std::ranges::count(peer.Actions, "leavesession");
    }
    bool TryAgainIsWaiting() const {
        const std::vector<Popup*> shown = FindComponents<Popup>();
        return shown.size() == 1 && shown[0]->PrimaryButton && shown[0]->PrimaryButton->IsWaiting();
    }
    /// The server turns the device away from now on, and its link drops: the connection's own retry fails too.
    void LoseTheServer() {
        const int sockets = Device->SocketsMade;
        Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::QA);
        Server.Cut(Server.Last());
        ASSERT_TRUE(Server.WaitFor([&] {
            return Device->SocketsMade > sockets && !Device->Connection->IsReconnecting() &&
                   Device->Connection->GetConnectionState() == ConnectionState::Disconnected && Current() == RECONNECT;
        }));
    }
    /// Taps the popup's first button and waits until that try has failed. The try goes over a real socket, so the
    /// wait gives the link real time, however fast the frames run.
    void TryAgainInVain() {
        const int failed = Handler->FailedTries();
        Popups->PrimaryAction();
        ASSERT_TRUE(Server.WaitFor([&] { return Handler->FailedTries() > failed && !TryAgainIsWaiting(); }, 10s));
        RunFor(1s);
    }
    /// The server has been started again, and knows the party no more: it opens the link, and refuses the rejoin.
    void ForgetTheParty(int status = 404) {
        Server.OnAction = [this, status](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                         const JsonValue&) {
            if (action == "joinsession") Server.Send(peer, Refusal(status, "No session."));
        };
    }
    /// The server refuses the next action of that name with that status, and then answers as before.
    void RefuseTheNext(std::string refusedAction, int status) {
        Server.OnAction = [this, refusedAction, status](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                                        const JsonValue& data) {
            if (action != refusedAction) return Answers(peer, action, data);
            ++Refused;
            Server.Send(peer, Refusal(status, "The server is starting; try again in a moment."));
            Server.OnAction = Answers;
        };
    }
    static std::string Refusal(int status, std::string_view text) {
        return Frames::Message("responsemessage", fmt::format(R"({{"Type":"bad-request","IsSuccess":false,)"
                                                              R"("StatusCode":{},"Message":"{}"}})",
                                                              status, text));
    }
    int Refused = 0;
    /// The server tells that the model is finished, after whatever it sent before.
    void FinishModel() {
        const std::string me = Frames::Builder("b-1", "install-a", 0);
        Server.Send(Server.Last(),
                    Frames::Message("buildcomplete", R"({"Session":)" + Frames::Session("party-1", "Completed", {me}) +
                                                         R"(,"Builder":)" + me + "}"));
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    }
    /// The actions of the newest socket but its keepalives, once it has sent as many.
    std::vector<std::string> NewestActions(std::size_t count) {
        std::vector<std::string> actions;
        EXPECT_TRUE(Server.WaitFor([&] {
            actions.clear();
            for (const std::string& action : Server.Last().Actions)
                if (action != "keepalive") actions.push_back(action);
            return actions.size() >= count;
        }));
        return actions;
    }
};

TEST_F(Reconnects, ALostLinkShowsThePopupAndRejoinsOnceASecondLaterOnANewSocket) {
    const double cut = Time::Now();
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() == 2 && !Server.Last().Actions.empty(); }));
    EXPECT_EQ(Device->SocketsMade, 2);
    EXPECT_EQ(Server.Last().Actions.front(), "joinsession");
    EXPECT_EQ(Server.Last().Frames.front()["data"]["SessionId"].AsString(), "party-1");
    const std::vector<double> joins = Device->TimesOf("joinsession");
    ASSERT_EQ(joins.size(), 2);
    EXPECT_GE(joins[1] - cut, 1.0);
    EXPECT_LT(joins[1] - cut, 2.0);
    EXPECT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    EXPECT_TRUE(Server.WaitFor([&] { return Device->Connection->IsInSession(); }));
    // Back by itself, the builder asks for its step again.
    RunFor(3s);
    EXPECT_THAT(NewestActions(2), ElementsAre("joinsession", "idlebuilder"));
}

TEST_F(Reconnects, AFailedRejoinLeavesThePopupAndTryAgainBringsTheBuilderBack) {
    // The server turns the device away at its next handshakes.
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::QA);
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] {
        return Device->SocketsMade == 2 && !Device->Connection->IsReconnecting() &&
               Device->Connection->GetConnectionState() == ConnectionState::Disconnected;
    }));
    RunFor(3s);
    EXPECT_EQ(Current(), RECONNECT);
    EXPECT_FALSE(TryAgainIsWaiting());

    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    const std::size_t peers = Server.Peers.size();
    Popups->PrimaryAction();
    RunFrames(2);
    EXPECT_EQ(Current(), RECONNECT);
    EXPECT_TRUE(TryAgainIsWaiting());
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers; }));
    EXPECT_THAT(NewestActions(3), ElementsAre("joinsession", "idlebuilder", "requesthistory"));
    ASSERT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    EXPECT_EQ(Device->Manager->CurrentBuildStep->StepId, "step-4");
    EXPECT_EQ(Device->Manager->BuildHistoryRequestHandler().GetBuildHistory()->size(), 1);
}

// The model is finished and the network stays away: nothing is left that needs the server, and the popup, which says
// that the party goes on, would stand over the celebration and the group photo until the network came back.
TEST_F(Reconnects, ALinkLostOnceTheModelIsFinishedShowsNoPopup) {
    FinishModel();
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::QA);
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] {
        return Device->SocketsMade == 2 && !Device->Connection->IsReconnecting() &&
               Device->Connection->GetConnectionState() == ConnectionState::Disconnected;
    }));
    RunFor(3s);
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(Exits, 0);
}

// The popup for a lost link waits behind another one, and the word that the model is finished comes meanwhile, as
// the link comes back: it does not come over the celebration once the other popup closes.
TEST_F(Reconnects, APopupThatWaitedBehindAnotherDoesNotComeOverAFinishedModel) {
    Popups->ShowPopup({.PopupName = QUIT});
    ASSERT_TRUE(RunUntil([&] { return Current() == QUIT; }, 5s));
    Handler->HandleReconnectErrorEvent("connection-error");
    FinishModel();
    Popups->ClosePopup();
    bool shown = false;
    for (int frame = 0; frame < 120 && !shown; ++frame) {
        RunFrames(1);
        shown = Current() == RECONNECT;
    }
    EXPECT_FALSE(shown);
}

TEST_F(Reconnects, TryAgainDuringTheRetryAlreadyUnderWayJoinsItWithoutASecondLink) {
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    ASSERT_TRUE(Device->Connection->IsReconnecting());
    ASSERT_EQ(Device->SocketsMade, 1);
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    RunFor(3s);
    EXPECT_EQ(Device->SocketsMade, 2);
    EXPECT_EQ(Server.Peers.size(), 2u);
    EXPECT_EQ(Device->TimesOf("joinsession").size(), 2u);
    EXPECT_THAT(NewestActions(3), ElementsAre("joinsession", "idlebuilder", "requesthistory"));
    EXPECT_EQ(Device->Manager->CurrentBuildStep->StepId, "step-4");
}

// The link that the automatic retry opened is lost in its turn: its retry begins as the old one's connect ends, and a
// try again during that retry still joins it.
TEST_F(Reconnects, TryAgainDuringTheRetryOfALinkThatARetryOpenedJoinsIt) {
    LogCapture log;
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Device->SocketsMade == 2 && Device->Connection->IsInSession(); }));
    ASSERT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    ASSERT_TRUE(Device->Connection->IsReconnecting());
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    RunFor(3s);
    EXPECT_EQ(Device->SocketsMade, 3);
    EXPECT_EQ(Server.Peers.size(), 3u);
    EXPECT_EQ(log.CountOf("Connecting to"), 2) << "one connect for each lost link";
    EXPECT_EQ(Device->TimesOf("joinsession").size(), 3u);
    EXPECT_THAT(NewestActions(3), ElementsAre("joinsession", "idlebuilder", "requesthistory"));
}

// The builder comes back into its place: a leave would have the server give its place and step away.
TEST_F(Reconnects, TryAgainWhileTheLinkIsStillOpenClosesItWithoutALeave) {
    // A failed reachability probe reports an error while the socket is still open.
    Handler->HandleReconnectErrorEvent("connection-error");
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    ScriptedCoBuildingServer::Peer& first = Server.Last();
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() == 2 && !first.IsOpen; }));
    EXPECT_EQ(Leaves(first), 0u);
    EXPECT_THAT(NewestActions(3), ElementsAre("joinsession", "idlebuilder", "requesthistory"));
    EXPECT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
}

TEST_F(Reconnects, OnlyAPauseOfFiveMinutesRefreshesTheWholeSession) {
    LogCapture log;
    const auto pause = [](Seconds length) {
        FrameLoop::PauseChanged()(true);
        Time::Advance(length);
        FrameLoop::PauseChanged()(false);
    };
    pause(299s);
    RunFor(3s);
    EXPECT_TRUE(log.Has("App was unfocused for 299.0s (< 5 min) - no action on resume"));
    EXPECT_EQ(Server.Peers.size(), 1);

    pause(5min);
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() == 2; }));
    ASSERT_TRUE(Server.WaitFor([&] { return !Server.Peers.front().IsOpen; }));
    EXPECT_EQ(Leaves(Server.Peers.front()), 0u) << "the refresh comes back into the builder's place";
    EXPECT_THAT(NewestActions(3), ElementsAre("joinsession", "idlebuilder", "requesthistory"));
    EXPECT_TRUE(Server.WaitFor([&] { return Current().empty(); }));
    EXPECT_FALSE(Handler->IsFullSessionRefreshInProgress());
}

TEST_F(Reconnects, ARefreshThatCannotReconnectSaysSoAndIsReadyForAnotherTry) {
    FrameLoop::PauseChanged()(true);
    Time::Advance(6min);
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::QA);
    FrameLoop::PauseChanged()(false);
    ASSERT_TRUE(Server.WaitFor([&] { return !Handler->IsFullSessionRefreshInProgress(); }, 90s));
    ASSERT_TRUE(RunUntil([&] { return Current() == UNREACHABLE; }, 5s));
    EXPECT_FALSE(TryAgainIsWaiting());
    EXPECT_FALSE(Device->Connection->IsConnected());
}

// The server has gone for good. Each try that fails says that the party cannot be reached, and offers to leave; once
// the last has failed, and the tries have failed for half a minute, only leaving is offered, and nothing comes back by
// itself: the popup that said that the party was still going on came back after every try, for as long as the child
// kept trying.
TEST_F(Reconnects, TriesThatFailSayThatThePartyCannotBeReachedUntilOnlyLeavingIsLeft) {
    LoseTheServer();
    TryAgainInVain();
    EXPECT_EQ(Current(), UNREACHABLE);
    for (int tries = 2; tries <= ReconnectHandler::MOST_TRIES + 1; ++tries) {
        TryAgainInVain();
        EXPECT_EQ(Current(), UNREACHABLE) << "a server may turn a device away for a while; try " << tries;
    }
    RunFor(30s);
    TryAgainInVain();
    EXPECT_EQ(Current(), LOST);
    const std::size_t peers = Server.Peers.size();
    RunFor(10s);
    EXPECT_EQ(Current(), LOST);
    EXPECT_EQ(Server.Peers.size(), peers) << "no try after the last";
    EXPECT_EQ(Handler->FailedTries(), ReconnectHandler::MOST_TRIES + 2);
    EXPECT_EQ(Exits, 0);
    Popups->PrimaryAction();
    EXPECT_EQ(Exits, 1);
}

// Half a minute is the child's: on a device that draws a frame a second, which the frame clock counts as a third of a
// second so that an animation is not swallowed, the last tries still end in the offer only to leave after half a
// minute, and not after a minute and a half.
TEST_F(Reconnects, TheHalfMinuteOfFailedTriesIsOneOnTheWallClockOnASlowDevice) {
    LoseTheServer();
    for (int tries = 1; tries <= ReconnectHandler::MOST_TRIES; ++tries) TryAgainInVain();
    ASSERT_EQ(Current(), UNREACHABLE);
    for (int second = 0; second < 30; ++second) FrameLoop::RunFrame(1s);
    TryAgainInVain();
    EXPECT_EQ(Current(), LOST);
}

TEST_F(Reconnects, TheOfferToLeaveAfterAFailedTryLeavesAndAGoodLinkStartsTheCountAgain) {
    LoseTheServer();
    TryAgainInVain();
    ASSERT_EQ(Current(), UNREACHABLE);
    // The server is back: the next try gets in, and a later loss begins with the offer to rejoin.
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Current().empty() && Device->Connection->IsInSession(); }, 10s));
    EXPECT_EQ(Handler->FailedTries(), 0);
    LoseTheServer();
    TryAgainInVain();
    ASSERT_EQ(Current(), UNREACHABLE);
    Popups->SecondaryAction();
    EXPECT_EQ(Exits, 1);
}

TEST_F(Reconnects, LeavingThroughTheQuitPopupBringsTheReconnectPopupBack) {
    Server.Cut(Server.Last());
    Device->Connection->SetForceReconnectOnAbnormalClose(false);
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    const double asked = Time::Now();
    Popups->SecondaryAction();
    ASSERT_TRUE(RunUntil([&] { return Current() == QUIT; }, 5s));
    // Once the popup has gone; a wait between them left the screen dimmed with nothing on it.
    EXPECT_LT(Time::Now() - asked, 0.8);
    Popups->PrimaryAction();
    EXPECT_EQ(Exits, 1);
    const double closed = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return Current() == RECONNECT; }, 5s));
    EXPECT_GE(Time::Now() - closed, 1.0);
}

// The builder leaves while the question stands, and the experience takes the handler down with it: the question that
// closes then, by the builder's answer or as the experience closes what it showed, brings nothing back over the next
// screen, nor waits on a popup queue or a link that may be gone.
TEST_F(Reconnects, AQuestionClosedAsTheHandlerGoesBringsNothingBack) {
    const struct {
        const char* Name;
        bool ThroughLeave;
    } roads[] = {{"the builder leaves by the question", true}, {"the question closes after the handler went", false}};
    for (const auto& road : roads) {
        LogCapture log;
        Ref<ReconnectHandler> handler = Make<ReconnectHandler>(Device->Manager, Popups, [&] { handler->Dispose(); });
        handler->SetIsInBuildingExperience([] { return true; });
        handler->HandleReconnectErrorEvent("connection-error");
        ASSERT_TRUE(RunUntil([&] { return Current() == RECONNECT; }, 5s)) << road.Name;
        Popups->SecondaryAction();
        ASSERT_TRUE(RunUntil([&] { return Current() == QUIT; }, 5s)) << road.Name;
        if (road.ThroughLeave) {
            Popups->PrimaryAction();
        } else {
            handler->Dispose();
            Popups->ClosePopup();
        }
        bool cameBack = false;
        for (int frame = 0; frame < 240 && !cameBack; ++frame) {
            RunFrames(1);
            cameBack = !Current().empty();
        }
        EXPECT_FALSE(cameBack) << road.Name << ": " << Current();
        EXPECT_THAT(log.Errors(), testing::IsEmpty()) << road.Name;
        handler->Dispose();
        Popups->ClosePopup();
    }
}

TEST_F(Reconnects, KeepingToThePartyInTheQuitPopupBringsTheSameWordsBackAtOnce) {
    LoseTheServer();
    TryAgainInVain();
    ASSERT_EQ(Current(), UNREACHABLE);
    Tap("Close");
    ASSERT_TRUE(RunUntil([&] { return Current() == QUIT; }, 5s));
    Popups->SecondaryAction();
    const double kept = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return Current() == UNREACHABLE; }, 5s));
    EXPECT_LT(Time::Now() - kept, 0.8);
    EXPECT_EQ(Exits, 0);
}

TEST_F(Reconnects, TheWatchdogClearsAPopupLeftStandingOverAGoodLink) {
    Handler->HandleReconnectErrorEvent("connection-error");
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    const double shown = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return Current().empty(); }, 5s));
    EXPECT_LE(Time::Now() - shown, 2.6);
}

TEST_F(Reconnects, DisposingWaitsAtMostFiveSecondsForAnEvaluationThatWaitsForAStep) {
    Server.OnAction = nullptr;
    Handler->HandleReconnectErrorEvent("connection-error");
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == RECONNECT; }));
    Popups->PrimaryAction();
    // The server lets the device back in, but gives it no step.
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() == 2 && !Server.Last().Actions.empty(); }));
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(), Frames::SessionJoined(Frames::Session("party-1", "Started", {me}), me));
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("idlebuilder") == 1; }));
    const double start = Time::Now();
    Await(Handler->DisposeAsync(), 10s);
    EXPECT_LE(Time::Now() - start, 5.1);
    // The evaluation ends at its next look, and asks for nothing more.
    RunFor(16s);
    EXPECT_FALSE(Handler->IsReconnecting());
    EXPECT_EQ(Server.CountOf("requesthistory"), 0);
}

// A server that is starting, busy or in a muddle answers the rejoin with a refusal that says nothing of the party:
// the try failed, as over a lost link, and the next one brings the device back into its party. Each refusal ended the
// party, forgetting it, though the server let the device in a moment later.
// The refused link closes without a leave: it was never let in, and a leave could read, to a server that has come
// back, as the builder leaving for good, which gives its place and step away.
TEST_F(Reconnects, ARefusalThatDoesNotSayThatTheSessionIsGoneIsATryThatFailed) {
    for (const int status : {503, 429, 409, 400, 404}) {
        const int refused = Refused;
        // A 404 here answers a device that hosts, as after a party code, for a product that the server does not
        // have: not its party.
        const bool hosts = status == 404;
        // A server that asks to be asked again later was reached, and is busy.
        const std::string popup = status == 503 || status == 429 ? BUSY : RECONNECT;
        if (hosts) Device->Connection->SetConnectSessionId("");
        RefuseTheNext(hosts ? "hostsession" : "joinsession", status);
        Server.Cut(Server.Last());
        ASSERT_TRUE(Server.WaitFor([&] {
            return Refused > refused && !Device->Connection->IsConnected() && !Device->Connection->IsReconnecting() &&
                   Current() == popup;
        })) << status
            << " " << Current();
        RunFor(2s);
        EXPECT_EQ(Current(), popup) << status;
        // A leave would have come before the close.
        ASSERT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; })) << status;
        EXPECT_EQ(Leaves(Server.Last()), 0u) << status;
        EXPECT_FALSE(Handler->IsPartyOver()) << status;
        if (hosts) Device->Connection->SetConnectSessionId("party-1");
        Popups->PrimaryAction();
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsInSession() && Current().empty(); }, 10s))
            << status << " " << Current();
        EXPECT_EQ(Device->Connection->GetSession()->Id, "party-1");
    }
    EXPECT_EQ(Exits, 0);
}

// Try again tapped when the refusal has come but the refused link has not closed yet. That link had opened, so its
// connect was over, and the tap opens a new one. The tap joined the connect of the link that was closing, which ended
// with it, and the device waited on a try that never came.
TEST_F(Reconnects, TryAgainWhileTheRefusedLinkIsStillClosingOpensANewOne) {
    // The refused link's close waits in its socket until the tap.
    Device->Connection->EventMediator().OnErrorEvent += [this](const std::string& type) {
        if (type == "bad-request") Device->HoldsFrames = true;
    };
    RefuseTheNext("joinsession", 503);
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] {
        return Refused == 1 && !Device->Connection->IsConnected() && !Device->Connection->IsReconnecting() &&
               Current() == BUSY;
    })) << Current();
    Popups->PrimaryAction();
    Device->HoldsFrames = false;
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsInSession() && Current().empty(); }, 10s)) << Current();
    EXPECT_EQ(Device->Connection->GetSession()->Id, "party-1");
    EXPECT_EQ(Server.CountOf("joinsession"), 3) << "the first, the refused one, and the tap's";
}

// The refused link's close ends only after the delay of the tap's connect, which opens the same socket again: the
// close is that link's end, and the new connect is still a first connect, whose first word that an avatar is taken
// reaches the avatar chooser. The late end of the close cleared the mark, and that word was dropped.
TEST_F(Reconnects, ARefusedLinkThatClosesOnlyAfterTheNextConnectHasBegunLeavesThatConnectAlone) {
    Device->Connection->EventMediator().OnErrorEvent += [this](const std::string& type) {
        if (type == "bad-request") Device->HoldsFrames = true;
    };
    RefuseTheNext("joinsession", 503);
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Refused == 1 && Current() == BUSY; })) << Current();
    const std::size_t peers = Server.Peers.size();
    Popups->PrimaryAction();
    // The close is held until the server has the tap's link, which comes once the reconnect delay is over.
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers; }, 10s));
    Device->HoldsFrames = false;
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsInSession() && Current().empty(); }, 10s)) << Current();
    std::vector<std::string> heard;
    Device->Manager->OnSimpleMessage += [&](const std::string& type) { heard.push_back(type); };
    Server.Send(Server.Last(), Frames::Message("avatarnotavailable", "{}"));
    EXPECT_TRUE(Server.WaitFor([&] { return !heard.empty(); })) << "the first connect's word was dropped";
    ASSERT_TRUE(Server.WaitFor([&] { return !Server.Peers[peers - 1].IsOpen; }));
    EXPECT_EQ(Leaves(Server.Peers[peers - 1]), 0u);
}

// The refused link's close ends after the tap has begun the next connect, while that connect waits out its reconnect
// delay or for the device's token, before it opens the socket again. The device closed the link, or the server did with
// a code of its own a moment before the device's close, which then carried the server's code. The connect has let that
// link go, and its end is no news of the connection's: the connect goes on over the socket that it has taken, opens
// one link, as a first connect, whose first word that an avatar is taken reaches the avatar chooser, and it is still
// under way, so that a reconnect asked for meanwhile joins it. The close cleared the mark, and that word was dropped; a
// close with the server's code dropped the connect's socket, and the connect ended on it, leaving the device connecting
// for ever, or beside a connect of the close's own.
TEST_F(Reconnects, ARefusedLinkThatClosesWhileTheNextConnectWaitsLeavesThatConnectAlone) {
    struct Case {
        std::string Name;
        /// The server's close, or the device's own.
        WebSocketCloseCode Code;
        bool RetriesALostLink;
        /// The close comes while the connect waits out its delay; else while it waits for its token.
        bool InTheDelay;
    };
    const Case cases[] = {
        {"the device's own close, in the delay", WebSocketCloseCode::Normal, true, true},
        {"the device's own close, before the token", WebSocketCloseCode::Normal, true, false},
        {"the server going away, in the delay", WebSocketCloseCode::Away, true, true},
        {"the server going away, before the token", WebSocketCloseCode::Away, true, false},
        {"a server fault, with no retry of a lost link, in the delay", WebSocketCloseCode::ServerError, false, true},
        {"a server fault, with no retry of a lost link, before the token", WebSocketCloseCode::ServerError, false,
         false},
    };
    // The refused link's close waits in its socket, which raises one event a frame, until the test lets it through.
    Device->EventsPerDispatch = 1;
    std::vector<std::string> errors;
    Device->Connection->EventMediator().OnErrorEvent += [&, this](const std::string& type) {
        errors.push_back(type);
        if (type == "bad-request") Device->HoldsFrames = true;
    };
    std::vector<WebSocketCloseCode> closes;
    Device->Connection->EventMediator().OnCloseEvent += [&](WebSocketCloseCode code) { closes.push_back(code); };
    std::vector<std::string> heard;
    Device->Manager->OnSimpleMessage += [&](const std::string& type) { heard.push_back(type); };
    for (const Case& test : cases) {
        const bool serverCloses = test.Code != WebSocketCloseCode::Normal;
        Device->Connection->SetForceReconnectOnAbnormalClose(true);
        const int refused = Refused;
        // The server refuses the rejoin, and then closes the link itself; the device hears both only once the link has
        // ended on its side, so that its own close comes after the server's.
        Server.OnAction = [&, this](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                    const JsonValue& data) {
            if (action != "joinsession") return Answers(peer, action, data);
            ++Refused;
            if (serverCloses) Device->HoldsFrames = true;
            Server.Send(peer, Refusal(503, "The server is starting; try again in a moment."));
            if (serverCloses)
                Server.Sockets->Connection(peer.Id)->Close("restarting", static_cast<std::uint16_t>(test.Code));
            Server.OnAction = Answers;
        };
        Server.Cut(Server.Last());
        ASSERT_TRUE(Server.WaitFor([&] { return Refused > refused; })) << test.Name;
        if (serverCloses) {
            ASSERT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; })) << test.Name;
            Device->HoldsFrames = false;
        }
        ASSERT_TRUE(Server.WaitFor([&] { return Current() == BUSY && Device->HoldsFrames; })) << test.Name;
        Device->Connection->SetForceReconnectOnAbnormalClose(test.RetriesALostLink);
        closes.clear();
        errors.clear();
        const std::size_t links = Device->Links.size();
        const int sockets = Device->SocketsMade;
        const std::size_t ends = Device->Ends.size();
        Device->Identity->HoldsToken = true;
        Popups->PrimaryAction();
        // Else the close is held until the tap's connect, once the reconnect delay is over, waits for the token.
        if (!test.InTheDelay)
            ASSERT_TRUE(Server.WaitFor([&] { return Device->Identity->HeldFetches() == 1; }, 10s)) << test.Name;
        Device->HoldsFrames = false;
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Ends.size() > ends; }, 10s)) << test.Name;
        EXPECT_EQ(Device->Ends.back(), test.Code) << test.Name;
        EXPECT_EQ(Device->Identity->HeldFetches(), test.InTheDelay ? 0 : 1) << test.Name << ": closed in another wait";
        EXPECT_TRUE(closes.empty()) << test.Name << ": the end of the link let go was told";
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Identity->HeldFetches() == 1; }, 10s)) << test.Name;
        EXPECT_EQ(Device->Connection->GetConnectionState(), ConnectionState::RetrieveSessionToken) << test.Name;
        Device->Identity->ReleaseToken();
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsInSession() && Current().empty(); }, 10s))
            << test.Name << ": " << EnumName(Device->Connection->GetConnectionState()) << " " << Current();
        EXPECT_EQ(Device->SocketsMade, sockets) << test.Name << ": the close took the connect's socket";
        EXPECT_EQ(Device->Links.size(), links + 1) << test.Name << ": the tap's connect opened one link";
        EXPECT_TRUE(errors.empty()) << test.Name << ": " << errors.front();
        heard.clear();
        Server.Send(Server.Last(), Frames::Message("avatarnotavailable", "{}"));
        EXPECT_TRUE(Server.WaitFor([&] { return !heard.empty(); }))
            << test.Name << ": the first connect's word was dropped";
    }
    EXPECT_EQ(Exits, 0);
}

// The words say what the server said: it is busy, for as long as it says so, also when only leaving is left; a try
// that does not reach it says that the party cannot be reached. A busy server was said to be out of reach, and the
// internet to blame.
TEST_F(Reconnects, AServerThatSaysThatItIsBusyIsSaidToBeBusy) {
    const auto refuse = [this](int status) {
        Server.OnAction = [this, status](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                         const JsonValue&) {
            if (action == "joinsession") Server.Send(peer, Refusal(status, "The server is starting; try again."));
        };
    };
    const std::string busy = "Your party's server is busy / It asked us to wait a moment. Try again soon, or leave the "
                             "party.";
    refuse(503);
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == BUSY && !Device->Connection->IsReconnecting(); }));
    EXPECT_EQ(ShownWords(), busy);
    refuse(429);
    TryAgainInVain();
    EXPECT_EQ(Current(), BUSY);
    EXPECT_EQ(ShownWords(), busy);

    // The server is out of reach for the next try.
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::QA);
    TryAgainInVain();
    EXPECT_EQ(Current(), UNREACHABLE);
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    TryAgainInVain();
    EXPECT_EQ(Current(), BUSY);

    RunFor(30s);
    TryAgainInVain();
    ASSERT_EQ(Current(), STILL_BUSY);
    EXPECT_EQ(ShownWords(), "Your party's server is still busy / Leave the party for now, and try again later.");
    Popups->PrimaryAction();
    EXPECT_EQ(Exits, 1);
}

// The server was started again and holds the party no more. Its word that the session is gone, as it has no session
// of that id or has it no longer, is the end of the party, told once with one way home; the offer to try again came
// back after every try, and said that the internet was to blame.
class GoneSessions : public Reconnects, public testing::WithParamInterface<int> {};

TEST_P(GoneSessions, AServerThatHoldsThePartyNoMoreSaysThatItIsOverWithOneWayHome) {
    ForgetTheParty(GetParam());
    Server.Cut(Server.Last());
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == OVER; }, 10s));
    const std::size_t peers = Server.Peers.size();
    RunFor(10s);
    EXPECT_EQ(Current(), OVER);
    EXPECT_EQ(Server.Peers.size(), peers) << "no try after the word";
    EXPECT_FALSE(Device->Connection->IsConnected());
    EXPECT_EQ(Handler->FailedTries(), 0);
    EXPECT_EQ(Exits, 0);
    Popups->PrimaryAction();
    EXPECT_EQ(Exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, GoneSessions, testing::Values(404, 410));

// A try opens the link, and the server then turns it away: each such try counts, so that the tries come to their end,
// and the offer to rejoin stays until the device is in its session again, not only on the link.
TEST_F(Reconnects, ATryThatOpensTheLinkButIsNotLetInIsAFailedTry) {
    LoseTheServer();
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    // The server opens the link, and fails the join.
    Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "joinsession")
            Server.Send(peer, Frames::Message("responsemessage", R"({"Type":"internal-server-error",)"
                                                                 R"("IsSuccess":false,"StatusCode":500})"));
    };
    for (int tries = 1; tries <= ReconnectHandler::MOST_TRIES; ++tries) {
        const std::size_t peers = Server.Peers.size();
        Popups->PrimaryAction();
        ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers && Server.CountOf("joinsession") > 0; }));
        EXPECT_NE(Current(), "") << "the link is open, but the device is not back; try " << tries;
        ASSERT_TRUE(Server.WaitFor([&] { return Handler->FailedTries() == tries && !TryAgainIsWaiting(); }));
        EXPECT_EQ(Current(), UNREACHABLE);
    }
    RunFor(30s);
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == LOST; }));
}

// The word that the party is over takes the place of the offer to rejoin whose try the server refused, and nothing
// comes after it, whichever of its buttons leads home.
TEST_F(Reconnects, ThePartyOverFollowsTheOfferToRejoinThatATryOpened) {
    LoseTheServer();
    ASSERT_EQ(Current(), RECONNECT);
    ForgetTheParty();
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Current() == OVER; }, 10s));
    EXPECT_EQ(Handler->FailedTries(), 0);
    RunFor(1s);
    Tap("Close");
    EXPECT_EQ(Exits, 1);
    RunFor(5s);
    EXPECT_NE(Current(), RECONNECT);
    EXPECT_NE(Current(), QUIT);
}

/// The party as the device last heard it before its link was lost, and the words of the question that follows the
/// offer to rejoin.
struct QuestionCase {
    const char* Name;
    const char* Message;
    /// The other builder's state text.
    const char* Other;
    const char* Words;
};

/// The handler words its question as the experience has it do.
struct ReconnectsWorded : Reconnects {
    void SetUp() override {
        Reconnects::SetUp();
        Handler->SetLocalization(Host->Factory->LocalizationService);
    }
    /// The title and the text of the question whether to leave, once the builder has closed the offer to rejoin.
    std::string QuestionAfterClosingTheOffer() {
        Tap("Close");
        if (!RunUntil([&] { return Current() == QUIT; }, 5s)) return "no question";
        return ShownWords();
    }
};

struct ReconnectsQuestion : ReconnectsWorded, testing::WithParamInterface<QuestionCase> {};

// The question speaks of the others going on only while one of them is there.
TEST_P(ReconnectsQuestion, SpeaksOfTheOthersOnlyWhileOneIsThere) {
    const QuestionCase& test = GetParam();
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    const std::string other = Frames::Builder("b-2", "install-b", 1, test.Other);
    Server.Send(Server.Last(),
                Frames::Message(test.Message, R"({"Session":)" + Frames::Session("party-1", "Started", {me, other}) +
                                                  R"(,"Builder":)" + other + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->Session()->Builders().size() == 2; }));
    ASSERT_NO_FATAL_FAILURE(LoseTheServer());
    EXPECT_EQ(QuestionAfterClosingTheOffer(), std::string("Leave the party? / ") + test.Words);
}

INSTANTIATE_TEST_SUITE_P(, ReconnectsQuestion,
                         testing::Values(QuestionCase{"OtherThere", "builderjoinedsession", "",
                                                      "The others can go on building without you."},
                                         QuestionCase{"OtherAway", "builderleftsession", "Disconnected",
                                                      "Nobody else is in your party right now."}),
                         [](const testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.Name); });

// The try to rejoin brings the word that the party has finished its model while the offer still stands, waiting for
// the step that the device asks for: the question that closing the offer brings says that the model is finished.
TEST_F(ReconnectsWorded, TheQuestionOnAModelFinishedMeanwhileSaysSo) {
    LoseTheServer();
    Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        const std::string me = Frames::Builder("b-1", "install-a", 0);
        const std::string other = Frames::Builder("b-2", "install-b", 1);
        if (action == "joinsession")
            Server.Send(peer, Frames::SessionJoined(Frames::Session("party-1", "Completed", {me, other}), me));
    };
    Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
    Popups->PrimaryAction();
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("idlebuilder") > 0; }, 10s));
    ASSERT_TRUE(Device->Manager->Session()->IsCompleted());
    ASSERT_EQ(Current(), RECONNECT);
    EXPECT_EQ(QuestionAfterClosingTheOffer(), "Leave the party? / Your party has finished its model.");
    // Staying brings no offer back over the finished model.
    Popups->SecondaryAction();
    RunFor(2s);
    EXPECT_EQ(Current(), "");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
