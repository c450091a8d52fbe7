/*
 * Drives the whole step screen on sample products, through taps, raised events and direct calls,
 * and checks where the cursor, the panel and the bricks end up. Most tests prepare a stage, open
 * it, move to a step of interest and then act. The order matters: bags, panel preference and app
 * settings are set before Open, and collectors are attached after the opening when its own events
 * must not count. Settle is used where a transition may run out, while a fixed time or none at all
 * is used where the test must act in the middle of one.
 */
#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "agents/step-screen/DebugAutoplayBridge.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/video/VideoPlayer.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "scene/SceneBrickExtensions.h"
#include "support/agents/StepScreenStage.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/playback/StepChangedEventArgument.h"
#include "visualizer/navigation/SliderControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace Testing {
namespace {

using enum ElementOverviewState;

class StepScreen : public GraphicsTest {};

/// The car's screen, at rest on its first step.
struct CarStage : StepScreenStage {
    // SkipBags comes before Open, so that no bag stands between the opening and the first step.
    // Tests that need the bags build a StepScreenStage themselves.
    CarStage() : StepScreenStage(Sku::CAR) {
        SkipBags();
        Open();
        Settle();
    }
};

TEST_F(StepScreen, NextDuringATransitionEndsItWithoutAdvancing) {
    const CarStage stage;
    stage.TapNext();
    // Without a running transition the second Next would be an ordinary one, and the test would
    // prove nothing.
    ASSERT_TRUE(stage.Screen->IsTransitionPlaying());
    stage.Screen->Raise(NextButtonClickedEventArgument());
    stage.Settle();
    // The first Next moved the cursor from 0 to 1. The second was spent on ending the transition,
    // otherwise this would be 2.
    EXPECT_EQ(stage.Cursor(), 1);
    EXPECT_TRUE(stage.ShowsCurrentStep());

    stage.TapBack();
    EXPECT_EQ(stage.Cursor(), 0);
    EXPECT_TRUE(stage.ShowsCurrentStep());
}

/// Opens the screen on the step before the first copy of a multi-build that has a parts list, and gives that copy.
const BiStep& OpenBeforeTheFirstMultiBuild(StepScreenStage& stage) {
    stage.SkipBags();
    stage.Open();
    // Steps outside a multi-build give no data here, so that is tested before the index is read.
    // The result is dereferenced at once: the sample must contain such a step.
    const BiStep& first = *stage.Sample.FirstStep([](BiStep& step) {
        const auto copy = step.GetMultiBuildData();
        return copy && copy->MultiBuildIndex == 0 && step.HasEopContent();
    });
    // One step earlier, so that a single Next in the caller makes the way into the multi-build.
    // The found step must therefore not be the first of its timeline.
    stage.GoTo(first.IndexInCurrentTimeline() - 1);
    return first;
}

/// How long after Next the builder taps it again on entering a multi-build: while the bricks fade, or during the
/// announcement of the copies.
class CutMultiBuild : public GraphicsTest, public testing::WithParamInterface<Seconds> {};

TEST_P(CutMultiBuild, StillLeavesTheStepWholeWithItsPanel) {
    StepScreenStage stage(Sku::LIGHTHOUSE, "Harbour");
    const BiStep& first = OpenBeforeTheFirstMultiBuild(stage);

    stage.TapNext();
    RunFor(GetParam());
    ASSERT_TRUE(stage.Screen->IsTransitionPlaying());
    stage.Screen->Raise(NextButtonClickedEventArgument());
    stage.Settle();
    stage.Photograph("multi-build-cut-short");

    // The second Next must not carry the cursor past the first copy, even though it cut that
    // copy's entrance short.
    EXPECT_EQ(stage.Cursor(), first.IndexInCurrentTimeline());
    EXPECT_TRUE(stage.ShowsCurrentStep());
    // Bricks that the view may show as ghosts are left out; the others must be visible although
    // their fade was interrupted.
    for (SceneBrick* brick : first.CurrentView->ActiveBricks)
        if (!Contains(first.CurrentView->GhostableBricks, brick)) EXPECT_TRUE(brick->IsVisible());
    EXPECT_EQ(stage.Panel().State(), Open);
}

TEST_F(StepScreen, AnInstantChangeIntoAMultiBuildDrawsThePanelsPictureOnce) {
    StepScreenStage stage(Sku::LIGHTHOUSE, "Harbour");
    const BiStep& first = OpenBeforeTheFirstMultiBuild(stage);
    // The handler shares ownership of the counter, so the count stays valid for as long as the
    // handler is registered, even beyond this test's body.
    const auto pictures = std::make_shared<int>(0);
    // The condition adds 1 for a camera that draws into the named texture and 0 for others,
    // including cameras without a target texture.
    RenderPipeline::CameraStarted() += [pictures](Camera* camera) {
        *pictures += camera->TargetTexture && camera->TargetTexture->Name == "PrepareRenderTexture";
    };

    // A slider drag changes the step without a transition, so the picture count and the panel are
    // checked directly, with no frames run in between by the test.
    stage.Screen->Raise(SliderDragEventArgument(first.IndexInCurrentTimeline()));
    EXPECT_EQ(*pictures, 1);
    EXPECT_EQ(stage.Panel().State(), Open);
    const auto* grid = FindComponent<BricksWidgetPresentation>();
    // An empty grid would let the loop below pass without checking a single element.
    ASSERT_FALSE(grid->ActiveElements().empty());
    // Each element must belong to the step just entered, so nothing from the step before may be
    // left in the grid.
    for (const EopElement* element : grid->ActiveElements()) EXPECT_EQ(element->Data->GroupEntry->BiStep.Get(), &first);
}

// Index 0 is the tap after 0.3 seconds and index 1 the tap after 1.5 seconds; the names follow
// this order and must change with it.
INSTANTIATE_TEST_SUITE_P(Tapped, CutMultiBuild, testing::Values(Seconds(0.3), Seconds(1.5)), [](const auto& info) {
    return info.index == 0 ? "WhileTheBricksFade" : "DuringTheAnnouncement";
});

TEST_F(StepScreen, NextWhileGlowingBricksShineStillLaysOutTheNextStep) {
    StepScreenStage stage(Sku::WORKSHOP, "Workshop");
    stage.SkipBags();
    stage.Open();
    const BiStep& glowing = *stage.Sample.FirstStep(
        [](BiStep& step) { return std::ranges::any_of(step.Bricks, &SceneBrickExtensions::IsGlowInTheDark); });
    stage.GoTo(glowing.IndexInCurrentTimeline());

    stage.TapNext();
    RunFor(1.5s);
    // Confirms that after 1.5 seconds the change is still under way, so that the next event really
    // interrupts it.
    ASSERT_TRUE(stage.Screen->IsTransitionPlaying());
    stage.Screen->Raise(NextButtonClickedEventArgument());
    stage.Settle();
    stage.Photograph("glow-cut-short");

    // Exactly one step further: the interrupting Next finishes the change that the first one began
    // and does not add its own.
    EXPECT_EQ(stage.Cursor(), glowing.IndexInCurrentTimeline() + 1);
    EXPECT_TRUE(stage.ShowsCurrentStep());
    EXPECT_EQ(stage.Panel().State(), Open);
}

TEST_F(StepScreen, NextOnlyShrinksAFullScreenPanelAndBackRetracesThat) {
    StepScreenStage stage(Sku::CAR);
    stage.SkipBags();
    // The preference is given before Open, so that the panel already follows it when steps are
    // entered.
    stage.Prefer(Fullscreen);
    stage.Open();
    stage.GoTo(1);
    stage.TapNext();
    RunFor(3s);
    ASSERT_EQ(stage.Panel().State(), Fullscreen);
    stage.Photograph("full-screen-panel");

    // With the panel full screen, Next and Back first change the panel and leave the step alone.
    // The pairs of cursor and panel run from (2, Fullscreen) to (2, Open), back to (2,
    // Fullscreen), and then to step 1.
    stage.TapNext();
    stage.Settle();
    EXPECT_EQ(stage.Panel().State(), Open);
    EXPECT_EQ(stage.Cursor(), 2);

    stage.TapBack();
    RunFor(2s);
    EXPECT_EQ(stage.Panel().State(), Fullscreen);
    EXPECT_EQ(stage.Cursor(), 2);

    stage.TapBack();
    RunFor(2s);
    EXPECT_EQ(stage.Cursor(), 1);
    EXPECT_TRUE(stage.ShowsCurrentStep());
}

class PanelBesideSlider : public GraphicsTest,
                          public testing::WithParamInterface<std::tuple<bool, ElementOverviewState>> {};

// An open panel's column reaches down beside the Back button, wider than it, and the slider was fitted beside the
// button; then it kept that room while the panel was collapsed or full screen, where the panel lies under the
// navigation.
TEST_P(PanelBesideSlider, LeavesNoWiderGapBesideBackThanBesideNext) {
    const auto [onTablet, state] = GetParam();
    if (onTablet) Device::Describe(Device::SimulatedTablet());
    StepScreenStage stage(Sku::CAR);
    stage.SkipBags();
    stage.Prefer(state);
    stage.Open();
    stage.GoTo(1);
    // Only a step that Next brings opens full screen.
    if (state == Fullscreen) {
        stage.TapNext();
        RunFor(3s);
    } else {
        stage.Settle();
    }
    // Guards the measurements: they mean something only if the panel really reached the state
    // under test.
    ASSERT_EQ(stage.Panel().State(), state);
    stage.Photograph(Format("{0}-panel-and-slider-{1}", state, onTablet ? "tablet" : "phone"));

    const Rect column = ScreenRectOf(RectOf(SceneObject::Find("Panel")));
    const Rect back = ScreenRectOf(stage.Navigation().GetPreviousButtonRectTransform());
    const Rect slider = ScreenRectOf(FindComponents<SliderControl>().at(0)->GetRectTransform());
    const Rect next = ScreenRectOf(stage.Navigation().GetNextButtonRectTransform());
    // The slider may begin where the further of Back and the panel's column ends. With Back ending
    // at 120 and the column at 300 that is 300, but in full screen the column is ignored and it is
    // 120.
    const float besideLeft = std::max(back.XMax(), state == Fullscreen ? 0 : column.XMax());
    EXPECT_GE(slider.x, besideLeft);
    // The gap on the left may exceed the one before Next by at most 4 pixels: with 20 on the
    // right, up to 24 is accepted on the left.
    EXPECT_LE(slider.x - besideLeft, next.x - slider.XMax() + 4);
    EXPECT_GE(next.x, slider.XMax());
    EXPECT_GT(slider.width, Screen::Width() / 2.0f) << "room for the steps of a long path";
}

// Two devices times three panel states give six tests, named state first, then device.
INSTANTIATE_TEST_SUITE_P(OnTablet, PanelBesideSlider,
                         testing::Combine(testing::Bool(), testing::Values(Open, Collapsed, Fullscreen)),
                         [](const auto& info) {
                             return Format("{0}{1}", std::get<1>(info.param),
                                           std::get<0>(info.param) ? "Tablet" : "Phone");
                         });

TEST_F(StepScreen, APanelChangeDuringATransitionStopsAtTheScreen) {
    const CarStage stage;
    // Attached once the stage has been opened, so changes of the panel during the opening are not
    // counted.
    const auto changes = stage.Host->Collect<EopEnlargementChangedDataEventArgument>();
    stage.TapNext();
    stage.Screen->Raise(EopEnlargementChangedDataEventArgument(Collapsed));
    // The event reached the screen during a transition and was not passed on to the host. The same
    // event after Settle gets through once, which shows that it was the transition that held it
    // back.
    EXPECT_TRUE(changes->empty());
    stage.Settle();
    stage.Screen->Raise(EopEnlargementChangedDataEventArgument(Collapsed));
    EXPECT_EQ(Count(*changes), 1);
}

TEST_F(StepScreen, DraggingTheSliderShowsEveryStepAtOnceAndOpensNoBag) {
    StepScreenStage stage(Sku::LIGHTHOUSE, "Harbour");
    stage.Open();
    stage.Settle();
    // Both collectors start after the screen has settled, so a bag that opens at the start is not
    // mistaken for one opened by the drag.
    const auto changes = stage.Host->Collect<StepChangedEventArgument>();
    const auto bags = stage.Host->Collect<BagOpenedEventArgument>();

    const auto* slider = FindComponent<SliderControl>();
    const Vector2 from = ScreenCenterOf(slider->GetTransform()->FindDescendant("Handle"));
    Press(from);
    // Twice the centre minus the start is the point opposite the start. With the handle at x = 100
    // and the slider's centre at 500 the finger ends at 900, so the drag covers the slider from
    // one end to the other.
    MoveTo(ScreenCenterOf(slider) * 2 - from, 120);
    EXPECT_GE(stage.Cursor(), stage.LastIndex() - 1);
    // So many changes show that the steps in between were really entered and that the drag did not
    // leap to its final position. The small allowance covers the ends of the slider.
    EXPECT_GE(Count(*changes), stage.LastIndex() - 2);
    // Checked while the finger is still down and without settling, since steps reached by dragging
    // must be complete at once.
    EXPECT_FALSE(stage.Screen->IsTransitionPlaying());
    EXPECT_TRUE(stage.ShowsCurrentStep());
    Release();
    EXPECT_TRUE(bags->empty());
}

TEST_F(StepScreen, GoesToAStepByNumberNameOrIdAndRefusesTheRest) {
    StepScreenStage stage(Sku::WORKSHOP, "Machine");
    stage.Open();
    // An index above 5 keeps this step apart from the first one, so that each successful jump
    // below visibly moves the cursor.
    const BiStep& late = *stage.Sample.FirstStep([](BiStep& step) { return step.IndexInCurrentTimeline() > 5; });
    const BiStep& early = *stage.Sample.FirstStep([](BiStep&) { return true; });

    // The typed number counts from 1 in chronological order, while the cursor is an index in the
    // current timeline. A chronological index of 6 is sent as " 7 ", and the spaces around it must
    // not matter.
    stage.Screen->GoToStep(Format(" {0} ", late.ChronologicalIndex() + 1));
    EXPECT_EQ(stage.Cursor(), late.IndexInCurrentTimeline());
    stage.Screen->Raise(GoToStepEventArgument(early.Name()));
    EXPECT_EQ(stage.Cursor(), early.IndexInCurrentTimeline());
    stage.Screen->GoToStepWithId(late.Id());
    EXPECT_EQ(stage.Cursor(), late.IndexInCurrentTimeline());

    stage.Screen->GoToStep("Nowhere");
    stage.Screen->GoToStepWithId("");
    EXPECT_FALSE(stage.Screen->GoToStep(Make<MediaStep>("Stranger", nullptr)));
    EXPECT_EQ(stage.Cursor(), late.IndexInCurrentTimeline());
    // One error for each of the three refused requests above; the cursor had to stay on the last
    // step that was reached.
    stage.ExpectedErrors = 3;
}

TEST_F(StepScreen, AChildMayHideAndShowTheNavigation) {
    const CarStage stage;
    // No frames run between an event and its check, so the navigation must report its new state at
    // once, also when the change is not immediate.
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate);
        stage.Screen->Raise(HideStepNavigationEventArgument(immediate));
        EXPECT_FALSE(stage.Navigation().IsShowing());
        stage.Screen->Raise(ShowStepNavigationEventArgument(immediate));
        EXPECT_TRUE(stage.Navigation().IsShowing());
    }
}

