/*
 * Runs the troubleshooter's step strip through its navigation agent, first over placeholder steps
 * and then over a sample product whose thumbnails are really drawn. `NavigationHost` makes the
 * agent and finds its view; the two fixtures built on it add either plain steps or an image
 * service and a timeline. Input goes in through the agent's methods or the strip's own selection
 * callbacks, and results are read from collected events, recorded sounds, tracking data and
 * captured pixels. The agent is created first, then given its steps or image data, and only then
 * set up with a position.
 */
#include <chrono>

#include "co-building/images/VarnelImageLoader.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterNavigationControl.h"
#include "co-building/troubleshooter/TroubleshooterContentItem.h"
#include "co-building/troubleshooter/TroubleshooterImagePace.h"
#include "co-building/troubleshooter/TroubleshooterNavigationPresentation.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/ui/Image.h"
#include "services/audio/IAudioManager.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Gestures.h"
#include "support/rendering/BrickStage.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The navigation agent as the troubleshooter makes it, from the co-building factory, with an ear for its sounds.
struct NavigationHost {
    // The recorder goes into the plain factory before the co-building factory is made from it, so
    // the agents created later play their sounds into it.
    NavigationHost() {
        Host->Factory->AudioManager = Sounds;
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
    }

    // A test may call this again, but it disposes the old agent and runs frames first, so that the
    // look-up under the root finds the new view.
    void Create(ProgressVisuals visuals = ProgressVisuals::ProgressSlider) {
        CreateTroubleshooterNavigationOptions options;
        options.CanSlideForward = true;
        options.ProgressVisuals = visuals;
        Navigation = Host->Create<ITroubleshooterNavigationControl>(options);
        View = Host->Root->GetComponentInChildren<TroubleshooterNavigationPresentation>(true);
        RunFrames(2);
    }

    // Valid only after `Create`, since it dereferences the view and its scroll view unchecked.
    TroubleshooterScrollView& Strip() const { return *View->ScrollView(); }

    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<ITroubleshooterNavigationControl> Navigation;
    TroubleshooterNavigationPresentation* View = nullptr;
};

struct NavigationStrip : GraphicsTest, NavigationHost {
    /// Gives the strip placeholder steps; the agent sets itself up for them as the troubleshooter would.
    void Fill(int count) {
        std::vector<Ref<TimelineStep>> steps;
        for (int i = 0; i < count; ++i)
            steps.push_back(Make<MediaStep>("Step " + std::to_string(i), std::make_shared<VideoMediaData>()));
        // The steps are handed over before the set-up that selects one of them. The set-up takes
        // the current index and then the highest, so 6 steps start on index 5, the last one.
        View->SetTimelineData(nullptr, steps);
        Navigation->Setup(count - 1, count - 1, -1, false);
        RunFrames(1);
    }

    LogCapture Log;
};

TEST_F(NavigationStrip, OnlyTheProgressSliderShowsTheStripAndMovesIt) {
    struct Case {
        ProgressVisuals Visuals;
        bool Shown;
    };
    // The strip exists with each kind of progress display. With the other two kinds it is inactive
    // and stays at 0, although the same set-up asks for index 5.
    for (const Case test : {Case{ProgressVisuals::ProgressSlider, true}, Case{ProgressVisuals::None, false},
                            Case{ProgressVisuals::ProgressBar, false}}) {
        Create(test.Visuals);
        ASSERT_TRUE(View->ScrollView());
        Fill(6);
        EXPECT_EQ(Strip().GetSceneObject()->ActiveSelf(), test.Shown) << int(test.Visuals);
        EXPECT_EQ(Strip().GetProgressValue(), test.Shown ? 5 : 0) << int(test.Visuals);
        Navigation->Dispose();
        RunFrames(1);
    }
}

TEST_F(NavigationStrip, IgnoresIndexesOutsideTheStripAndReportsNoIndexOutsideASelection) {
    Create();
    Fill(6);
    Navigation->SetSliderIndex(2);
    EXPECT_EQ(Strip().GetProgressValue(), 2);
    // With six steps, 6 is the first index past the end. The strip stays at 2, so a bad index is
    // dropped; clamping would have moved it to 5 or 0.
    for (int outside : {6, -1}) {
        Navigation->SetSliderIndex(outside);
        EXPECT_EQ(Strip().GetProgressValue(), 2) << outside;
    }
    // The strip stands at 2 here, so this value is no way to ask for its position between
    // selections.
    EXPECT_EQ(Navigation->GetCurrentSliderIndex(), 0) << "no selection is under way";
    EXPECT_EQ(Navigation->GetMaxSliderIndex(), 5);
    EXPECT_EQ(Navigation->ComputeBottomOffset(), 118);
}

