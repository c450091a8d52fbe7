#include <algorithm>
#include <future>

#include <gmock/gmock.h>

#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/web-socket/WebSocketApplicationMonitor.h"
#include "co-building/web-socket/WebSocketConnectionMonitor.h"
#include "engine/async/MainThreadReads.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"
#include "samples/co-building/HostileFrames.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/co-building/TestEndpoints.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

/// The connection's own events, as text.
struct ConnectionEvents : testing::Test {
    // Its disposal still reports to the fixture's listeners.
    ~ConnectionEvents() override { Device->DestroyImmediate(); }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    std::vector<std::string> Errors;
    std::vector<std::string> Simple;

    void SetUp() override {
        IWebSocketEventMediator& events = Device->Connection->EventMediator();
        events.OnErrorEvent += [this](const std::string& type) { Errors.push_back(type); };
        events.OnSimpleMessage += [this](const std::string& type) { Simple.push_back(type); };
    }
    void Send(const std::string& frame) { Server.Send(Server.Last(), frame); }
};

TEST_F(ConnectionEvents, WithoutATokenWhileTheAccountIsOnItNeverConnects) {
    Device->Identity->DisableTavoId = false;
    Device->Manager->HostSession("70431");
    RunFrames(5);
    EXPECT_THAT(Errors, ElementsAre("not-a-valid-token"));
    EXPECT_EQ(Device->Connection->GetConnectionState(), ConnectionState::Error);
    EXPECT_TRUE(Server.Peers.empty());
}

// Of these, only the failed response is an error: the frames that are no message raise nothing.
TEST_F(ConnectionEvents, OnlyAFailedResponseIsAnErrorAndOnlyTheFirstAvatarRefusalIsTold) {
    Device->JoinStartedSession("party-1", "b-1");
    for (const char* frame : {R"({"Message":{}})", R"({"MessageType":"weather","Message":{}})", "null",
                              R"({"MessageType":"AvatarNotAvailable","Message":{}})",
                              R"({"MessageType":"avatarnotavailable","Message":{}})",
                              R"({"MessageType":"responsemessage","Message":{"IsSuccess":false,"StatusCode":500}})",
                              R"({"MessageType":"maxbuildersreached","Message":{}})"})
        Send(frame);
    ASSERT_TRUE(Server.WaitFor([&] { return Simple.size() == 2; }));
    EXPECT_THAT(Errors, ElementsAre("internal-server-error"));
    EXPECT_THAT(Simple, ElementsAre("avatarnotavailable", "maxbuildersreached"));
}

TEST_F(ConnectionEvents, AnUnansweredFrameProbesTheServerAndReportsItUnreachable) {
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    RunFor(6s);
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Rest.CountOf("/api/v1/Configuration") > 0; }));
    EXPECT_TRUE(Errors.empty());

    // The REST endpoint of another environment cannot be reached.
    Device->Endpoints->SetServiceEnvironment(ServiceBackend::QA);
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }));
    RunFor(6s);
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
}

// The server never answers keepalives, so an idle party always has a frame unanswered. A probe that reaches the REST
// endpoint settles it: the next probe waits for the next keepalive and the whole interval after it.
TEST_F(ConnectionEvents, AnIdleSessionIsProbedOnceForEachUnansweredKeepaliveAndNoMore) {
    Device->JoinStartedSession("party-1", "b-1");
    const int before = Server.Rest.CountOf("/api/v1/Configuration");
    RunFor(2min);
    const std::size_t keepalives = Device->TimesOf("keepalive").size();
    ASSERT_GE(keepalives, 4u);
    const int probes = Server.Rest.CountOf("/api/v1/Configuration") - before;
    EXPECT_LE(probes, static_cast<int>(keepalives));
    EXPECT_GE(probes, static_cast<int>(keepalives) - 1) << "an unanswered keepalive was never checked";
    EXPECT_TRUE(Errors.empty());
}

// What the device sends while a probe waits for its answer is not settled by that answer: it gets a probe of its own,
// the whole interval after it went. The frames are of the kind that the server never answers, as keepalives.
TEST_F(ConnectionEvents, AFrameSentWhileAProbeWaitsIsProbedForInItsTurn) {
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    Server.Rest.ServeWith("/api/v1/Configuration", [answered](const LoopbackServer::Request&) {
        answered.wait();
        return LoopbackServer::Answer{.Body = "{}"};
    });
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->ActionsHandler().SendKeepAlive().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Rest.CountOf("/api/v1/Configuration") == 1; }));
    Device->Connection->ActionsHandler().SendKeepAlive().Forget();
    RunFrames(1);
    answer.set_value();
    RunFor(3s);
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Configuration"), 1) << "probed again at once";
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Rest.CountOf("/api/v1/Configuration") == 2; }))
        << "the frame sent during the probe was never checked";
    RunFor(30s);
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Configuration"), 2);
    EXPECT_TRUE(Errors.empty());
}

// A server that answers its probes but nothing on the link: what the device asked is reported lost after a few
// probes, one an interval, and the link is let go without a leave, where the device waited for ever. Any frame that
// comes in answers, and starts the count again.
TEST_F(ConnectionEvents, WhatTheServerNeverAnswersOnTheLinkIsReportedAfterAFewAnsweredProbes) {
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    const int before = Server.Rest.CountOf("/api/v1/Configuration");
    const auto probes = [&] { return Server.Rest.CountOf("/api/v1/Configuration") - before; };
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return probes() == 2; }, 30s));
    // The answer is read before the clock runs on: a slow loopback must not let a probe's interval pass without it.
    const std::uint64_t read = Device->Connection->FramesRead();
    Send(Frames::Message("responsemessage", R"({"Type":"succesfull-request","IsSuccess":true,"StatusCode":200})"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesRead() > read; }));
    RunFor(20s);
    EXPECT_EQ(probes(), 2) << "an answer settles what was asked";
    EXPECT_TRUE(Errors.empty());

    Device->Connection->ActionsHandler().SendIdleBuilder().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }, 60s));
    EXPECT_EQ(probes(), 2 + WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER);
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
    EXPECT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; }));
    EXPECT_EQ(std::ranges::count(Server.Last().Actions, "leavesession"), 0) << "the builder comes back into its place";
}

// A server out of reach makes the monitor forget what waited for an answer, and the probes that it had, as a reconnect
// does: the next answer lost is told after its whole count of answered probes, not after what an earlier one left.
TEST_F(ConnectionEvents, AfterAServerOutOfReachALostAnswerHasItsWholeCountOfProbes) {
    constexpr int MOST = WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER;
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    const auto probes = [&, before = Server.Rest.CountOf("/api/v1/Configuration")] {
        return Server.Rest.CountOf("/api/v1/Configuration") - before;
    };
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return probes() == MOST - 1; }, 30s));
    Device->Endpoints->SetServiceEnvironment(ServiceBackend::QA);
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }, 30s));
    EXPECT_TRUE(Server.Last().IsOpen);

    Device->Endpoints->SetServiceEnvironment(ServiceBackend::PRODUCTION);
    const int before = probes();
    Device->Connection->ActionsHandler().SendIdleBuilder().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return Errors.size() == 2; }, 60s));
    EXPECT_EQ(probes() - before, MOST);
    EXPECT_THAT(Errors, ElementsAre("connection-error", "connection-error"));
    EXPECT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; })) << "the silent link was kept";
}

