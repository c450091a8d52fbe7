/*
 * Sends taps and drags to the screen and compares them with the counts kept by the touch tracking
 * agent. It is tried first with its own input field and then with one supplied by a test, which
 * takes the place of the first and is switched on and off by Show and Hide.
 */
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/framework/AgentHost.h"
#include "ui-kit/Kit.h"
#include "visualizer/gestures/GestureInputField.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(TouchTracking, CountsTapsAndSwipesWhileItShows) {
    const auto host = Make<AgentHost>();
    const auto tracking = host->Create<ITrackingTouchEventsControl>();
    Tap(Vector2(200, 200));
    RunFor(1s);
    Drag({200, 200}, {600, 200});
    tracking->Hide();
    // This repeats the counted drag after Hide, so a swipe count of 2 would mean that hidden
    // tracking still listens.
    Drag({200, 200}, {600, 200});
    EXPECT_EQ(tracking->GetNumberOfTaps(), 1);
    EXPECT_EQ(tracking->GetNumberOfSwipes(), 1);
}

TEST(TouchTracking, CountsOnTheFieldItIsGivenInPlaceOfItsOwn) {
    const auto host = Make<AgentHost>();
    const auto tracking = host->Create<ITrackingTouchEventsControl>();
    // The view covers the right half of the canvas, which leaves a tap at x = 100 beside it.
    auto* view = Kit::RootCanvas()
                     .Children({Ui::Node("View").Anchors({0.5f, 0}, {1, 1}).CatchTouches().With<GestureInputField>()})
                     .Build()
                     ->GetComponentInChildren<GestureInputField>();
    tracking->OverrideGestureInputField(view);
    RunFrames();
    EXPECT_FALSE(SceneObject::Find("PanelInputField"));

    Tap(Vector2(100, 200));
    RunFor(1s);
    EXPECT_EQ(tracking->GetNumberOfTaps(), 0) << "A touch beside the view counted.";
    Tap(ScreenCenterOf(view));
    RunFor(1s);
    EXPECT_EQ(tracking->GetNumberOfTaps(), 1);

    bool calledBack = false;
    tracking->Hide([&] { calledBack = true; });
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());
    tracking->Show([&] { calledBack = true; });
    EXPECT_TRUE(view->GetSceneObject()->ActiveSelf());
    // One flag serves both calls: with a supplied field, neither Hide nor Show calls back.
    EXPECT_FALSE(calledBack);
}

} // namespace

} // namespace QudaPlatform
