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

/// The builder under test hosts a party from the home screen, whose codes run out soon, and waits in its lobby with
/// another builder; it answers no popup by itself.
struct CoBuildingStalledServer : CoBuildingParty {
    CoBuildingStalledServer() : CoBuildingParty({.PartyCodeLifetime = 30s}) {}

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

} // namespace
} // namespace Testing