TEST_F(StepScreen, ABagReportsItsTouchesBeforeItself) {
    StepScreenStage stage(Sku::CAR);
    const auto reports = stage.Host->Collect<InputWithoutResponseEvent>();
    stage.Open();
    stage.Settle();
    const int bag = IndexOf(stage.Host->EventNames, "BagOpenedEventArgument");
    // A position above 0 proves that the event was heard and keeps the index bag - 1 inside the
    // list.
    ASSERT_GT(bag, 0);
    EXPECT_EQ(stage.Host->EventNames[bag - 1], "InputWithoutResponseEvent");
    EXPECT_EQ(reports->front().PathName, stage.Sample.Flags.TimelineName);
}

class SkipPopup : public GraphicsTest, public testing::WithParamInterface<bool> {};

TEST_P(SkipPopup, LandsAfterTheLastCopy) {
    if (GetParam()) Device::Describe(Device::SimulatedTablet());
    StepScreenStage stage(Sku::LIGHTHOUSE, "Harbour");
    stage.SkipBags();
    stage.Open();
    // Copies are counted from 0, so index 1 is the second copy.
    const BiStep& second =
        *stage.Sample.FirstStep([](BiStep& step) { return step.GetFirstAncestorMultiBuildIndex() == 1; });
    stage.GoTo(second.IndexInCurrentTimeline());

    Tap("SkipMultiBuild");
    // Declines the dialog; the cursor must stay where it is. The dialog is then opened a second
    // time to confirm it.
    Tap("SecondaryButton");
    RunFor(1s);
    EXPECT_EQ(stage.Cursor(), second.IndexInCurrentTimeline());

    Tap("SkipMultiBuild");
    RunFor(1s);
    stage.Photograph("skip-popup");
    // On a phone held sideways the dialog with its row of copies reached over the corner buttons.
    const Rect card = ScreenRectOf(SceneObject::Find("Card"));
    for (const char* corner : {"BackButton", "NextButton"})
        EXPECT_FALSE(card.Overlaps(ScreenRectOf(SceneObject::Find(corner)))) << corner;
    Tap("PrimaryButton");
    stage.Settle();
    // Confirming leaves all copies behind and lands on the step that the multi-build belongs to.
    EXPECT_EQ(stage.Sample.Step(stage.Cursor()), second.FindParentMultiBuild()->ParentStep);
    // Each record is searched as text, so the check does not depend on which field carries the
    // button's name or on how many clicks were tracked before.
    EXPECT_THAT(
        Map(stage.Host->TrackedData("button_click"), [](const JsonValue& data) { return Json::Serialize(data); }),
        testing::Contains(testing::HasSubstr("MultiBuildPreviewModalConfirm")));
}