// A server out of reach is told as a lost link, though the link stays open. The first message that then comes on it
// says that the server is heard again, and the link was not lost after all; the messages after it say nothing more.
TEST_F(ConnectionEvents, AServerOutOfReachThatSpeaksAgainOnTheOpenLinkIsToldAsHeardAgainOnce) {
    int heardAgain = 0;
    Device->Connection->EventMediator().OnLinkHeardAgain += [&] { ++heardAgain; };
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Endpoints->SetServiceEnvironment(ServiceBackend::QA);
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }, 30s));
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
    ASSERT_TRUE(Device->Connection->IsInSession());
    EXPECT_EQ(heardAgain, 0);

    for (int answer = 0; answer < 2; ++answer) {
        const std::uint64_t read = Device->Connection->FramesRead();
        Send(Frames::Message("responsemessage", R"({"Type":"succesfull-request","IsSuccess":true,"StatusCode":200})"));
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesRead() > read; }));
        EXPECT_EQ(heardAgain, 1) << "after message " << answer + 1;
    }
}

// The server answers on the link while the probe of its endpoint waits, and the probe then runs out: the link was
// heard, and is not told lost.
TEST_F(ConnectionEvents, AMessageThatComesWhileTheEndpointIsProbedKeepsTheLinkFromBeingToldLost) {
    const LogCapture log;
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<int> probes = 0;
    Server.Rest.ServeWith("/api/v1/Configuration", [answered, &probes](const LoopbackServer::Request&) {
        ++probes;
        answered.wait();
        return LoopbackServer::Answer{.Body = "{}"};
    });
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return probes == 1; }, 30s));
    const std::uint64_t read = Device->Connection->FramesRead();
    Send(Frames::Message("responsemessage", R"({"Type":"succesfull-request","IsSuccess":true,"StatusCode":200})"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesRead() > read; }));
    RunFor(Seconds(WebSocketConnectionMonitor::PROBE_TIMEOUT) + 1s);
    EXPECT_TRUE(log.Has("HasInternetConnection timed out")) << "the probe did not run out";
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    answer.set_value();
}

// A probe still under way when the device connects again is about the link before, which is gone: when it runs out
// there, unanswered, the new link hears nothing of it.
TEST_F(ConnectionEvents, AProbeOfTheLinkBeforeTellsTheNewLinkNothing) {
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<int> probes = 0;
    // The first probe is never answered; those after it are, at once.
    Server.Rest.ServeWith("/api/v1/Configuration", [answered, &probes](const LoopbackServer::Request&) {
        if (probes++ == 0) answered.wait();
        return LoopbackServer::Answer{.Body = "{}"};
    });
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    ASSERT_TRUE(Server.WaitFor([&] { return probes == 1; }));
    Await(Device->Connection->DoDisconnectAsync());
    Device->JoinStartedSession("party-1", "b-1");
    RunFor(Seconds(WebSocketConnectionMonitor::PROBE_TIMEOUT) + 1s);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_TRUE(Device->Connection->IsInSession());
    answer.set_value();
}

// Frames that had come when the wait for an answer ran out may hold the answer, so the wait ends only once they are
// read. Here the device reads nothing for longer than the wait, though not for as long again, and then the answer
// behind frames that say nothing: nothing is probed or reported.
TEST_F(ConnectionEvents, TheFramesThatHadComeWhenTheWaitRanOutAreReadBeforeItEnds) {
    Device->EventsPerDispatch = 1;
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    // With a step in hand the device asks for none.
    Send(Frames::BuildStep("step-1"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->CurrentBuildStep != nullptr; }));
    const int probes = Server.Rest.CountOf("/api/v1/Configuration");
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    RunFrames(1);
    Device->HoldsFrames = true;
    for (int frame = 0; frame < 6; ++frame) Send("null");
    Send(R"({"MessageType":"maxbuildersreached"})");
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesWaiting() == 7; }));
    RunFor(1.5 * Seconds(Device->Options.ConnectionMonitorInterval));
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Configuration"), probes) << "probed while the answer waited";
    Device->HoldsFrames = false;
    RunFrames(7);
    EXPECT_THAT(Simple, ElementsAre("maxbuildersreached"));
    RunFor(2 * Seconds(Device->Options.ConnectionMonitorInterval));
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Configuration"), probes) << "the answer settled nothing";
    EXPECT_EQ(Device->SentActions.back().Action, "startbuild");
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// However long what had come when the wait ran out stays unread, as behind frames that are each slow to read, it holds
// the monitor off one interval in all: the lost answer is told within the monitor's own time, and the link is let go.
TEST_F(ConnectionEvents, FramesThatStayUnreadHoldTheMonitorOffNoLongerThanItsOwnTime) {
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Send(Frames::BuildStep("step-1"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->CurrentBuildStep != nullptr; }));
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    RunFrames(1);
    const double sent = Time::Now();
    Device->HoldsFrames = true;
    Send("null");
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesWaiting() == 1; }));
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }, 2min)) << "the lost answer was never told";
    const double wait = Device->Options.ConnectionMonitorInterval;
    constexpr int PROBES = WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER;
    EXPECT_LE(Time::Now() - sent, 2 * wait + PROBES * (WebSocketConnectionMonitor::PROBE_TIMEOUT + wait));
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
    EXPECT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; })) << "the link was kept";
    EXPECT_EQ(Device->Connection->FramesWaiting(), 1u);
}

// Frames that no handler reads as a message, whatever their shape, sent faster than the device reads them, hold neither
// of the monitor's waits: what had come when a wait ran out is read, and what comes after cannot put it off, nor
// answers. One a frame, the device reads far fewer in the monitor's time than the server sends here, and the link keeps
// some waiting all through.
struct JunkThatKeepsComing : ConnectionEvents {
    /// More than the device reads in a minute.
    static constexpr int FRAMES = 5000;

    void SendJunk(const ScriptedCoBuildingServer::Peer& peer) const {
        for (int frame = 0; frame < FRAMES; ++frame) Server.Send(peer, std::string(JUNK[frame % JUNK.size()]));
    }

    /// The time at which an error was first reported, on the clock that the wait counts.
    std::optional<double> ErrorAt(const std::function<double()>& clock) {
        const bool reported = Server.WaitFor([&] { return !Errors.empty(); }, 120s);
        return reported ? std::optional(clock()) : std::nullopt;
    }

    /// What no handler reads as a message, as the sample server's junked link sends it.
    static inline const std::span<const std::string_view> JUNK = Samples::JunkFrames();
};