// The calls trace one selection from 5: the move to 3 is raised with a sound, the move to 5 is
// raised in silence because it is the last step, and 9 is clamped and raised as 5. The second
// start and the second end change nothing.
TEST_F(NavigationStrip, ASelectionRaisesEachClampedStepWithASoundAndEndsWithTheStripsOwnStep) {
    Create();
    Fill(6);
    const auto drags = Host->Collect<SliderDragEventArgument>();
    const auto releases = Host->Collect<SliderReleaseEventArgumentWithValue>();
    Strip().SelectionStarted(5);
    Strip().OnProgressChanged(3);
    EXPECT_EQ(Navigation->GetCurrentSliderIndex(), 3);
    Strip().OnProgressChanged(5);
    Strip().OnProgressChanged(9);
    Strip().SelectionStarted(1);
    Strip().SelectionEndedWithValue(9);
    Strip().SelectionEndedWithValue(2);

    // Fatal on a wrong count, because the lines below index into the list.
    ASSERT_EQ(drags->size(), 3u);
    EXPECT_EQ((*drags)[0].SliderIndex, 3);
    EXPECT_EQ((*drags)[2].SliderIndex, 5) << "moves are clamped";
    EXPECT_EQ(Sounds->Played, std::vector<std::string>{"vn_timeline_scroll"}) << "the last step and beyond are silent";
    ASSERT_EQ(releases->size(), 1u) << "a second start and a second end are ignored";
    EXPECT_EQ((*releases)[0].SliderIndex, 9) << "the end is reported as the strip gave it";
    EXPECT_EQ(Navigation->GetCurrentSliderIndex(), 0);

    const std::vector<JsonValue> tracked = Host->TrackedData("slider-drag");
    ASSERT_EQ(tracked.size(), 1u);
    // Still 5, the first start; the ignored start at 1 did not overwrite it. The end is tracked as
    // given, like the release.
    EXPECT_EQ(tracked[0]["from_index"].AsInt(), 5);
    EXPECT_EQ(tracked[0]["to_index"].AsInt(), 9);
    // One tracking event covers the whole selection, not one for each move.
    EXPECT_EQ(std::ranges::count(Host->EventNames, "TrackingCustomEventArgument"), 1);
}

TEST_F(NavigationStrip, AStripUnderTheFingerStaysShownAndTheHideCompletesAtOnce) {
    Create();
    Fill(6);
    Strip().SelectionStarted(5);
    for (const bool immediate : {false, true}) {
        // The callback captures a local of this turn of the loop, and it is checked with no frame
        // run in between, so it must complete inside the call.
        bool completed = false;
        if (immediate)
            Navigation->HideImmediate([&] { completed = true; });
        else
            Navigation->Hide([&] { completed = true; });
        EXPECT_TRUE(completed);
        EXPECT_TRUE(View->IsShowing());
        EXPECT_TRUE(Strip().GetSceneObject()->ActiveSelf());
    }
    Strip().SelectionEndedWithValue(4);
    // With the finger lifted the same call hides the strip, without a frame in between and with an
    // empty callback.
    Navigation->Hide({});
    EXPECT_FALSE(View->IsShowing());
    EXPECT_FALSE(Strip().GetSceneObject()->ActiveSelf());
}

TEST_F(NavigationStrip, HoldsOneFullRateRequestWhileShownHoweverOftenItIsShown) {
    Create();
    Fill(6);
    Navigation->Show({});
    Navigation->Show({});
    EXPECT_EQ(View->GetHighRefreshRateType(), HighRefreshRateType::ThreeDimensional);
    // Two shows are undone by a single hide, so the request is held or not held, never counted.
    Navigation->Hide({});
    EXPECT_EQ(View->GetHighRefreshRateType(), HighRefreshRateType::None) << "no request stays open once it hides";
    EXPECT_TRUE(Host->RefreshRate->GetAllHighRefreshRateRefreshables(HighRefreshRateType::ThreeDimensional).empty());
}

TEST(TroubleshooterImagePace, WaitsLongerBetweenThumbnailsForLargerModels) {
    struct Case {
        int Steps;
        int Bricks;
        int Rate;
    };
    // A higher rate means a longer wait. The brick count matters for itself: 1000 steps wait 3
    // with 1500 bricks and 10 with 5000. The rows end at 1 for an empty model and at 10 for the
    // largest, which waits no longer than one of a quarter its size.
    for (const Case test : {Case{200, 1000, 1}, Case{500, 3000, 6}, Case{1000, 5000, 10}, Case{4000, 20000, 10},
                            Case{0, 0, 1}, Case{1000, 1500, 3}})
        EXPECT_EQ(TroubleshooterImagePace::CalculateImageGenerationRate(test.Steps, test.Bricks), test.Rate)
            << test.Steps << " steps, " << test.Bricks << " bricks";
}

