#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "journeys/faults/PartyServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

/// The joining phase of co-building, started as the host starts it, against the simulated server.
struct CoBuildingLauncher : Journey {
    void Begin(const std::string& extra = "", const std::string& product = "900107") {
        Play(R"(send OnStartVarnelExperience {"productNumber": ")" + product +
             R"(", "serviceBackend": "production",)"
             R"( "useLocalServer": true)" +
             extra + "}");
        Play("wait-for OnExperienceStart");
    }
    void Leave() { Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd"); }
    /// Until the screen of the named object has come in: the object stands where it stays, drawn as it stays.
    void WaitForScreen(const std::string& name) { Stands({name}); }
    /// Until each of the named objects stands on the screen where it stays, drawn at the strength that it keeps: the
    /// screen's slides and fades are over, however long a busy machine took over them.
    void Stands(const std::vector<std::string>& names) {
        Host().WaitForObject(names.front());
        const auto drawn = [&] {
            std::vector<std::pair<Engine::Rect, float>> seen;
            for (const std::string& name : names) {
                const auto one = AsDrawn(name);
                if (!one) return std::optional<decltype(seen)>();
                seen.push_back(*one);
            }
            return std::optional(std::move(seen));
        };
        ComesToRest(drawn, names.front());
    }
    /// Hosts a party of the product and leaves it, so that the next start offers to continue it.
    void HostAndLeave() {
        Begin();
        WaitForScreen("HostCardButton");
        Host().Tap("HostCardButton");
        WaitForScreen("ReadyButton");
        Leave();
    }
    /// Every avatar of the chooser is in sight in its selector as it first shows, clear of the fades at the edges
    /// that tell of more to scroll to.
    void ExpectEveryAvatarInSight() {
        const auto rectOf = [](const char* name) {
            const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(name);
            return found.size() == 1 ? ScreenRectOf(found.front()) : Engine::Rect{};
        };
        const Engine::Rect view = rectOf("AvatarScroll");
        const Engine::Rect top = rectOf("TopFade");
        const Engine::Rect bottom = rectOf("BottomFade");
        ASSERT_GT(view.height, 0);
        for (int avatar = 0; avatar < 16; ++avatar) {
            const std::string name = "Avatar" + std::to_string(avatar);
            const Engine::Rect bubble = rectOf(name.c_str());
            EXPECT_TRUE(bubble.YMin() >= bottom.YMax() - 1 && bubble.YMax() <= top.YMin() + 1 &&
                        bubble.XMin() >= view.XMin() - 1 && bubble.XMax() <= view.XMax() + 1)
                << name << " from " << bubble.YMin() << " to " << bubble.YMax() << ", in sight from " << bottom.YMax()
                << " to " << top.YMin();
        }
    }
    /// Until the continue card stands, and its words are drawn as they stay.
    void ContinueCardStands(const std::vector<std::string>& names) {
        Stands(names);
        const auto lines = [&] {
            std::vector<int> widths = ContinueCardLines();
            return widths.empty() ? std::nullopt : std::optional(std::move(widths));
        };
        ComesToRest(lines, "the continue card's words");
    }
    /// The width of each line of the continue card's words as drawn, light on the product's dark card.
    std::vector<int> ContinueCardLines() {
        const std::vector<Engine::SceneObject*> cards = Engine::ScreenSearch::FindActive("ContinueCard");
        if (cards.size() != 1) return {};
        const Engine::Transform* title = cards.front()->GetTransform()->FindDescendant("Title");
        return title ? WidthsOfInkedLines(Screen(), ScreenRectOf(title->GetSceneObject()), true) : std::vector<int>{};
    }
};

/// What each screen of the launcher shows once it has come in.
const std::vector<std::string> HOST_OR_JOIN = {"HostCard", "JoinCard", "HostCardButton", "JoinCardButton"};
const std::vector<std::string> CONTINUE = {"ContinueCard", "ContinueCardButton", "ResetButton"};
const std::vector<std::string> BUILD_SELECTOR = {"CurrentView", "ConfirmButton"};
const std::vector<std::string> LOBBY = {"StartButton", "SubTitle"};
/// With every avatar of its selector, and the fades at the selector's edges.
std::vector<std::string> AvatarChooser() {
    std::vector<std::string> names = {"AvatarEditorReadyButton", "AvatarScroll", "TopFade", "BottomFade"};
    for (int avatar = 0; avatar < 16; ++avatar) names.push_back("Avatar" + std::to_string(avatar));
    return names;
}
/// A tablet's screens stand beside its sheet.
std::vector<std::string> BesideTheSheet(std::vector<std::string> names) {
    names.emplace_back("SheetBackground");
    return names;
}

/// Its words never end in a word alone on its line, as "off." stood below the rest on a phone.
MATCHER(EndsInAFullLine, "") { return !arg.empty() && arg.back() >= std::ranges::max(arg) / 3; }