// The REST endpoint cannot be reached: the lost answer is told once the monitor's wait and its probe are over.
TEST_F(JunkThatKeepsComing, HidesNoLostAnswer) {
    Device->EventsPerDispatch = 1;
    Device->Connection->SetKeepAlive(false);
    Device->JoinStartedSession("party-1", "b-1");
    Device->Endpoints->SetServiceEnvironment(ServiceBackend::QA);
    Device->Connection->ActionsHandler().SendStartBuilding().Forget();
    const double sent = Time::Now();
    SendJunk(Server.Last());
    const std::optional<double> told = ErrorAt([] { return Time::Now(); });
    ASSERT_TRUE(told) << "the lost answer was never told";
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
    const double wait = Device->Options.ConnectionMonitorInterval;
    EXPECT_GE(*told - sent, wait);
    EXPECT_LE(*told - sent, wait + WebSocketConnectionMonitor::PROBE_TIMEOUT + 1) << "the junk put the wait off";
    EXPECT_GT(Device->Connection->FramesWaiting(), 0u) << "the junk had all been read";
}

// A join that only junk answers ends at its time-out, and the link is let go.
TEST_F(JunkThatKeepsComing, HidesNoUnansweredJoin) {
    Device->EventsPerDispatch = 1;
    Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "hostsession") SendJunk(peer);
    };
    Device->Manager->HostSession("70431");
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("hostsession") == 1; }));
    const double asked = Time::UnscaledNow();
    const std::optional<double> told = ErrorAt([] { return Time::UnscaledNow(); });
    ASSERT_TRUE(told) << "the unanswered join was never told";
    EXPECT_THAT(Errors, ElementsAre("connection-error"));
    const double timeOut = Limits::CO_BUILDING_JOIN_TIMEOUT.count();
    EXPECT_GE(*told - asked, timeOut - 1);
    EXPECT_LE(*told - asked, timeOut + 1) << "the junk put the time-out off";
    EXPECT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; }));
}

// The server answers hosting, but in a form that the device cannot take: a session of one builder more than a device
// takes in, a builder's place out of the range of its number, no payload, one without the session joined, a response
// that says nothing, or a packed payload that does not unpack. The join ends at once as one that cannot be read, not
// after its time-out, nor as a link that was lost, and the link is let go; nothing of the session reaches the
// screens.
TEST_F(ConnectionEvents, AnAnswerToTheJoinThatCannotBeTakenEndsItAtOnce) {
    std::vector<std::string> crowd;
    for (std::size_t builder = 0; builder <= Limits::MOST_CO_BUILDING_BUILDERS; ++builder)
        crowd.push_back(Frames::Builder(Format("b-{0}", builder), Format("install-{0}", builder), int(builder)));
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    const std::vector<std::pair<std::string, std::string>> answers{
        {"a crowd", Frames::SessionJoined(Frames::Session("party-7", "Lobby", crowd), me)},
        {"a place out of range",
         Frames::SessionJoined(Frames::Session("party-7", "Lobby", {me}),
                               R"({"Id":"b-1","InstallId":"install-a","BuilderIndex":4294967296})")},
        {"no payload", R"({"MessageType":"sessionjoined"})"},
        {"no session", Frames::Message("sessionjoined", R"({"Builder":)" + me + "}")},
        {"a session without its id",
         Frames::Message("sessionjoined", R"({"Session":{"Builders":[]},"Builder":)" + me + "}")},
        {"a response without its payload", R"({"MessageType":"responsemessage"})"},
        // Its type read from the text alone, written as the server likes.
        {"an answer cut short", R"({"MessageType":"SessionJoined","Message":{"Session":{"Id":"party-7",)"},
        // Read on a worker, as every packed frame is.
        {"a packed payload of no base64", R"({"MessageType":"sessionjoined","Compression":"Brotli","Message":"*"})"},
        {"a packed payload that unpacks to no JSON",
         Format(R"({{"MessageType":"sessionjoined","Compression":"Brotli","Message":"{0}"}})",
                ToBase64(CompressBrotli(AsBytes("{\"Session\":"))))},
    };
    std::vector<std::string> sessions;
    Device->Manager->OnSessionMessage +=
        [&](const std::string& type, const auto&, const auto&) { sessions.push_back(type); };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        Errors.clear();
        sessions.clear();
        Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action == "hostsession") Server.Send(peer, answer);
        };
        const std::size_t links = Server.Peers.size();
        Device->Manager->HostSession("70431");
        ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > links && Server.CountOf("hostsession") > 0; }));
        const double asked = Time::UnscaledNow();
        ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }, 30s)) << "the answer was never told";
        EXPECT_LT(Time::UnscaledNow() - asked, Limits::CO_BUILDING_JOIN_TIMEOUT.count() / 2)
            << "the join waited for an answer that had come";
        EXPECT_THAT(Errors, ElementsAre("message-parsing-error"));
        EXPECT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; })) << "the link was kept";
        EXPECT_THAT(sessions, testing::IsEmpty());
        EXPECT_FALSE(Device->Connection->IsInSession());
        RunFor(1s);
        EXPECT_THAT(Errors, ElementsAre("message-parsing-error")) << "the link was told as lost too";
    }
}

