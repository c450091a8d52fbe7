/*
 * Checks that the builder turns the sample's EOAH step into a new timeline holding a single
 * BiStep, and that a kind of view the step lacks gives its main view instead. The source step is
 * shared between calls: building writes the computed camera into the view it chose, so the tests
 * read EnlargedCameraData afterwards to see which view was used and whose camera it holds.
 */
#include "co-building/timeline/EndOnAHighTimelineBuilder.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Builder = EndOnAHighTimelineBuilder;

TEST(EndOnAHighTimelineBuilder, MakesOneNewStepOfTheFinishedModelAtEveryCallWithoutGuideArrows) {
    SampleTimeline funfair(Sku::FUNFAIR);
    TimelineData* data = funfair.Context->TimelineData;
    BiStep* source = data->GetEoahStep();
    ASSERT_NE(source, nullptr);

    const Ref<IInstructionsTimeline> first =
        Builder::CreateInstructionTimeline(data, funfair.Context->StepCameraProcessor, EoahViewType::eoahView);
    const Ref<IInstructionsTimeline> second =
        Builder::CreateInstructionTimeline(data, funfair.Context->StepCameraProcessor, EoahViewType::eoahView);
    ASSERT_EQ(first->Timeline().size(), 1u);
    ASSERT_EQ(second->Timeline().size(), 1u);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(first->Timeline().front().Get(), second->Timeline().front().Get());

    const auto* step = first->Timeline().front()->As<BiStep>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->ParentSubBuild.Get(), source->ParentSubBuild.Get());
    // The same choice as the one expected of the builder, so that the bricks and camera below are
    // compared with the right view.
    const ViewInfo& eoah = source->EndOnHighViews.empty() ? *source->MainView : *source->EndOnHighViews.front();
    ASSERT_NE(eoah.EnlargedCameraData, nullptr) << "the chosen view keeps the camera that was computed for it";
    // Each call computes the view's camera anew, for its own step.
    EXPECT_EQ(second->Timeline().front()->As<BiStep>()->MainView->CameraData, eoah.EnlargedCameraData);
    // The source view has room for one camera, that of the latest call. The second call has
    // replaced it, so the first step must still hold a different one.
    EXPECT_NE(step->MainView->CameraData, eoah.EnlargedCameraData);
    const SceneBrickSet model(data->SceneBricksList.begin(), data->SceneBricksList.end());
    for (const Handle<SceneBrick>& brick : step->MainView->ActiveBricks) EXPECT_TRUE(model.contains(brick));
    // Bricks of the view that are not in the scene must be left out: of 10 active bricks with 2
    // outside the scene, 8 remain. The loop above would miss a brick dropped by mistake; the count
    // does not.
    EXPECT_EQ(step->MainView->ActiveBricks.size(),
              std::count_if(eoah.ActiveBricks.begin(), eoah.ActiveBricks.end(),
                            [&](const Handle<SceneBrick>& brick) { return model.contains(brick); }));
    for (const MekLib::Explode* explosion : step->MainView->Explosions()) EXPECT_FALSE(HasArrows(*explosion));
}

TEST(EndOnAHighTimelineBuilder, AKindOfViewThatTheStepLacksGivesItsMainView) {
    SampleTimeline quay(Sku::CO_BUILDING);
    TimelineData* data = quay.Context->TimelineData;
    BiStep* source = data->GetEoahStep();
    ASSERT_NE(source, nullptr);
    for (const EoahViewType kind : {EoahViewType::extraView, EoahViewType::eoahView, EoahViewType::mainView}) {
        // The main view always counts as lacking, so the checks run at least once even if the
        // sample has both other kinds.
        const bool lacks = kind == EoahViewType::mainView ||
                           (kind == EoahViewType::extraView ? source->ExtraViews : source->EndOnHighViews).empty();
        if (!lacks) continue;
        // Cleared on each turn, since a camera left by the previous kind would otherwise pass for
        // a newly computed one.
        source->MainView->EnlargedCameraData = nullptr;
        const Ref<BiStep> step = Builder::StepOf(*quay.Context, kind);
        ASSERT_NE(step, nullptr);
        EXPECT_NE(source->MainView->EnlargedCameraData, nullptr) << EnumName(kind);
        EXPECT_EQ(step->MainView->CameraData, source->MainView->EnlargedCameraData) << EnumName(kind);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