INSTANTIATE_TEST_SUITE_P(OnTablet, SkipPopup, testing::Bool());

TEST_F(StepScreen, ExploreModePlaysToTheEndWithoutBagsOrFilms) {
    StepScreenStage stage(Sku::WORKSHOP, "Workshop");
    stage.Open();
    stage.Settle();
    const auto bags = stage.Host->Collect<BagOpenedEventArgument>();
    // A film is a media step whose story item is a video. Other steps fail the first cast, and
    // media steps with another kind of item fail the second.
    const auto isFilm = [&](int index) {
        const auto* media = stage.Sample.Timeline->Timeline()[index].As<MediaStep>();
        return media && dynamic_cast<VideoMediaData*>(media->StoryItem.get());
    };

    stage.Screen->SetExploreMode(true);
    RunFor(1s);
    const int start = stage.Cursor();
    Tap("PlayPause");
    // The first advance has to fall between 1.7 and 2.1 seconds after Play: the cursor is unmoved
    // at the first check and has moved at the second.
    RunFor(1.7s);
    EXPECT_EQ(stage.Cursor(), start);
    RunFor(0.4s);
    EXPECT_GT(stage.Cursor(), start);
    stage.Photograph("explore");

    Tap(Vector2(400, 400));
    Tap("Speed");
    Tap("Speed");
    // Allows 30 frames for each step, so a last index of 20 gives 600 frames. The check after each
    // frame catches a film even if playback would pass over it quickly.
    for (int frame = 0; frame < 30 * stage.LastIndex(); ++frame) {
        RunFrames();
        ASSERT_FALSE(isFilm(stage.Cursor()));
    }
    // Playback may stop short of the last index only if nothing but films is left. If the cursor
    // is on the last index, the loop has nothing to check.
    for (int rest = stage.Cursor() + 1; rest <= stage.LastIndex(); ++rest) EXPECT_TRUE(isFilm(rest));
    EXPECT_TRUE(bags->empty());

    // Leaving the timeline must also undo explore mode: its overlay is gone and bags are allowed
    // again.
    stage.Screen->Raise(ExitTimelineEventArgument());
    EXPECT_EQ(stage.Child<IExploreOverlayControl>(), nullptr);
    EXPECT_FALSE(stage.Sample.Data->DisableBags());
}

