/*
 * Runs a device's co-building manager against a scripted server and checks how server messages
 * turn into session state, events and replies. Join() puts two builders into a started session,
 * and Deliver() returns once its frame is taken in, so the checks after it see the effect. While
 * messages are queued, session events and generic events collect separately; tests switch queueing
 * off, then process the session queue and after it the generic one. The HeldEvents tests need no
 * network and use an event type that counts its copies, moves and kind lookups. Flood tests raise
 * events straight on the mediator instead of sending frames.
 */
#include <gmock/gmock.h>

#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/HeldEvents.h"
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "support/co-building/ScriptedCoBuildingServer.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::ElementsAreArray;
namespace Frames = ServerFrames;

// Carries the install id that the fixture's device connects with, so the manager takes this
// builder for its own; OTHER is the second member of the party.
const std::string ME = Frames::Builder("b-1", "install-a", 0);
const std::string OTHER = Frames::Builder("b-2", "install-b", 1);

/// A device of a party over a real loopback socket to the scripted server.
struct CoBuildingConnection : testing::Test {
    // Declared before Device, so it is built first and destroyed last: the device is given a
    // reference to it.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");

    // The device's own join brings a session with one builder; the second comes in a frame that
    // carries the whole session. The wait for two builders is needed because that frame crosses a
    // socket, and a test that went on at once could find the session still without b-2.
    void Join() {
        Device->JoinStartedSession("party-1", "b-1");
        Server.Send(Server.Last(), Frames::Message("builderjoinedsession",
                                                   Format(R"({{"Session":{0},"Builder":{1}}})",
                                                          Frames::Session("party-1", "Started", {ME, OTHER}), OTHER)));
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->Session()->Builders().size() == 2; }));
    }
    void Send(const std::string& frame) { Server.Send(Server.Last(), frame); }
    /// Sends, and runs frames until the device has taken the frame in.
    void Deliver(const std::string& frame) {
        // Read before sending, so that the arrival of this frame is what lifts the count above it.
        const int before = _received;
        Send(frame);
        ASSERT_TRUE(Server.WaitFor([&] { return _received > before; }));
    }

    void SetUp() override {
        Device->Connection->EventMediator().OnLogEvent += [this](const std::string& line) {
            // A log line that starts with a brace counts as a frame taken in; other log text must
            // not release Deliver() early.
            if (line.starts_with("{")) ++_received;
        };
    }

private:
    int _received = 0;
};

TEST_F(CoBuildingConnection, OpensWithTheInstallIdAndTheActionOfItsTargets) {
    struct Case {
        std::string Name;
        std::function<void(TestDevice&)> Connect;
        std::string FirstAction;
        std::string SessionId;
    };
    // The last case sets both a party code and a session id. The session id decides the action,
    // and its space and its # each become a dash, so that party 7# goes out as party-7-.
    const Case cases[] = {
        {"host", [](TestDevice& device) { device.Manager->HostSession("70431"); }, "hostsession", ""},
        {"party code", [](TestDevice& device) { device.Manager->JoinSessionWithPin("580958"); }, "joinwithpincode", ""},
        {"session", [](TestDevice& device) { device.Manager->JoinSessionWithSessionId("party-7", "70431"); },
         "joinsession", "party-7"},
        {"session and party code",
         [](TestDevice& device) {
             device.Connection->SetConnectPin("580958");
             device.Connection->SetConnectSessionId("party 7#");
             device.Connection->DoConnect();
         },
         "joinsession", "party-7-"},
    };
    for (const Case& test : cases) {
        const Ref<TestDevice> device = Make<TestDevice>(Server, "install-" + test.Name);
        // The cases connect to one server in turn, so the wait is for a link beyond those counted
        // here that has also sent an action. Without the count, Last() could still be the link of
        // the case before.
        const std::size_t before = Server.Peers.size();
        test.Connect(*device);
        ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > before && !Server.Last().Actions.empty(); }))
            << test.Name;
        const ScriptedCoBuildingServer::Peer& peer = Server.Last();
        EXPECT_EQ(peer.Headers.Find("x-tavo-sembra-installid"), "install-" + test.Name) << test.Name;
        EXPECT_FALSE(peer.Headers.Find("authorization")) << test.Name;
        EXPECT_EQ(peer.Actions.front(), test.FirstAction) << test.Name;
        EXPECT_EQ(peer.Frames.front()["data"]["SessionId"].AsString(), test.SessionId) << test.Name;
        device->Destroy();
    }
}

TEST_F(CoBuildingConnection, ListenersFindTheSessionCopyMergedAlready) {
    std::vector<std::string> seen;
    Device->Manager->OnSessionMessage +=
        [&](const std::string& type, const std::shared_ptr<Session>& session, const std::shared_ptr<Builder>& builder) {
            // Comparing the pointers shows that the listener is handed the manager's own session
            // object. The builder count shows that the message was merged before the event was
            // raised: at the join of b-2 it already reads two.
            const auto& copy = Device->Manager->Session();
            const auto mine = Device->Manager->GetMyBuilder();
            seen.push_back(Format("{0} same={1} builders={2} me={3} about={4}", type, session == copy,
                                  copy->Builders().size(), mine ? mine->Id : "none", builder ? builder->Id : "none"));
        };
    std::vector<std::size_t> listed;
    Device->Manager->OnSessionBuilders +=
        [&](const std::vector<std::shared_ptr<Builder>>& builders) { listed.push_back(builders.size()); };
    Join();
    Deliver(Frames::Message("sessionbuilders", Format(R"({{"Builders":[{0},{1}]}})", ME,
                                                      Frames::Builder("b-2", "install-b", 1, "Disconnected"))));
    EXPECT_THAT(seen, ElementsAre("sessionjoined same=True builders=1 me=b-1 about=b-1",
                                  "builderjoinedsession same=True builders=2 me=b-1 about=b-2"));
    // The frame lists two builders, but b-2 is Disconnected, so both the event and the session
    // keep just one. The list raises no OnSessionMessage either, as seen still has two entries.
    EXPECT_THAT(listed, ElementsAre(1));
    EXPECT_EQ(Device->Manager->Session()->Builders().size(), 1);
}

