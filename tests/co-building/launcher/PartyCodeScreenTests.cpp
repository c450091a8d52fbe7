/*
 * Drives the party-code window with messages from a scripted server and judges it by the scene,
 * the recorded sounds, the events and the captured picture. The fixture has joined a started
 * session before a test creates its window. Server traffic takes its own time, so tests wait for a
 * condition after sending instead of checking straight away. A second fixture, built on the first,
 * repeats the layout test on a phone and a tablet.
 */
#include "co-building/launcher/party-code/PartyCodeScreenControl.h"
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "services/audio/IAudioManager.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// Keeps the ids of the sounds that screens ask for, and plays none.
/// The in-build window over a real connection manager, in a started session of four at most.
struct PartyCodeScreen : GraphicsTest {
    PartyCodeScreen() {
        UseCoBuildingScreens(*Host, Sounds);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
    }

    // Sends a message of the given type with a session of that many builders, and repeats the last
    // one as the builder concerned. The count must be at least 1, since the list's last entry is
    // read. The first builder carries this device's install id, so the device stays a member: a
    // count of 4 gives b-1 to b-4, with install-a, install-1, install-2 and install-3.
    void Builders(const std::string& type, int count) {
        std::vector<std::string> builders;
        for (int index = 0; index < count; ++index)
            builders.push_back(Frames::Builder("b-" + std::to_string(index + 1),
                                               index == 0 ? Device->InstallId : "install-" + std::to_string(index),
                                               index));
        Server.Send(Server.Last(),
                    Frames::Message(type, R"({"Session":)" + Frames::Session("party-1", "Started", builders) +
                                              R"(,"Builder":)" + builders.back() + "}"));
    }
    // Call this only once a window exists, because the viewer it looks up under the root belongs
    // to that window.
    bool CodeShown() const {
        auto* viewer = Host->Root->GetComponentInChildren<PartyCodeViewerPresentation>(true);
        return viewer->GetTransform()->FindDescendant("PinCodeHolder")->GetSceneObject()->ActiveSelf();
    }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<ServicesHost> Host = Make<ServicesHost>();
};

TEST_F(PartyCodeScreen, AFullSessionShowsNoCodeUntilABuilderLeavesAndTheLeavingIsHeard) {
    Builders("builderjoinedsession", 4);
    // The window must open on a session that is already full, so the fourth builder has to reach
    // the manager before the window is created.
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->Session()->Builders().size() == 4; }));
    const Ref<IPartyCodeScreenControl> window =
        Host->Create<IPartyCodeScreenControl>(CreatePartyCodeScreenOptions{.ConnectionManager = Device->Manager});
    window->ShowImmediate({});
    // The window asks the server for the builders when it is shown. Waiting for that request keeps
    // the next check from running before the window has got that far.
    ASSERT_TRUE(Server.WaitFor([&] { return Server.CountOf("buildersinsession") == 1; }));
    EXPECT_FALSE(CodeShown());

    Builders("builderleftsession", 3);
    ASSERT_TRUE(Server.WaitFor([&] { return CodeShown(); }));
    // Comparing the whole list also proves that the fourth builder's joining and the opening of
    // the window asked for no sound.
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"vn_builder_leaving"});
}

TEST_F(PartyCodeScreen, EachTapOnCloseIsOneDismissal) {
    const auto dismissed = Host->Collect<PartyCodeScreenDismissedEventArgument>();
    const Ref<IPartyCodeScreenControl> window = Host->Create<IPartyCodeScreenControl>(CreatePartyCodeScreenOptions{
        .ConnectionManager = Device->Manager,
        .LocalizationService = Host->Factory->LocalizationService,
        .VarnelFranchiseData = Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources())->DefaultVarnel()});
    // Both rounds use the same window. If every showing added another listener to the button, the
    // second tap would count twice and the total would be 3 instead of 2.
    for (int round = 0; round < 2; ++round) {
        window->ShowImmediate({});
        RunFrames(2);
        if (round == 0) {
            RunFor(0.6s);
            SavePicture(Display::Capture(), "party-code-screen-phone");
        }
        Tap(FindTappable("Close"));
        RunFrames(2);
        window->HideImmediate({});
    }
    EXPECT_EQ(dismissed->size(), 2u);
}

