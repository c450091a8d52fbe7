/*
 * Plays the single-user step view from opening to exit and judges it by the events its host hears,
 * the cursor and what can be tapped. ViewStage holds the options and opens the view with them, so
 * a test sets its path, flags and badges first and then calls OpenAt. Step changes are counted
 * from the start of the stage: opening accounts for the first, and the next step for the second.
 * Badges, confetti, tutorials and films all compete with the move to the next step, and most tests
 * check which of them waits for which.
 */
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "content/loading/SkuAssetAccessor.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/device/Device.h"
#include "samples/products/Catalogue.h"
#include "services/audio/IAudioManager.h"
#include "services/settings/DebugSettingsController.h"
#include "services/tracking/TrackingEventFactory.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/rewards/BadgeMappingManager.h"
#include "single-user/rewards/IRewardsControl.h"
#include "single-user/step-view/TimelineViewControl.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "support/agents/StepScreenStage.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace Testing {
namespace {

class StepView : public GraphicsTest {};

/// The single-user view, which is disposed on its exit as the experience would.
struct ViewStage : StepScreenStage {
    explicit ViewStage(const std::string& product = Sku::CAR, std::string_view path = {})
        : StepScreenStage(product, path) {
        Options.AudioManager = Host->Factory->AudioManager;
        Path.ProgressVisuals = ProgressVisuals::ProgressSlider;
        // Marks each bag of the product as opened already, so no step has to stop for the opening
        // of a bag.
        Path.OpenedBags = Map(Sample.Data->BagBricksInfoMap, [](const auto& bag) { return bag.first; });
        // Stands in for the experience around the view. Without this handler nothing in the stage
        // would dispose the screen on an exit event, and the tests that wait for IsDisposed rely
        // on it.
        Host->Heard += [this](EventArgument& event) {
            if (event.Is<ExitTimelineEventArgument>()) Screen->Dispose();
        };
    }

    // Overwrites StartingStep on each call. Tests that resume through StartingStepInfo pass -1
    // here, so that the index names no step.
    void OpenAt(int index) {
        Path.StartingStep = index;
        Open<ITimelineViewControl>(Options);
        Settle();
    }
    // Builds the choices from the sample's flags and its one info, so it belongs after any change
    // to the flags and before OpenAt.
    void UseStoryChoices() {
        Path.StoryChoices =
            ChoiceFactory::Create(Sample.Product.Accessor, Sample.SubModel, Sample.Flags, {{Sample.SubModel, Infos()}});
    }
    std::vector<Ref<BuildingInstructionInfo>> Infos() const { return {Sample.Info}; }
    // Counts over the whole life of the host, not since the last call. A test that can't know how
    // many events came before takes a baseline first.
    int Heard(std::string_view name) const { return static_cast<int>(std::ranges::count(Host->EventNames, name)); }

