#include "agents/popups/IPopupManagerControl.h"
#include "co-building/launcher/party-code/PartyCodeViewerControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "services/events/PlatformEvents.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using State = PartyCodeViewerPresentation::State;

/// A viewer over a real connection manager, whose scripted server hands out the codes that a test lines up.
struct PartyCodeViewer : GraphicsTest {
    PartyCodeViewer() {
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
        Device->Connection->SetConnectionMonitor(false);
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action != "getpincode" || Codes.empty()) return;
            const auto [value, secondsLeft] = Codes.front();
            Codes.erase(Codes.begin());
            const DateTime ttl = DateTime::UtcNow() + TimeSpanFromSeconds(secondsLeft);
            Server.Send(peer, ServerFrames::Message("sessionpincode", R"({"Pincode":{"Value":")" + value +
                                                                          R"(","SessionId":"party-1","Ttl":")" +
                                                                          ttl.ToString() + R"("}})"));
        };
    }

    void Open(bool joined = true) {
        if (joined) Device->JoinStartedSession("party-1", "b-1");
        Viewer = Host->Create<IPartyCodeViewerControl>(PartyCodeViewerControlCreateOptions{Device->Manager});
        View = Viewer.As<PartyCodeViewerControl>()->Presentation;
    }

    bool Shows(const std::string& code) {
        return Server.WaitFor(
            [&] { return View->ShownCode() == code && View->CurrentState() != State::WaitingForPin; });
    }
    SceneObject* Part(std::string_view name) const {
        return View->GetTransform()->FindDescendant(name)->GetSceneObject();
    }
    bool Spins() const { return Part("Loading")->ActiveInHierarchy(); }

    static void Advance(double seconds) {
        Time::Advance(std::chrono::duration_cast<Seconds>(std::chrono::duration<double>(seconds)));
        RunFrames(2);
    }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<AgentHost> Host = Make<AgentHost>();
    std::vector<std::pair<std::string, double>> Codes;
    Ref<IPartyCodeViewerControl> Viewer;
    Handle<PartyCodeViewerPresentation> View;
};

TEST_F(PartyCodeViewer, ShowsTheCodeInTwoGroupsPulsesInItsLastHalfMinuteAndIsReplacedAtItsExpiry) {
    Codes = {{"274163", 40}, {"508912", 300}};
    Open();
    Viewer->Show({});
    ASSERT_TRUE(Shows("274 163"));
    EXPECT_EQ(View->CurrentState(), State::Idle);
    EXPECT_FALSE(Spins());

    Advance(11);
    EXPECT_EQ(View->CurrentState(), State::Warning);
    RunFor(0.4s);
    EXPECT_GT(Part("PinCode")->GetTransform()->LocalScale().x, 1.01f);
    Advance(28.5);
    EXPECT_EQ(View->CurrentState(), State::Transition);
    EXPECT_EQ(Server.CountOf("getpincode"), 1);

    Time::Advance(1s);
    RunFrames(1);
    EXPECT_TRUE(Spins());
    ASSERT_TRUE(Shows("508 912"));
    EXPECT_EQ(View->CurrentState(), State::Idle);
    EXPECT_EQ(Server.CountOf("getpincode"), 2);
    EXPECT_FALSE(Spins());
    SavePicture(Display::Capture(), "party-code-viewer");
}

// The blank goes after the third character that a reader sees, never inside the bytes of one.
TEST_F(PartyCodeViewer, GroupsACodeByCharactersNotByBytes) {
    Codes = {{"12\U0001F388456", 300}};
    Open();
    Viewer->Show({});
    ASSERT_TRUE(Shows("12\U0001F388 456"));
    SavePicture(Display::Capture(), "party-code-viewer-emoji");

    const std::pair<std::string, std::string> cases[] = {
        {"1\U0001F44D\U0001F3FD2345", "1\U0001F44D\U0001F3FD2 345"}, // a thumb of a skin tone is one character
        {"e\u0301f9876", "e\u0301f9 876"},                           // and so is a letter with its accent
        {"\u00e9\u00e9", "\u00e9\u00e9"},                            // fewer than three stay as they are
        {"123", "123"},                                              // and three make one group
        {"", ""},
    };
    for (const auto& [value, shown] : cases) {
        View->SetPinCode(Pincode{.Value = value, .Ttl = DateTime::UtcNow() + TimeSpanFromSeconds(300)});
        EXPECT_EQ(View->ShownCode(), shown) << value;
    }
}

TEST_F(PartyCodeViewer, AFullSessionHidesTheCodeAndAsksForNoneUntilItHasRoomAgain) {
    Codes = {{"274163", 300}};
    Open();
    Viewer->Show({});
    ASSERT_TRUE(Shows("274 163"));

    Viewer->SetSessionFull(true);
    RunFrames(2);
    EXPECT_FALSE(Part("PinCodeHolder")->ActiveSelf());
    EXPECT_TRUE(Part("SessionFull")->ActiveSelf());
    EXPECT_FALSE(Part("Title")->ActiveSelf());

    Viewer->SetSessionFull(false);
    RunFrames(2);
    EXPECT_TRUE(Part("PinCodeHolder")->ActiveSelf());
    EXPECT_FALSE(Part("SessionFull")->ActiveSelf());
    EXPECT_EQ(View->CurrentState(), State::Idle);
    // The code still holds, so the connection answers from what it keeps.
    EXPECT_EQ(Server.CountOf("getpincode"), 1);
}