// The window's corners are round, as every card of building together is: its gradient was drawn square, and only
// what stands in it was clipped to the rounded window.
TEST_F(PartyCodeScreen, TheWindowHasRoundCorners) {
    // Both colours of the backdrop are the same, so one pixel beside the window can stand for what
    // shows behind every corner.
    Kit::Backdrop("Backdrop", Colors::White, Colors::White).Build(Host->Root);
    // As the hub stands.
    Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    const Ref<IPartyCodeScreenControl> window =
        Host->Create<IPartyCodeScreenControl>(CreatePartyCodeScreenOptions{.ConnectionManager = Device->Manager});
    window->ShowImmediate({});
    RunFor(0.3s);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "party-code-window-phone");
    const Rect area = ScreenRectOf(Host->Root->FindDescendant("Window"));
    // Just outside the window, the dimmed backdrop; just inside a corner, the same; halfway down an edge, the window's
    // own colour.
    const Color32 outside = PixelAt(picture, {area.x - 3, area.Center().y});
    // This proves that the window is really there and differs from its surroundings; otherwise the
    // corner checks would pass on an empty screen.
    EXPECT_FALSE(AreClose(PixelAt(picture, {area.x + 3, area.Center().y}), outside, 10));
    // Two opposite corners are sampled. The far bounds lie one past the last pixel: in an area
    // from 0 to 100 the last column is 99, so 96 is as far in from that side as 3 is from the
    // other.
    for (const Vector2 corner : {Vector2(area.x + 3, area.y + 3), Vector2(area.XMax() - 4, area.YMax() - 4)})
        EXPECT_TRUE(AreClose(PixelAt(picture, corner), outside, 10))
            << "the corner at " << corner.x << ", " << corner.y;
}

struct PartyCodeScreenOn : PartyCodeScreen, testing::WithParamInterface<bool> {
    // The base constructor has run by now, so the session is joined already; the window comes
    // later, in the test, and is laid out for the device described here.
    PartyCodeScreenOn() {
        Engine::Device::Describe(GetParam() ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    }
};

// The ring of builders stands whole in the window, and the close button beside it: the ring's outer circle reached
// the window's edges, which cut it, and the button stood on it.
TEST_P(PartyCodeScreenOn, TheRingStandsWithinTheWindowAndClearOfTheCloseButton) {
    const std::string device = GetParam() ? "tablet" : "phone";
    const Ref<IPartyCodeScreenControl> window =
        Host->Create<IPartyCodeScreenControl>(CreatePartyCodeScreenOptions{.ConnectionManager = Device->Manager});
    window->ShowImmediate({});
    RunFor(0.6s);
    SavePicture(Display::Capture(), "party-code-window-ring-" + device);
    const Rect area = ScreenRectOf(Host->Root->FindDescendant("Window"));
    Rect ring;
    // Circles are numbered from 0 and the search ends at the first number that is not found. The
    // widest one is kept as the ring's outer edge.
    for (int index = 0; const Transform* circle = Host->Root->FindDescendant("Circle" + std::to_string(index)); ++index)
        if (const Rect rect = ScreenRectOf(circle); rect.width > ring.width) ring = rect;
    // No circle found would leave the ring without a width, and the checks below would then say
    // nothing about it.
    ASSERT_GT(ring.width, 0);
    EXPECT_GE(ring.XMin(), area.XMin() + 8);
    EXPECT_LE(ring.XMax(), area.XMax() - 8);
    EXPECT_GE(ring.YMin(), area.YMin() + 8);
    EXPECT_LE(ring.YMax(), area.YMax() - 8);
    const Rect close = ScreenRectOf(FindTappable("Close"));
    // Clamping the ring's centre into the button gives the button's point nearest to it. With a
    // ring 400 wide around (400, 300) and a button from (580, 460) to (620, 500), that point is
    // (580, 460), about 241 away and so clear of the radius of 200.
    const Vector2 nearest{std::clamp(ring.Center().x, close.XMin(), close.XMax()),
                          std::clamp(ring.Center().y, close.YMin(), close.YMax())};
    EXPECT_GE((nearest - ring.Center()).Magnitude(), ring.width / 2) << "the button stands on the ring";
}

// The parameter runs through false and true, and the function names those runs Phone and Tablet in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Devices, PartyCodeScreenOn, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
} // namespace QudaPlatform::CoBuilding