TEST_F(StepScreen, ADebugConsoleCanPlayTheOpenScreen) {
    const DebugConsoleOptions console(DebugAutoplayBridge::CONSOLE_OPTIONS_NAME);
    DebugAutoplayBridge::Initialize();
    // Pressed before any screen exists, which must leave no trace. If the press were remembered,
    // the next one would pause instead of play and the wait below would run out.
    console.OnPlayPause();

    const CarStage stage;
    console.OnPlayPause();
    EXPECT_TRUE(RunUntil([&] { return stage.Cursor() == 2; }, 10s));
    console.OnPlayPause();
    // Six seconds without a change show that playback is really paused.
    RunFor(6s);
    EXPECT_EQ(stage.Cursor(), 2);
}

TEST_F(StepScreen, AnalyticsCarryTheCurrentStepUntilTheScreenIsGone) {
    StepScreenStage stage(Sku::LIGHTHOUSE, "Harbour");
    stage.Open();
    const BiStep& copy =
        *stage.Sample.FirstStep([](BiStep& step) { return step.GetFirstAncestorMultiBuildIndex() == 1; });
    stage.GoTo(copy.IndexInCurrentTimeline());

    const auto context = stage.Host->Tracking->TryGetContext<StepTrackingContext>();
    context->TrackingData();
    // The tracked numbers count from 1 while the cursor and the copies count from 0: cursor 4 is
    // reported as 5, and copy 1 as 2 below.
    EXPECT_EQ(context->Index, stage.Cursor() + 1);
    EXPECT_EQ(context->Uuid, copy.CurrentView->PersistentId());
    ASSERT_TRUE(context->MultiBuildState);
    EXPECT_EQ(context->MultiBuildState->front().Index, 2);

    stage.TapNext();
    // Disposed directly after Next, while that change may still be running. In the three seconds
    // that follow, nothing left over from it may move the cursor, bring back the context or show a
    // brick.
    stage.Screen->Dispose();
    const int cursor = stage.Cursor();
    RunFor(3s);
    EXPECT_EQ(stage.Host->Tracking->TryGetContext<StepTrackingContext>(), nullptr);
    EXPECT_EQ(stage.Cursor(), cursor);
    for (SceneBrick* brick : stage.Sample.Data->SceneBricksList) EXPECT_TRUE(brick->IsHidden());
}