TEST_F(CoBuildingConnection, TwoManagersLiveSideBySide) {
    const Ref<TestDevice> second = Make<TestDevice>(Server, "install-b");
    Device->JoinStartedSession("party-1", "b-1");
    // Taken before the second device connects, while Last() is still the first device's link.
    const ScriptedCoBuildingServer::Peer& first = Server.Last();
    second->JoinStartedSession("party-1", "b-2");
    EXPECT_EQ(first.Headers.Find("x-tavo-sembra-installid"), "install-a");
    EXPECT_EQ(Server.Last().Headers.Find("x-tavo-sembra-installid"), "install-b");

    Server.Send(first, Frames::BuildStep("step-a"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->CurrentBuildStep != nullptr; }));
    // A few more frames, in which a step that reached the wrong manager would have time to show.
    RunFrames(5);
    EXPECT_EQ(Device->Manager->CurrentBuildStep->StepId, "step-a");
    EXPECT_EQ(second->Manager->CurrentBuildStep, nullptr);
    EXPECT_EQ(Device->Manager->GetMyBuilder()->InstallId, "install-a");
    EXPECT_EQ(second->Manager->GetMyBuilder()->InstallId, "install-b");
}

TEST_F(CoBuildingConnection, KeepalivesLeaveASecondAfterJoiningThenEveryThirtySeconds) {
    Device->Connection->SetConnectionMonitor(false);
    Device->JoinStartedSession("party-1", "b-1");
    const double joined = Time::Now();
    // Keepalives are due about 1, 31 and 61 seconds after joining, so 61.5 seconds takes in three
    // and ends long before a fourth.
    RunFor(61.5s);
    const std::vector<double> times = Device->TimesOf("keepalive");
    ASSERT_EQ(times.size(), 3);
    EXPECT_NEAR(times[0] - joined, 1, 0.05);
    EXPECT_NEAR(times[1] - times[0], 30, 0.05);
    EXPECT_NEAR(times[2] - times[1], 30, 0.05);

    // Switched off, none leaves; switched on again, the first leaves a second later.
    Device->Connection->SetKeepAlive(false);
    // Longer than the interval of 30 seconds, so a timer that kept running would add a fourth
    // keepalive.
    RunFor(45s);
    EXPECT_EQ(Device->TimesOf("keepalive").size(), 3);
    Device->Connection->SetKeepAlive(true);
    const double switchedOn = Time::Now();
    RunFor(1.5s);
    ASSERT_EQ(Device->TimesOf("keepalive").size(), 4);
    EXPECT_NEAR(Device->TimesOf("keepalive").back() - switchedOn, 1, 0.05);
}

TEST_F(CoBuildingConnection, AsksForAStepEveryFiveSecondsWhileThereIsNone) {
    Device->Connection->SetConnectionMonitor(false);
    Device->JoinStartedSession("party-1", "b-1");
    int started = 0;
    Device->Manager->OnNoMoreStepsStarted += [&] { ++started; };
    Deliver(Frames::Message("nostepsavailable", "{}"));
    // The manager is already without steps when this second message arrives, so the start event
    // must not be raised again.
    Deliver(Frames::Message("nostepsavailable", "{}"));
    const double told = Time::Now();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Device->Manager->HasNoMoreSteps());
    // Questions are due 5, 10 and 15 seconds after the device was told; the extra half second lets
    // the third leave and stays well short of the fourth at 20.
    RunFor(15.5s);
    const std::vector<double> asked = Device->TimesOf("idlebuilder");
    ASSERT_EQ(asked.size(), 3);
    for (std::size_t index = 0; index < asked.size(); ++index) EXPECT_NEAR(asked[index] - told, 5.0 * (index + 1), 0.2);

    Deliver(Frames::BuildStep("step-3"));
    EXPECT_FALSE(Device->Manager->HasNoMoreSteps());
    // Two intervals fit into 11 seconds, so an unchanged count shows that the step ended the
    // asking.
    RunFor(11s);
    EXPECT_EQ(Device->TimesOf("idlebuilder").size(), 3);
}

