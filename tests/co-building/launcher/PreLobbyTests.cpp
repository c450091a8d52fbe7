/*
 * Drives the host's pre-lobby screen against a scripted server and checks the party code, the
 * builder count with its picture, the contrast of the count, and the ready button. The server's
 * messages go to the device, whose connection manager the screen is made with, and the tests read
 * the outcome from the presentations found under the host's root. `Open` has to come first, as it
 * joins the session and finds those presentations. What the server sends is waited for with
 * `WaitFor`, not read at once.
 */
#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"
#include "co-building/launcher/pre-lobby/BuilderCountSprites.h"
#include "co-building/launcher/pre-lobby/IPreLobbyControl.h"
#include "co-building/launcher/pre-lobby/PreLobbyPresentation.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/core/Limits.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/CanvasGroup.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The host's pre-lobby over a real connection manager in a session of a scripted server, which hands out one code.
struct PreLobby : GraphicsTest {
    PreLobby() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        // Only the request for a code is answered; other actions pass without a reply. The code's
        // end is worked out when the request comes, 300 seconds ahead of the clock, so it is still
        // running while a test looks at it.
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action == "getpincode")
                Server.Send(peer,
                            Frames::Message("sessionpincode",
                                            R"({"Pincode":{"Value":"731905","Ttl":")" +
                                                (DateTime::UtcNow() + TimeSpanFromSeconds(300)).ToString() + R"("}})"));
        };
    }

    /// Over a backdrop of one colour when one is given, as the launcher shows the screen behind its content.
    void Open(std::optional<Color> backdrop = std::nullopt) {
        Kit::Backdrop("Backdrop", backdrop.value_or(Colors::Purple1000), backdrop.value_or(Colors::Purple1200))
            .Build(Host->Root);
        // A test may open the screen more than once. The session is joined the first time and kept
        // for the later ones.
        if (!Device->Connection->IsInSession()) Device->JoinStartedSession("party-1", "b-1");
        PreLobbyControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.ConnectionManager = Device->Manager;
        Screen = Host->Create<IPreLobbyControl>(options);
        PlaceSheetAsTheLauncherDoes(*Screen->GetSheetContent());
        Screen->InitShowSequence(true);
        Screen->Show({});
        // Time for the animated show to run before anything is read or captured.
        RunFor(0.6s);
        // Found anew on each call, since a screen opened earlier had presentations of its own.
        View = Host->Root->GetComponentInChildren<PreLobbyPresentation>(true);
        Viewer = Host->Root->GetComponentInChildren<PartyCodeViewerPresentation>(true);
    }

    /// The server's word that the builders of the session are now these.
    void Builders(int count, int maxBuilders = 8) {
        // `count` has to be at least 1: the message names the last builder of the list as the one
        // who joined. The first entry carries this device's install id, so the host stays in its
        // own session.
        std::vector<std::string> builders;
        for (int index = 0; index < count; ++index)
            builders.push_back(Frames::Builder("b-" + std::to_string(index + 1),
                                               index == 0 ? Device->InstallId : "install-" + std::to_string(index),
                                               index));
        std::string session = Frames::Session("party-1", "Lobby", builders);
        // The session frame is written with room for 4, and the 15 characters of `"MaxBuilders":4`
        // are swapped for the wanted number. Were that text not in the frame, `find` would give
        // `npos` and `replace` would throw.
        session.replace(session.find("\"MaxBuilders\":4"), 15, "\"MaxBuilders\":" + std::to_string(maxBuilders));
        Server.Send(Server.Last(),
                    Frames::Message("builderjoinedsession",
                                    R"({"Session":)" + session + R"(,"Builder":)" + builders.back() + "}"));
        // Waits until the screen itself has taken the count in, so callers can check it straight
        // away. A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(Server.WaitFor([&] { return View->BuildersCount() == count; }));
    }

    // Declared before the device, which is built from it: members are made in this order and
    // destroyed in reverse.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-host");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    // Null until the first `Open`, which the ready button's test uses to tell its first pass from
    // the second.
    Ref<IPreLobbyControl> Screen;
    Handle<PreLobbyPresentation> View;
    Handle<PartyCodeViewerPresentation> Viewer;
};

TEST_F(PreLobby, TheHostSeesTheCodeInTwoGroupsAndTheBuildersAsTheyCome) {
    Open();
    ASSERT_TRUE(Server.WaitFor([&] { return Viewer->ShownCode() == "731 905"; }));
    // One builder from the joined session alone, before any `builderjoinedsession` message.
    EXPECT_EQ(View->ShownCount(), "1");
    const auto pictures = BuilderCountSprites::All();
    // Pictures are indexed from zero, so one builder has `pictures[0]` and two have `pictures[1]`.
    EXPECT_EQ(View->ShownPicture(), pictures[0].Get());

    Builders(2);
    EXPECT_EQ(View->ShownCount(), "2");
    EXPECT_EQ(View->ShownPicture(), pictures[1].Get());
    // Two of eight leaves room for more, so the code stays in sight.
    EXPECT_TRUE(Viewer->GetTransform()->FindDescendant("PinCodeHolder")->GetSceneObject()->ActiveSelf());

    // Three of three fills the session.
    Builders(3, 3);
    EXPECT_FALSE(Viewer->GetTransform()->FindDescendant("PinCodeHolder")->GetSceneObject()->ActiveSelf())
        << "a full session hides the code";
}