// Each frame that no handler reads as a message writes one warning of one kind, and nothing else: no echo of the frame,
// no error with its call stack. The log holds them back like any flood: ten lines a second, and then their count.
TEST_F(JunkThatKeepsComing, IsLoggedAsOneKindOfLineAndHeldLikeAnyFlood) {
    constexpr std::size_t FLOOD = 550;
    Device->JoinStartedSession("party-1", "b-1");
    // What a test before this one in the process left held back is told by then.
    RunFor(2s);
    const LogCapture log;
    const double began = Time::Real();
    const std::uint64_t before = Device->Connection->FramesRead();
    for (std::size_t frame = 0; frame < FLOOD; ++frame) Send(std::string(JUNK[frame % JUNK.size()]));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesRead() - before == FLOOD; }));
    const double seconds = Time::Real() - began;
    RunFor(2s);
    constexpr std::string_view KIND = "that is no message";
    std::size_t lines = 0;
    std::size_t heldBack = 0;
    for (const LogEntry& entry : log.Entries) {
        // The device's own actions, which its timers may send meanwhile, are no part of the junk.
        if (entry.Message.starts_with("SendWebSocketMessage ")) continue;
        EXPECT_NE(entry.Message.find(KIND), std::string::npos) << "another line: " << entry.Message;
        EXPECT_EQ(entry.Type, LogType::Warning) << entry.Message;
        ++lines;
        if (const std::size_t more = entry.Message.find(" (and "); more != std::string::npos)
            heldBack += std::stoul(entry.Message.substr(more + 6)) + 1;
        else
            ++heldBack;
    }
    EXPECT_LE(lines, 11 * (static_cast<std::size_t>(seconds) + 2)) << "the junk was not held back as one kind";
    EXPECT_EQ(heldBack, FLOOD) << "the count of the lines held back";
    EXPECT_TRUE(Errors.empty()) << Errors.front();

    // A message after them is read, and logged, as ever.
    Send(R"({"MessageType":"nostepsavailable"})");
    ASSERT_TRUE(Server.WaitFor([&] { return !Simple.empty(); }));
    EXPECT_TRUE(log.Has(R"({"MessageType":"nostepsavailable"})"));

    // What is read while the link goes is let go unread, and echoed no more than before.
    const LogCapture going;
    Device->HoldsFrames = true;
    for (const std::string_view frame : JUNK) Send(std::string(frame));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesWaiting() == JUNK.size(); }));
    const Task<> left = Device->Connection->DoDisconnectAsync();
    Device->HoldsFrames = false;
    ASSERT_TRUE(Server.WaitFor([&] { return left.IsCompleted(); }));
    EXPECT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesWaiting() == 0; })) << "frames were kept";
    for (const LogEntry& entry : going.Entries)
        EXPECT_EQ(std::ranges::find(JUNK, entry.Message), JUNK.end()) << "echoed: " << entry.Message;
    EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(ConnectionEvents, ALargeOrPackedFrameIsReadOnAWorkerAndWhatCameAfterItWaitsItsTurn) {
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->EventMediator().OnBuildHistoryResponseMessage +=
        [this](const auto& history) { Simple.push_back(Format("history {0}", history->StepHistory.size())); };
    const auto history = [](int entries) {
        std::string steps;
        for (int entry = 0; entry < entries; ++entry)
            steps += Format(R"({0}{{"StepId":"step-{1}","StepName":"a step of the model"}})", entry ? "," : "", entry);
        return R"({"StepHistory":[)" + steps + "]}";
    };
    const std::string large = history(2000);
    ASSERT_GT(large.size(), std::size_t{64} << 10);
    Send(R"({"MessageType":"stephistory","Message":)" + large + "}");
    Send(R"({"MessageType":"nostepsavailable"})");
    Send(Format(R"({{"MessageType":"stephistory","Compression":"Brotli","Message":"{0}"}})",
                ToBase64(CompressBrotli(AsBytes(history(3))))));
    Send(R"({"MessageType":"maxbuildersreached"})");
    ASSERT_TRUE(Server.WaitFor([&] { return Simple.size() == 4; }));
    EXPECT_THAT(Simple, ElementsAre("history 2000", "nostepsavailable", "history 3", "maxbuildersreached"));
    EXPECT_TRUE(Errors.empty());
}

// A large frame that is refused on a worker is read there alone: the type that it names for whoever waits for its
// answer is read there too, not again on the main thread, however late in the frame it stands.
TEST_F(ConnectionEvents, ALargeFrameRefusedOnAWorkerIsNotReadAgainOnTheMainThread) {
    Device->JoinStartedSession("party-1", "b-1");
    std::vector<std::string> refused;
    Device->Connection->EventMediator().OnMessageRefused += [&](const std::string& type) { refused.push_back(type); };
    std::string entries;
    for (std::size_t entry = 0; entry <= Limits::MOST_CO_BUILDING_MESSAGE_VALUES; ++entry) entries += "{},";
    const std::string frame = R"({"Message":{"StepHistory":[)" + entries + R"({}]},"MessageType":"stephistory"})";
    const std::uint64_t before = FrameLoop::BytesReadOnMainThread();
    Send(frame);
    ASSERT_TRUE(Server.WaitFor([&] { return !refused.empty(); }));
    EXPECT_THAT(refused, ElementsAre("stephistory"));
    EXPECT_LT(FrameLoop::BytesReadOnMainThread() - before, frame.size() / 10);
}

// A packed frame of nothing has nothing to unpack: it is refused in its turn, where it came, and holds back none of the
// frames behind it, as a flood of them held the frames a worker's read each.
TEST_F(ConnectionEvents, APackedFrameOfNothingIsRefusedInItsTurnAndHoldsNothingBack) {
    Device->JoinStartedSession("party-1", "b-1");
    Device->HoldsFrames = true;
    Send(R"({"MessageType":"stephistory","Compression":"Brotli","Message":""})");
    Send(R"({"MessageType":"nostepsavailable"})");
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->FramesWaiting() == 2; }));
    const std::uint64_t before = Device->Connection->FramesRead();
    Device->HoldsFrames = false;
    RunFrames(1);
    EXPECT_EQ(Device->Connection->FramesRead() - before, 2u) << "in the frame that raised them";
    EXPECT_THAT(Simple, ElementsAre("nostepsavailable"));
    EXPECT_TRUE(Errors.empty());
}

TEST_F(ConnectionEvents, DisposingLeavesTheSessionOnceAndTheAppMonitorGoesWithIt) {
    std::vector<std::string> heard;
    IWebSocketEventMediator& events = Device->Connection->EventMediator();
    events.OnApplicationPauseEvent += [&](bool paused) { heard.push_back(paused ? "paused" : "resumed"); };
    events.OnApplicationFocusEvent += [&](bool focused) { heard.push_back(focused ? "focused" : "unfocused"); };
    Device->JoinStartedSession("party-1", "b-1");
    FrameLoop::PauseChanged()(true);
    FrameLoop::PauseChanged()(false);
    FrameLoop::FocusChanged()(false);
    EXPECT_THAT(heard, ElementsAre("paused", "resumed", "unfocused"));
    EXPECT_EQ(FindComponents<WebSocketApplicationMonitor>().size(), 1);

    const Task<> disposed = Device->Connection->DisposeAsync();
    Device->Connection->Dispose();
    ASSERT_TRUE(Server.WaitFor([&] { return disposed.IsCompleted() && !Server.Last().IsOpen; }));
    EXPECT_EQ(Server.CountOf("leavesession"), 1);
    RunFrames(1);
    EXPECT_TRUE(FindComponents<WebSocketApplicationMonitor>().empty());
    EXPECT_FALSE(Device->Connection->IsConnected());
}

TEST_F(ConnectionEvents, DisposingWithoutWaitingStillLeavesTheSession) {
    Device->JoinStartedSession("party-1", "b-1");
    Device->Connection->Dispose();
    ASSERT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; }));
    EXPECT_EQ(Server.CountOf("leavesession"), 1);
}

