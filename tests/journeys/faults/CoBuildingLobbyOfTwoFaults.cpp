#include "journeys/faults/CoBuildingParty.h"

#include "engine/core/Collections.h"
#include "engine/input/ScreenSearch.h"
#include "support/engine/Gestures.h"

#include <regex>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using Samples::LinkFault;

/// The party code that the lobby shows, or empty.
std::string ShownCode() {
    static const std::regex shown("[0-9]{3} [0-9]{3}");
    for (const std::string& text : Engine::ScreenSearch::WordsOf("PinCode"))
        if (std::regex_match(text, shown)) return text;
    return "";
}

bool IsInTheLobby() { return !Engine::ScreenSearch::FindActive("Lobby").empty(); }

/// The lobby's line under its title.
std::string SubTitle() {
    std::string words;
    for (const std::string& text : Engine::ScreenSearch::WordsOf("SubTitle")) words += text;
    return words;
}

/// The builder under test hosts a party from the home screen and waits in its lobby with another builder; it answers
/// no popup by itself.
struct CoBuildingLobbyOfTwo : CoBuildingParty {
    explicit CoBuildingLobbyOfTwo(Engine::Seconds codeLifetime = PartyOptions{}.PartyCodeLifetime)
        : CoBuildingParty({.PartyCodeLifetime = codeLifetime}) {}

    void GatherInTheLobby() {
        Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-other-1"));
        AnswersPopups = false;
        Awaited = "the home screen";
        ASSERT_TRUE(PlayUntil([] { return FindTappable("HostCardButton") != nullptr; }, 30s)) << Story();
        Tap("HostCardButton");
        // Through the screens before the lobby, whichever the party shows.
        Awaited = "the lobby";
        for (int screen = 0; screen < 5 && !IsInTheLobby(); ++screen) {
            std::string next;
            ASSERT_TRUE(PlayUntil([&] {
                for (const char* button : {"ReadyButton", "ConfirmButton", "AvatarEditorReadyButton"})
                    if (FindTappable(button)) next = button;
                return !next.empty() || IsInTheLobby();
            })) << Story();
            if (!next.empty()) Tap(next);
            PlayUntil([&] { return IsInTheLobby() || !FindTappable(next); }, 10s);
        }
        ASSERT_TRUE(IsInTheLobby()) << Story();
        SessionId = Connection().Session()->Id;
        Others.front()->Join(SessionId);
        Awaited = "both builders in the lobby";
        ASSERT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2 && !ShownCode().empty(); }))
            << Story();
    }

    std::string SessionId;
};

/// Its party's codes run out soon.
struct CoBuildingStalledServer : CoBuildingLobbyOfTwo {
    CoBuildingStalledServer() : CoBuildingLobbyOfTwo(30s) {}
};

