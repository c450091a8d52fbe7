/*
 * Plays real changes between steps on a directing stage and checks what is left in the scene,
 * whether they finish, are cut short or happen at once. A test picks its step by a property rather
 * than by number, goes to a known starting step with JumpTo, starts the change with GoTo, and lets
 * time pass with RunFrames, RunFor or Finish. ExpectSceneOf then compares the scene with what the
 * target step calls for. The fixture watches the log throughout, so a change that looks right but
 * logs an error still fails.
 */
#include "directing/transitions/CameraTransitions.h"
#include "directing/transitions/LightTransitions.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "support/directing/DirectingStage.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace {

using namespace Testing;

struct StepChangeTest : GraphicsTest {
    // Runs after the test body, when its local stage is already gone, so errors logged while the
    // stage is torn down count as well. Lines is a member and still alive here.
    ~StepChangeTest() override { EXPECT_EQ(Lines.Errors(), std::vector<std::string>{}); }
    LogCapture Lines;
};

// Entries that are no BiStep, such as media steps, give null and are left out, because
// ExpectSceneOf needs a BiStep. Steps with a right and wrong comparison are left out too.
bool IsPlainStep(const TimelineStep* entry) {
    const auto* step = entry->As<BiStep>();
    return step && !step->HasRightVsWrong();
}

TEST_F(StepChangeTest, EveryChangeEndsOnItsTargetHoweverItIsMade) {
    DirectingStage stage(Sku::WORKSHOP, "Machine");
    const TimelineSteps steps = Filter(stage.Sample.Timeline->Timeline(), IsPlainStep);

    for (TimelineStep* step : steps) {
        stage.GoTo(step);
        stage.Finish();
        stage.ExpectSceneOf(*step->As<BiStep>());
    }
    // Goes back in uneven strides of one to three, so that instant changes also skip steps: from
    // 10 it visits 8, 5 and 2, and then ends.
    for (int index = Count(steps) - 1; index >= 0; index -= 1 + index % 3) {
        stage.GoTo(steps[index], true);
        EXPECT_FALSE(stage.Player->IsPlaying());
        stage.ExpectSceneOf(*steps[index]->As<BiStep>());
    }
}

TEST_F(StepChangeTest, AChangeThatIsCutShortLeavesNoFadeBehind) {
    DirectingStage stage(Sku::WORKSHOP, "Machine");
    const TimelineSteps steps = Filter(stage.Sample.Timeline->Timeline(), IsPlainStep);

    for (int index = 1; index < Count(steps); ++index) {
        // Cuts the change before its first frame, shortly after its start and well into it. JumpTo
        // sets up the earlier step anew each time, so one cut cannot affect the next.
        for (const int frames : {0, 8, 40}) {
            SCOPED_TRACE(frames);
            stage.JumpTo(steps[index - 1]);
            stage.GoTo(steps[index]);
            RunFrames(frames);
            stage.Player->CancelPlayback();
            stage.View->StopBrickAnimations();
            // Leaves time for a fade that outlived the cancelling to show itself before the scene
            // is compared.
            RunFor(0.75s);
            stage.ExpectSceneOf(*steps[index]->As<BiStep>());
        }
    }
}

TEST_F(StepChangeTest, NextFliesTheCameraAndBackCuts) {
    DirectingStage stage(Sku::CAR);
    BiStep* from = stage.Sample.FirstStep([](const BiStep& step) { return step.ParentSubBuild->Steps.size() > 2; });
    BiStep* to = stage.StepBeside(from, 1)->As<BiStep>();

    // Flight time grows far more slowly than distance: 30 is 7.5 times as far as 4 but takes only
    // about twice as long.
    for (const auto& [distance, seconds] : {std::pair{4.0f, 0.375}, {10.0f, 0.5}, {30.0f, 0.8}}) {
        stage.GoTo(from, true);
        // The camera is placed relative to the target's view and after the instant change, which
        // sets a pose of its own. The offset is then exactly the distance to fly.
        stage.CameraPose().SetPosition(to->CurrentView->CameraData->position + distance * Vector3::Up);
        EXPECT_EQ(KindsIn(*stage.GoTo(to)), "MoveSimpleCameraTransition");
        EXPECT_NEAR(stage.Finish(), seconds, 0.04);
    }
    // No instant flag is passed here; going back makes the change instant by itself.
    EXPECT_TRUE(stage.GoTo(from)->Context->IsInstant);
    EXPECT_FALSE(stage.Player->IsPlaying());
    stage.ExpectSceneOf(*from);
}