// A link that the server has not let in has no place in the party to give up: the child leaves while its join waits
// for the answer, or once its party code was refused.
TEST_F(ConnectionEvents, ALinkThatWasNotLetInClosesWithoutALeave) {
    Device->Manager->JoinSessionWithPin("123456");
    ASSERT_TRUE(Server.WaitFor([&] { return !Server.Peers.empty() && !Server.Last().Actions.empty(); }));
    const Task<> unanswered = Device->Connection->DoDisconnectAsync();
    ASSERT_TRUE(Server.WaitFor([&] { return unanswered.IsCompleted() && !Server.Last().IsOpen; }));

    Device->Manager->JoinSessionWithPin("123456");
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() == 2 && !Server.Last().Actions.empty(); }));
    Send(Frames::Message("wrongorexpiredpincode", "{}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Simple.size() == 1; }));
    Device->Connection->Dispose();
    ASSERT_TRUE(Server.WaitFor([&] { return !Server.Last().IsOpen; }));
    EXPECT_EQ(Server.CountOf("leavesession"), 0);
}

TEST_F(ConnectionEvents, ALostLinkIsRetriedOnceQuietlyAndOnlyAFailedRetryIsReported) {
    std::vector<std::string> heard;
    IWebSocketEventMediator& events = Device->Connection->EventMediator();
    events.OnReconnectEvent += [&](ReconnectionState state) { heard.push_back(std::string(EnumName(state))); };
    events.OnCloseEvent += [&](WebSocketCloseCode code) { heard.push_back("close " + std::string(EnumName(code))); };
    events.OnErrorEvent += [&](const std::string& type) { heard.push_back(type); };
    struct Case {
        std::string Name;
        ServiceBackend RetryAt;
        std::vector<std::string> Heard;
    };
    const Case cases[] = {
        {"rejoined",
         ServiceBackend::PRODUCTION,
         {"socket-connection-error", "BeforeDisconnect", "BeforeReconnect", "Default"}},
        // The retry's own error returns the state to the default before its close is reported.
        {"turned away",
         ServiceBackend::QA,
         {"socket-connection-error", "BeforeDisconnect", "BeforeReconnect", "Default", "socket-connection-error",
          "connection-error", "close Abnormal"}},
    };
    for (const Case& test : cases) {
        Device->Connection->SetVarnelBackendServiceEnvironment(ServiceBackend::PRODUCTION);
        Device->JoinStartedSession("party-1", "b-1");
        heard.clear();
        Errors.clear();
        const int sockets = Device->SocketsMade;
        const std::size_t links = Device->Links.size();
        Device->Connection->SetVarnelBackendServiceEnvironment(test.RetryAt);
        // A busy server takes the rejoin in late, after the device has heard that its link is open again; the next
        // join must still be answered on its own link.
        const bool rejoins = test.RetryAt == ServiceBackend::PRODUCTION;
        if (rejoins) Server.HoldNextAccept(3s);
        Server.Cut(*Server.PeerOfLink(Device->Links.back()));
        ASSERT_TRUE(Server.WaitFor([&] {
            return heard.size() >= test.Heard.size() &&
                   (!rejoins || (Device->Links.size() > links && Server.HasHeard(Device->Links.back(), "joinsession")));
        })) << test.Name;
        RunFor(2s);
        EXPECT_EQ(heard, test.Heard) << test.Name;
        EXPECT_EQ(Device->SocketsMade, sockets + 1) << test.Name;
        EXPECT_FALSE(Device->Connection->IsReconnecting()) << test.Name;
    }
}

// The server's thread is busy as the device rejoins: the rejoin link is taken in only after the device has moved on
// to its next join, on a link of its own. That join is the one answered.
TEST_F(ConnectionEvents, AJoinIsAnsweredOnItsOwnLinkWhenTheServerTakesTheRejoinBeforeItInLate) {
    Device->JoinStartedSession("party-1", "b-1");
    Server.HoldNextAccept(3s);
    Server.Cut(*Server.PeerOfLink(Device->Links.back()));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Links.size() == 2 && Device->Connection->IsConnected(); }));
    ASSERT_EQ(Server.PeerOfLink(Device->Links.back()), nullptr) << "the rejoin was taken in at once";
    Device->JoinStartedSession("party-1", "b-1");
    EXPECT_EQ(Device->Links.size(), 3u);
    EXPECT_TRUE(Server.HasHeard(Device->Links[1], "joinsession"));
    EXPECT_TRUE(Device->Connection->IsInSession());
}

TEST_F(ConnectionEvents, ALinkLostAfterHostingOrJoiningByCodeRejoinsThatSessionAndHostingAgainHostsAnew) {
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "hostsession" || action == "joinwithpincode")
            Server.Send(peer, Frames::SessionJoined(Frames::Session("party-7", "Lobby", {me}), me));
    };
    for (const std::string& first : {"hostsession", "joinwithpincode"}) {
        if (first == "hostsession")
            Device->Manager->HostSession("70431");
        else
            Device->Manager->JoinSessionWithPin("123456");
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->IsInSession(); })) << first;
        EXPECT_EQ(Server.Last().Actions.front(), first);
        const std::size_t peers = Server.Peers.size();
        Server.Cut(Server.Last());
        ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers && !Server.Last().Actions.empty(); }))
            << first;
        EXPECT_EQ(Server.Last().Actions.front(), "joinsession") << first;
        EXPECT_EQ(Server.Last().Frames.front()["data"]["SessionId"].AsString(), "party-7") << first;
        EXPECT_EQ(Server.Last().Frames.front()["data"]["ProductNumber"].AsString(), "70431") << first;
        Await(Device->Connection->DoDisconnectAsync());
    }
    const std::size_t peers = Server.Peers.size();
    Device->Manager->HostSession("70431");
    ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers && !Server.Last().Actions.empty(); }));
    EXPECT_EQ(Server.Last().Actions.front(), "hostsession") << "a new start hosts, whatever came before";
}

TEST_F(ConnectionEvents, AClosedLinkKeepsItsSocketForTheNextConnectAndListenersAreNeverDoubled) {
    std::vector<std::string> closes;
    Device->Connection->EventMediator().OnCloseEvent +=
        [&](WebSocketCloseCode code) { closes.push_back(std::string(EnumName(code))); };
    std::vector<std::string> lines;
    Device->Connection->EventMediator().OnLogEvent += [&](const std::string& line) { lines.push_back(line); };
    int opens = 0;
    Device->Manager->AddListeners();
    Device->Manager->AddListeners();
    Device->Manager->OnOpenEvent += [&] { ++opens; };

    Device->JoinStartedSession("party-1", "b-1");
    // The log leaves out successful responses, as the server writes them.
    Send(Frames::Message("ResponseMessage", R"({"IsSuccess":true,"StatusCode":200,"Message":"done"})"));
    Send(Frames::Message("ResponseMessage", R"({"IsSuccess":false,"StatusCode":400,"Message":"no"})"));
    ASSERT_TRUE(Server.WaitFor([&] { return !Errors.empty(); }));
    Server.Sockets->Connection(Server.Last().Id)->Close("enough");
    ASSERT_TRUE(Server.WaitFor([&] { return !closes.empty(); }));
    EXPECT_THAT(closes, ElementsAre("Normal"));
    EXPECT_THAT(Errors, ElementsAre("bad-request"));
    EXPECT_FALSE(Device->Connection->IsReconnecting());
    const auto logged = [&](std::string_view status) {
        return std::ranges::count_if(lines, [&](const std::string& line) { return line.find(status) != line.npos; });
    };
    EXPECT_EQ(logged("\"StatusCode\":200,"), 0);
    EXPECT_EQ(logged("\"StatusCode\":400,"), 1);

    Device->JoinStartedSession("party-1", "b-1");
    EXPECT_EQ(Device->SocketsMade, 1);
    EXPECT_EQ(opens, 2);
    // While this test's own listeners are still there.
    Device->DestroyImmediate();
}

