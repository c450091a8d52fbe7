/*
 * Checks the home screen on its own, without the hub around it: showing and hiding, its buttons,
 * the wait for a step, its progress and the windows it opens. The fixture creates the screen
 * directly on a services host, so events it raises are heard and recorded there, and popup
 * requests are noted and passed to the real queue. Server frames go through Deliver, which returns
 * once the connection manager has handed them out. Messages a parent or child control would send
 * are given to the screen by Notify or by direct calls.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/hub/HomeDuzeScreenPresentation.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/hub/IHomeDuzeScreenControl.h"
#include "co-building/launcher/party-code/PartyCodeScreenControl.h"
#include "co-building/launcher/party-panel/IPartyPanelControl.h"
#include "co-building/launcher/party-panel/PartyPanelPresentation.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The home screen over a real connection manager, with the real settings panel, party panel and popup queue.
struct HomeScreen : GraphicsTest {
    // Sets up language, factory, session and popup queue first and creates the screen last,
    // because the screen's options take several of them. The handler for host events is also in
    // place by then, so no request made during creation is lost.
    HomeScreen() {
        const auto localization = Make<VexelLocalizationService>();
        localization->AddSource("Varnel");
        Host->UseLocalization(localization);
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        Popups = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions());
        // One handler serves four signals with different arguments: it accepts whatever they pass,
        // ignores it and only counts.
        const auto count = [this](auto&&...) { ++Heard; };
        Device->Manager->OnSessionMessage += count;
        Device->Manager->OnBuildMessage += count;
        Device->Manager->OnSubBuildMessage += count;
        Device->Manager->OnSimpleMessage += count;
        Host->Heard += [this](EventArgument& event) {
            if (auto* request = event.As<PopupEventArgument>()) {
                // Keeps the arguments as well as showing the popup, so that a test can call the
                // popup's button callbacks directly.
                Requested.push_back(request->PopupArguments);
                Popups->ShowPopup(request->PopupArguments);
            }
        };
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        CreateHomeDuzeScreenOptions options;
        options.ConnectionManager = Device->Manager;
        options.VarnelFranchiseData = theme;
        options.PlatformAppSettingsController = Host->Factory->PlatformAppSettingsController;
        options.LocalizationService = localization;
        options.PopupManagerControl = Popups;
        Home = Host->Create<IHomeDuzeScreenControl>(options);
        View = Host->Root->GetComponentInChildren<BaseDuzeScreenPresentation>(true);
    }

    // Looks a button up by its object name, whether it is visible or not. The name must exist
    // below the screen, since the result is used without a check.
    ConfigurableButton& Button(const std::string& name) const {
        return *Find(View->GetTransform(), name)->GetComponent<ConfigurableButton>();
    }
    // Depth-first search that includes the root itself and also walks through inactive children;
    // returns null when the name is not found.
    static Transform* Find(Transform* root, const std::string& name) {
        if (root->GetSceneObject()->Name == name) return root;
        for (Transform* child : root->Children())
            if (Transform* found = Find(child, name)) return found;
        return nullptr;
    }
    /// Sends a frame and runs until the connection manager has handed it out.
    void Deliver(const std::string& frame) {
        // The count is read before sending, so the wait ends on a message that came after this
        // call. The frame must raise one of the four counted signals, otherwise the wait runs out
        // and fails.
        const int before = Heard;
        Server.Send(Server.Last(), frame);
        ASSERT_TRUE(Server.WaitFor([&] { return Heard > before; }));
        RunFrames(2);
    }
    /// The idle mark on this device's own avatar, which the panel puts first.
    bool OwnIdleBadge() const {
        // at(0) throws when the panel has no avatars yet, so tests join a session first. A missing
        // badge counts as not idle, just like a hidden one.
        Transform* badge = Find(PartyPanel()->Bubbles().at(0)->GetTransform(), "IdleBadge");
        return badge && badge->GetSceneObject()->ActiveSelf();
    }
    PartyPanelPresentation* PartyPanel() const {
        return Host->Root->GetComponentInChildren<PartyPanelPresentation>(true);
    }

    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    Ref<IPopupManagerControl> Popups;
    std::vector<PopupArguments> Requested;
    // Number of messages the connection manager has handed out; Deliver waits for it to grow. It
    // has nothing to do with the host's signal of the same name.
    int Heard = 0;
    Ref<IHomeDuzeScreenControl> Home;
    // The screen's presentation, found below the host after creation; the tests look up buttons
    // from here.
    Handle<BaseDuzeScreenPresentation> View;
};

// Checks that show requests for the full frame rate are counted and not merely switched on and
// off.
TEST_F(HomeScreen, StartsHiddenAndBracketsEachShowWithAFullFrameRateRequest) {
    EXPECT_FALSE(Home->IsActive());
    EXPECT_EQ(View->GetHighRefreshRateType(), HighRefreshRateType::None);
    Home->OnShowHideControlEvent(true);
    EXPECT_FALSE(Home->IsActive()) << "an inactive screen does not slide in";

    bool shown = false;
    Home->Show([&] { shown = true; });
    EXPECT_TRUE(Home->IsActive());
    EXPECT_FALSE(shown) << "only once the panels are in";
    EXPECT_TRUE(HasFlag(View->GetHighRefreshRateType(), HighRefreshRateType::TwoDimensional));
    RunFor(0.6s);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Server.WaitFor([&] { return Server.CountOf("buildersinsession") == 1; }))
        << "asked once the show has ended";

    // The count stands at one from the first Show and this call makes it two. The first hide
    // brings it back to one, so the flag stays, and the second brings it to zero.
    Home->Show();
    Home->HideImmediate();
    EXPECT_TRUE(HasFlag(View->GetHighRefreshRateType(), HighRefreshRateType::TwoDimensional)) << "two shows, one end";
    Home->HideImmediate();
    EXPECT_EQ(View->GetHighRefreshRateType(), HighRefreshRateType::None);
    EXPECT_FALSE(Home->IsActive());
}

TEST_F(HomeScreen, MeasuresTheTimeSinceTheLastShowOnTheBuildButton) {
    const auto continued = Host->Collect<DuzeContinueButtonClickedEventArgument>();
    // Simulated time moves only through Advance, so the result does not depend on how fast the
    // machine runs.
    Time::Simulate();
    Home->ShowImmediate();
    Time::Advance(5s);
    Home->Show();
    // The shows fall at 0 and 5 seconds and the click at 17.5, so 12.5 is the time since the
    // second show. Counting from the first would give 17.5.
    Time::Advance(12.5s);
    Button("BuildButton").OnClick();
    ASSERT_EQ(continued->size(), 1);
    EXPECT_NEAR(continued->front().TimeSpent, 12.5, 1e-6);
}

TEST_F(HomeScreen, BackAsksFirstAndOnlyConfirmingLeaves) {
    const auto back = Host->Collect<DuzeBackButtonClickedEventArgument>();
    const auto exits = Host->Collect<DuzeHomeExitEventArgument>();
    Home->ShowImmediate();
    Button("BackButton").OnClick();
    EXPECT_EQ(back->size(), 1) << "the hub hears it too";
    ASSERT_EQ(Requested.size(), 1);
    EXPECT_EQ(Requested[0].PopupName, "QuitSembraPopup");
    EXPECT_TRUE(exits->empty());
    // Calls the popup's primary action directly, as a tap on its confirm button would. Until then
    // no exit event may have been raised.
    Requested[0].OnPrimaryButtonClicked();
    EXPECT_EQ(exits->size(), 1);
}

TEST_F(HomeScreen, ButtonsRaiseTheirEventsAndTheDeveloperButtonNothing) {
    const auto partsList = Host->Collect<DuzeElementsListButtonClickedArgument>();
    const auto settings = Host->Collect<ShowSettingsPanelEventArgument>();
    Home->ShowImmediate();
    EXPECT_FALSE(Find(View->GetTransform(), "DevButton")->GetSceneObject()->ActiveSelf());
    const size_t before = Host->EventNames.size();
    // The handler is called directly although the button is hidden, so this also proves that
    // nothing is wired behind it: the number of events heard stays the same.
    Button("DevButton").OnClick();
    EXPECT_EQ(Host->EventNames.size(), before);
    Button("ElementListButton").OnClick();
    Button("SettingsButton").OnClick();
    EXPECT_EQ(partsList->size(), 1);
    EXPECT_EQ(settings->size(), 1) << "the settings panel opens here, and the event goes on";
}

TEST_F(HomeScreen, OpensOnePartyCodeWindowAtATimeAndAnotherAfterItIsDismissed) {
    const auto tracked = Host->Collect<PartyPanelAddUserButtonClickedTrackingEventArgument>();
    // Counts the presentations below the host, inactive ones included, as a measure of open
    // windows. Only differences between two counts mean anything.
    const auto windows = [&] {
        return Host->Root->GetSceneObject()->GetComponentsInChildren<Presentation>(true).size();
    };
    Home->ShowImmediate();
    const size_t before = windows();
    // Plays the party panel's part by sending its event. The event object lives only until the end
    // of this statement.
    Home->Notify(*std::make_unique<PartyPanelPinCodeButtonClickedEventArgument>());
    const size_t opened = windows();
    EXPECT_GT(opened, before);
    Home->Notify(*std::make_unique<PartyPanelPinCodeButtonClickedEventArgument>());
    EXPECT_EQ(windows(), opened) << "the same window again";
    // Both clicks are tracked, although the second opened no new window.
    EXPECT_EQ(tracked->size(), 2);

    Home->Notify(*std::make_unique<PartyCodeScreenDismissedEventArgument>());
    // The closed window needs a moment to leave the scene before the count can fall back.
    RunFrames(2);
    EXPECT_EQ(windows(), before);
    Home->Notify(*std::make_unique<PartyPanelPinCodeButtonClickedEventArgument>());
    EXPECT_EQ(windows(), opened);
}

TEST_F(HomeScreen, WaitsWhileTheServerHasNoStepAndComesBackWithTheNextStep) {
    const std::string me = Frames::Builder("b-1", "install-a", 0);
    // Joining with this device's own builder fills the party panel; without it there would be no
    // avatar to carry the idle mark.
    Deliver(Frames::SessionJoined(Frames::Session("party-1", "Started", {me}), me));
    Home->ShowImmediate();
    // The label is switched on first, so the text checks below compare the waiting text with the
    // building text and not with an empty one.
    Home->ShowBuildText(true);
    Deliver(Frames::Message("nostepsavailable", "{}"));
    Home->SetNoMoreSteps(true);
    // Puts the waiting popup up by hand, so that the next step has something to close and the
    // request for it can be checked.
    Popups->ShowPopup({.PopupName = "StartNoMoreStepsPopup"});
    RunFor(0.5s);
    EXPECT_TRUE(Home->IsNoMoreStepsActive());
    EXPECT_EQ(Button("BuildButton").GetOptions()->icon, Types::Icon::Hourglass);
    EXPECT_FALSE(Button("BuildButton").IsEnabled());
    // An hourglass alone, disabled, left a child who had joined late wondering for minutes.
    EXPECT_EQ(Button("BuildButton").GetOptions()->text, "Wait for a step");
    ASSERT_FALSE(PartyPanel()->Bubbles().empty());
    EXPECT_TRUE(OwnIdleBadge());

    Deliver(Frames::BuildStep("step-4"));
    EXPECT_FALSE(Home->IsNoMoreStepsActive());
    ASSERT_FALSE(Requested.empty());
    EXPECT_EQ(Requested.back().PopupName, "CloseNoMoreStepsPopup");
    EXPECT_EQ(Button("BuildButton").GetOptions()->icon, Types::Icon::HappyBrick);
    EXPECT_TRUE(Button("BuildButton").IsEnabled());
    EXPECT_EQ(Button("BuildButton").GetOptions()->text, "Keep building");
    EXPECT_FALSE(OwnIdleBadge());
}

// Sends the same completion twice. Without a popup the waiting state stays, and with one up it
// ends, so the popup alone makes the difference.
TEST_F(HomeScreen, TheSessionCompletingEndsTheWaitOnlyWhileAPopupIsUp) {
    const auto complete = [&] {
        Deliver(Frames::Message("buildcomplete",
                                R"({"Session":)" +
                                    Frames::Session("party-1", "Completed", {Frames::Builder("b-1", "install-a", 0)}) +
                                    "}"));
    };
    Home->SetNoMoreSteps(true);
    complete();
    EXPECT_TRUE(Home->IsNoMoreStepsActive()) << "no popup up: the state stays";

    Popups->ShowPopup({.PopupName = "StartNoMoreStepsPopup"});
    RunFor(0.5s);
    complete();
    EXPECT_FALSE(Home->IsNoMoreStepsActive());
}

TEST_F(HomeScreen, FillsTheBuildButtonToTheSessionsProgress) {
    // A progress of 40 percent has to arrive as a fill of 0.4. It is delivered before Show, so the
    // screen must pick up a value that was known before it appeared.
    Deliver(Frames::BuildStep("step-1", 40));
    Home->Show();
    EXPECT_FLOAT_EQ(Host->Root->GetComponentInChildren<HomeDuzeScreenPresentation>(true)->Progress(), 0.4f);
    Deliver(Frames::Message("subbuildcompleted", R"({"SubBuildId":"roof","BuilderId":"b-1","InstallId":"install-a"})"));
    EXPECT_FLOAT_EQ(Host->Root->GetComponentInChildren<HomeDuzeScreenPresentation>(true)->Progress(), 0.4f)
        << "raised again on every sub-build message";
    Home->ShowBuildText(true);
    EXPECT_FALSE(Button("BuildButton").GetOptions()->text.empty());
    Home->ShowBuildText(false);
    EXPECT_TRUE(Button("BuildButton").GetOptions()->text.empty());
}

// A window of the home screen's own stands over it alone. The settings' close button sat on the gear, and the
// party-code window covered the back arrow and the gear, which peeked out around its edges: the corner buttons step
// aside while either is up, and come back to be tapped once it has gone.
TEST_F(HomeScreen, ItsCornerButtonsStepAsideWhileAWindowOfItsOwnStandsOverIt) {
    // The four buttons that must be reachable when no window is up and must leave no trace while
    // one is.
    const char* corners[] = {"BackButton", "ElementListButton", "SettingsButton", "BuildButton"};
    const auto allTappable = [&] {
        return std::ranges::all_of(corners, [](const char* name) { return FindTappable(name) != nullptr; });
    };
    // The pixels of a corner button's rectangle that differ from the dimmed screen, outside the window's own.
    const auto peeking = [&](const Bitmap& picture, const Rect& window) {
        // Takes the colour of the dimmed background from a point at half the width, right at the
        // edge of the picture. The buttons' rectangles are compared with it, so that point must
        // itself be free of other graphics.
        const Color32 dimmed = PixelAtFraction(picture, 0.5f, 0.998f);
        int count = 0;
        for (const char* name : corners) {
            const Rect button = ScreenRectOf(Find(View->GetTransform(), name));
            // Samples every second pixel and leaves out a border of one, where smoothing could mix
            // colours. A button from x 10 to 60 is read at 11, 13 and so on up to 57, which makes
            // 24 columns. The tolerance of 8 absorbs small colour differences.
            for (float x = button.XMin() + 1; x < button.XMax() - 1; x += 2)
                for (float y = button.YMin() + 1; y < button.YMax() - 1; y += 2)
                    if (!window.Contains({x, y}) && !AreClose(PixelAt(picture, {x, y}), dimmed, 8)) ++count;
        }
        return count;
    };
    Home->ShowImmediate();
    RunFor(1s);
    ASSERT_TRUE(allTappable());

    Tap("SettingsButton");
    RunFor(1s);
    ASSERT_TRUE(FindTappable("Close"));
    Bitmap picture = Display::Capture();
    SavePicture(picture, "home-settings-phone");
    // Only the close button's rectangle is excused here, so a gear showing around it would be
    // counted.
    EXPECT_EQ(peeking(picture, ScreenRectOf(FindTappable("Close"))), 0) << "beside the settings' close button";
    Tap("Close");
    RunFor(1s);
    EXPECT_TRUE(allTappable()) << "after the settings";

    Home->Notify(*std::make_unique<PartyPanelPinCodeButtonClickedEventArgument>());
    RunFor(1s);
    picture = Display::Capture();
    SavePicture(picture, "home-party-code-phone");
    const auto* window = Host->Root->GetTransform()->FindDescendant("Window");
    ASSERT_TRUE(window);
    EXPECT_EQ(peeking(picture, ScreenRectOf(window)), 0) << "around the party-code window";
    Home->Notify(*std::make_unique<PartyCodeScreenDismissedEventArgument>());
    // The window goes within a few frames and the corner buttons must be tappable right then,
    // without the second of waiting that the settings panel is given.
    RunFrames(2);
    EXPECT_TRUE(allTappable()) << "after the party code";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