TEST_F(CoBuildingLauncher, HostingLeadsToThePreLobbyAndJoiningBackReturns) {
    Begin();
    WaitForScreen("HostCardButton");
    EXPECT_TRUE(Host().Has("JoinCardButton"));
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    EXPECT_GE(CountOf("OnHideLoadingScreen"), 1) << "the loading screen goes once the first screen has shown";
    Stands(HOST_OR_JOIN);
    Picture("launcher-host-or-join");

    Host().Tap("JoinCardButton");
    WaitForScreen("Key1");
    Picture("launcher-party-code-input");
    EXPECT_FALSE(Host().Has("HostCardButton")) << "exactly one screen is alive after a switch";
    Host().Key("Escape");
    WaitForScreen("HostCardButton");
    EXPECT_FALSE(Host().Has("PartyCodeInput"));

    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    EXPECT_FALSE(Host().Has("HostCardButton"));
    Picture("launcher-pre-lobby");
    Leave();
}

TEST_F(CoBuildingLauncher, GoingBackWhileTheProductLoadsLeavesWithoutAPopup) {
    // The product's recipe is kept back, and the loading screen stays; the question that it cuts short is logged.
    ExpectError("Error getting SKU metadata: The operation was canceled.");
    Service.Inject({.Route = "buildinginstructions?ProductNumber", .Hold = true});
    Play(
        R"(send OnStartVarnelExperience {"productNumber": "900107", "serviceBackend": "production", "useLocalServer": true})");
    Host().WaitUntil([&] { return Service.CountOf("buildinginstructions?ProductNumber") > 0; }, "the recipe");
    Host().Send("OnCancelLoading");
    Host().WaitUntil([&] { return !Host().IsRunning(); }, "the exit");
    Service.ClearFaults();
    EXPECT_EQ(CountOf("OnLoadingError"), 0);
    EXPECT_FALSE(Host().Has("HostCardButton"));
}

TEST_F(CoBuildingLauncher, AStoredSessionOffersOnlyItsContinueCardUntilItIsReset) {
    HostAndLeave();

    Begin();
    WaitForScreen("ContinueCardButton");
    EXPECT_FALSE(Host().Has("HostCardButton"));
    EXPECT_FALSE(Host().Has("JoinCardButton"));
    ContinueCardStands(CONTINUE);
    Picture("launcher-continue");
    EXPECT_THAT(ContinueCardLines(), EndsInAFullLine());
    Host().Tap("ResetButton");
    Host().Tap("PrimaryButton");
    WaitForScreen("HostCardButton");
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    Leave();

    Begin();
    WaitForScreen("HostCardButton");
    EXPECT_FALSE(Host().Has("ContinueCardButton")) << "the reset is remembered";
    Leave();
}

TEST_F(CoBuildingLauncher, ContinuingRejoinsTheStoredSession) {
    HostAndLeave();

    Begin();
    WaitForScreen("ContinueCardButton");
    Host().Tap("ContinueCardButton");
    // The stored session is this builder's own, so it returns straight to the lobby.
    WaitForScreen("StartButton");
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    Leave();
}

/// The session ids that the device asked to join again, in order.
std::vector<std::string> RejoinedIds(const std::vector<QudaHostApp::BridgeEvent>& lines) {
    constexpr std::string_view SENT = "SendWebSocketMessage ";
    std::vector<std::string> ids;
    for (const QudaHostApp::BridgeEvent& line : lines) {
        if (!line.Text.starts_with(SENT)) continue;
        const Engine::JsonValue action = Engine::JsonValue::Parse(line.Text.substr(SENT.size()));
        if (action["action"].AsString() == "joinsession") ids.push_back(action["data"]["SessionId"].AsString());
    }
    return ids;
}

TEST_F(CoBuildingLauncher, AContinuedLaunchRejoinsAndShowsTheLauncherEvenWhenTheSessionCannotBeContinued) {
    // A party that the server does not hold, stored by a launch that names it; the server answers 404 for it. The
    // first screen hears so and offers a new party, not to continue this one.
    PartyServer party(Service);
    const std::string stored = "900107-31415926";
    Start({.Product = "900107", .Together = QudaHostApp::CoBuildingLaunch{.SessionId = stored}});
    WaitForScreen("HostCardButton");
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    EXPECT_THAT(RejoinedIds(Host().Events("OnVexelLog")), testing::IsEmpty()) << "only a continued launch rejoins";
    Leave();

    Start({.Product = "900107", .Continue = true, .Together = QudaHostApp::CoBuildingLaunch{.SessionId = stored}});
    // The server refuses the rejoin: the launcher's first screen, with the popup that the party cannot be reached.
    Host().WaitUntil([&] { return Host().Has("HostCardButton") && Host().Has("PrimaryButton"); }, "the popup");
    EXPECT_THAT(RejoinedIds(Host().Events("OnVexelLog")), testing::ElementsAre(stored));
    Host().Tap("Close");
    // Once the server has seen the end of the link that it refused, and the screen stands, no try comes after.
    Host().WaitUntil([&] { return party->OpenLinks() == 0; }, "the refused link to end");
    Stands(HOST_OR_JOIN);
    EXPECT_FALSE(Host().Has("AvatarEditor"));
    EXPECT_THAT(RejoinedIds(Host().Events("OnVexelLog")), testing::ElementsAre(stored)) << "asked for once";
    Picture("launcher-rejoin-refused");
    Leave();
}