TEST_F(ConnectionEvents, ASubBuildIsToldAtOnceAndTheSessionsProgressFollowsFromTheRestServer) {
    Server.Rest.Serve("/api/v1/Sessions/party-1",
                      {.Body = R"({"id":"party-1","progress":42,"progressDecimals":42.5})"});
    const Ref<TestDevice> device = Make<TestDevice>(Server, "install-r", true);
    device->JoinStartedSession("party-1", "b-1");
    std::optional<int> progressWhenTold;
    device->Manager->OnSubBuildMessage +=
        [&](const std::string&, const auto&) { progressWhenTold = device->Manager->Session()->Progress.value_or(-1); };
    Server.Send(Server.Last(), Frames::Message("subbuildcompleted", R"({"SubBuildId":"wheel","BuilderId":"b-1"})"));
    ASSERT_TRUE(Server.WaitFor([&] { return device->Manager->Session()->Progress == 42; }));
    EXPECT_EQ(progressWhenTold, -1);
    EXPECT_EQ(device->Manager->SubBuildsListRequestHandler().SubBuildsCompleted().size(), 1);
}

// A flood of sub-build messages asks the REST server once at a time: one question under way and one more after it, for
// the latest, whose answer is the progress that stays.
TEST_F(ConnectionEvents, AFloodOfSubBuildsAsksOnceAtATimeAndTheLatestAnswerStays) {
    std::atomic<int> answered = 0;
    Server.Rest.ServeWith("/api/v1/Sessions/party-1", [&](const LoopbackServer::Request&) {
        return LoopbackServer::Answer{.Body = Format(R"({{"id":"party-1","progress":{0}}})", ++answered * 10),
                                      .How = LoopbackServer::Delivery::Stalled};
    });
    const Ref<TestDevice> device = Make<TestDevice>(Server, "install-f", true);
    device->JoinStartedSession("party-1", "b-1");
    int told = 0;
    device->Manager->OnSubBuildMessage += [&](const std::string&, const auto&) { ++told; };
    for (int copy = 0; copy < 50; ++copy)
        Server.Send(Server.Last(), Frames::Message("subbuildcompleted", R"({"SubBuildId":"wheel","BuilderId":"b-1"})"));
    ASSERT_TRUE(Server.WaitFor([&] { return told == 50 && Server.Rest.CountOf("/api/v1/Sessions/party-1") > 0; }));
    RunFrames(5);
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Sessions/party-1"), 1);

    Server.Rest.Release();
    ASSERT_TRUE(Server.WaitFor([&] { return device->Manager->Session()->Progress == 20; }));
    RunFrames(5);
    EXPECT_EQ(Server.Rest.CountOf("/api/v1/Sessions/party-1"), 2);
    EXPECT_EQ(device->Manager->Session()->Progress, 20);
}

/// A socket that raises what the test has queued, in order, at its next dispatch, each event of the link that it names.
/// Its links are numbered from 1 as it connects.
class ScriptedSocket final : public Object, public virtual IWebSocket {
public:
    WebSocketState State() const override { return _state; }
    WebSocketLinkId CurrentLink() const override { return _link; }
    /// Throws `FormatException` while `RefusesAddress` holds, as for an address that is no WebSocket's.
    void SetURL(std::string url) override {
        if (RefusesAddress) throw FormatException("Not a WebSocket address: " + url);
    }
    void SetHeaders(HttpHeaders) override {}
    Task<> Connect() override {
        const TaskCompletionSource<> replaced = std::exchange(_ended, TaskCompletionSource<>());
        ++_link;
        _state = WebSocketState::Connecting;
        replaced.TrySetResult();
        return _ended.GetTask();
    }
    Task<> SendText(std::string) override { return {}; }
    /// Ends when the test has the link end.
    Task<> Close() override {
        _state = WebSocketState::Closing;
        return _ended.GetTask();
    }
    void DispatchMessageQueue() override {
        for (const std::function<void()>& raise : std::exchange(_queued, {})) raise();
    }

    void Open(WebSocketLinkId link) {
        Then([this, link] {
            _state = WebSocketState::Open;
            Opened(link);
        });
    }
    void Frame(WebSocketLinkId link, std::string text) {
        Then([this, link, text] { MessageReceived(link, AsBytes(text)); });
    }
    void Fail(WebSocketLinkId link) {
        Then([this, link] { Failed(link, "The peer vanished."); });
    }
    void End(WebSocketLinkId link, WebSocketCloseCode code) {
        Then([this, link, code, ended = _ended] {
            _state = WebSocketState::Closed;
            Closed(link, code, "");
            ended.TrySetResult();
        });
    }
    /// Anything else that the dispatch is to do, in its turn.
    void Then(std::function<void()> step) { _queued.push_back(std::move(step)); }

    bool RefusesAddress = false;

private:
    WebSocketState _state = WebSocketState::Closed;
    WebSocketLinkId _link = 0;
    TaskCompletionSource<> _ended;
    std::vector<std::function<void()>> _queued;
};

/// A connection over scripted sockets, and what it tells.
struct ScriptedDevice {
    ScriptedDevice() {
        Connection = Make<WebSocketConnection>(WebSocketConnectionOptions{
            .EnableDebugLog = false,
            .IdentityHandler = Identity,
            .VarnelEndpoints = Endpoints,
            .WebSocketGenerationOverride =
                [this] { return Ref<IWebSocket>(Sockets.emplace_back(Make<ScriptedSocket>())); },
        });
        IWebSocketEventMediator& events = Connection->EventMediator();
        events.OnErrorEvent += [this](const std::string& type) { Errors.push_back(type); };
        events.OnSimpleMessage += [this](const std::string& type) { Simple.push_back(type); };
        Connection->SetConnectSessionId("party-1");
    }
    ~ScriptedDevice() { Connection->Dispose(); }

    ScriptedSocket& Socket() const { return *Sockets.back(); }

    Ref<HeldIdentityHandler> Identity = Make<HeldIdentityHandler>("install-a");
    Ref<VarnelEndpoints> Endpoints = EndpointsAt("http://127.0.0.1:9", "ws://127.0.0.1:9");
    std::vector<Ref<ScriptedSocket>> Sockets;
    Ref<WebSocketConnection> Connection;
    std::vector<std::string> Errors;
    std::vector<std::string> Simple;
};