// A session may bring as many builders as a device takes in: beyond a party's size one picture of a crowd stands for
// them, and the number tells how many. Only a count that no session can bring is an error.
TEST_F(PreLobby, ACountUpToTheCeilingShowsItsPictureAndOnlyOneBeyondIsLogged) {
    Open();
    LogCapture log;
    const auto pictures = BuilderCountSprites::All();
    const int most = static_cast<int>(Limits::MOST_CO_BUILDING_BUILDERS);
    // The ceiling is both the count and the session's size, so the largest number goes the whole
    // way through the server's message.
    Builders(most, most);
    EXPECT_FALSE(log.Has("Invalid builders count"));
    EXPECT_EQ(View->ShownCount(), std::to_string(most));
    EXPECT_EQ(View->ShownPicture(), pictures.back().Get());
    // `MaxCount` builders have the picture at `MaxCount - 1`; the one after it is the crowd's, and
    // has to be a picture of its own.
    EXPECT_NE(pictures[BuilderCountSprites::MaxCount].Get(), pictures[BuilderCountSprites::MaxCount - 1].Get());

    // Set on the view directly, without a message from the server. The number is still shown as
    // given and the crowd's picture stays; only the log tells of the error.
    View->SetBuildersCount(most + 1);
    EXPECT_TRUE(log.Has("Invalid builders count"));
    EXPECT_EQ(View->ShownCount(), std::to_string(most + 1));
    EXPECT_EQ(View->ShownPicture(), pictures.back().Get());
}

TEST_F(PreLobby, TheCountReadsOnTheBackdropOfALightSheetedThemeOnAPhoneAndATablet) {
    // Set before `Open`, so that the screen is made with this theme's colours.
    Themes->SetFranchiseData(ColouredCoBuildingTheme());
    const auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    ASSERT_NE(theme, nullptr);
    const ColorPairData content = *theme->IdentityColors().Content;
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Engine::Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        // Where the number stands: on the backdrop's dark colour on a phone, in the light middle of a tablet's glow.
        const Color backdrop = tablet ? content.LightColor() : content.DarkColor();
        Open(backdrop);
        RunFor(0.3s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, tablet ? "pre-lobby-count-tablet" : "pre-lobby-count-phone");
        // The count of the layout that shows: the other layout's stands inactive, where the sheet's own text may be.
        const std::vector<SceneObject*> counts = ScreenSearch::FindActive("BuildersCount");
        // More than one would mean that both layouts show, or that the screen of the pass before
        // is still there.
        ASSERT_EQ(counts.size(), 1);
        const Transform* count = counts.front()->GetTransform();
        EXPECT_GT(StrongestContrastIn(picture, count, backdrop), 4.5f);
        Screen->Dispose();
        RunFrames(2);
        // `Open` builds a new backdrop on each pass, so the old one is removed to leave only the
        // colour that the contrast is measured against.
        for (SceneObject* old : ScreenSearch::FindActive("Backdrop")) old->Destroy();
    }
}

TEST_F(PreLobby, TheReadyButtonLeadsOnAndLooksFinishedOnAPhoneAndATablet) {
    // Collected over both passes, which is why the total is checked after the loop.
    const auto ready = Host->Collect<PreLobbyReadyToStartEventArgument>();
    for (const bool tablet : {false, true}) {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Engine::Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        // The first pass opens the screen in full; the second replaces only the screen, over the
        // same backdrop and session.
        if (!Screen)
            Open();
        else {
            Screen->Dispose();
            RunFrames(2);
            Screen = nullptr;
            PreLobbyControlCreateOptions options;
            options.FranchiseManager = Themes;
            options.ConnectionManager = Device->Manager;
            Screen = Host->Create<IPreLobbyControl>(options);
            LauncherSheetContent* sheet = Screen->GetSheetContent();
            // The left half of the parent at its full height: anchors from 0 to 0.5 across and 0
            // to 1 up, with nothing added to the size.
            sheet->Rect()->SetAnchors({0, 0}, {0.5f, 1});
            sheet->Rect()->SetSizeDelta({0, 0});
            sheet->Rect()->SetAnchoredPosition({0, 0});
            // This pass runs no show sequence, so the sheet is made active and opaque by hand
            // before `ShowImmediate`.
            sheet->GetSceneObject()->SetActive(true);
            sheet->GetCanvasGroup()->SetAlpha(1);
            Screen->ShowImmediate({});
            // The handles still point into the disposed screen until they are looked up again.
            View = Host->Root->GetComponentInChildren<PreLobbyPresentation>(true);
            Viewer = Host->Root->GetComponentInChildren<PartyCodeViewerPresentation>(true);
        }
        ASSERT_TRUE(Server.WaitFor([&] { return Viewer->ShownCode() == "731 905"; }));
        RunFor(0.5s);
        EXPECT_EQ(View->IsPortrait(), !tablet);
        SavePicture(Display::Capture(), tablet ? "pre-lobby-tablet" : "pre-lobby-phone");
        Tap(FindTappable("ReadyButton"));
        RunFrames(2);
    }
    // One event for the tap on each device.
    EXPECT_EQ(ready->size(), 2u);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