TEST_F(StepScreen, TheCloseButtonMayDisposeTheScreenInsideItsOwnTap) {
    CarStage stage;
    // The screen is disposed from within the event that its own close button raises, so control
    // returns into the tap's handling after the screen has been taken down.
    stage.Host->Heard += [&](EventArgument& event) {
        if (event.Is<ExitTimelineEventArgument>()) stage.Screen->Dispose();
    };
    Tap(BaseTimelineViewControl::CloseButtonId);
    EXPECT_TRUE(stage.Screen->IsDisposed());
    // Asks that both events were heard, in any order and among any others.
    EXPECT_THAT(stage.Host->EventNames,
                testing::IsSupersetOf({"TutorialInterruptEventArgument", "SetScreenRefreshEventArgument"}));
}

TEST_F(StepScreen, SettingsDecideWhichAidsExistAndATutorialStartsByItself) {
    StepScreenStage stage(Sku::CAR);
    stage.SkipBags();
    // The settings are changed before Open, because they decide which children the screen creates.
    // The missing child for alignment elements shows that the second one was heeded.
    stage.AppSettings->OnboardingTutorialEnabled = true;
    stage.AppSettings->EnableAlignmentElements = false;
    stage.Open();
    EXPECT_EQ(stage.Child<IAlignmentElementsControl>(), nullptr);

    // The loop below settles on each step and gives a tutorial three seconds to begin before it
    // taps Next. It also ends on the last step, so the assertion after it tells a tutorial found
    // from a path that ran out.
    const auto isTeaching = [&] { return stage.Child<ITutorialControl>()->IsTutorialPlaying(); };
    while (stage.Settle(), !RunUntil(isTeaching, 3s) && stage.Cursor() < stage.LastIndex()) stage.TapNext();
    ASSERT_TRUE(isTeaching());
    RunFor(1s);
    stage.Photograph("tutorial");
    stage.TapNext();
    // Checked without any wait: Next must end the tutorial at once.
    EXPECT_FALSE(isTeaching());
}

