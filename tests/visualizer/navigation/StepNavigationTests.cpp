/*
 * Operates the step navigation through taps, presses and drags on the screen, and checks the
 * events raised, the slider's value and the pixels drawn. Each fixture test opens a navigation
 * over a range of steps, finds its parts by name and lets frames run so that fades and movements
 * settle. The slider keeps the current step, while the host collects events and tracked data.
 * Autoplay is a plain state machine, fed with seconds directly.
 */
#include "engine/device/Device.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/components/ProgressBar.h"
#include "visualizer/navigation/AutoplayStateMachine.h"
#include "visualizer/navigation/SliderBagMarkers.h"
#include "visualizer/navigation/SliderControl.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace {

using namespace Testing;

struct StepNavigationTest : GraphicsTest {
    void Open(int current, int last, CreateStepNavigationOptions options = {true, ProgressVisuals::ProgressSlider}) {
        Host = Make<ServicesHost>();
        Kit::Backdrop("Sky", Colors::Azure100, Colors::Blue400).Build(Host->Root);
        Navigation = Host->Create<IStepNavigationControl>(options);
        Navigation->Setup(current, last, -1, false);
        // The second, identical call checks that setting up again does no harm; every test here
        // starts from that state.
        Navigation->Setup(current, last, -1, false);
        // Buttons do not react while they fade in, so the fade must be over before a test taps.
        RunFor(0.5s);
    }

    Transform* Part(std::string_view name) const { return Host->Root->FindDescendant(name); }
    SliderControl& Steps() const { return *Part("Slider")->RequireComponent<SliderControl>(); }
    Vector2 OnTrack(float share) const {
        // Corners 0 and 2 lie diagonally opposite, so together they give both the horizontal
        // extent and the middle height. On a track of ten steps, a share of 0.4 is the position of
        // step 4.
        const auto corners = RectOf(Part("Track"))->WorldCorners();
        return {Math::Lerp(corners[0].x, corners[2].x, share), (corners[0].y + corners[2].y) / 2};
    }
    int Heard(const std::string& event) const {
        // Callers pass the event's name without its common ending, which is added here. A misspelt
        // name counts 0, so an expected 0 on its own proves little.
        return static_cast<int>(std::ranges::count(Host->EventNames, event + "EventArgument"));
    }
    /// The labels of the bags that show, front to back.
    std::string Labels(std::string_view container) const {
        // Later children are drawn in front, so each label is put before those already gathered.
        // Hidden icons are left out, while shown ones without text give "[]".
        std::string labels;
        for (const Transform* icon : Part(container)->Children())
            if (icon->GetSceneObject()->ActiveInHierarchy())
                labels = "[" + icon->RequireComponent<SliderUIBagIcon>()->GetBagText() + "]" + labels;
        return labels;
    }

    // Members are released in reverse order, so the test lets go of the navigation before the host
    // that created it.
    Ref<ServicesHost> Host;
    Ref<IStepNavigationControl> Navigation;
};

TEST_F(StepNavigationTest, TapsRaiseEventsUnlessDisabledFadingOrOverridden) {
    Open(0, 9);
    Tap(Part("BackButton"));
    // At the first step there is nothing to go back to, so the tap raises no event.
    EXPECT_EQ(Heard("BackButtonClicked"), 0);
    Navigation->SetSliderIndex(1);
    Tap("BackButton");
    Tap("NextButton");
    EXPECT_EQ(Heard("BackButtonClicked"), 1);
    EXPECT_EQ(Heard("NextButtonClicked"), 1);

    Navigation->HideImmediate();
    Navigation->Show();
    // After 0.1 seconds the fade is still running, so the next tap must be ignored.
    RunFor(0.1s);
    Tap(Part("NextButton"));
    RunFor(0.5s);
    int overridden = 0;
    Navigation->SetNextButtonOverride([&] { ++overridden; });
    Tap("NextButton");
    EXPECT_EQ(overridden, 1);
    // Still the one from the start: neither the tap during the fade nor the overridden one raised
    // the event.
    EXPECT_EQ(Heard("NextButtonClicked"), 1);

    // An empty override gives the button its event back.
    Navigation->SetNextButtonOverride({});
    Navigation->SetWaitOnNextButton(true);
    Navigation->SetNextButtonLook(NextButtonLook::Complete);
    Tap("CompletionButton");
    // The completion button raises the same event as the next button, so listeners need not tell
    // them apart.
    EXPECT_EQ(Heard("NextButtonClicked"), 2);
}

