#include "co-building/protocol/BuildStep.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "content/product/SubModelInfo.h"
#include "support/engine/Frames.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/playback/EnrichmentProcessor.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Steps = TimelineStepExtensions;

/// The co-building sample's first sub-model, with the device's timeline over it.
struct TimelineStepExtensionsTest : testing::Test {
    const ZemoraSteps& ModelSteps() const { return Sample.Context->TimelineData->GetAllSteps(); }
    static std::shared_ptr<BuildStep> ServerStep(const std::string& id, int copy = -1) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = id;
        step->MultiBuildIndex = copy;
        return step;
    }

    LogCapture Log;
    SampleTimeline Sample{Sku::CO_BUILDING};
    Ref<VarnelInstructionsTimeline> Timeline = Make<VarnelInstructionsTimeline>(Sample.Context.Get());
};

TEST_F(TimelineStepExtensionsTest, AStepThatTheDeviceAddedStandsForTheInstructionsStepThatItCameFrom) {
    const ZemoraStep* closes = nullptr;
    for (const Ref<ZemoraStep>& step : ModelSteps())
        if (EnrichmentProcessor::ShouldGenerateFakeLastStep(step)) {
            closes = step.Get();
            break;
        }
    ASSERT_NE(closes, nullptr);
    Timeline->AddNewBuildStep(ServerStep(closes->Id()));
    ASSERT_EQ(Timeline->StepCount(), 2);
    const TimelineStep& closing = *Timeline->Timeline()[1];
    ASSERT_NE(closing.Id(), closes->Id());

    EXPECT_EQ(Steps::GetId(closing), closes->Id());
    EXPECT_EQ(Steps::GetId(*closes), closes->Id());
    ASSERT_NE(Steps::GetVnExperienceData(&closing), nullptr);
    EXPECT_EQ(Steps::GetVnExperienceData(&closing)->Parent(), closes->ParentSubBuild.Get());
    EXPECT_EQ(Steps::GetParentSubBuild(closes), closes->ParentSubBuild.Get());
    EXPECT_TRUE(Steps::IsLastZemoraInSubBuild(closes));
    EXPECT_FALSE(Steps::IsLastZemoraInSubBuild(&closing)) << "only an instructions step";
    EXPECT_EQ(Steps::GetFormattedStepName(*closes),
              fmt::format("1/ {} / {}", closes->ChronologicalIndex() + 1, closes->Name()));
}

TEST_F(TimelineStepExtensionsTest, TheTroubleshooterLooksAtTheSubBuildOfTheStepUnlessItIsTooSmallToLookAt) {
    // The first step of the model's root: nothing is built into a root, so the root itself is shown.
    const ZemoraStep* first = nullptr;
    for (const Ref<ZemoraStep>& step : ModelSteps())
        if (step->ParentSubBuild && step->ParentSubBuild->IsRootSubBuild() &&
            step->ParentSubBuild->FirstBiStep() == step.Get()) {
            first = step.Get();
            break;
        }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Steps::SelectTroubleshooterSubBuildParentContext(first), first->ParentSubBuild.Get());

    // A step of a small sub-build shows the sub-build that it is built into.
    int smallOnes = 0;
    for (const Ref<ZemoraStep>& step : ModelSteps()) {
        SubBuildInfo* own = step->ParentSubBuild.Get();
        if (!own || own->IsRootSubBuild() || !own->ParentStep) continue;
        const bool small = own->Steps.size() < 3 || own->GetSceneBricks().size() < 6 || own->FirstBiStep() == step;
        SCOPED_TRACE(step->Id());
        smallOnes += small;
        EXPECT_EQ(Steps::SelectTroubleshooterSubBuildParentContext(step), small ? own->ParentSubBuild() : own);
    }
    EXPECT_GT(smallOnes, 0);
    EXPECT_EQ(Steps::SelectTroubleshooterSubBuildParentContext(nullptr), nullptr);
    EXPECT_TRUE(Log.Has("Parent not found for step "));
}

TEST_F(TimelineStepExtensionsTest, ReadsCopiesBricksAndServerStepsAsTheSessionNeeds) {
    for (const Ref<ZemoraStep>& step : ModelSteps()) {
        SCOPED_TRACE(step->Id());
        const int copy = step->GetFirstAncestorMultiBuildIndex();
        EXPECT_EQ(Steps::GetFirstAncestorMultiBuildIndex(step), copy < 0 ? 0 : copy) << "0 outside a multi-build";
    }

    const TimelineSteps all(ModelSteps().begin(), ModelSteps().end());
    const SceneBrickSet bricks = BrickExtensions::GetAllBricks(all);
    for (const Ref<ZemoraStep>& step : ModelSteps())
        for (const Handle<SceneBrick>& brick : step->Bricks) EXPECT_TRUE(bricks.contains(brick));
    EXPECT_LE(bricks.size(), Sample.Context->TimelineData->SceneBricksList.size());
    const SubBuildInfo& sub = *ModelSteps().front()->ParentSubBuild;
    EXPECT_EQ(Steps::GetSteps(&sub, all).size(), sub.Steps.size());
    EXPECT_TRUE(Steps::IsLastInParentSubBuild(sub.LastBiStep(), all));

    struct Pair {
        std::shared_ptr<BuildStep> A, B;
        bool Same;
    };
    const std::vector<Pair> pairs{
        {nullptr, nullptr, true},
        {ServerStep("s"), nullptr, false},
        {ServerStep("s", 1), ServerStep("s", 1), true},
        {ServerStep("s", 1), ServerStep("s", 2), false},
        {ServerStep("s"), ServerStep("t"), false},
    };
    for (const Pair& pair : pairs)
        EXPECT_EQ(BuildStepExtensions::IsSameBuildStep(pair.A.get(), pair.B.get()), pair.Same);

    SubModelInfo cover;
    EXPECT_FALSE(SubModelInfoExtensions::HasValidCoverInCache(cover));
    cover.CoverUrl = "https://pictures.example/covers/placeholder.png";
    EXPECT_FALSE(SubModelInfoExtensions::HasValidCoverInCache(cover));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