/// The funfair has three sub-models, so its host chooses which one the party builds.
TEST_F(CoBuildingLauncher, TheHostOfAFreshSessionChoosesItsSubModelBeforeTheAvatars) {
    Begin("", "900108");
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Host().Tap("ReadyButton");
    WaitForScreen("ConfirmButton");
    Stands(BUILD_SELECTOR);
    Picture("launcher-build-selector");
    Host().Tap("ConfirmButton");
    Host().WaitUntil([&] { return Host().Has("AvatarEditor"); }, "the avatar chooser");
    EXPECT_FALSE(Host().Has("ConfirmButton")) << "exactly one screen is alive after a switch";
    WaitForScreen("AvatarEditorReadyButton");
    Stands(AvatarChooser());
    Picture("launcher-avatar-editor");
    ExpectEveryAvatarInSight();
    Host().Tap("AvatarEditorReadyButton");
    WaitForScreen("StartButton");
    Stands(LOBBY);
    Picture("launcher-lobby");
    Leave();
}

struct CoBuildingLauncherOnATablet : CoBuildingLauncher {
    CoBuildingLauncherOnATablet() { Options.Device = quda_simulated_tablet(); }
};

TEST_F(CoBuildingLauncherOnATablet, SplitsIntoTheSheetAndTheScreenAndHosts) {
    Begin();
    WaitForScreen("HostCardButton");
    const auto size = Host().ScreenSize();
    EXPECT_GT(size.X, size.Y) << "a tablet keeps its landscape";
    Stands(BesideTheSheet(HOST_OR_JOIN));
    Picture("launcher-host-or-join-tablet");
    // Both cards stand whole on the screen beside the sheet: the host card ran off the right edge.
    const Engine::Rect sheet = ScreenRectOf(Engine::ScreenSearch::FindActive("SheetBackground").at(0));
    for (const char* name : {"JoinCard", "HostCard"}) {
        const std::vector<Engine::SceneObject*> cards = Engine::ScreenSearch::FindActive(name);
        ASSERT_EQ(cards.size(), 1u) << name;
        const Engine::Rect card = ScreenRectOf(cards.front());
        EXPECT_GE(card.XMin(), sheet.XMax()) << name << " runs under the sheet";
        EXPECT_LE(card.XMax(), size.X) << name << " runs off the screen";
    }
    Host().Tap("JoinCardButton");
    WaitForScreen("Key1");
    Picture("launcher-party-code-input-tablet");
    Host().Key("Escape");
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Picture("launcher-pre-lobby-tablet");
    Host().Tap("ReadyButton");
    WaitForScreen("ConfirmButton");
    Host().Tap("ConfirmButton");
    WaitForScreen("AvatarEditorReadyButton");
    Stands(BesideTheSheet(AvatarChooser()));
    Picture("launcher-avatar-editor-tablet");
    ExpectEveryAvatarInSight();
    Host().Tap("AvatarEditorReadyButton");
    WaitForScreen("StartButton");
    Stands(BesideTheSheet(LOBBY));
    Picture("launcher-lobby-tablet");
    Leave();
}

TEST_F(CoBuildingLauncherOnATablet, OffersToContinueAStoredSessionInWordsThatEndInAFullLine) {
    HostAndLeave();
    Begin();
    WaitForScreen("ContinueCardButton");
    ContinueCardStands(BesideTheSheet(CONTINUE));
    Picture("launcher-continue-tablet");
    EXPECT_THAT(ContinueCardLines(), EndsInAFullLine());
    Leave();
}

TEST_F(CoBuildingLauncherOnATablet, ShowsTheSubModelChooserBesideItsSheet) {
    Begin("", "900108");
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Host().Tap("ReadyButton");
    WaitForScreen("ConfirmButton");
    Stands(BesideTheSheet(BUILD_SELECTOR));
    Picture("launcher-build-selector-tablet");
    // The sheet stands on the left half of the screen, and the chooser with its button on the right, apart.
    const Engine::Rect sheet = ScreenRectOf(Engine::ScreenSearch::FindActive("SheetBackground").at(0));
    const Engine::Rect button = ScreenRectOf(Engine::ScreenSearch::FindActive("ConfirmButton").at(0));
    const Engine::Rect chooser = ScreenRectOf(Engine::ScreenSearch::FindActive("CurrentView").at(0));
    const float middle = Host().ScreenSize().X / 2;
    EXPECT_LE(sheet.XMax(), middle);
    EXPECT_GE(chooser.XMin(), sheet.XMax()) << "the chooser runs under the sheet";
    EXPECT_GE(button.XMin(), sheet.XMax()) << "the button stands on the sheet";
    EXPECT_LE(chooser.XMax(), Host().ScreenSize().X + 1) << "the chooser runs off the screen";
    EXPECT_GT(chooser.width, middle / 2) << "the chooser is too narrow to show a model";
    Leave();
}

} // namespace
} // namespace Testing