TEST_F(PartyCodeViewer, ACodeThatHasRunOutOnArrivalCountsAsAFailureAndIsAskedForAgain) {
    Codes = {{"111111", -5}, {"222333", 300}};
    Open();
    Viewer->Show({});
    ASSERT_TRUE(Server.WaitFor([&] { return Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount() >= 1; }));
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("getpincode") == 1; }));
    RunFrames(3);
    EXPECT_TRUE(Spins());
    EXPECT_NE(View->ShownCode(), "111 111");
    ASSERT_TRUE(Shows("222 333"));
    EXPECT_EQ(Server.CountOf("getpincode"), 2);
    EXPECT_EQ(Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount(), 0);
}

TEST_F(PartyCodeViewer, FiveFailuresInARowAskOnceWhetherToTryAgainWhichStartsTheCountAfresh) {
    const auto popups = Host->Collect<PopupEventArgument>();
    const auto exits = Host->Collect<ExitExperienceEventArgument>();
    Open(false);
    // Not connected: each request fails at once and is tried again 5 s later, the fifth 20 s after the first. Showing
    // and the first frame both ask, which is one fetch.
    Viewer->Show({});
    RunFor(16s);
    EXPECT_TRUE(popups->empty()) << "a second round of asking";
    RunFor(5s);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ(popups->front().PopupArguments.PopupName, "ErrorSembraPopup");
    RunFor(10s);
    EXPECT_EQ(popups->size(), 1u);

    // Asking again goes on while the viewer is hidden.
    Viewer->Hide({});
    popups->front().PopupArguments.OnPrimaryButtonClicked();
    RunFor(5.5s);
    EXPECT_EQ(Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount(), 1);
    popups->front().PopupArguments.OnSecondaryButtonClicked();
    EXPECT_EQ(exits->size(), 1u);
}

// The link to the party is lost, and its quiet retry goes unanswered, while the code runs out: no code can be had until
// the device is back in its party. The viewer asks for none meanwhile and counts no failure, so that no word that the
// party cannot be reached waits behind the launcher's word that the link was lost, to come after it however that
// ends; once the device is back in its party, it asks for a new code and shows it.
TEST_F(PartyCodeViewer, AsksForNoCodeWhileTheLinkToThePartyIsLostAndForANewOneOnceBack) {
    const auto popups = Host->Collect<PopupEventArgument>();
    // Which gives up the rejoin.
    Device->Connection->SetConnectionMonitor(true);
    Codes = {{"274163", 20}, {"508865", 300}};
    Open();
    Viewer->Show({});
    ASSERT_TRUE(Shows("274 163"));
    bool letsIn = false;
    Server.OnAction = [&, answer = Server.OnAction](ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                                    const JsonValue& data) {
        // Until then the server does not answer the rejoin, which the device gives up after its time-out.
        if (action == "joinsession" && letsIn) {
            const std::string me = ServerFrames::Builder("b-1", "install-a", 0);
            Server.Send(peer, ServerFrames::SessionJoined(ServerFrames::Session("party-1", "Started", {me}), me));
        }
        answer(peer, action, data);
    };
    Server.Cut(Server.Last());
    const auto isLost = [&] { return Server.CountOf("joinsession") == 2 && !Device->Connection->IsConnected(); };
    ASSERT_TRUE(Server.WaitFor(isLost, 60s)) << "the quiet retry";
    // The code runs out meanwhile, and five tries would have taken 20 s.
    RunFor(40s);
    EXPECT_TRUE(popups->empty()) << popups->front().PopupArguments.PopupName;
    EXPECT_EQ(Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount(), 0);
    EXPECT_EQ(Server.CountOf("getpincode"), 1);

    letsIn = true;
    Device->Manager->TryReconnect();
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->IsInSession(); }, 30s));
    EXPECT_TRUE(Shows("508 865"));
    EXPECT_EQ(Server.CountOf("getpincode"), 2);
    EXPECT_TRUE(popups->empty());
}

// Showing and the first frame both ask for the code, and a party's later news asks again: while the first ask waits
// for its answer, each of the others is turned away. None of them is a failure to get a code, nor the start of a
// round of asking again. The link to the party is then lost for longer than five tries would take, and the viewer,
// whose code still holds, says nothing of a party that cannot be reached: the lost link is the launcher's to tell.
TEST_F(PartyCodeViewer, AsksTurnedAwayWhileTheFirstWaitsAreNoFailuresOnceTheLinkIsLost) {
    const auto popups = Host->Collect<PopupEventArgument>();
    Device->Connection->SetConnectionMonitor(true);
    Codes = {{"274163", 300}};
    Open();
    Viewer->Show({});
    Viewer->SetSessionFull(false);
    ASSERT_TRUE(Shows("274 163"));
    EXPECT_EQ(Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount(), 0);

    // The server answers nothing more, so that the quiet retry gives up.
    Server.OnAction = nullptr;
    Server.Cut(Server.Last());
    const auto isLost = [&] { return Server.CountOf("joinsession") == 2 && !Device->Connection->IsConnected(); };
    ASSERT_TRUE(Server.WaitFor(isLost, 60s)) << "the quiet retry";
    RunFor(40s);
    EXPECT_TRUE(popups->empty()) << popups->front().PopupArguments.PopupName;
    EXPECT_EQ(Viewer.As<PartyCodeViewerControl>()->UnsuccessfulRequestCount(), 0);
    EXPECT_EQ(Server.CountOf("getpincode"), 1);
}

TEST_F(PartyCodeViewer, ADisposedViewerNeitherRetriesNorRaisesItsPopup) {
    const auto popups = Host->Collect<PopupEventArgument>();
    Open(false);
    Viewer->Show({});
    RunFor(7s);
    Viewer->Dispose();
    RunFor(30s);
    EXPECT_TRUE(popups->empty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