TEST_F(StepScreen, ARefreshedContextEndsTheRunningSequenceAndKeepsOneStepContext) {
    const CarStage stage;
    // The number of contexts is taken before the refresh and compared at the end, so a step
    // context that was added beside the old one and not put in its place would show.
    const std::size_t contexts = stage.Host->Tracking->AllContexts().size();
    const auto options = std::make_shared<TimelineOptions>();
    stage.Fill(*options);
    stage.TapNext();
    stage.Screen->RefreshContext(options);
    stage.Settle();
    stage.TapNext();
    stage.Settle();
    // One step comes from the Next that the refresh interrupted, the other from the Next after it;
    // the navigation must have kept up with both.
    EXPECT_EQ(stage.Navigation().GetCurrentSliderIndex(), 2);
    EXPECT_EQ(stage.Host->Tracking->AllContexts().size(), contexts);

    // Options without a timeline are refused with an exception.
    options->Timeline = nullptr;
    EXPECT_THROW(stage.Screen->RefreshContext(options), InvalidOperationException);
}

TEST_F(StepScreen, AStoryStepWithOnlyABackTextGetsTheUsualLook) {
    const CarStage stage;
    const auto buttons = std::make_shared<StoryItemAugmentationNavigationButtons>();
    // emplace gives the back text a value, so it counts as present, while the text for Next stays
    // unset.
    buttons->BackButtonText.emplace();
    const auto item = std::make_shared<VideoMediaData>();
    item->Augmentations = {buttons};
    const auto step = Make<MediaStep>("Story", item);
    // Marked as last, so that the usual look for it is the completion button and not the classic
    // Next.
    step->IsLastInCurrentTimeline() = true;

    const RectTransform* classic = stage.Navigation().GetNextButtonRectTransform();
    // The handler works on the real navigation but is called directly, so the made-up step need
    // not be part of the timeline.
    Make<NextButtonLookHandler>(&stage.Navigation(), nullptr, false)->HandleNextButtonLook(nullptr, step);
    RunFor(1s);
    EXPECT_FALSE(IsTappable(classic));
    EXPECT_NE(FindTappable("CompletionButton"), nullptr);
}

