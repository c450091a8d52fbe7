/*
 * Drives the lobby over a link to a scripted server and checks who may start the build, how the
 * view follows builders who join or leave, and how its parts lie on phones and tablets. Open joins
 * the party, waits until the connection is in the session and only then creates the screen. Frames
 * that the server sends later reach the view through the connection; a tap on the start button
 * goes the other way, as an event that the fixture answers with "startbuild". Tests set the
 * orientation before Open, wait for the server with WaitFor, and give animations their time with
 * RunFor.
 */
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/lobby/ILobbyControl.h"
#include "co-building/launcher/lobby/LobbyPresentation.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The lobby over a real connection manager in a session of a scripted server. The test does what the launcher
/// does with a start: it sends "startbuild".
struct Lobby : GraphicsTest {
    Lobby() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        // Screen is looked up when the event comes, so the handler can be in place before Open has
        // created it.
        Host->Heard += [this](EventArgument& event) {
            if (event.Is<LobbyStartSessionEventArgument>()) {
                // The send is not awaited here, so a test has to wait for the server to count it.
                Device->Manager->ActionsHandler().SendStartBuilding().Forget();
                Screen->ToggleLoading(true);
            }
        };
    }

    /// Over the colours of the theme's sheet when one is given, as the launcher shows the sheet's content.
    void Open(bool asHost, std::optional<Color> sheetColor = std::nullopt) {
        // With a sheet colour given, both ends of the backdrop take it, so that contrast can be
        // measured against one value.
        Kit::Backdrop("Backdrop", sheetColor.value_or(Colors::Purple1000), sheetColor.value_or(Colors::Purple1200))
            .Build(Host->Root);
        // The host is b-1 in either case. This device is b-1 when it hosts, and otherwise b-2
        // beside a host with another install id.
        const std::string host = Frames::Builder("b-1", asHost ? Device->InstallId : "install-host", 0);
        // Each opening joins over a link of its own, which the server answers.
        const std::size_t peers = Server.Peers.size();
        // The peers are counted before the join. In a second opening within one test, Last() would
        // otherwise still be the earlier link, which has its actions already, and the answer would
        // go there.
        Device->Manager->JoinSessionWithSessionId("party-1", "900107");
        ASSERT_TRUE(Server.WaitFor([&] { return Server.Peers.size() > peers && !Server.Last().Actions.empty(); }));
        std::vector<std::string> builders{host};
        if (!asHost) builders.push_back(Frames::Builder("b-2", Device->InstallId, 1));
        // The last builder in the list is this device's own in both cases: b-1 as the only one
        // when it hosts, b-2 after b-1 when it is a guest.
        Server.Send(Server.Last(),
                    Frames::SessionJoined(Frames::Session("party-1", "Lobby", builders), builders.back()));
        ASSERT_TRUE(Server.WaitFor([&] { return Device->Connection->IsInSession(); }));

        LobbyControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.ConnectionManager = Device->Manager;
        options.SettingsController = Settings;
        options.Sku = "900107";
        Screen = Host->Create<ILobbyControl>(options);
        // The sheet's content is laid out apart from the screen, and no launcher is there to place
        // it.
        PlaceSheetAsTheLauncherDoes(*Screen->GetSheetContent());
        Screen->InitShowSequence(true);
        Screen->Show({});
        RunFor(0.6s);
        // Taken anew at each opening, as the view belongs to the screen that was just created.
        View = Host->Root->GetComponentInChildren<LobbyPresentation>(true);
    }

    // Fits only after Open(true), since the session it sends names this device as b-1. It returns
    // once the start button is enabled, so its wait is also the check that a second builder lets
    // the host start.
    void SecondBuilderJoins() {
        const std::vector<std::string> builders{Frames::Builder("b-1", Device->InstallId, 0),
                                                Frames::Builder("b-2", "install-guest", 1)};
        Server.Send(Server.Last(), Frames::Message("builderjoinedsession",
                                                   R"({"Session":)" + Frames::Session("party-1", "Lobby", builders) +
                                                       R"(,"Builder":)" + builders.back() + "}"));
        ASSERT_TRUE(Server.WaitFor([&] { return View->StartButton()->IsEnabled(); }));
    }

    // The order of these members matters: Device is built on Server and Settings on the
    // persistence of Host. They are destroyed in reverse, so the screen's reference goes before
    // the host, the device and the server.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<VarnelSettingsController> Settings = Make<VarnelSettingsController>(Host->Persistence, "user-a");
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<ILobbyControl> Screen;
    Handle<LobbyPresentation> View;
};