/// The agent over a real path of a sample product, whose thumbnails the co-building snapshot service draws.
struct NavigationOverAPath : BrickStage, NavigationHost {
    // The timeline gets the sample's steps, while the image service draws with the stage's `_main`
    // and the sample's explosions manager.
    NavigationOverAPath() {
        _images = Make<VarnelImageService>(_main, _lighthouse.Context->ExplosionsManager);
        _timeline = Make<VarnelInstructionsTimeline>(_lighthouse.Context);
        _timeline->Timeline() = _lighthouse.Timeline->Timeline();
    }

    /// The thumbnails in view that show a picture.
    int Pictured() const {
        // An item in view may have no image yet, or an image without a texture, and neither
        // counts.
        int count = 0;
        for (const auto& item : Strip().Viewport()->ActiveItems())
            if (item->SnapshotImage() && item->SnapshotImage()->GetTexture()) ++count;
        return count;
    }

    // Declared before the service and the timeline that are made from its context, so it is
    // destroyed after them.
    SampleTimeline _lighthouse{Sku::LIGHTHOUSE};
    Ref<VarnelImageService> _images;
    Ref<VarnelInstructionsTimeline> _timeline;
};

TEST_F(NavigationOverAPath, DrawsEachThumbnailInViewAndStopsTheLoaderItReplaces) {
    Device::Describe(Device::SimulatedTablet());
    Create();
    // Each missing argument is refused before the real set-up below.
    EXPECT_THROW(Navigation->SetupImageData(nullptr, _timeline), ArgumentNullException);
    EXPECT_THROW(Navigation->SetupImageData(_images, nullptr), ArgumentNullException);

    Navigation->SetupImageData(_images, _timeline);
    const int count = _timeline->StepCount();
    Navigation->Setup(count - 1, count - 1, -1, false);
    const int inView = static_cast<int>(Strip().Viewport()->ActiveItems().size());
    // More than two are also needed for the average further down to have later thumbnails to
    // count.
    ASSERT_GT(inView, 2);
    // The first picture also pays for what the snapshots set up once.
    std::vector<double> drawing;
    // Only frames that gained a picture are timed. If the number of timings equals the number of
    // thumbnails, no frame drew two. The limit of 40 frames keeps a stalled loader from hanging
    // the test.
    for (int frame = 0; Pictured() < inView && frame < 40; ++frame) {
        const int before = Pictured();
        const auto start = std::chrono::steady_clock::now();
        RunFrames(1);
        if (Pictured() > before)
            drawing.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_EQ(Pictured(), inView) << "a small model gets one thumbnail every frame";
    // Fatal, as the first timing is read below and the average divides by the size less one.
    ASSERT_EQ(static_cast<int>(drawing.size()), inView);
    double later = 0;
    for (size_t i = 1; i < drawing.size(); ++i) later += drawing[i];
    std::cout << "[ measure ] the first thumbnail of " << Strip().Viewport()->ItemWidth() << " points: " << drawing[0]
              << " ms; each later one: " << later / static_cast<double>(drawing.size() - 1) << " ms\n";

    // The next entry brings a new loader; the old one is stopped and goes.
    const Handle<VarnelImageLoader> replaced = Strip().Viewport()->ImageLoader();
    const TroubleshooterContentItem* shown = Strip().Viewport()->ActiveItems().front().Get();
    // Read before the loader is replaced, because the cache is asked by step and size and the
    // texture may be gone afterwards.
    const Vector2Int size = shown->SnapshotImage()->GetTexture()->Size();
    ASSERT_TRUE(replaced->IsImageCached(shown->TimelineStepData(), size));
    Navigation->SetupImageData(_images, _timeline);
    EXPECT_NE(Strip().Viewport()->ImageLoader(), replaced.Get());
    // The old loader may go at once or a few frames later. The handle is tested first so that a
    // loader already gone is not called.
    EXPECT_FALSE(replaced && replaced->IsImageCached(shown->TimelineStepData(), size)) << "its pictures are let go";
    RunFrames(3);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(Pictured(), inView) << "the new loader has them from the disk cache";
    Navigation->Dispose();
    RunFrames(2);
    EXPECT_THAT(_log.Errors(), testing::IsEmpty());
}

TEST_F(NavigationOverAPath, ShowsRealThumbnailsThatFadeOutAtTheEdgesOnPhoneAndTablet) {
    for (const bool tablet : {false, true}) {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Create();
        Navigation->SetupImageData(_images, _timeline);
        const int count = _timeline->StepCount();
        // Starting in the middle of the path leaves cards on both sides, so the row can reach both
        // ends of the strip.
        Navigation->Setup(count / 2, count - 1, -1, false);
        ASSERT_TRUE(RunUntil([&] { return Pictured() == int(Strip().Viewport()->ActiveItems().size()); }, 5s));
        RunFrames(2);
        const Bitmap screen = Display::Capture();
        SavePicture(screen, tablet ? "troubleshooter-strip-tablet" : "troubleshooter-strip-phone");

        // The cards are white where no brick is drawn; at the ends of the strip they fade into the background.
        const Rect row = ScreenRectOf(Strip().Viewport()->ViewportContainerRect()->Find("ViewportMask"));
        // Adds up the three channels, at most 765, of a pixel 6 inside the card's `YMax` edge, at
        // the given x.
        const auto whiteness = [&](float x, const TroubleshooterContentItem* item) {
            const Color32 pixel = PixelAt(screen, {x, ScreenRectOf(item).YMax() - 6});
            return pixel.r + pixel.g + pixel.b;
        };
        const TroubleshooterContentItem* middle = nullptr;
        for (const auto& item : Strip().Viewport()->ActiveItems())
            if (item->ItemIndex == count / 2) middle = item.Get();
        // The search leaves null if the selected step has no card in view.
        ASSERT_TRUE(middle);
        const int white = whiteness(ScreenRectOf(middle).XMin() + 6, middle);
        EXPECT_GE(white, 3 * 250) << "tablet " << tablet;
        int cutAtAnEnd = 0;
        // Two columns, each 2 pixels inside one end of the mask.
        for (const float end : {row.XMin() + 2, row.XMax() - 2}) {
            for (const auto& item : Strip().Viewport()->ActiveItems()) {
                const Rect card = ScreenRectOf(item.Get());
                // Cards that do not reach this column have nothing to show about the fade here.
                if (card.XMin() > end || card.XMax() < end) continue;
                ++cutAtAnEnd;
                // At least 21 darker than the middle card over the three channels: with 765 there,
                // 744 passes and 745 does not.
                EXPECT_LT(whiteness(end, item.Get()), white - 20) << "tablet " << tablet << " at " << end;
            }
        }
        // Both columns could fall into gaps between cards, and then the loop would have checked
        // nothing.
        EXPECT_GT(cutAtAnEnd, 0) << "tablet " << tablet;
        Navigation->Dispose();
        RunFrames(2);
    }
}

TEST_F(NavigationOverAPath, AFlungStripOfTwoHundredStepsKeepsSixteenThumbnailsAtMost) {
    // The path's steps over and over, as a long session's history would be.
    const TimelineSteps path = _timeline->Timeline();
    // The index wraps round the path, so with 30 steps, step 30 is the first one again. The path
    // is a copy, since the timeline it came from is overwritten next, and it must not be empty.
    TimelineSteps steps;
    while (steps.size() < 200) steps.push_back(path[steps.size() % path.size()]);
    _timeline->Timeline() = steps;
    Device::Describe(Device::SimulatedTablet());
    Create();
    Navigation->SetupImageData(_images, _timeline);
    Navigation->Setup(0, 199, -1, false);
    // The row starts at its first step, with the other 199 ahead of the flings.
    Navigation->SetSliderIndex(0);
    RunFrames(5);

    // A reference to the live list, so its size follows the items as they come and go during the
    // flings.
    const auto& items = Strip().Viewport()->ActiveItems();
    std::chrono::duration<double, std::milli> longest{}, total{};
    int frames = 0;
    size_t mostItems = 0;
    for (int fling = 0; fling < 5; ++fling) {
        // The speed is given once for each fling and then left to run for 90 frames, 450 in all.
        Strip().Viewport()->SetDragVelocity(3000);
        for (int frame = 0; frame < 90; ++frame, ++frames) {
            const auto start = std::chrono::steady_clock::now();
            RunFrames(1);
            const auto spent = std::chrono::steady_clock::now() - start;
            total += spent;
            // The clock's own duration has another type than milliseconds in double, so the common
            // type has to be named.
            longest = std::max<std::chrono::duration<double, std::milli>>(longest, spent);
            mostItems = std::max(mostItems, items.size());
        }
    }
    EXPECT_GT(Strip().GetProgressValue(), 20) << "the flings carried the row far";
    EXPECT_LE(mostItems, 16u);
    // Counts the items in the whole tree, not just the active list, so thumbnails that scrolled
    // away cannot pile up unseen.
    EXPECT_EQ(Host->Root->GetComponentsInChildren<TroubleshooterContentItem>(true).size(), 16u);
    // The times are printed and not checked, as they depend on the machine.
    std::cout << "[ measure ] flinging 200 steps: " << total.count() / frames << " ms a frame on average, "
              << longest.count() << " ms at most, " << mostItems << " thumbnails alive at most\n";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