// A link that the device has let go says nothing to the connect that follows it, however late its words come: a close
// or a failure that waited behind a frame read on a worker, told once the next connect has opened the socket again, or
// a close after that connect failed for want of a token. The connect goes on as a first connect over the socket that
// it has, opens one link, and a tap meanwhile joins it. The close dropped the connect's socket and retried, or marked
// the connect disconnected, so that the tap opened a second link; the failure put it in error; after the token failure
// the close was retried as a lost link.
TEST(LinksLetGo, SayNothingToTheConnectThatFollows) {
    struct Case {
        std::string Name;
        WebSocketCloseCode Code;
        /// The link fails before it closes.
        bool Fails = false;
        /// The next connect finds no token, and the close comes after; else the close waits behind a frame read on a
        /// worker until that connect has opened the socket again.
        bool AfterATokenFailure = false;
    };
    const Case cases[] = {
        {"a close behind a read", WebSocketCloseCode::Normal},
        {"a server's close behind a read", WebSocketCloseCode::ServerError},
        {"a failure behind a read", WebSocketCloseCode::Abnormal, true},
        {"a close after a token failure", WebSocketCloseCode::Away, false, true},
    };
    // Large enough to be read on a worker.
    const std::string large =
        Format(R"({{"MessageType":"nostepsavailable","Message":{{}},"Padding":"{0}"}})", std::string(100'000, 'x'));
    for (const Case& test : cases) {
        ScriptedDevice device;
        device.Connection->DoConnect();
        device.Socket().Open(1);
        RunFrames(1);
        ASSERT_TRUE(device.Connection->IsConnected()) << test.Name;

        const auto connectAgain = [&] { device.Connection->DoConnect(); };
        if (test.AfterATokenFailure) {
            device.Identity->DisableTavoId = false;
            connectAgain();
            EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Error) << test.Name;
            device.Socket().End(1, test.Code);
            RunFor(2s);
            device.Identity->DisableTavoId = true;
            EXPECT_THAT(device.Errors, ElementsAre("not-a-valid-token")) << test.Name;
            device.Errors.clear();
        } else {
            // All in one dispatch, before the worker has read the frame: what comes after it waits for it.
            device.Socket().Frame(1, large);
            if (test.Fails) device.Socket().Fail(1);
            device.Socket().End(1, test.Code);
            device.Socket().Then(connectAgain);
            RunFrames(1);
            EXPECT_EQ(device.Socket().CurrentLink(), 2u) << test.Name;
            ASSERT_TRUE(RunUntil([] { return !FrameLoop::HasBackgroundWork(); })) << test.Name;
            RunFrames(1);
        }
        // The builder taps Try again meanwhile.
        device.Connection->TryReconnect();
        RunFor(2s);
        device.Socket().Open(2);
        device.Socket().Frame(2, R"({"MessageType":"avatarnotavailable","Message":{}})");
        RunFor(2s);
        EXPECT_TRUE(device.Errors.empty()) << test.Name << ": " << device.Errors.front();
        EXPECT_EQ(device.Sockets.size(), 1u) << test.Name << ": the close took the connect's socket";
        EXPECT_EQ(device.Socket().CurrentLink(), 2u) << test.Name << ": the links opened";
        EXPECT_TRUE(device.Connection->IsConnected()) << test.Name;
        EXPECT_THAT(device.Simple, ElementsAre("avatarnotavailable")) << test.Name;
    }
}

// An address that the socket will not take fails the connect as a socket that fails does, and a tap tries again. The
// connect was left under way, and every tap joined it.
TEST(LinksLetGo, AnAddressThatTheSocketRefusesFailsTheConnectAndATapTriesAgain) {
    ScriptedDevice device;
    // The first connect makes the socket.
    device.Connection->DoConnect();
    device.Socket().RefusesAddress = true;
    device.Connection->DoConnect();
    RunFrames(1);
    EXPECT_THAT(device.Errors, ElementsAre("socket-connection-error"));
    EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Error);

    device.Socket().RefusesAddress = false;
    device.Connection->TryReconnect();
    RunFor(2s);
    EXPECT_EQ(device.Socket().CurrentLink(), 2u) << "the tap joined the failed connect";
    device.Socket().Open(2);
    RunFrames(1);
    EXPECT_TRUE(device.Connection->IsConnected());
}

/// The connection hears the one link that its socket has open, the socket's `link`th, as connected.
void ExpectOnOneLink(const ScriptedDevice& device, std::size_t sockets, const std::string& name,
                     WebSocketLinkId link = 1) {
    EXPECT_EQ(device.Sockets.size(), sockets) << name;
    EXPECT_EQ(device.Socket().CurrentLink(), link) << name << ": the links opened";
    EXPECT_TRUE(device.Connection->IsConnected()) << name;
    EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Connected) << name;
    EXPECT_FALSE(device.Connection->IsReconnecting()) << name;
}

/// The builder taps Try again, with a token at hand and an address that the socket takes, and the link that the tap
/// opens comes through.
void TapToTryAgain(ScriptedDevice& device) {
    device.Socket().RefusesAddress = false;
    device.Identity->DisableTavoId = true;
    device.Connection->TryReconnect();
    RunFor(2s);
    device.Socket().Open(device.Socket().CurrentLink());
    RunFrames(1);
}

// The later of two connects opens the link, though its token comes first: the earlier one, whose token comes last,
// took that link away while the connection stayed on it, deaf and connecting for ever.
TEST(LinksLetGo, TheLatestConnectOpensTheOneLinkWhicheverTokenComesFirst) {
    ScriptedDevice device;
    device.Identity->HoldsToken = true;
    device.Connection->DoConnect();
    device.Connection->DoConnect();
    ASSERT_EQ(device.Identity->HeldFetches(), 2u);
    device.Identity->AnswerFetch(1);
    device.Identity->AnswerFetch(0);
    device.Socket().Open(device.Socket().CurrentLink());
    RunFrames(1);
    ExpectOnOneLink(device, 1, "tokens in the other order");
    EXPECT_TRUE(device.Errors.empty());
}

// A connect that fails over an open link, for want of a token or at an address that the socket refuses, closes the
// link that it let go, and a tap then opens one link. That link stayed open and unheard, connected to every reader, so
// that the tap did nothing.
TEST(LinksLetGo, AConnectThatFailsOverAnOpenLinkClosesItAndATapOpensOneLink) {
    for (const bool refusedAddress : {false, true}) {
        const std::string name = refusedAddress ? "a refused address" : "no token";
        ScriptedDevice device;
        device.Connection->DoConnect();
        device.Socket().Open(1);
        RunFrames(1);
        ASSERT_TRUE(device.Connection->IsConnected()) << name;

        device.Socket().RefusesAddress = refusedAddress;
        device.Identity->DisableTavoId = refusedAddress;
        device.Connection->DoConnect();
        RunFrames(1);
        EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Error) << name;
        EXPECT_FALSE(device.Connection->IsConnected()) << name << ": the link let go stayed open";

        // The server ends the link as it is closed, which the tap's wait hears.
        device.Socket().End(1, WebSocketCloseCode::Normal);
        TapToTryAgain(device);
        ExpectOnOneLink(device, 1, name, 2);
    }
}