TEST_F(Lobby, TheHostCanStartOnlyOnceASecondBuilderIsInAndThenSendsStartBuild) {
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(true);
    EXPECT_TRUE(View->IsHost());
    EXPECT_FALSE(View->StartButton()->IsEnabled());
    EXPECT_FALSE(View->WaitButton()->GetSceneObject()->ActiveSelf());
    // The button is in view but disabled, and a tap on it must send nothing.
    Tap(FindTappable("StartButton"));
    RunFrames(2);
    EXPECT_EQ(Server.CountOf("startbuild"), 0);

    SecondBuilderJoins();
    RunFor(0.5s);
    SavePicture(Display::Capture(), "lobby-host-phone");
    Tap(FindTappable("StartButton"));
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("startbuild") == 1; }));
    EXPECT_TRUE(Screen->IsLoading());
    EXPECT_FALSE(View->StartButton()->GetSceneObject()->ActiveSelf()) << "hidden while the start is under way";
}

// With two builders in, the subtitle says so in two lines of about even width: on a phone it left "ready." alone on
// the second.
TEST_F(Lobby, OnAPhoneTheSubtitleBreaksIntoLinesOfAboutEvenWidth) {
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(true);
    SecondBuilderJoins();
    RunFor(0.5s);
    // Without the launcher the ring stands over the sheet; only the sheet's light words are looked at.
    View->GetTransform()->FindDescendant("Elements")->GetSceneObject()->SetActive(false);
    RunFrames(2);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "lobby-subtitle-phone");
    const Transform* subtitle = Screen->GetSheetContent()->GetTransform()->FindDescendant("SubTitle");
    ASSERT_TRUE(subtitle);
    // The lines are measured in the picture's pixels, hence the hidden elements and the frames run
    // before the capture.
    const std::vector<int> lines = WidthsOfInkedLines(picture, ScreenRectOf(subtitle), true);
    ASSERT_EQ(lines.size(), 2) << View->SubTitle();
    // A first line of 300 pixels asks for at least 150 in the second; a single short word left
    // over would fall below that.
    EXPECT_GE(lines.back(), lines.front() / 2) << View->SubTitle();
}

// The subtitle keeps the height of its lines where the sheet narrows under it, as it does when its text changes.
TEST_F(Lobby, TheSubtitleKeepsTheHeightOfItsLinesWhereTheSheetNarrows) {
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(true);
    SecondBuilderJoins();
    RunFrames(2);
    Transform* subtitle = Screen->GetSheetContent()->GetTransform()->FindDescendant("SubTitle");
    ASSERT_TRUE(subtitle);
    // The layout goes by the element's height, while the text's own is what its lines need at the
    // present width. The two must agree before and after the change.
    const auto* element = subtitle->GetSceneObject()->GetComponent<LayoutElement>();
    const auto* text = subtitle->GetSceneObject()->GetComponent<Text>();
    const float wide = element->PreferredHeight();
    EXPECT_FLOAT_EQ(wide, text->PreferredHeight());

    auto* parts = dynamic_cast<RectTransform*>(subtitle->Parent());
    ASSERT_TRUE(parts);
    // Moves only the right edge: parts 400 wide lose 200 there and keep their left edge, which
    // leaves them 200 wide.
    parts->SetOffsetMax(parts->OffsetMax() - Vector2{parts->Size().x / 2, 0});
    RunFrames(2);
    EXPECT_GT(element->PreferredHeight(), wide) << "half as wide, the two lines become more";
    EXPECT_FLOAT_EQ(element->PreferredHeight(), text->PreferredHeight());
}

// The host leaves and the server makes this device host with nobody else in. A device that keeps the party (a guest
// who came in by its code) may go on alone, as it could when it comes back to the party later; one that keeps no
// party needs a second builder first.
struct LobbyLeftAlone : Lobby, ::testing::WithParamInterface<bool> {};