TEST_F(StepScreen, CustomisationOptionsTakeTheScreenAndGiveBackAllButThePanel) {
    const CarStage stage;
    // If the panel were hidden from the start, finding it hidden later would prove nothing.
    ASSERT_NE(stage.Panel().State(), Hidden);
    const RectTransform* next = stage.Navigation().GetNextButtonRectTransform();

    stage.Screen->Raise(BasicCustomizationOptionsVisibilityChanged(true));
    RunFor(1s);
    stage.Photograph("customisation-options");
    for (SceneBrick* brick : stage.Sample.Data->SceneBricksList) EXPECT_TRUE(brick->IsHidden());
    EXPECT_FALSE(IsTappable(next));
    EXPECT_EQ(stage.Panel().State(), Hidden);

    stage.Screen->Raise(BasicCustomizationOptionsVisibilityChanged(false));
    RunFor(1s);
    // The model and the navigation come back, and Next leads from step 0 to 1 again, but the panel
    // must stay hidden when the options close.
    EXPECT_TRUE(stage.ShowsCurrentStep());
    EXPECT_EQ(stage.Panel().State(), Hidden);
    stage.TapNext();
    stage.Settle();
    EXPECT_EQ(stage.Cursor(), 1);
}

TEST_F(StepScreen, TheAttentionPanelWarnsOnTheLastStepOnlyOfWhatStillMatters) {
    const CarStage stage;
    const auto flag = [&](int index) {
        // Both steps must be building steps, since the cast is dereferenced unchecked. They get
        // the same two flags before they are entered, so any difference in the icons comes from
        // the position of the step.
        const auto& step = *stage.Sample.Timeline->Timeline()[index].As<BiStep>();
        step.HasClickIcon() = true;
        step.HasDontShootInEye() = true;
    };
    flag(1);
    flag(stage.LastIndex());
    const auto icons = [&] { return stage.Child<IAttentionPanelControl>()->ActiveAttentionIcons(); };

    stage.GoTo(1);
    EXPECT_EQ(icons(), AttentionIcon::DontShootInEye | AttentionIcon::Click);
    stage.GoTo(stage.LastIndex());
    // On the last step the click icon is dropped although its flag is set, while the warning about
    // the eyes remains.
    EXPECT_EQ(icons(), AttentionIcon::DontShootInEye);
}

} // namespace
} // namespace Testing