// A finished model gives no more steps: asking on would only bring the server's "buildcomplete" back every five
// seconds, and each one would celebrate the model again.
TEST_F(CoBuildingConnection, StopsAskingForAStepOnceTheModelIsFinished) {
    Device->Connection->SetConnectionMonitor(false);
    Device->JoinStartedSession("party-1", "b-1");
    const std::string completed =
        Frames::Message("buildcomplete", Format(R"({{"Session":{0}}})", Frames::Session("party-1", "Completed", {ME})));
    // The server answers every question with the completed session, so a device that kept asking
    // would raise the count of completions along with the count of questions.
    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "idlebuilder") Server.Send(peer, completed);
    };
    int completions = 0;
    Device->Manager->OnSessionCompleted += [&] { ++completions; };
    Deliver(Frames::Message("nostepsavailable", "{}"));
    RunFor(5.5s);
    ASSERT_EQ(Device->TimesOf("idlebuilder").size(), 1);
    ASSERT_TRUE(Server.WaitFor([&] { return completions == 1; }));
    // Time enough for three more questions at intervals of five seconds, none of which may leave.
    RunFor(16s);
    EXPECT_EQ(Device->TimesOf("idlebuilder").size(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(CoBuildingConnection, StepsHeldBackGiveOneEventForTheLastAfterTheHold) {
    Device->JoinStartedSession("party-1", "b-1");
    std::vector<std::string> handedOut;
    Device->Manager->OnBuildMessage +=
        [&](const std::string&, const std::shared_ptr<BuildStep>& step) { handedOut.push_back(step->StepId); };
    // Holding delays the event and not the state: CurrentBuildStep follows the frames to step-3
    // while no listener is told. On release the steps in between are skipped and a single event
    // carries the newest.
    Device->Manager->SetQueueBuildMessages(true);
    for (const char* step : {"step-1", "step-2", "step-3"}) Deliver(Frames::BuildStep(step));
    RunFrames(3);
    EXPECT_EQ(Device->Manager->CurrentBuildStep->StepId, "step-3");
    EXPECT_TRUE(handedOut.empty());
    Device->Manager->SetQueueBuildMessages(false);
    RunFrames(3);
    EXPECT_THAT(handedOut, ElementsAre("step-3"));
    EXPECT_EQ(Device->Manager->BuildHistoryRequestHandler().LatestBuildStep->StepId, "step-3");
}

TEST_F(CoBuildingConnection, HeldSessionEventsReplayInOrderAndSubBuildsBeforeAcknowledgements) {
    Join();
    std::vector<std::string> replayed;
    Device->Manager->OnSessionMessage +=
        [&](const std::string& type, const auto&, const auto&) { replayed.push_back(type); };
    Device->Manager->OnSubBuildMessage += [&](const std::string& type, const auto&) { replayed.push_back(type); };
    Device->Manager->OnHandoverAcknowledgedMessage +=
        [&](const std::string& type, const auto&) { replayed.push_back(type); };
    int completed = 0;
    Device->Manager->OnSessionCompleted += [&] { ++completed; };

    Device->Manager->SetSessionQueueMessages(true);
    const std::string started = Frames::Session("party-1", "Started", {ME, OTHER});
    const std::string lobby = Frames::Session("party-1", "Lobby", {ME, OTHER});
    Deliver(Frames::Message("avatarchanged", Format(R"({{"Session":{0},"Builder":{1}}})", started, OTHER)));
    Deliver(Frames::Message("builderleftsession", Format(R"({{"Session":{0},"Builder":{1}}})", lobby, OTHER)));
    Deliver(
        Frames::Message("handoveracknowledged",
                        R"({"SubBuildId":"wheel","HandedoverToBuilderId":"b-2","HandedoverToInstallId":"install-b"})"));
    Deliver(Frames::Message("handoversubbuild",
                            R"({"SubBuildId":"wheel","StepId":"s-4","HandoverTo":"b-2","InstallId":"install-b"})"));
    Deliver(Frames::Message("buildcomplete", Format(R"({{"Session":{0}}})", started)));
    EXPECT_TRUE(replayed.empty());

    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();
    Device->Manager->ProcessGenericEventsQueue();
    // The session queue is processed first, so buildcomplete comes second although it arrived
    // last. The leave, whose session is in the Lobby state, is not replayed. Among the generic
    // events the hand-over goes ahead of the acknowledgement that arrived before it.
    EXPECT_THAT(replayed, ElementsAre("avatarchanged", "buildcomplete", "handoversubbuild", "handoveracknowledged"));
    EXPECT_EQ(completed, 1);
    // Replayed, a hand-over is only told of: nothing is queued or recorded.
    EXPECT_TRUE(Device->Manager->HandoverQueueHandler().HandoverQueue().empty());
    EXPECT_TRUE(Device->Manager->SubBuildsListRequestHandler().SubBuildsCompleted().empty());
}

/// An event that counts how often it is copied or moved, and how often its kind is asked for. Past the ceiling its
/// kind is its name, and one named "gone" has none.
struct CountedEvent {
    // Shared by all instances, so a test sets it to 0 before the work it measures. Constructing an
    // event from its parts does not count.
    static inline std::size_t Steps = 0;

    std::string Opcode;
    int Number = 0;
    std::size_t Bytes = 1;

    // Not explicit, so that Hold() can take a braced list of opcode and number in place of a named
    // event.
    CountedEvent(std::string opcode, int number, std::size_t bytes = 1)
        : Opcode(std::move(opcode)), Number(number), Bytes(bytes) {}
    CountedEvent(const CountedEvent& other) : Opcode(other.Opcode), Number(other.Number), Bytes(other.Bytes) {
        ++Steps;
    }
    // The noexcept lets a std::vector move its elements when it grows; without it the vector would
    // copy them, strings included.
    CountedEvent(CountedEvent&& other) noexcept
        : Opcode(std::move(other.Opcode)), Number(other.Number), Bytes(other.Bytes) {
        ++Steps;
    }
    CountedEvent& operator=(const CountedEvent& other) {
        Opcode = other.Opcode, Number = other.Number, Bytes = other.Bytes, ++Steps;
        return *this;
    }
    CountedEvent& operator=(CountedEvent&& other) noexcept {
        Opcode = std::move(other.Opcode), Number = other.Number, Bytes = other.Bytes, ++Steps;
        return *this;
    }

    std::optional<std::string> KindPastTheCeiling() const {
        // Asking for the kind costs a step as well, so the limits on Steps also catch a container
        // that looks through the kinds it holds again for each new event.
        ++Steps;
        if (Opcode == "gone") return std::nullopt;
        return Opcode;
    }
    std::size_t HeldBytes() const { return Bytes; }
};

// Names each event by its kind and number, such as a5. ForEach only reads, so the same events can
// still be handed out afterwards.
std::vector<std::string> HeldOf(const HeldEvents<CountedEvent>& events) {
    std::vector<std::string> held;
    events.ForEach([&](const CountedEvent& event) { held.push_back(event.Opcode + std::to_string(event.Number)); });
    return held;
}

TEST(HeldEvents, HandsOutAQueueOfAnyLengthInOrderAtAFewStepsAnEvent) {
    constexpr int HELD = 20'000;
    // The ceilings of events and of bytes both equal the number held, at one byte each, so nothing
    // in the filling loop goes past them and the plain path in order of arrival is what gets
    // measured.
    HeldEvents<CountedEvent> events(HELD, HELD, HELD);
    CountedEvent::Steps = 0;
    for (int number = 0; number < HELD; ++number) events.Hold({"buildstarted", number});
    std::vector<int> handedOut;
    // Events 0, 5000, 10000 and 15000 each hold one more, numbered 20000, 25000, 30000 and 35000,
    // which makes HELD + 4 in rising order. The test for numbers below HELD is needed: the added
    // numbers are multiples of 5000 too and would otherwise go on adding events without end.
    events.HandOut([&](const CountedEvent& event) {
        handedOut.push_back(event.Number);
        // Held while the others are handed out: handed out after them, in the same call.
        if (event.Number < HELD && event.Number % 5'000 == 0)
            events.Hold({"builderjoinedsession", HELD + event.Number});
    });
    ASSERT_EQ(handedOut.size(), HELD + 4);
    EXPECT_TRUE(std::ranges::is_sorted(handedOut));
    EXPECT_EQ(events.Count(), 0u);
    // Moved in as it is held, and again as the list grows; handed out where it lies.
    EXPECT_LE(CountedEvent::Steps, 3u * handedOut.size());
}

// Events are held as they came until one does not fit; from then on a newer event ousts the older
// one of its kind and goes to the end. In the second case a0, a1 and a2 fill the three places, a3
// goes past them, b4 follows, and a5 ousts a3, which leaves a0 a1 a2 b4 a5 with one let go.
TEST(HeldEvents, PastTheCeilingEachKindKeepsItsNewestAtTheEndAndWhatHasNoKindIsLetGo) {
    struct Held {
        const char* Kind;
        // One byte unless the case is about size, so that the ceiling of three events is reached
        // long before that of 100 bytes.
        std::size_t Bytes = 1;
    };
    struct Case {
        std::string Name;
        std::vector<Held> Held;
        std::vector<std::string> Kept;
        // Counts the events dropped for any of three reasons: a newer one of the same kind came,
        // they have no kind past the ceiling, or their kind is one too many.
        std::size_t LetGo;
    };
    // Each held event is its kind and the number of its arrival; the ceilings are 3 events and 100 bytes, and 3 kinds
    // past them.
    const Case cases[] = {
        {"to the ceiling", {{"a"}, {"a"}, {"a"}}, {"a0", "a1", "a2"}, 0},
        {"the newest of a kind", {{"a"}, {"a"}, {"a"}, {"a"}, {"b"}, {"a"}}, {"a0", "a1", "a2", "b4", "a5"}, 1},
        {"the newest of each kind at the end",
         {{"a"}, {"b"}, {"c"}, {"x"}, {"y"}, {"x"}, {"z"}, {"y"}, {"y"}},
         {"a0", "b1", "c2", "x5", "z6", "y8"},
         3},
        {"no kind", {{"gone"}, {"a"}, {"a"}, {"gone"}, {"b"}, {"gone"}}, {"gone0", "a1", "a2", "b4"}, 2},
        // What would fit after the first that did not is not held as it came, which would hand it out first.
        {"the ceiling of bytes", {{"a", 60}, {"a", 30}, {"b", 20}, {"a", 5}}, {"a0", "a1", "b2", "a3"}, 0},
        // What cannot be asked for again is kept whatever its size: the device's own join, the end of the model.
        {"a message larger than the ceiling of bytes", {{"a"}, {"b", 200}, {"a"}}, {"a0", "b1", "a2"}, 0},
        {"the newest take no more kinds than their ceiling",
         {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}, {"g"}, {"e"}},
         {"a0", "b1", "c2", "d3", "f5", "e7"},
         2},
        {"and no ceiling of bytes", {{"a"}, {"b"}, {"c"}, {"d", 99}, {"e", 2}}, {"a0", "b1", "c2", "d3", "e4"}, 0},
        {"a newer of its kind takes the older's place whatever its size",
         {{"a"}, {"b"}, {"c"}, {"d", 50}, {"e", 45}, {"d", 600}},
         {"a0", "b1", "c2", "e4", "d5"},
         1},
    };
    for (const Case& test : cases) {
        // With room for three kinds past the ceiling, d3, e4 and f5 take it, g6 is let go as a
        // fourth, and e7 still gets in by ousting e4: two let go. In the case of bytes, 60 and 30
        // fit and b2 would make 110, so it goes past the ceiling; a3 must follow it there although
        // 95 would fit.
        HeldEvents<CountedEvent> events(3, 100, 3);
        int number = 0;
        for (const Held& held : test.Held) events.Hold({held.Kind, number++, held.Bytes});
        // Read while the events are still held and compared again once they are handed out: both
        // views must agree in content and order.
        EXPECT_EQ(HeldOf(events), test.Kept) << test.Name;
        EXPECT_EQ(events.LetGo(), test.LetGo) << test.Name;
        std::vector<std::string> handedOut;
        events.HandOut(
            [&](const CountedEvent& event) { handedOut.push_back(event.Opcode + std::to_string(event.Number)); });
        EXPECT_EQ(handedOut, test.Kept) << test.Name;
        // Handed out, the ceilings hold afresh.
        events.Hold({"a", number});
        // After the loop number is one beyond the last arrival, so a single event under that
        // number shows that nothing from before is left.
        EXPECT_EQ(HeldOf(events), std::vector{"a" + std::to_string(number)}) << test.Name;
    }
}

// Whether each event names something new, as a hand-over of a sub-build that nobody has heard of does, or has no
// kind, as a join of a builder that nobody has heard of, what is held stays within the ceilings, and each event costs
// the same few steps however many came before it.
TEST(HeldEvents, AFloodThatNamesSomethingNewInEachEventHoldsNoMoreThanTheCeilingsAtAFewStepsAnEvent) {
    // At 30 bytes an event, 500 events come to 15000 bytes, so the ceiling of events is reached
    // before that of bytes.
    constexpr std::size_t MOST = 500;
    constexpr std::size_t MOST_BYTES = 20'000;
    constexpr int FLOOD = 100'000;
    for (const bool hasKind : {true, false}) {
        HeldEvents<CountedEvent> events(MOST, MOST_BYTES, MOST);
        CountedEvent::Steps = 0;
        for (int number = 0; number < FLOOD; ++number)
            events.Hold({hasKind ? "sub-build-" + std::to_string(number) : "gone", number, 30});
        EXPECT_LE(CountedEvent::Steps, 5u * FLOOD) << hasKind;
        // Up to 500 events held as they came and up to 500 kinds past them, hence twice the
        // ceiling. Without a kind the second part stays empty.
        EXPECT_LE(events.Count(), 2 * MOST) << hasKind;
        EXPECT_LE(events.Bytes(), 2 * MOST_BYTES) << hasKind;
        // Nothing disappears uncounted: an event is either still held or included in LetGo().
        EXPECT_EQ(events.Count() + events.LetGo(), FLOOD) << hasKind;
        std::vector<int> handedOut;
        events.HandOut([&](const CountedEvent& event) { handedOut.push_back(event.Number); });
        EXPECT_TRUE(std::ranges::is_sorted(handedOut)) << hasKind;
        ASSERT_FALSE(handedOut.empty());
        // What was held first stays at the front, however long the flood that follows.
        EXPECT_EQ(handedOut.front(), 0) << hasKind;
    }
}

TEST_F(CoBuildingConnection, AFloodWhileLoadingIsHeldToItsCeilingAndThenToTheNewestWordOfEachTypeAboutTheSession) {
    Join();
    IWebSocketEventMediator& server = Device->Connection->EventMediator();
    const std::shared_ptr<Session> session = Device->Manager->Session();
    const std::shared_ptr<Builder> other = session->Builders().back();
    std::vector<std::string> replayed;
    Device->Manager->OnSessionMessage +=
        [&](const std::string& type, const auto&, const std::shared_ptr<Builder>& about) {
            replayed.push_back(about ? type + " " + about->Id : type);
        };
    int completed = 0;
    Device->Manager->OnSessionCompleted += [&] { ++completed; };
    std::vector<std::string> subBuilds;
    Device->Manager->OnSubBuildMessage +=
        [&](const std::string&, const std::shared_ptr<SubbuildData>& data) { subBuilds.push_back(data->SubBuildId); };
    int acknowledged = 0;
    Device->Manager->OnHandoverAcknowledgedMessage += [&](const auto&, const auto&) { ++acknowledged; };

    Device->Manager->SetSessionQueueMessages(true);
    const std::size_t most = Limits::MOST_HELD_CO_BUILDING_MESSAGES;
    // Fills the session events to their ceiling, so that the six after them lie past it. Of those,
    // buildcomplete and the newest buildstarted remain; the joins and the leave are dropped, and
    // the manager asks the server for the builders instead.
    for (std::size_t held = 0; held < most; ++held) server.OnSessionMessage("buildstarted", session, nullptr);
    // The prefix builder matches the joins and the leave but neither buildcomplete nor
    // buildstarted, so just those events are given a builder.
    for (const char* type : {"buildcomplete", "builderjoinedsession", "buildstarted", "builderleftsession",
                             "buildstarted", "builderjoinedsession"})
        server.OnSessionMessage(type, session, std::string_view(type).starts_with("builder") ? other : nullptr);
    // One more than the ceiling, although the session events have already filled theirs: generic
    // events have a ceiling of their own. The final part and the sub-build named last are let go,
    // while the acknowledgement between them is kept as the newest of its kind.
    for (std::size_t held = 0; held <= most; ++held) {
        auto finished = std::make_shared<SubbuildData>();
        finished->SubBuildId = "part-" + std::to_string(held);
        server.OnSubbuildMessage("subbuildcompleted", finished);
    }
    server.OnHandoverAcknowledgedMessage("handoveracknowledged", std::make_shared<HandoverAcknowledgedData>());
    auto last = std::make_shared<SubbuildData>();
    last->SubBuildId = "last";
    server.OnSubbuildMessage("subbuildcompleted", last);

    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();
    Device->Manager->ProcessGenericEventsQueue();
    std::vector<std::string> expected(most, "buildstarted");
    // In this order because the surviving buildstarted is the latest of its type, which arrived
    // after buildcomplete.
    for (const char* last : {"buildcomplete", "buildstarted"}) expected.emplace_back(last);
    EXPECT_THAT(replayed, ElementsAreArray(expected));
    EXPECT_EQ(completed, 1);
    // The finished sub-builds past the ceiling are in the list that the hub asks for as it shows.
    ASSERT_EQ(subBuilds.size(), most);
    EXPECT_EQ(subBuilds.back(), "part-" + std::to_string(most - 1));
    EXPECT_EQ(acknowledged, 1);
    // Who came and went past the ceiling, the server tells again.
    EXPECT_TRUE(Server.WaitFor([&] { return Server.CountOf("buildersinsession") == 1; }));
}

// A server that names a new builder in every join while the device loads: the device holds no more than its ceiling,
// and asks the server once loaded who is in the party, which is what the joins and leaves let go would have said.
TEST_F(CoBuildingConnection, AFloodOfJoinsOfNewBuildersWhileLoadingIsLetGoAndTheServerTellsTheBuildersAgain) {
    Join();
    IWebSocketEventMediator& server = Device->Connection->EventMediator();
    const std::shared_ptr<Session> session = Device->Manager->Session();
    const std::shared_ptr<Builder> other = session->Builders().back();
    const std::string third = Frames::Builder("b-3", "install-c", 2);
    // The answer leaves out b-2 and names b-3, so the final list of builders shows that it came
    // from here and not from the replayed joins.
    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "buildersinsession")
            Server.Send(peer, Frames::Message("sessionbuilders", Format(R"({{"Builders":[{0},{1}]}})", ME, third)));
    };
    std::size_t replayed = 0;
    std::string lastReplayed;
    Device->Manager->OnSessionMessage += [&](const std::string& type, const auto&, const auto&) {
        ++replayed;
        lastReplayed = type;
    };
    int completed = 0;
    Device->Manager->OnSessionCompleted += [&] { ++completed; };
    std::vector<std::size_t> listed;
    Device->Manager->OnSessionBuilders +=
        [&](const std::vector<std::shared_ptr<Builder>>& builders) { listed.push_back(builders.size()); };

    Device->Manager->SetSessionQueueMessages(true);
    constexpr int FLOOD = 100'000;
    for (int number = 0; number < FLOOD; ++number) {
        auto newcomer = std::make_shared<Builder>();
        newcomer->Id = "flood-" + std::to_string(number);
        newcomer->InstallId = "install-" + std::to_string(number);
        server.OnSessionMessage("builderjoinedsession", session, newcomer);
        // Placed deep in the flood, past the ceiling: the leave is let go like the joins around
        // it, while buildcomplete is kept and replayed last. That gives the ceiling plus one in
        // the count below.
        if (number == FLOOD / 2) {
            server.OnSessionMessage("builderleftsession", session, other);
            server.OnSessionMessage("buildcomplete", session, nullptr);
        }
    }
    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();

    EXPECT_EQ(replayed, Limits::MOST_HELD_CO_BUILDING_MESSAGES + 1);
    EXPECT_EQ(lastReplayed, "buildcomplete");
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(Server.WaitFor([&] { return !listed.empty(); }));
    // Gives a second question or a second list time to arrive before the checks that there was
    // just one.
    RunFrames(3);
    EXPECT_THAT(listed, ElementsAre(2));
    EXPECT_EQ(Server.CountOf("buildersinsession"), 1);
    std::vector<std::string> builders;
    for (const std::shared_ptr<Builder>& builder : Device->Manager->Session()->Builders())
        builders.push_back(builder->Id);
    EXPECT_THAT(builders, ElementsAre("b-1", "b-3"));
}