TEST_F(StepChangeTest, AViewOfTheSameStepFliesOnlyIntoOrOutOfACallout) {
    DirectingStage stage(Sku::WORKSHOP, "Machine");
    BiStep* step = stage.Sample.FirstStep([](const BiStep& step) { return !step.ExtraViews.empty(); });
    ViewInfo* main = step->CurrentView;
    ViewInfo* extra = step->ExtraViews.front();

    for (const bool isCallout : {true, false}) {
        SCOPED_TRACE(isCallout);
        step->HasCallout() = isCallout;
        step->CurrentView = main;
        stage.JumpTo(step);
        // Goes to the extra view and back again, so both entering and leaving are covered. The
        // kinds are the same with and without a callout, and only the playing time tells a flight
        // from a cut.
        for (ViewInfo* view : {extra, main}) {
            const Ref<TransitionSequence> sequence = stage.Selector->SelectChangeViewTransition(view);
            EXPECT_EQ(KindsIn(*sequence), "MoveSimpleCameraTransition ElementOverviewTransitionSequence");
            EXPECT_TRUE(sequence->Context->PreserveOutline);
            stage.Player->PlaySequence(sequence).Forget();
            if (isCallout)
                EXPECT_GE(stage.Finish(), 0.375);
            else
                EXPECT_LT(stage.Finish(), 0.1);
            EXPECT_EQ(step->CurrentView, view);
            EXPECT_LT(stage.View->GetCameraDistance(view->CameraData), 0.01f);
        }
    }
}

TEST_F(StepChangeTest, AFinishedSubBuildStaysWhileTheCameraMovesAndThenItsParentFadesIn) {
    DirectingStage stage(Sku::WORKSHOP, "Workshop");
    // The step must show more bricks than it introduces, or the parent would have nothing older to
    // fade in.
    BiStep* mounting = stage.Sample.FirstStep([](const BiStep& step) {
        return !step.SubBuilds.empty() && step.CurrentView->ActiveBricks.size() > step.IntroducedBricks().size();
    });
    const auto shown = [&] {
        return std::ranges::count(stage.Sample.Data->SceneBricksList, false, &SceneBrick::IsHidden);
    };
    stage.JumpTo(stage.StepBeside(mounting, -1));
    // This count is the baseline. It must still hold after 0.4 s, while the camera moves, and be
    // exceeded by 0.6 s, once the parent has begun to appear.
    const auto subBuildAlone = shown();

    EXPECT_EQ(KindsIn(*stage.GoTo(mounting)), "ExitSubBuildTransition");
    RunFor(0.4s);
    EXPECT_EQ(shown(), subBuildAlone);
    RunFor(0.2s);
    EXPECT_GT(shown(), subBuildAlone);
    EXPECT_TRUE(stage.Player->IsPlaying());
    stage.Finish();
    stage.ExpectSceneOf(*mounting);
}

TEST_F(StepChangeTest, TheGlowShowGivesLightAndOutlinesBackHoweverItEnds) {
    DirectingStage stage(Sku::WORKSHOP, "Workshop");
    BiStep* glowing = stage.Sample.FirstStep(
        [](const BiStep& step) { return !GlowInTheDarkTransitionSequence::GlowBricksOf(step).empty(); });
    const auto* camera = stage.View->GetStepCamera()->RequireComponent<PlatformMainCamera>();
    stage.JumpTo(glowing);
    // Adds up the three colour channels of one pixel near a corner of the picture, which gives 0
    // to 765 as a measure of brightness.
    const auto sky = [&] {
        const Color32 corner = PixelAtFraction(stage.Picture(), 0.02f, 0.95f);
        return corner.r + corner.g + corner.b;
    };
    const int daylight = sky();

    // Proceed ends the first round early, while the second plays out for at least another 3.9 s.
    // Both must bring back the brightness, within 3 of the 765, and the outline.
    for (const bool isCutShort : {true, false}) {
        stage.JumpTo(glowing);
        EXPECT_TRUE(KindsIn(*stage.GoTo(stage.StepBeside(glowing, 1))).starts_with("GlowInTheDark"));
        RunFor(4s);
        EXPECT_LT(sky(), daylight / 2);
        if (isCutShort) {
            stage.Picture("transition-glow");
            stage.Player->Proceed();
            EXPECT_FALSE(stage.Player->IsPlaying());
        } else {
            EXPECT_GE(stage.Finish(), 3.9);
        }
        EXPECT_NEAR(sky(), daylight, 3);
        EXPECT_TRUE(camera->EnableOutline);
    }
}

