/*
 * Runs the authors' step view on the sample car and checks how its animations editor behaves
 * inside a real screen. Each test opens the view at a chosen step through EditorStage, shows the
 * editor by its button or directly, and lets a few frames pass before it counts rows, lines and
 * billboards. Those counts search the whole scene, so they also reveal what a hidden editor or a
 * disposed screen leaves behind.
 */
#include "rendering/arrows/BaseConfigureRenderer.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "single-user/step-view/AnimationsEditorTimelineViewControl.h"
#include "support/agents/StepScreenStage.h"
#include "timeline/data/BiStep.h"
#include "tools/brick-animations/BrickAnimationsEditorControl.h"

namespace Testing {
namespace {

using QudaPlatform::Samples::Sku::CAR;

class AnimationsEditorStepView : public GraphicsTest {};

/// The authors' step view on the sample car, whose steps all fly in.
struct EditorStage : StepScreenStage {
    // Lists every bag of the sample as already opened, by taking the keys of the bag map.
    EditorStage() : StepScreenStage(CAR) {
        Options.AudioManager = Host->Factory->AudioManager;
        Options.ExperienceOptions.ProgressVisuals = ProgressVisuals::ProgressSlider;
        Options.ExperienceOptions.OpenedBags =
            Map(Sample.Data->BagBricksInfoMap, [](const auto& bag) { return bag.first; });
    }

    // The options must carry the starting step before the screen is created from them. Settling
    // afterwards lets the step come to rest, which the position checks rely on.
    void OpenAt(int index) {
        Options.ExperienceOptions.StartingStep = index;
        Open<AnimationsEditorTimelineViewControl>(Options);
        Settle();
    }
    // The cast is to a reference, so a screen of another type throws instead of giving a null to
    // test for.
    AnimationsEditorTimelineViewControl& View() const {
        return dynamic_cast<AnimationsEditorTimelineViewControl&>(*Screen);
    }
    BrickAnimationsEditorControl& Editor() const {
        return dynamic_cast<BrickAnimationsEditorControl&>(*View().BrickAnimationsEditor());
    }
    static std::size_t Rows() { return FindComponents<BrickAnimationsEditorEntry>().size(); }
    BiStep* Current() const { return View().GetCurrentStep()->As<BiStep>(); }

    CreateTimelineViewOptions Options;
};

TEST_F(AnimationsEditorStepView, TheTopBarButtonTogglesAnEditorThatFollowsEveryStep) {
    EditorStage stage;
    stage.OpenAt(2);
    ASSERT_NE(stage.View().BrickAnimationsEditor(), nullptr);
    // The editor exists as soon as the view opens, but it has no rows until it is shown.
    EXPECT_EQ(EditorStage::Rows(), 0u);

    Tap(AnimationsEditorTimelineViewControl::EDITOR_BUTTON_ID);
    RunFrames(2);
    stage.Photograph("animations-editor-step-view");
    EXPECT_EQ(EditorStage::Rows(), stage.Current()->SceneBrickAnimationData->size());

    stage.TapNext();
    stage.Settle();
    EXPECT_EQ(stage.Cursor(), 3);
    EXPECT_EQ(EditorStage::Rows(), stage.Current()->SceneBrickAnimationData->size());

    Tap(AnimationsEditorTimelineViewControl::EDITOR_BUTTON_ID);
    RunFrames(2);
    EXPECT_EQ(EditorStage::Rows(), 0u);
    EXPECT_EQ(stage.Editor().GuideLineRoot(), nullptr);
}

TEST_F(AnimationsEditorStepView, RefreshReplaysTheStepsFlyInFromTheStart) {
    EditorStage stage;
    stage.OpenAt(3);
    stage.Editor().Show();
    RunFrames(2);
    BiStep& step = *stage.Current();
    SceneBrick& brick = *step.SceneBrickAnimationData->front().Brick;
    // Taken while the brick is at rest, so it serves as the target of the flight: three frames
    // after the refresh the brick must be away from it, and four seconds later back on it.
    const Vector3 rest = brick.GetTransform()->Position();

    Tap("RefreshButton");
    RunFrames(3);
    EXPECT_GT(Vector3::Distance(brick.GetTransform()->Position(), rest), 0.01f) << "flying in";
    RunFor(4s);
    EXPECT_LT(Vector3::Distance(brick.GetTransform()->Position(), rest), 0.001f);
    EXPECT_TRUE(stage.ShowsCurrentStep());
}

TEST_F(AnimationsEditorStepView, ALaterStartStillCountsFromZeroAndLeavingLeavesNoLines) {
    EditorStage stage;
    stage.OpenAt(3);
    // The tracked start is 0 even though the view was opened at step 3.
    EXPECT_EQ(stage.Host->Tracking->TryGetContext<TimelineTrackingContext>()->StartStepIndex, 0);

    stage.Editor().Show();
    RunFrames(2);
    EXPECT_NE(stage.Editor().GuideLineRoot(), nullptr);
    EXPECT_FALSE(FindComponents<IndexBillboard>().empty());
    stage.Screen->Dispose();
    RunFrames(2);
    EXPECT_TRUE(FindComponents<IndexBillboard>(true).empty());
    // Other arrows may outlive the screen, so guide lines are told apart by their width of 0.15.
    for (const BaseConfigureRenderer* line : FindComponents<BaseConfigureRenderer>(true))
        EXPECT_NE(line->Data->size, 0.15f) << "a guide line";
}

} // namespace
} // namespace Testing