// Past the ceilings, a hand-over of one sub-build does not give way to one of another, nor an acknowledgement to
// another's, however many of the model's there are: the server holds each until its receiver confirms it, and gives it
// once. What the model lacks is junk, and what was held of it before the model was known makes room for the model's.
TEST_F(CoBuildingConnection, HandOversOfEachOfTheModelsSubBuildsPastTheCeilingsAreEachHandedOutAndJunkIsLetGo) {
    Join();
    IWebSocketEventMediator& server = Device->Connection->EventMediator();
    std::vector<std::string> handedOver;
    std::size_t finished = 0;
    Device->Manager->OnSubBuildMessage += [&](const std::string& type, const std::shared_ptr<SubbuildData>& data) {
        if (type == "handoversubbuild")
            handedOver.push_back(data->SubBuildId + " to " + data->HandoverTo);
        else
            ++finished;
    };
    std::vector<std::string> acknowledged;
    Device->Manager->OnHandoverAcknowledgedMessage +=
        [&](const std::string&, const std::shared_ptr<HandoverAcknowledgedData>& data) {
            acknowledged.push_back(data->SubBuildId);
        };
    // Builds a sub-build event. A receiver such as b-2 also fills in install-b-2, and without a
    // step of its own sub-7 gets s-sub-7.
    const auto subBuild = [](std::string id, std::string to = "", std::string step = "") {
        auto data = std::make_shared<SubbuildData>();
        data->SubBuildId = std::move(id);
        data->StepId = step.empty() ? "s-" + data->SubBuildId : step;
        data->HandoverTo = std::move(to);
        data->InstallId = data->HandoverTo.empty() ? "" : "install-" + data->HandoverTo;
        return data;
    };
    const auto acknowledgement = [](std::string id) {
        auto data = std::make_shared<HandoverAcknowledgedData>();
        data->SubBuildId = std::move(id);
        data->HandedoverToBuilderId = "b-2";
        data->HandedoverToInstallId = "install-b-2";
        return data;
    };
    const std::size_t most = Limits::MOST_HELD_CO_BUILDING_MESSAGES;
    // Three times the ceiling for messages, so holding events as they came cannot account for the
    // result; the model's hand-overs have to be kept past it.
    const std::size_t subBuilds = 3 * most;
    std::vector<std::string> model;
    for (std::size_t index = 0; index < subBuilds; ++index) model.push_back("sub-" + std::to_string(index));

    Device->Manager->SetSessionQueueMessages(true);
    // Uses up the ceiling with finished sub-builds, which puts the generic events that follow past
    // it.
    for (std::size_t held = 0; held < most; ++held)
        server.OnSubbuildMessage("subbuildcompleted", subBuild("part-" + std::to_string(held)));
    // No model is known yet, so these unknown sub-builds are taken in, as many as the limit for
    // hand-overs. SetModelSubBuilds() below then has to clear them, or they would take the room
    // that the model's need.
    for (std::size_t junk = 0; junk < Limits::MOST_HELD_CO_BUILDING_HANDOVERS; ++junk)
        server.OnSubbuildMessage("handoversubbuild", subBuild("junk-" + std::to_string(junk), "b-2"));
    Device->Manager->HandoverQueueHandler().SetModelSubBuilds(model);
    // The two types alternate and fare differently: the hand-overs are all kept, while the
    // finished ones are let go, which is why finished ends at the ceiling.
    for (const std::string& id : model) {
        server.OnSubbuildMessage("handoversubbuild", subBuild(id, "b-2"));
        server.OnSubbuildMessage("subbuildcompleted", subBuild(id));
    }
    // The same hand-over told again under another step is one; junk is refused.
    server.OnSubbuildMessage("handoversubbuild", subBuild("sub-7", "b-2", "s-again"));
    server.OnSubbuildMessage("handoversubbuild", subBuild("junk-after", "b-2"));
    for (const std::string& id : model)
        server.OnHandoverAcknowledgedMessage("handoveracknowledged", acknowledgement(id));
    // An acknowledgement is held to the same rule as a hand-over: a sub-build that the model lacks
    // is refused.
    server.OnHandoverAcknowledgedMessage("handoveracknowledged", acknowledgement("junk-after"));
    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();
    Device->Manager->ProcessGenericEventsQueue();

    // The newer word about sub-7 took the older's place, at the end.
    std::vector<std::string> expected;
    for (const std::string& id : model)
        if (id != "sub-7") expected.push_back(id + " to b-2");
    expected.push_back("sub-7 to b-2");
    EXPECT_EQ(handedOver, expected) << "each of the model's once, and no junk";
    EXPECT_EQ(acknowledged, model);
    EXPECT_EQ(finished, most) << "the finished sub-builds past the ceiling are asked for again";
}