TEST_F(StepChangeTest, LightsLoopUntilNextWhichAlsoMovesOn) {
    DirectingStage stage(Sku::WORKSHOP, "Machine");
    const auto service = Make<LumoProximityBrickService>(stage.Sample.Data->LumoProximityBrickDataRoot());
    // The control has to be on the stage before the change is selected, and it also tells which
    // step has lights.
    const auto lights = stage.Add<ILumoProximityBrickManagerControl>(CreateLumoProximityBrickManagerOption{service});
    BiStep* lit = stage.Sample.FirstStep([&](BiStep& step) { return !lights->GetLumoLightBricks(&step)->empty(); });
    stage.JumpTo(stage.StepBeside(lit, -1));
    // Counted before the change, so that any light above this number belongs to the show.
    const int daylights = Count(FindComponents<Light>());

    EXPECT_TRUE(KindsIn(*stage.GoTo(lit)).ends_with("LumoBrickProximityTransitionSequence"));
    // After 40 s the extra lights are still there and playback goes on until Proceed is called.
    RunFor(40s);
    EXPECT_GT(Count(FindComponents<Light>()), daylights);
    EXPECT_TRUE(stage.Player->CanFastForward());

    stage.Player->Proceed();
    EXPECT_FALSE(stage.Player->IsPlaying());
    // The lights are counted two frames after Proceed, so they need not vanish within the call
    // itself.
    RunFrames(2);
    EXPECT_EQ(Count(FindComponents<Light>()), daylights);
    EXPECT_FALSE(Lines.Has("Cannot cancel playback"));
    stage.ExpectSceneOf(*lit);
}

TEST_F(StepChangeTest, AStoryBagThatTheModelLacksIsLeftOut) {
    DirectingStage stage(Sku::CAR);
    stage.JumpTo(stage.Sample.Step(0));
    EXPECT_TRUE(Lines.Has("Failed to get IBagVisualizerControl dependency"));
    // One is no number and 99 is a bag the model lacks. Both give an empty sequence and one log
    // line each, and that line must not be an error, since the fixture would then fail the test.
    for (const char* number : {"one", "99"}) {
        const auto item = std::make_shared<BagOpeningData>();
        item->BagNumber = number;
        EXPECT_EQ(KindsIn(*stage.GoTo(Make<MediaStep>("bag", item))), "");
    }
    EXPECT_EQ(Lines.CountOf("The story opens a bag"), 2);
}

TEST_F(StepChangeTest, AFinishedFigurePlaysUntilNextAndReportsTheTime) {
    DirectingStage stage(Sku::WORKSHOP, "Inventor");
    const auto figures = Make<StaticResourceProvider>(stage.Host->Factory->AudioManager);
    // Bound before any change is selected, because the figure sequence relies on this provider.
    stage.Dependencies->Bind<ITokkelinResourceProvider>(figures);
    SceneBrickList bricks;
    BiStep* finished =
        stage.Sample.FirstStep([&](const ZemoraStep& step) { return figures->IsTokkelCompleted(&step, bricks); });
    BiStep* next = stage.StepBeside(finished, 1)->As<BiStep>();

    // Cut short at every stage of its opening, it must leave the rig alone.
    for (const int frames : {0, 1, 16, 40, 80}) {
        stage.JumpTo(finished);
        stage.GoTo(next);
        RunFrames(frames);
        stage.Player->CancelPlayback();
        RunFor(1.5s);
    }
    // A cancelled figure reports no time, so the single report expected further down can only come
    // from the full run.
    EXPECT_TRUE(stage.Host->TrackedData("tokkelin-transition-timespent").empty());

    stage.JumpTo(finished);
    EXPECT_TRUE(KindsIn(*stage.GoTo(next)).starts_with("TokkelAnimationTransitionSequence"));
    RunFor(1.6s);
    stage.Picture("transition-figure");
    // With the 1.6 s before the picture this makes 10 s, the time the report must give. Proceed
    // ends the figure, and what Finish plays afterwards is not part of that time.
    RunFor(8.4s);
    stage.Player->Proceed();
    stage.Finish();
    stage.ExpectSceneOf(*next);
    const auto reports = stage.Host->TrackedData("tokkelin-transition-timespent");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(Numbers::Parse<float>(ToText(reports[0]["time_spent_seconds"])), 10, 0.2);
}

} // namespace
