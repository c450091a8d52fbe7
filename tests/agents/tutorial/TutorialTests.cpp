/*
 * Drives the tutorial control against a sample timeline, and checks the tracking handler on its
 * own. The control decides which tutorial is due at a step; the tests play it, stop it and open
 * new controls to see what was remembered. Since that memory outlasts a control, the order of
 * calls within a test matters.
 */
#include "agents/tutorial/ITutorialControl.h"
#include "agents/tutorial/TutorialTrackingHandler.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using namespace TutorialCommonConstants;

struct Tutorials : GraphicsTest {
    Ref<ServicesHost> Host = Make<ServicesHost>();
    SampleTimeline Car{Sku::CAR};
    Ref<ITutorialControl> Tutorial;

    // Replaces the control while Host stays; the new one still knows what earlier ones recorded.
    void Open(std::string sku) { Tutorial = Host->Create<ITutorialControl>(CreateTutorialOptions{std::move(sku)}); }

    /// The first one that is due on any step.
    std::shared_ptr<TutorialAnimation> Pending(int originalStepIndex = -1) {
        for (TimelineStep* step : Car.Timeline->Timeline())
            if (auto due =
                    Tutorial->GetPendingTutorial(TutorialAnimationType::Scene, step->As<BiStep>(), originalStepIndex))
                return due;
        return nullptr;
    }
};

TEST_F(Tutorials, EachShowsOnceUnlessItWasCutShort) {
    Open("1");
    EXPECT_FALSE(Pending(1));
    Tutorial->PlayTutorial(Pending());
    // Stopped before any time has run, the tutorial does not count as shown, so Rotate is due
    // next. After the 10 s below it does count, though it was still playing, and Zoom takes its
    // turn.
    Tutorial->StopCurrentTutorial(false);
    ASSERT_EQ(Pending()->Name, RotateTutorialName);

    Tutorial->PlayTutorial(Pending());
    RunFor(10s);
    EXPECT_TRUE(Tutorial->IsTutorialPlaying());
    Tutorial->StopCurrentTutorial(false);
    Open("1");
    ASSERT_EQ(Pending()->Name, ZoomTutorialName);
    Tutorial->PlayTutorial(Pending());
    RunFor(2s);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "tutorial");
    EXPECT_GT(CountPixels(picture, Color::White), 5000);
}

TEST_F(Tutorials, AUsedGestureIsRememberedForThreeProducts) {
    Open("1");
    Tutorial->HandleTutorialActionPerformed(RotateTutorialName);
    // Product 1, where the gesture was used, is the first of the three: 2 and 3 pass over Rotate,
    // and 4 offers it again.
    for (const char* sku : {"2", "3"}) {
        Open(sku);
        EXPECT_EQ(Pending()->Name, ZoomTutorialName);
    }
    Open("4");
    EXPECT_EQ(Pending()->Name, RotateTutorialName);
}

TEST_F(Tutorials, TheStepsAnalyticsTellHowEachShownTutorialEnded) {
    using enum TutorialResultContext::Result;
    TimelineStep* step = Car.Timeline->Timeline().at(2);
    TutorialTrackingHandler tracking;
    const auto results = [&] {
        return Map(tracking.GetTrackingContexts(), [](const TrackingContext& context) {
            const JsonValue data = context.TrackingData();
            return data["name"].ToString() + " " + data["result"].ToString() + " " + data["repeated_show"].ToString();
        });
    };
    tracking.AddTutorialShown({RotateTutorialName, 1}, step);
    tracking.AddTutorialShown({RotateTutorialName, 2}, step);
    tracking.AddTutorialShown({ZoomTutorialName, 1}, step);
    RunFor(1.5s);
    tracking.SetResultsForStartedTutorials(DismissedByGesture);
    // The touch that dismissed it was the gesture itself.
    tracking.TutorialActionPerformed(RotateTutorialName);
    // Both rows already have a result, so Skip changes neither. The second showing of Rotate got
    // no row of its own: three calls leave two contexts.
    tracking.SetResultsForStartedTutorials(Skip);
    EXPECT_THAT(results(),
                testing::ElementsAre(R"("TUTORIAL_MOVE" "Success" 1)", R"("TUTORIAL_ZOOM" "DismissedByGesture" 1)"));
    EXPECT_NEAR(tracking.GetTrackingContexts().at(1).TrackingData()["duration"].AsFloat(), 1.5f, 0.05f);

    // Resetting to the step already tracked keeps its contexts; moving to another step empties
    // them.
    tracking.Reset(step);
    EXPECT_EQ(tracking.GetTrackingContexts().size(), 2u);
    tracking.Reset(Car.Timeline->Timeline().at(3));
    EXPECT_TRUE(tracking.GetTrackingContexts().empty());
}

} // namespace

} // namespace QudaPlatform
