/*
 * Drives brick transitions on the car's timeline and checks what they leave behind: brick states,
 * camera position and held refresh rate. The fixture shows an early step, and its context helper
 * packs that view, the step and the last step's view for the basic transition. Tests end a
 * transition by completing it directly or by awaiting its execution, then compare the scene with
 * the target view. The hub case builds its own context and expects part of the model to stay
 * ghosted.
 */
#include <gtest/gtest.h>

#include "co-building/step-views/CoBuildingBrickTransitions.h"
#include "co-building/step-views/HubTransitions.h"
#include "engine/core/Collections.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The car's real step view on an early step, about to change to the view of its finished model.
struct BrickTransition : GraphicsTest, StepViewStage {
    // From is set by its member initialiser before this body runs, and that initialiser reads
    // Sample, which a base has already built.
    BrickTransition() : StepViewStage(Samples::Sku::CAR) { Show(From); }

    Ref<DuzeTransitionContext> Context(bool showShadows) const {
        const auto context = Make<DuzeTransitionContext>(showShadows, false);
        context->StepVisualizer = View.Get();
        context->ToView = To->MainView.Get();
        context->FromStep = From;
        return context;
    }
    // One refreshable still registered with the host is enough to make this true, so a request
    // that was not ended shows up.
    bool HoldsFullRate() const { return !Host->RefreshRate->GetAllHighRefreshRateRefreshables().empty(); }
    bool IsOnTargetPose() const {
        // Compares position only, within 0.01 units; rotation is not checked.
        return Vector3::Distance(CameraPose().Position(), To->MainView->CameraData->position) < 0.01f;
    }
    /// Every brick of the target view in the state that the view gives it, and no other brick showing.
    void ExpectTargetInPlace() const {
        const ViewInfo& view = *To->MainView;
        const SceneBrickSet ghosted(view.GhostableBricks.begin(), view.GhostableBricks.end());
        // Mismatches are counted, so a wrong view gives one failure with a total instead of one
        // per brick.
        int wrong = 0;
        for (const Handle<SceneBrick>& brick : view.ActiveBricks)
            wrong += ghosted.contains(brick) ? !brick->IsGhosted() : !brick->IsVisible();
        for (const Handle<SceneBrick>& brick : view.InactiveBricks) wrong += !brick->IsHidden();
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(IsOnTargetPose());
    }

    BiStep* From = Sample.Data->Steps.at(3);
    BiStep* To = Sample.Data->Steps.back();
};

TEST_F(BrickTransition, CompletedWithoutItsCameraSequencePutsTheTargetViewInPlaceAtOnce) {
    const auto transition = Make<BasicBrickTransition>(Context(false));
    // Without this precondition, a transition that did nothing could pass the pose check at the
    // end.
    ASSERT_FALSE(IsOnTargetPose());

    transition->Complete();
    EXPECT_TRUE(transition->IsCompleted);
    ExpectTargetInPlace();
    EXPECT_FALSE(HoldsFullRate());
}

TEST_F(BrickTransition, ExecutedItWaitsAFrameAtFullRateThenEndsInTheTargetView) {
    const auto transition = Make<BasicBrickTransition>(Context(true));
    // The task is kept and not awaited yet, so the next two checks see the state before another
    // frame runs.
    const Task<> execution = transition->Execute();
    EXPECT_FALSE(execution.IsCompleted()) << "the camera sequence waits for the next update";
    EXPECT_FALSE(IsOnTargetPose());

    Await(execution, 1s);
    EXPECT_TRUE(transition->IsCompleted);
    ExpectTargetInPlace();
    EXPECT_FALSE(HoldsFullRate()) << "the completion ends the full rate that the camera sequence asked for";
}

/// Into the hub without a flight: the hub's own completion opens it once, however often the transition is ended.
TEST_F(BrickTransition, IntoTheHubItOpensOnceAndEndsItsFullRateOnceHoweverItEnds) {
    for (const bool completedAgain : {false, true}) {
        SCOPED_TRACE(completedAgain ? "completed again after its end" : "executed");
        // The previous round left the target view on show, so each round starts again from the
        // early step.
        Show(From);
        const SceneBrickList all = To->MainView->ActiveBricks.ToVector();
        // Integer division rounds down: of 7 bricks, 3 are opaque and the other 4 must end
        // ghosted.
        const SceneBrickList opaque(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2));
        int opened = 0;
        const auto transition = Make<TimelineViewToDuzeTransition>(
            Make<TimelineViewToDuzeTransitionContext>(To, *Sample.Context, View.Get(), false, false,
                                                      From->MainView.Get(), nullptr, Action<>{}, opaque),
            [&] { ++opened; });
        const Task<> execution = transition->Execute();
        Await(execution, 3s);
        // The execution has already ended here, so a second run of the callback would raise the
        // count to 2.
        if (completedAgain) transition->Complete();
        RunFor(0.6s);

        EXPECT_EQ(opened, 1);
        EXPECT_FLOAT_EQ(transition->BrickFadeInTime, 0.5f);
        EXPECT_FALSE(HoldsFullRate());
        EXPECT_TRUE(IsOnTargetPose());
        // The hub's completion is its own: the base's would have shown the whole model solid.
        for (std::size_t index = 0; index < all.size(); ++index)
            EXPECT_EQ(all[index]->Visibility,
                      index < opaque.size() ? SceneBrickVisibility::Visible : SceneBrickVisibility::Ghosted)
                << index;
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