// A session message that alone takes more than the bytes that are held is still the newest of its type, which nothing
// asks for again: the device's own join, the end of the model and of the session.
TEST_F(CoBuildingConnection, ASessionMessageLargerThanTheHeldBytesIsHandedOutAllTheSame) {
    Join();
    IWebSocketEventMediator& server = Device->Connection->EventMediator();
    const std::shared_ptr<Session> session = Device->Manager->Session();
    std::vector<std::string> replayed;
    Device->Manager->OnSessionMessage +=
        [&](const std::string& type, const auto&, const std::shared_ptr<Builder>& about) {
            replayed.push_back(about ? type + " " + std::to_string(about->Name.size()) : type);
        };
    int completed = 0;
    Device->Manager->OnSessionCompleted += [&] { ++completed; };
    // A copy, so that the huge name does not end up in the builder that the session itself holds.
    auto me = std::make_shared<Builder>(*Device->Manager->GetMyBuilder());
    // One name of twice the byte ceiling. Its length is written into the replayed line, which
    // shows that the builder comes back with the name whole.
    me->Name.assign(2 * Limits::MOST_HELD_CO_BUILDING_BYTES, 'n');

    Device->Manager->SetSessionQueueMessages(true);
    server.OnSessionMessage("buildstarted", session, nullptr);
    // Does not fit the bytes, so it and the two messages after it are held as the newest of their
    // types. The types differ, so none ousts another and the order of arrival survives.
    server.OnSessionMessage("sessionjoined", session, me);
    server.OnSessionMessage("buildcomplete", session, nullptr);
    server.OnSessionMessage("sessiondeleted", session, nullptr);
    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();
    EXPECT_THAT(replayed, ElementsAre("buildstarted", "sessionjoined " + std::to_string(me->Name.size()),
                                      "buildcomplete", "sessiondeleted"));
    EXPECT_EQ(completed, 1);
}