namespace Testing {
namespace {

class FilmInAStep : public GraphicsTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (GetParam()) Device::Describe(Device::SimulatedTablet());
    }
};

// An empty prefix leaves the suite's own name at the front, with Phone or Tablet as the end of
// each test's name.
INSTANTIATE_TEST_SUITE_P(, FilmInAStep, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(FilmInAStep, LeavesEveryControlOfTheFilmAndOfTheStepWithinReachAtItsEnd) {
    StepScreenStage stage(Sku::WORKSHOP, "Machine");
    stage.SkipBags();
    stage.Open();
    const auto& steps = stage.Sample.Timeline->Timeline();
    // Finds the first video on the path. The assertion below must hold before the iterator is used
    // as a position.
    const auto film = std::ranges::find_if(steps, [](const Ref<TimelineStep>& step) {
        const auto* media = step->As<MediaStep>();
        return media && dynamic_cast<VideoMediaData*>(media->StoryItem.get());
    });
    ASSERT_NE(film, steps.end());
    // As a child comes to it.
    stage.Settle();
    // The distance from the beginning is the film's index, which is compared with the cursor. Each
    // tap waits for the screen to settle, since a Next during a transition would not advance.
    while (stage.Cursor() < film - steps.begin()) {
        stage.TapNext();
        stage.Settle();
    }
    const VideoPlayer& player = Require(FindComponent<VideoPlayer>());
    // While the film is decoded the frames keep to the wall clock, which a loaded machine slows: the wait only stops
    // a film that never ends.
    ASSERT_TRUE(RunUntil([&] { return player.IsFinished(); }, 600s));
    RunFor(1s);
    stage.Photograph("film-ended");

    // At its end the film's controls are up again: its buttons and its scrub bar, beside the step's buttons.
    std::vector<std::pair<std::string, Rect>> controls;
    for (const char* name : {"SubtitleButton", "AudioButton", "PlaybackButton", "Handle", "Track"}) {
        // Searched below the player and not in the whole scene, because the step's own slider also
        // has a part called "Handle".
        const Transform& control = Require(player.GetTransform()->FindDescendant(name));
        // The track need not take taps itself, but its rectangle still joins the list and must
        // stay clear of the step's buttons.
        if (control.GetSceneObject()->Name != "Track") EXPECT_TRUE(IsTappable(&control)) << name << " is covered";
        controls.emplace_back(name, ScreenRectOf(&control));
    }
    for (const char* name : {"TimelineView_CloseButtonId", "BackButton", "NextButton"}) {
        const SceneObject* button = FindTappable(name);
        ASSERT_NE(button, nullptr) << name;
        // Five film controls against three step buttons give fifteen pairs, and none of them may
        // overlap.
        for (const auto& [control, rect] : controls)
            EXPECT_FALSE(rect.Overlaps(ScreenRectOf(button)))
                << "the film's " << control << " at " << rect << " lies under " << name << " at "
                << ScreenRectOf(button);
    }
}

} // namespace
} // namespace Testing