TEST_P(LobbyLeftAlone, TheNewHostMayStartExactlyWhenItsDeviceKeepsTheParty) {
    const bool keepsTheParty = GetParam();
    // Stored before the lobby opens, under the same SKU and party id that Open joins with; another
    // id would not be the party at hand.
    if (keepsTheParty) Settings->AddSession("900107", "party-1");
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(false);
    // Counted from after the opening, so the 1 expected below is the change of host alone, told
    // once.
    int newHosts = 0;
    View->NewHost += [&] { ++newHosts; };
    ASSERT_FALSE(View->IsHost());

    // The session lists only those who remain, while the frame's Builder is the one who left.
    const std::vector<std::string> left{Frames::Builder("b-2", Device->InstallId, 1)};
    Server.Send(Server.Last(), Frames::Message("builderleftsession",
                                               R"({"Session":)" + Frames::Session("party-1", "Lobby", left) +
                                                   R"(,"Builder":)" + Frames::Builder("b-1", "install-host", 0) + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return View->IsHost(); }));
    RunFor(0.5s);
    EXPECT_TRUE(View->StartButton()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(View->WaitButton()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(View->StartButton()->IsEnabled(), keepsTheParty);
    EXPECT_EQ(newHosts, 1);
    Tap(FindTappable("StartButton"));
    RunFrames(2);
    // A start that is due is waited for, as it has to cross the link first. The count below then
    // holds for both cases: exactly one, or none from the disabled button.
    if (keepsTheParty) ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("startbuild") == 1; }));
    EXPECT_EQ(Server.CountOf("startbuild"), keepsTheParty ? 1 : 0);
}