    CreateTimelineViewOptions Options;
    // An alias into Options, declared after it so that it binds to a member already built. What is
    // written to Path therefore reaches the view through Options.
    ExperienceOptions& Path = Options.ExperienceOptions;
};

TEST_F(StepView, ResumesAtItsStepAndReportsProgressAfterEachAndOnLeaving) {
    ViewStage stage;
    // Collecting starts before the view opens, because the save made on opening is the first one
    // expected.
    const auto saves = stage.Host->Collect<SkuProgressEventArgument>();
    const auto tracked = stage.Host->Collect<TrackingCustomEventArgument>();
    stage.Path.StartingStepInfo = stage.Sample.Step(3);
    stage.OpenAt(-1);
    EXPECT_TRUE(stage.ShowsCurrentStep());
    EXPECT_EQ(stage.Heard("BagOpenedEventArgument"), 0);
    EXPECT_EQ(stage.Host->Tracking->TryGetContext<TimelineTrackingContext>()->StartStepIndex, 3);

    PressKey(KeyCode::LeftArrow);
    stage.Settle();
    PressKey(KeyCode::Space);
    stage.Settle();
    Tap(BaseTimelineViewControl::CloseButtonId);
    // One save for each action: 3 on opening, 2 after the left arrow, 3 after the space bar, and 3
    // again on closing.
    EXPECT_THAT(Map(*saves, [](const auto& save) { return save.Step->IndexInCurrentTimeline(); }),
                testing::ElementsAre(3, 2, 3, 3));
    EXPECT_EQ(tracked->back().EventIdentifier, "quda-stepviewclosed");
}

TEST_F(StepView, TheLastStepComesAfterConfettiAndThenEndsThePath) {
    ViewStage stage;
    stage.OpenAt(stage.LastIndex() - 1);
    stage.TapNext();
    RunFor(0.7s);
    stage.Photograph("confetti");
    // Just the opening's event so far: the change to the last step is held back while the confetti
    // plays.
    EXPECT_EQ(stage.Heard("StepChangedEventArgument"), 1);
    EXPECT_FALSE(IsTappable(stage.Navigation().GetNextButtonRectTransform()));

    ASSERT_TRUE(RunUntil([&] { return stage.Heard("StepChangedEventArgument") == 2; }, 15s));
    stage.TapNext();
    EXPECT_THAT(stage.Host->EventNames, testing::Contains("ExitTimelineEventArgument"));
    // The exit event comes earlier and completion has to be the last one heard. Ending the path
    // this way also sends no custom tracking event, unlike the close button.
    EXPECT_EQ(stage.Host->EventNames.back(), "PathCompleteEventArgument");
    EXPECT_EQ(stage.Heard("TrackingCustomEventArgument"), 0);
}

TEST_F(StepView, WithoutParticlesTheStepStillComes) {
    ViewStage stage;
    stage.OpenAt(stage.LastIndex() - 1);
    // Removed after opening and before the tap, so the view meets the missing effect at the moment
    // it wants to celebrate.
    FindComponent<ParticleEffects>(true)->GetSceneObject()->DestroyImmediate();
    stage.TapNext();
    stage.Settle();
    EXPECT_EQ(stage.Heard("StepChangedEventArgument"), 2);
    EXPECT_NE(FindTappable("CompletionButton"), nullptr);
}

TEST_F(StepView, ABadgeIsGrantedOnceAndHoldsTheTransitionBack) {
    ViewStage stage;
    const auto skips = stage.Host->Collect<RewardsSkipFinished>();
    stage.Options.BadgeMappingManager = Make<BadgeMappingManager>();
    // The mapping goes by the step's name, while the skip event further down reports the step's
    // id.
    stage.Options.BadgeMappingManager->AddMapping(Sku::CAR, stage.Sample.Step(1)->Name(), RewardBadgeType::Wing);
    stage.OpenAt(1);
    stage.TapNext();
    RunFor(2s);
    // The badge waits for the user: after two seconds untouched, the step has still not changed.
    EXPECT_EQ(stage.Heard("StepChangedEventArgument"), 1);

    Tap("Skip");
    ASSERT_TRUE(RunUntil([&] { return stage.Heard("StepChangedEventArgument") == 2; }, 10s));
    EXPECT_EQ(skips->at(0).StepID, stage.Sample.Step(1)->Id());

    // Leaving the same step again must bring no second badge, so the transition is already playing
    // right after the tap.
    stage.GoTo(1);
    stage.TapNext();
    EXPECT_TRUE(stage.Screen->IsTransitionPlaying());
}

TEST_F(StepView, ABadgeStopsTheHandsOfATutorialAndStartsNoneWhileItStands) {
    ViewStage stage;
    stage.AppSettings->OnboardingTutorialEnabled = true;
    stage.Options.BadgeMappingManager = Make<BadgeMappingManager>();
    const auto isTeaching = [&] { return stage.Child<ITutorialControl>()->IsTutorialPlaying(); };
    stage.OpenAt(1);
    // Walks forward until a step starts a tutorial, giving each one 3 s. The bound leaves room for
    // two more moves: with a last index of 10 the search ends at 8 at the latest, so badges fall
    // on 8 and 9 and both have a step after them.
    while (!RunUntil(isTeaching, 3s) && stage.Cursor() < stage.LastIndex() - 2) {
        stage.TapNext();
        stage.Settle();
    }
    ASSERT_TRUE(isTeaching());
    const int taught = stage.Cursor();
    // Added once the view is open, since the taught step is known only now, and a badge on an
    // earlier step would have interrupted the search. The view has to look the mapping up when a
    // step is left.
    for (const int step : {taught, taught + 1})
        stage.Options.BadgeMappingManager->AddMapping(Sku::CAR, stage.Sample.Step(step)->Name(), RewardBadgeType::Arm);
    // The search raised an unknown number of step changes, so the wait below counts from here.
    const int changes = stage.Heard("StepChangedEventArgument");

    // Left while its hands are teaching.
    stage.TapNext();
    EXPECT_FALSE(isTeaching());
    Tap("Skip");
    // Returns as soon as the step changes, without settling, which is what leaves the bricks in
    // the air for the next tap.
    ASSERT_TRUE(RunUntil([&] { return stage.Heard("StepChangedEventArgument") == changes + 1; }, 10s));

    // Left while its bricks still fly in: they land under the badge, and no tutorial of the step to come starts.
    stage.TapNext();
    // As long as the search allowed a tutorial to begin, so one that was going to start under the
    // badge would show itself.
    RunFor(3s);
    stage.Photograph("badge-over-step");
    EXPECT_FALSE(isTeaching());
    Tap("Skip");
    ASSERT_TRUE(RunUntil(isTeaching, 10s)) << "the next step's bricks bring its tutorial";
}

TEST_F(StepView, TheHandsOfATutorialStopForTheLastStepsCelebrationOnAPhoneAndATablet) {
    for (const bool onTablet : {false, true}) {
        SCOPED_TRACE(onTablet ? "tablet" : "phone");
        // The device is described before the stage is built, so that the screen is laid out for it
        // from the start.
        Device::Describe(onTablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        ViewStage stage;
        stage.AppSettings->OnboardingTutorialEnabled = true;
        const auto isTeaching = [&] { return stage.Child<ITutorialControl>()->IsTutorialPlaying(); };
        stage.OpenAt(stage.LastIndex() - 1);
        ASSERT_TRUE(RunUntil(isTeaching, 5s)) << "the step before the last has a tutorial";

        // The confetti, then the transition to the last step: the buttons are gone all the while.
        stage.TapNext();
        int framesTaughtWithoutButtons = 0;
        // Besides testing for arrival, this counts the offending frames as RunUntil polls it. A
        // check after arrival would miss hands that taught for a moment during the confetti or the
        // transition.
        const auto arrived = [&] {
            const bool buttonsGone = !IsTappable(stage.Navigation().GetNextButtonRectTransform());
            if (isTeaching() && (buttonsGone || stage.Screen->IsTransitionPlaying())) ++framesTaughtWithoutButtons;
            // Two changes are the opening and the last step. The transition must be over as well,
            // or the count would stop too early.
            return stage.Heard("StepChangedEventArgument") == 2 && !stage.Screen->IsTransitionPlaying();
        };
        ASSERT_TRUE(RunUntil(arrived, 15s));
        EXPECT_EQ(framesTaughtWithoutButtons, 0) << "the hands, and the camera that follows them, ran on";
    }
}

TEST_F(StepView, AContinuedPathGoesOnAtItsEndAndBackAtItsStart) {
    ViewStage stage;
    stage.Sample.Flags.CanBeContinued = true;
    stage.Sample.Flags.WasContinued = true;
    stage.OpenAt(0);
    stage.TapBack();
    EXPECT_EQ(stage.Heard("BackFromContinuedTimelineEvent"), 1);
    stage.GoTo(stage.LastIndex());
    stage.TapNext();
    EXPECT_EQ(stage.Heard("ContinueTimelineEvent"), 1);
    // The stage disposes the screen on an exit event, so a living screen shows that continuing
    // raised none.
    EXPECT_FALSE(stage.Screen->IsDisposed());
}

/// The tick on the last step plays the path's closing film, and the path ends with the film: closed, played to its
/// end, or failing to load. Nothing asks for the tick a second time.
TEST_F(StepView, TheClosingFilmPlaysOnceAndEndsThePath) {
    for (const char* end : {"closed", "played to its end", "cannot be played"}) {
        SCOPED_TRACE(end);
        ViewStage stage(Sku::WORKSHOP, "Rocket");
        for (const StoryData& story : stage.Sample.Data->EnrichmentData->Paths)
            if (story.EndOnAHighVideo && !story.EndOnAHighVideo->Url.empty())
                stage.Path.VideoUrl = story.EndOnAHighVideo->Url;
        // Spoils the address so that loading fails, which takes the error branch below.
        if (std::string_view(end) == "cannot be played") stage.Path.VideoUrl += ".missing";
        // With -1 as the index, this closing step makes the view open on the last step, as the
        // cursor check confirms.
        stage.Path.StartingStepInfo = Make<MediaStep>("CompletedStep", nullptr);
        stage.OpenAt(-1);
        ASSERT_EQ(stage.Cursor(), stage.LastIndex());

        // Baselines taken before the tick, so that film events from the opening can't be mistaken
        // for those of the closing film.
        const int films = stage.Heard("VideoPlaybackStartedEventArgument");
        const int failures = stage.Heard("VideoPlaybackErrorEventArgument");
        stage.TapNext();
        if (std::string_view(end) == "cannot be played") {
            ASSERT_TRUE(RunUntil([&] { return stage.Heard("VideoPlaybackErrorEventArgument") > failures; }));
        } else {
            ASSERT_TRUE(RunUntil([&] { return stage.Heard("VideoPlaybackStartedEventArgument") > films; }));
            // The start of the film alone must not end the path.
            EXPECT_FALSE(stage.Screen->IsDisposed());
            if (std::string_view(end) == "closed") Tap("CloseButton");
        }
        // The limit has to cover the case where the film runs to its end untouched.
        EXPECT_TRUE(RunUntil([&] { return stage.Screen->IsDisposed(); }, 30s));
        EXPECT_EQ(stage.Heard("PathCompleteEventArgument"), 1);
        // The comparison adds 1 for the two films that play and 0 for the one that fails, so a
        // second playback would break the count.
        EXPECT_EQ(stage.Heard("VideoPlaybackStartedEventArgument"),
                  films + (std::string_view(end) != "cannot be played"));
    }
}

TEST_F(StepView, BackOnTheFirstStepShowsTheChoiceAndThenTakesItBack) {
    ViewStage stage(Sku::WORKSHOP, "Rocket");
    const auto returns = stage.Host->Collect<GoBackFromChoiceMomentEventArgument>();
    stage.UseStoryChoices();
    stage.OpenAt(0);
    stage.TapBack();
    RunFor(2s);
    stage.Photograph("previous-choices");
    EXPECT_TRUE(stage.Child<IChoiceMomentControl>()->IsVisible());
    // The first tap back just reveals the choice. The return event has to wait for the second tap,
    // made from the choice itself.
    EXPECT_TRUE(returns->empty());
    stage.TapBack();
    EXPECT_EQ(returns->at(0).TimelineIdentifier, "Rocket");
}

TEST_F(StepView, AStepThatOnlyMountsASubBuildKeepsThePanelSmall) {
    ViewStage stage(Sku::LIGHTHOUSE, "Harbour");
    stage.Host->Factory->DebugSettingsController->SetSkipConfetti(true);
    // Looks for a step that adds no bricks of its own and mounts exactly one sub-build, as the
    // panel then has little to list.
    const BiStep& mounting =
        *stage.Sample.FirstStep([](BiStep& step) { return step.EopBricks().empty() && step.SubBuilds.size() == 1; });
    stage.Prefer(ElementOverviewState::Fullscreen);
    // Opens one step earlier, so that the mounting step is reached through a transition.
    stage.OpenAt(mounting.IndexInCurrentTimeline() - 1);
    stage.TapNext();
    EXPECT_TRUE(RunUntil([&] { return !stage.Screen->IsTransitionPlaying(); }, 15s));
    // The panel opens small for this step, yet the fullscreen preference is kept for the steps
    // after it.
    EXPECT_EQ(stage.Panel().State(), ElementOverviewState::Open);
    EXPECT_EQ(stage.Panel().PreferredState(), ElementOverviewState::Fullscreen);
}

TEST_F(StepView, ForcedExploreModeNeverShowsTheStepButtons) {
    ViewStage stage;
    // Set before opening, since the view has to come up in explore mode without the next button
    // ever being tappable.
    stage.Path.ForceExploreMode = true;
    stage.OpenAt(0);
    EXPECT_NE(stage.Child<IExploreOverlayControl>(), nullptr);
    EXPECT_FALSE(IsTappable(stage.Navigation().GetNextButtonRectTransform()));
}

} // namespace
} // namespace Testing
