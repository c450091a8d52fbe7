#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Gestures.h"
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
    void WaitForScreen(const std::string& name) {
        Host().WaitForObject(name);
        Host().Wait(0.6);
    }
};

TEST_F(CoBuildingLauncher, HostingLeadsToThePreLobbyAndJoiningBackReturns) {
    Begin();
    WaitForScreen("HostCardButton");
    EXPECT_TRUE(Host().Has("JoinCardButton"));
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    EXPECT_GE(CountOf("OnHideLoadingScreen"), 1) << "the loading screen goes once the first screen has shown";
    Host().Wait(2);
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
    Begin();
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Leave();

    Begin();
    WaitForScreen("ContinueCardButton");
    EXPECT_FALSE(Host().Has("HostCardButton"));
    EXPECT_FALSE(Host().Has("JoinCardButton"));
    Host().Wait(1);
    Picture("launcher-continue");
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
    Begin();
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Leave();

    Begin();
    WaitForScreen("ContinueCardButton");
    Host().Tap("ContinueCardButton");
    // The stored session is this builder's own, so it returns straight to the lobby.
    WaitForScreen("StartButton");
    EXPECT_FALSE(Host().Has("ContinueCardButton"));
    Leave();
}

TEST_F(CoBuildingLauncher, AContinuedLaunchRejoinsAndShowsTheLauncherEvenWhenTheSessionCannotBeContinued) {
    Begin();
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Leave();

    Begin(R"(, "continue": true)");
    Host().WaitUntil([&] { return Host().Has("AvatarEditor") || Host().Has("HostCardButton"); }, "a first screen");
    Host().WaitFor("OnHideLoadingScreen");
    // The launch asked to join the stored session again, by its id, before it showed a screen.
    const auto asked = std::ranges::count_if(Host().Events("OnVexelLog"), [](const auto& line) {
        return line.Text.find("SendWebSocketMessage") != std::string::npos &&
               line.Text.find(R"("action":"joinsession")") != std::string::npos &&
               line.Text.find(R"("SessionId":"900107-)") != std::string::npos;
    });
    EXPECT_EQ(asked, 1) << "the stored session was not asked for again";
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
    Host().Wait(1);
    Picture("launcher-build-selector");
    Host().Tap("ConfirmButton");
    Host().WaitUntil([&] { return Host().Has("AvatarEditor"); }, "the avatar chooser");
    EXPECT_FALSE(Host().Has("ConfirmButton")) << "exactly one screen is alive after a switch";
    WaitForScreen("AvatarEditorReadyButton");
    Host().Wait(2);
    Picture("launcher-avatar-editor");
    Host().Tap("AvatarEditorReadyButton");
    WaitForScreen("StartButton");
    Host().Wait(1);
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
    Host().Wait(2);
    Picture("launcher-host-or-join-tablet");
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
    Host().Wait(2);
    Picture("launcher-avatar-editor-tablet");
    Host().Tap("AvatarEditorReadyButton");
    WaitForScreen("StartButton");
    Host().Wait(1);
    Picture("launcher-lobby-tablet");
    Leave();
}

TEST_F(CoBuildingLauncherOnATablet, ShowsTheSubModelChooserBesideItsSheet) {
    Begin("", "900108");
    WaitForScreen("HostCardButton");
    Host().Tap("HostCardButton");
    WaitForScreen("ReadyButton");
    Host().Tap("ReadyButton");
    WaitForScreen("ConfirmButton");
    Host().Wait(1);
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