// The builders asked for again once loaded are asked for once the device is back in its session when its link was
// down at that moment, since a link that is not open drops the question unsent.
TEST_F(CoBuildingConnection, TheBuildersLetGoWhileLoadingAreAskedForOnceTheDeviceIsBackInItsSession) {
    Join();
    IWebSocketEventMediator& server = Device->Connection->EventMediator();
    const std::shared_ptr<Session> session = Device->Manager->Session();
    Device->Manager->SetSessionQueueMessages(true);
    // The loop runs to the ceiling inclusive, one join more than fits; a single join let go is
    // enough to make the manager want the builders again.
    for (std::size_t number = 0; number <= Limits::MOST_HELD_CO_BUILDING_MESSAGES; ++number) {
        auto newcomer = std::make_shared<Builder>();
        newcomer->Id = "flood-" + std::to_string(number);
        newcomer->InstallId = "install-" + std::to_string(number);
        server.OnSessionMessage("builderjoinedsession", session, newcomer);
    }
    Server.Cut(Server.Last());
    // The manager has to have noticed the broken link before the queue is processed, or it could
    // send the question while it still believes itself connected.
    ASSERT_TRUE(Server.WaitFor([&] { return !Device->Manager->IsConnected(); }));
    Device->Manager->SetSessionQueueMessages(false);
    Device->Manager->ProcessSessionEventsQueue();
    RunFrames(3);
    EXPECT_EQ(Server.CountOf("buildersinsession"), 0);

    Device->JoinStartedSession("party-1", "b-1");
    EXPECT_TRUE(Server.WaitFor([&] { return Server.CountOf("buildersinsession") == 1; }));
    EXPECT_TRUE(Server.HasHeard(Device->Links.back(), "buildersinsession")) << "on the link that is back";
    // The question is spent once it has been sent, so another join must not bring it back.
    Device->JoinStartedSession("party-1", "b-1");
    RunFrames(3);
    EXPECT_EQ(Server.CountOf("buildersinsession"), 1) << "asked for once";
}

