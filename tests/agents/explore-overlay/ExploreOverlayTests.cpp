/*
 * Plays the part of the step screen around the explore overlay: it configures an autoplay state
 * machine and the overlay with the same position, taps and drags the controls, and reads the
 * machine's state, the slider events and the tracked clicks. Start has to run first in a test,
 * after the device is described, since it makes the host and the overlay.
 */
#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "engine/device/Device.h"
#include "framework/helpers/UiHelpers.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct ExploreOverlay : GraphicsTest {
    static constexpr Vector2 BACKGROUND{200, 400};

    Ref<ServicesHost> Host;
    Ref<AutoplayStateMachine> Autoplay = Make<AutoplayStateMachine>();
    Ref<IExploreOverlayControl> Overlay;

    void Start() {
        Host = Make<ServicesHost>();
        Overlay = Host->Create<IExploreOverlayControl>(CreateExploreOverlayOptions{.TrackingService = Host->Tracking});
        Autoplay->Configure({}, 5, 20);
        Overlay->Show();
        Overlay->Configure(Autoplay, {}, 5, 20);
        RunFor(0.4s);
    }

    // Joins the labels in the order they were tracked with a space after each, hence the space
    // that ends the expected strings.
    std::string Clicks() const {
        std::string clicks;
        for (const JsonValue& click : Host->TrackedData("button_click")) clicks += click["label"].AsString() + " ";
        return clicks;
    }

    static Vector2 OnBar(float share) {
        return Utils::GetScreenRect(RectOf(SceneObject::Find("ProgressBar"))).NormalizedToPoint({share, 0.5f});
    }
};

TEST_F(ExploreOverlay, PlaysPausesAndChangesSpeed) {
    Start();
    SavePicture(Display::Capture(), "explore-phone");
    // Index 5 of 20 puts the knob at 5 / 20 = 0.25 of the bar. The drag to 0.4 in the next test
    // gives index 8 by the same rule.
    EXPECT_NEAR(ScreenCenterOf(SceneObject::Find("Knob")).x, OnBar(0.25f).x, 1);

    Tap("Speed");
    EXPECT_EQ(Autoplay->CurrentSpeedIndex(), 2);
    Tap("PlayPause");
    EXPECT_EQ(Autoplay->State(), AutoplayState::Playing);
    EXPECT_FALSE(FindTappable("PlayPause"));
    // The button goes away while playing, so a tap on the background has to bring it back before
    // it can pause.
    Tap(BACKGROUND);
    Tap("PlayPause");
    EXPECT_EQ(Autoplay->State(), AutoplayState::Paused);

    Overlay->Hide();
    EXPECT_EQ(Clicks(),
              "ExploreMode_Enter ExploreMode_SpeedChange ExploreMode_Play ExploreMode_Pause ExploreMode_Exit ");
}

TEST_F(ExploreOverlay, AtTheEndATapRestartsAndScrubbingBackLetsItPlayAgain) {
    Device::Describe(Device::SimulatedTablet());
    Start();
    const auto drags = Host->Collect<SliderDragEventArgument>();
    const auto reachEnd = [&] {
        // The machine is stopped before the overlay hears of the end, so the Playing state checked
        // later comes from the tap.
        Autoplay->Stop();
        Overlay->OnEndOfTimeline();
        RunFor(0.4s);
    };

    reachEnd();
    SavePicture(Display::Capture(), "explore-ended-tablet");
    Tap(BACKGROUND);
    EXPECT_EQ(drags->at(0).SliderIndex, 0);
    EXPECT_EQ(Autoplay->State(), AutoplayState::Playing);

    reachEnd();
    Drag(OnBar(1), OnBar(0.4f));
    EXPECT_EQ(drags->back().SliderIndex, 8);
    EXPECT_EQ(Host->EventNames.back(), "SliderReleaseEventArgument");
    Tap("PlayPause");
    EXPECT_EQ(Autoplay->State(), AutoplayState::Playing);

    Overlay->HideImmediate();
    // HideImmediate tracks no ExploreMode_Exit, whereas Hide does in the test above.
    EXPECT_EQ(Clicks(), "ExploreMode_Enter ExploreMode_Restart ExploreMode_Play ");
}

} // namespace
} // namespace QudaPlatform