// The suite has no prefix, so these names tell the two cases apart; without them they would be
// numbered.
INSTANTIATE_TEST_SUITE_P(, LobbyLeftAlone, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KeepingTheParty" : "KeepingNone"; });

TEST_F(Lobby, AGuestWaitsWithADisabledButtonWhateverTheCount) {
    Device::Describe(Device::SimulatedTablet());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    // Two builders are in the party from the start, as many as let a host begin, so the disabled
    // button comes from being a guest and not from the count.
    Open(false);
    EXPECT_FALSE(View->IsHost());
    EXPECT_FALSE(View->StartButton()->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(View->WaitButton()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(View->WaitButton()->IsEnabled());
    EXPECT_FALSE(View->SubTitle().empty());
    EXPECT_EQ(View->Tag()->Range(), "1-3") << "no product loader: the fallback";
    RunFor(0.5s);
    SavePicture(Display::Capture(), "lobby-guest-tablet");
}

TEST_F(Lobby, OnAPhoneTheRingKeepsBelowTheBackButtonsRowAndAboveTheSheet) {
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(true);
    // As the launcher lays a phone out: the screen above the sheet, the sheet along the bottom.
    RectTransform* content = View->GetRectTransform();
    const float sheet = Screen->GetSheetContent()->PreferredHeight();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    // Anchored along the top edge, the screen gets what the sheet leaves: in a parent 1000 high
    // with a sheet of 400, the upper 600.
    content->SetSizeDelta({0, dynamic_cast<RectTransform*>(content->GetTransform()->Parent())->Size().y - sheet});
    SecondBuilderJoins();
    RunFor(1s);
    // Gives the lowest and highest y of the node's four corners on the screen, counted from the
    // bottom. It starts from values beyond any screen, so the first corner replaces both.
    const auto screenRect = [](const SceneNode* node) {
        float low = 1e9f, high = -1e9f;
        for (const Vector3& corner : node->GetComponent<RectTransform>()->WorldCorners()) {
            const float y = RectTransform::WorldToScreenPoint(corner, nullptr).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        return std::pair(low, high);
    };
    // The view was made to end where the sheet begins, so its lower edge stands for the sheet's
    // top.
    const float sheetTop = screenRect(View).first;
    // The launcher's back button takes the top tenth of a phone's screen.
    const float barBottom = 0.9f * static_cast<float>(Engine::Screen::Height());
    const auto bubbles =
        View->GetAvatarLayoutRectTransform()->GetSceneObject()->GetComponentsInChildren<AvatarBubblePresentation>(
            false);
    ASSERT_EQ(bubbles.size(), 2u);
    for (const AvatarBubblePresentation* bubble : bubbles) {
        const auto [bottom, top] = screenRect(bubble);
        EXPECT_LT(top, barBottom) << "clear of the top bar";
        EXPECT_GT(bottom, sheetTop) << "clear of the sheet";
    }
}

TEST_F(Lobby, TheSubtitleCanBeReadOnTheSheetOfEveryTheme) {
    Device::Describe(Device::SimulatedTablet());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    const Ref<VarnelFranchiseData> coloured = ColouredCoBuildingTheme();
    // The theme set in the second round stays in Themes, so the default one has to be looked at
    // first.
    for (const bool withColours : {false, true}) {
        if (withColours) Themes->SetFranchiseData(coloured);
        const auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        // The same colour goes to the backdrop through Open and into the contrast below, so the
        // words are judged against what really lies behind them.
        const Color sheet = theme->IdentityColors().Layer->LightColor();
        Open(false, sheet);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, withColours ? "lobby-subtitle-light-sheet" : "lobby-subtitle-dark-sheet");
        const Transform* subtitle = Screen->GetSheetContent()->GetTransform()->FindDescendant("SubTitle");
        ASSERT_TRUE(subtitle);
        EXPECT_GT(StrongestContrastIn(picture, subtitle, sheet), 4.5f) << (withColours ? "light" : "dark") << " sheet";
        // The next opening searches the same root for a LobbyPresentation and could find this one
        // if it were still there. The frames give it time to go.
        Screen->Dispose();
        RunFrames(2);
    }
}

// Before anybody joins, the host on a tablet sees the lobby whole, with the own bubble on the ring beside the sheet:
// the sheet stayed faded and the ring empty until a second builder came.
TEST_F(Lobby, TheHostAloneSeesTheWholeLobbyWithTheOwnBubbleOnTheRing) {
    Device::Describe(Device::SimulatedTablet());
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    Open(true);
    // Far longer than the 0.6 s that Open allows for the entrance, so a part that is still faded
    // now is not merely on its way in.
    RunFor(3s);
    SavePicture(Display::Capture(), "lobby-host-alone-tablet");
    // A group's alpha also fades what lies below it, so one faded ancestor would dim the lobby.
    // The walk therefore goes from the view up to the topmost node.
    for (const Transform* node = View->GetTransform(); node; node = node->Parent())
        if (const auto* group = node->GetSceneObject()->GetComponent<CanvasGroup>())
            EXPECT_EQ(group->Alpha(), 1) << node->ObjectName();
    auto* layout = View->GetAvatarLayoutRectTransform();
    ASSERT_NE(layout, nullptr);
    const auto bubbles = layout->GetSceneObject()->GetComponentsInChildren<AvatarBubblePresentation>(false);
    ASSERT_EQ(bubbles.size(), 1u);
    // Either is enough: the bubble can be tapped, or its rectangle meets the ring's.
    EXPECT_TRUE(IsTappable(bubbles.front()) || ScreenRectOf(bubbles.front()).Overlaps(ScreenRectOf(layout)));
}

TEST_F(Lobby, ShowsEveryBuildersBubbleOnTheRingAndPassesAnAvatarChangeOnWithItsIndex) {
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open(true);
    SecondBuilderJoins();
    RunFor(0.6s);
    auto* layout = View->GetAvatarLayoutRectTransform();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetSceneObject()->GetComponentsInChildren<AvatarBubblePresentation>(false).size(), 2u);

    // Collecting starts before the notification, or the event would be missed. The avatar
    // chooser's event goes into the screen and comes out to the host as the lobby's own, with the
    // index unchanged.
    const auto changes = Host->Collect<LobbyChangeAvatarClickedEventArgument>();
    ChangeAvatarClickedEventArgument change;
    change.IconIndex = 5;
    Screen->Notify(change);
    ASSERT_EQ(changes->size(), 1u);
    EXPECT_EQ(changes->front().IconIndex, 5);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