TEST_F(CoBuildingConnection, APassHandOverStaysQueuedUntilItsReceiverAcknowledgesIt) {
    Join();
    IHandoverQueueHandler& queue = Device->Manager->HandoverQueueHandler();
    std::vector<std::string> told;
    Device->Manager->OnSubBuildMessage +=
        [&](const std::string&, const std::shared_ptr<SubbuildData>& data) { told.push_back(data->SubBuildId); };
    std::vector<std::string> removed;
    queue.OnHandoverRemoved +=
        [&](const std::shared_ptr<HandoverInfo>& handover) { removed.push_back(handover->SubBuildId); };
    // Doubled braces come out of Format as single ones. The sub-build id is used twice, so wheel
    // is given the step s-wheel.
    const auto handover = [](const std::string& subBuild, const std::string& to, const std::string& install) {
        return Frames::Message(
            "handoversubbuild",
            Format(
                R"({{"SubBuildId":"{0}","StepId":"s-{0}","HandoverTo":"{1}","InstallId":"{2}","SubBuildCount":"1"}})",
                subBuild, to, install));
    };
    const auto acknowledged = [](const std::string& install) {
        return Frames::Message(
            "handoveracknowledged",
            Format(R"({{"SubBuildId":"wheel","HandedoverToBuilderId":"b-2","HandedoverToInstallId":"{0}"}})", install));
    };

    Deliver(handover("wheel", "b-2", "install-b"));
    // To this builder itself, or to somebody the session does not know: told of, never queued.
    Deliver(handover("door", "b-1", "install-a"));
    Deliver(handover("roof", "b-9", "install-z"));
    ASSERT_EQ(queue.HandoverQueue().size(), 1);
    EXPECT_TRUE(queue.HandoverQueue()[0]->IsPassHandover);
    EXPECT_EQ(queue.HandoverQueue()[0]->Receiver->Id, "b-2");
    EXPECT_EQ(queue.HandoverQueue()[0]->Sender->Id, "b-1");
    EXPECT_THAT(told, ElementsAre("wheel", "door", "roof"));

    // Both acknowledgements name wheel and b-2 and differ in the install id alone. One from
    // another install must leave the hand-over queued; the matching one takes it out and raises
    // OnHandoverRemoved.
    Deliver(acknowledged("install-c"));
    EXPECT_EQ(queue.HandoverQueue().size(), 1);
    Deliver(acknowledged("install-b"));
    EXPECT_TRUE(queue.HandoverQueue().empty());
    EXPECT_THAT(removed, ElementsAre("wheel"));
}