// The party's code runs out while the builder waits in its lobby, and the lobby asks for a new one just as the server
// stops answering for most of a minute, its configuration too, though the link stays open. The device tells the child
// that the link was lost. The server then answers on that same link, with the new code: the word goes by itself, and
// the child is still in the lobby of its party, with the other builder, the new code showing, and was not made to
// leave it.
TEST_F(CoBuildingStalledServer, AServerHeardAgainOnTheSameLinkTakesAwayTheWordThatItWasLost) {
    ASSERT_NO_FATAL_FAILURE(GatherInTheLobby());
    const std::string codeBefore = ShownCode();
    // Held apart from the test's frame: the fixture's end may still raise them.
    struct Road {
        int ToldLost = 0;
        int Opened = 0;
    };
    const auto road = std::make_shared<Road>();
    Connection().OnErrorEvent += [road](const std::string& error) { road->ToldLost += error == "connection-error"; };
    Connection().OnOpenEvent += [road] { ++road->Opened; };
    Server->Inject({.InstallId = InstallId(), .At = "getpincode", .What = LinkFault::Kind::Stall});
    Content.Inject({.Route = "/Configuration", .Hold = true});

    Awaited = "the lost link to be told";
    ASSERT_TRUE(PlayUntil([&] { return IsDrawnWhole("ConnectionErrorPopup"); }, 90s)) << Story();
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the stall struck";
    // The server stays away while the device asks again and finds it away again.
    Awaited = "the lost link to be told again";
    ASSERT_TRUE(PlayUntil([&] { return road->ToldLost >= 2; }, 60s)) << Story();
    ASSERT_TRUE(Connection().IsConnected()) << "the link closed" << Story();

    Server->Release(InstallId());
    Content.ClearFaults();
    Content.Inject({.Route = "varnel_config", .Status = 500});
    Awaited = "the word to go as the server is heard again";
    std::string answered;
    EXPECT_TRUE(PlayUntil(
        [&] {
            answered = ShownCode();
            return Popup().empty() && answered != codeBefore && !answered.empty();
        },
        30s))
        << "on the screen: " << Popup() << Story();
    // The code that answered the stalled question was made as it was asked, and soon runs out: the next one that the
    // lobby asks for shows, and no word of a lost link came back meanwhile.
    Awaited = "the next code";
    EXPECT_TRUE(PlayUntil([&] { return !ShownCode().empty() && ShownCode() != answered; }, 60s)) << Story();
    EXPECT_EQ(Popup(), "") << Story();
    EXPECT_THAT(Popups, testing::ElementsAre("ConnectionErrorPopup"));
    EXPECT_TRUE(IsInTheLobby()) << Story();
    EXPECT_TRUE(Connection().IsConnected());
    EXPECT_EQ(road->Opened, 0) << "the link was let go and opened again";
    const auto* party = Server->SessionOf(InstallId());
    ASSERT_NE(party, nullptr) << "the builder left its party" << Story();
    EXPECT_EQ(party->Id, SessionId);
    EXPECT_EQ(Connection().Session()->Builders().size(), 2u);
    EXPECT_FALSE(Log.Has("leaves session"));
    Picture("lobby-server-heard-again");
}

// The other builder's link is lost while the two wait in the host's lobby, and the server keeps its place for it: the
// ring shows the host alone, and so does the lobby's count, which no longer offers to start without the other.
TEST_F(CoBuildingLobbyOfTwo, TheHostsLobbyCountsABuilderWhoseLinkWasLostAsGone) {
    ASSERT_NO_FATAL_FAILURE(GatherInTheLobby());
    ASSERT_THAT(SubTitle(), testing::HasSubstr("2 builders are here")) << Story();
    ASSERT_THAT(Engine::ScreenSearch::WordsOf("StartButton"), testing::ElementsAre("Start building"));
    ASSERT_TRUE(PlayUntil([] { return FindTappable("StartButton") != nullptr; }, 20s))
        << "what can be tapped: " << testing::PrintToString(Engine::ScreenSearch::TappableButtonNames()) << Story();
    Server->Inject({.InstallId = "install-other-1", .What = LinkFault::Kind::Cut, .Lasts = 120s});
    Others.front()->Manager->ActionsHandler().SendKeepAlive().Forget();

    Awaited = "the lobby to hear that the other left";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "builderleftsession"); }, 30s)) << Story();
    ASSERT_NE(Server->SessionOf(InstallId()), nullptr);
    Awaited = "the lobby to count the host alone";
    EXPECT_TRUE(PlayUntil([&] { return SubTitle() == "Waiting for more builders to join..."; }, 20s))
        << "the lobby says: " << SubTitle() << Story();
    EXPECT_THAT(Engine::ScreenSearch::WordsOf("StartButton"), testing::ElementsAre("Waiting for builders"))
        << "the start is offered without the other";
    EXPECT_TRUE(PlayUntil([] { return Engine::ScreenSearch::FindActive("Builder1").empty(); }, 20s))
        << "the ring shows the other";
}

} // namespace
} // namespace Testing