// So does one that fails while the link before is still opening: that link opened afterwards unheard, connected to
// every reader, and a tap left it alone.
TEST(LinksLetGo, AConnectThatFailsWhileTheLinkBeforeOpensClosesItAndATapOpensOneLink) {
    for (const bool refusedAddress : {false, true}) {
        const std::string name = refusedAddress ? "a refused address" : "no token";
        ScriptedDevice device;
        device.Connection->DoConnect();
        RunFrames(1);
        ASSERT_EQ(device.Socket().State(), WebSocketState::Connecting) << name;

        device.Socket().RefusesAddress = refusedAddress;
        device.Identity->DisableTavoId = refusedAddress;
        device.Connection->DoConnect();
        RunFrames(1);
        EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Error) << name;
        // The link comes through, unless it has been closed meanwhile.
        if (device.Socket().State() == WebSocketState::Closing)
            device.Socket().End(1, WebSocketCloseCode::Normal);
        else
            device.Socket().Open(1);
        RunFrames(1);
        EXPECT_FALSE(device.Connection->IsConnected()) << name << ": the link let go came through";

        TapToTryAgain(device);
        ExpectOnOneLink(device, 1, name, 2);
    }
}

// A connect asked for while a reconnect waits out its second, after a tap or after a server's close, is the one link:
// the reconnect stands down. It opened a second link once its second was over, which took the first one's place.
TEST(LinksLetGo, AConnectAskedForDuringTheReconnectDelayIsTheOneLink) {
    for (const bool afterAClose : {false, true}) {
        const std::string name = afterAClose ? "after a server's close" : "after a tap";
        ScriptedDevice device;
        if (afterAClose) {
            device.Connection->DoConnect();
            device.Socket().Open(1);
            RunFrames(1);
            device.Socket().End(1, WebSocketCloseCode::Away);
        } else {
            device.Connection->TryReconnect();
        }
        RunFrames(1);
        ASSERT_TRUE(device.Connection->IsReconnecting()) << name;

        device.Connection->DoConnect();
        device.Socket().Open(1);
        RunFor(2s);
        ExpectOnOneLink(device, afterAClose ? 2 : 1, name);
        EXPECT_TRUE(device.Errors.empty()) << name;
    }
}

// One that fails before it opens a link, for want of a token, leaves the retry to go on: the retry stood down for it,
// and nothing tried again while the connection told that it was reconnecting.
TEST(LinksLetGo, AConnectThatFailsDuringTheReconnectDelayLeavesTheRetryToGoOn) {
    ScriptedDevice device;
    device.Connection->DoConnect();
    device.Socket().Open(1);
    RunFrames(1);
    device.Socket().End(1, WebSocketCloseCode::Away);
    RunFrames(1);
    ASSERT_TRUE(device.Connection->IsReconnecting());

    device.Identity->DisableTavoId = false;
    device.Connection->DoConnect();
    RunFrames(1);
    EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Error);

    device.Identity->DisableTavoId = true;
    RunFor(2s);
    device.Socket().Open(1);
    RunFrames(1);
    ExpectOnOneLink(device, 2, "the retry");
    EXPECT_THAT(device.Errors, ElementsAre("not-a-valid-token"));
}

// While the one retry after a server's close waits out its second, nothing is connected: there is no socket. The state
// stayed connected when the server had closed the link without a failure.
TEST(LinksLetGo, NothingIsConnectedWhileTheRetryAfterAServersCloseWaits) {
    for (const WebSocketCloseCode code : {WebSocketCloseCode::Away, WebSocketCloseCode::ServerError}) {
        const std::string name(EnumName(code));
        ScriptedDevice device;
        device.Connection->DoConnect();
        device.Socket().Open(1);
        RunFrames(1);
        device.Socket().End(1, code);
        RunFrames(1);
        EXPECT_TRUE(device.Connection->IsReconnecting()) << name;
        EXPECT_FALSE(device.Connection->IsConnected()) << name;
        EXPECT_EQ(device.Connection->GetConnectionState(), ConnectionState::Disconnected) << name;

        RunFor(2s);
        device.Socket().Open(1);
        RunFrames(1);
        ExpectOnOneLink(device, 2, name);
        EXPECT_TRUE(device.Errors.empty()) << name;
    }
}

// The log holds every message but a response of status 200, known as such however the server writes it; a message
// that only quotes one is logged. The log went by the words in the text.
TEST(MessageLog, LeavesOutTheResponsesOfStatus200AndNothingElse) {
    struct Case {
        std::string Name;
        std::string Frame;
        bool IsLogged;
    };
    const Case cases[] = {
        {"a success whose status comes last",
         R"({"MessageType":"ResponseMessage","Message":{"IsSuccess":true,"StatusCode":200}})", false},
        {"a success with blanks",
         R"({"MessageType": "ResponseMessage", "Message": {"IsSuccess": true, "StatusCode": 200, "Message": ""}})",
         false},
        {"a success in lower case",
         R"({"MessageType":"responsemessage","Message":{"StatusCode":200,"IsSuccess":true}})", false},
        {"a refusal",
         R"({"MessageType":"ResponseMessage","Message":{"IsSuccess":false,"StatusCode":400,"Message":""}})", true},
        {"a message that quotes a success",
         R"({"MessageType":"nostepsavailable","Message":{},"Echo":{"MessageType":"ResponseMessage","StatusCode":200,"X":0}})",
         true},
    };
    for (const Case& test : cases) {
        ScriptedDevice device;
        std::vector<std::string> lines;
        device.Connection->EventMediator().OnLogEvent += [&](const std::string& line) { lines.push_back(line); };
        device.Connection->DoConnect();
        device.Socket().Open(1);
        device.Socket().Frame(1, test.Frame);
        RunFrames(1);
        ASSERT_EQ(device.Connection->FramesRead(), 1u) << test.Name;
        EXPECT_EQ(std::ranges::count(lines, test.Frame), test.IsLogged ? 1 : 0) << test.Name;
    }
}

// Resetting the state forgets the party code and that the copy is live, and keeps what the next connect aims at.
TEST(ConnectionState, ResettingForgetsThePartyCodeAndTheLiveCopyAndKeepsTheTargets) {
    ScriptedDevice device;
    device.Connection->DoConnect();
    device.Socket().Open(1);
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    device.Socket().Frame(1, Frames::SessionJoined(Frames::Session("party-1", "Started", {me}), me));
    device.Socket().Frame(
        1, Frames::Message("sessionpincode",
                           R"({"Pincode":{"Value":"482913","SessionId":"party-1","Ttl":"2099-01-01T00:00:00Z"}})"));
    RunFrames(1);
    ASSERT_TRUE(device.Connection->IsInSession());
    ASSERT_NE(device.Connection->GetPinCodeData(), nullptr);

    device.Connection->ResetState();
    EXPECT_EQ(device.Connection->GetPinCodeData(), nullptr);
    EXPECT_FALSE(device.Connection->IsInSession());
    EXPECT_TRUE(device.Connection->IsConnected());
    EXPECT_EQ(device.Connection->ConnectSessionId(), "party-1");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