TEST_F(StepNavigationTest, AHeldButtonRepeatsAndIsNotHiddenUntilReleased) {
    Open(3, 9);
    Press(ScreenCenterOf(Part("BackButton")));
    RunFor(2s);
    Navigation->Hide();
    EXPECT_GT(Heard("BackButtonRepeat"), 2);
    // Hiding is refused while a finger holds a button; the call has to be made again after the
    // release.
    EXPECT_TRUE(Navigation->IsShowing());
    Release();
    Navigation->Hide();
    EXPECT_FALSE(Navigation->IsShowing());
}

TEST_F(StepNavigationTest, ADragStopsAtTheFurthestStepReachedAndIsReported) {
    // With the first option false, a drag cannot pass the furthest step reached, here 4. The 0.9
    // of the first drag would otherwise be step 9.
    Open(4, 10, {false, ProgressVisuals::ProgressSlider});
    const auto drags = Host->Collect<SliderDragEventArgument>();
    Tap(OnTrack(0.1f));
    EXPECT_TRUE(drags->empty());

    Drag(OnTrack(0.4f), OnTrack(0.9f));
    EXPECT_EQ(drags->back().SliderIndex, 4);
    EXPECT_EQ(Steps().GetProgressValue(), 4);

    // Going to step 6 also raises the limit for later drags to 6.
    Navigation->SetSliderIndex(6);
    Press(OnTrack(0.6f));
    MoveTo(OnTrack(0.2f));
    bool calledBack = false;
    Navigation->Hide([&] { calledBack = true; });
    RunFor(0.5s);
    // The callback runs even though the navigation stays up for the drag, so a caller waiting for
    // it is not left hanging.
    EXPECT_TRUE(calledBack && Navigation->IsShowing());
    EXPECT_EQ(drags->back().SliderIndex, 2);
    SavePicture(Display::Capture(), "navigation-dragged");
    MoveTo(OnTrack(1));
    Release();
    EXPECT_EQ(drags->back().SliderIndex, 6);
    // One release for each of the two drags; the tap on the track counts as neither a drag nor a
    // release.
    EXPECT_EQ(Heard("SliderRelease"), 2);
    EXPECT_EQ(Host->TrackedData("slider-drag").size(), 2u);
}

// Once a drag lets go, the track is filled to the handle in the colour of the steps reached: the stretch that the
// drag covered stood pale, with the old fill a blob at its start, until the next step.
TEST_F(StepNavigationTest, ALetGoDragFillsTheTrackUpToTheHandle) {
    const struct {
        float From, To;
        bool IsFilledBetween;
    } drags[] = {{0.25f, 0.85f, true}, {0.85f, 0.3f, false}};
    Open(2, 10);
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << "from " << drag.From << " to " << drag.To);
        Drag(OnTrack(drag.From), OnTrack(drag.To));
        // As the step view does once it has gone to the step.
        Navigation->SetSliderIndex(Steps().GetProgressValue());
        RunFor(0.5s);
        const Bitmap screen = Display::Capture();
        // The sample lies at 0.6, between the ends of both drags: the first leaves the handle
        // beyond it, so it must be filled, and the second leaves it before, so it must not be.
        const Color32 between = PixelAt(screen, OnTrack(0.6f));
        EXPECT_FALSE(AreClose(between, Color32(Colors::Yellow75), 8)) << "the drag's pale stretch stays";
        EXPECT_EQ(AreClose(between, Color32(Colors::Yellow200), 8), drag.IsFilledBetween);
    }
}

TEST_F(StepNavigationTest, TheBarOnThePressedSideFlashes) {
    Open(0, 8, {.ProgressVisuals = ProgressVisuals::ProgressBar});
    const auto alpha = [this](const char* bar) { return Part(bar)->RequireComponent<CanvasGroup>()->Alpha(); };
    Navigation->SetSliderIndex(4);
    RunFor(0.25s);
    SavePicture(Display::Capture(), "navigation-bar");
    EXPECT_EQ(alpha("NextProgressBar"), 1);
    // Step 4 of 8 is half the way. The bar of the other side keeps its progress too, though it is
    // not the one that flashes.
    EXPECT_EQ(Part("PreviousProgressBar")->RequireComponent<ProgressBar>()->GetProgress(), 0.5f);
    Navigation->SetSliderIndex(3);
    RunFor(0.25s);
    // Going back from 4 to 3 swaps the bars: the forward one has faded out and the backward one
    // shows.
    EXPECT_EQ(alpha("NextProgressBar"), 0);
    EXPECT_EQ(alpha("PreviousProgressBar"), 1);
}