TEST_F(CoBuildingConnection, IdleBuilderWaitsForAStepOrEndsAtOnceWhenNoneWillCome) {
    Device->JoinStartedSession("party-1", "b-1");
    // Cleared so that a step found afterwards must be the server's answer.
    Device->Manager->CurrentBuildStep = nullptr;
    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "idlebuilder") Server.Send(peer, Frames::BuildStep("step-9"));
    };
    // Kept as a task instead of being awaited, since WaitFor has to go on running the frames that
    // bring the answer in.
    const Task<> waiting = Device->Manager->SendIdleBuilderAndWaitForResponse();
    ASSERT_TRUE(Server.WaitFor([&] { return waiting.IsCompleted(); }));
    EXPECT_EQ(Device->Manager->CurrentBuildStep->StepId, "step-9");

    // With a silent server the wait gives up by itself after 15 seconds.
    Server.OnAction = nullptr;
    Device->Manager->CurrentBuildStep = nullptr;
    const double before = Time::Now();
    Await(Device->Manager->SendIdleBuilderAndWaitForResponse());
    EXPECT_NEAR(Time::Now() - before, 15, 0.1);

    // The end of the model is held in the queue here and not yet replayed, but the wait must take
    // note of it all the same and finish within a frame instead of lasting the 15 seconds.
    Device->Manager->SetSessionQueueMessages(true);
    Deliver(
        Frames::Message("buildcomplete", Format(R"({{"Session":{0}}})", Frames::Session("party-1", "Started", {ME}))));
    const Task<> ended = Device->Manager->SendIdleBuilderAndWaitForResponse();
    RunFrames(1);
    EXPECT_TRUE(ended.IsCompleted());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