TEST_F(StepNavigationTest, AOneStepTimelineHasAFiniteSliderAndEachModeItsOwnPadding) {
    Open(0, 0);
    // With the last step at 0, dividing the current step by it would be 0 / 0, and the fill's
    // width would not be a number.
    EXPECT_TRUE(std::isfinite(RectOf(Part("CommittedFill"))->Width()));
    EXPECT_TRUE(Steps().IsSliderAtTheEnd());
    EXPECT_EQ(StepNavigationPresentation::GetCameraPadding(ProgressVisuals::None), 24 * 1.5f);
    EXPECT_EQ(Navigation->ComputeBottomOffset(), (24 + 36 + 16) * 1.5f);
}

TEST_F(StepNavigationTest, BagsPopUpNearTheHandleAndCloseOnesShareAStack) {
    Device::Describe(Device::SimulatedTablet());
    Open(0, 100);
    // Each pair is a step and the number of the bag that opens there.
    Steps().ShowBags({{0, 1}, {5, 2}, {50, 3}, {52, 4}, {54, 5}, {56, 6}, {58, 7}, {95, 8}});
    Steps().ShowBagsDots({0, 5, 50, 52, 54, 56, 58, 95});
    RunFor(0.5s);
    EXPECT_EQ(Labels("Bags"), "[1][2]");
    Steps().SetProgressValue(55);
    RunFor(0.5s);
    // At step 55 the five bags from 50 to 58 are close enough to share a stack: the front icon
    // carries the range and the four behind it are blank. Bags 1, 2 and 8 are too far away to
    // show.
    EXPECT_EQ(Labels("Bags"), "[3-7][][][][]");

    Steps().ShowGroupedBags({9, 1, 2, 3, 5, 6, 7, 8});
    // The numbers arrive unsorted and are put in order, and the missing 4 ends a run. The stack
    // for 5 to 9 shows three icons, not one for each of its five bags.
    EXPECT_EQ(Labels("GroupedBags"), "[1][2][3][5-9][][]");
    RunFrames();
    SavePicture(Display::Capture(), "navigation-bags-tablet");
    Steps().HideBags();
    // The icons are removed over the following frames, not at once.
    RunFrames(2);
    EXPECT_EQ(Part("Bags")->ChildCount(), 0);
}

TEST_F(StepNavigationTest, TheSliderIgnoresValuesOutsideItsStepsAndTheOneItHas) {
    Open(0, 10);
    int changes = 0;
    Steps().OnProgressChanged += [&](int) { ++changes; };
    // Two values lie outside 0 to 10 and the third is the current one; stepping back from 0 has
    // nowhere to go either.
    for (const int value : {-1, 11, 0}) Steps().SetSliderValue(value);
    Steps().ReverseProgressByOne();
    EXPECT_EQ(changes, 0);

    Steps().SetProgressValue(10);
    Steps().AdvanceProgressByOne();
    Steps().SetProgressValue(10);
    // Only the move to 10 counts: advancing past the end and setting the same value again change
    // nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Steps().GetProgressValue(), 10);
    EXPECT_TRUE(Steps().IsSliderAtTheEnd());
}

TEST(AutoplayTest, WaitsOnEachStepAndCountsTheTransitionTowardsTheWait) {
    const auto autoplay = Make<AutoplayStateMachine>();
    int advances = 0;
    autoplay->OnAdvance += [&] { ++advances; };
    autoplay->Configure({}, 0, 9);
    autoplay->Play();
    // The wait is 2 seconds: 1.5 + 0.5 causes the first advance. The last 1.5 pass during the
    // transition, where no further advance may happen.
    for (const float seconds : {1.5f, 0.5f, 1.5f}) autoplay->Tick(seconds);
    EXPECT_EQ(advances, 1);
    autoplay->OnTransitionComplete();
    autoplay->Tick(0.25f);
    EXPECT_EQ(advances, 1);
    // The 1.5 seconds of the transition count, so 1.5 + 0.25 is still too short and this tick
    // completes the 2 seconds.
    autoplay->Tick(0.25f);
    EXPECT_EQ(advances, 2);

    autoplay->Pause();
    autoplay->OnTransitionComplete();
    // A transition that ends during a pause must not set autoplay going again.
    EXPECT_EQ(autoplay->State(), AutoplayState::Paused);
    autoplay->Stop();
    autoplay->Play();
    // Playing does not leave the stopped state, unlike a pause.
    EXPECT_EQ(autoplay->State(), AutoplayState::Stopped);

    const ExploreModeConfiguration speeds;
    // After index 3 the next speed wraps round to the slow 0.5x, and index 4 is out of range.
    EXPECT_EQ(speeds.GetSpeedLabel(speeds.GetNextSpeedIndex(3)), "0.5x");
    EXPECT_EQ(speeds.GetSpeedLabel(2), "2x");
    EXPECT_THROW(speeds.GetCurrentStepDuration(4), ArgumentOutOfRangeException);
}

} // namespace
