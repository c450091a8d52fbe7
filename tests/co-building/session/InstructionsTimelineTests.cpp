#include "co-building/experience/VarnelExperience.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SubModelInfo.h"
#include "engine/storage/Settings.h"
#include "support/co-building/CoBuildingStart.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/samples/SampleService.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/EnrichmentProcessor.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The timeline over the co-building sample's first sub-model, loaded as a session loads it.
struct InstructionsTimelineTest : testing::Test, CoBuildingStart {
    InstructionsTimelineTest() : CoBuildingStart({.Product = Sku::CO_BUILDING, .Metadata = Sku::CO_BUILDING}) {
        LoadAllSubModels();
        Context = Loader().GetTimelineContext(Loader().GetAllSubModelData().at(0)->SubModelInfo->VxId);
        Timeline = Make<VarnelInstructionsTimeline>(Context);
    }
    ~InstructionsTimelineTest() override { Manager->DestroyImmediate(); }

    const ZemoraSteps& ModelSteps() const { return Context->TimelineData->GetAllSteps(); }

    static std::shared_ptr<BuildStep> ServerStep(const std::string& id) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = id;
        return step;
    }
    static HistoricalBuildStep Finished(const std::string& id) {
        HistoricalBuildStep step;
        step.StepId = id;
        return step;
    }

    /// The instructions steps of the timeline, in order.
    std::vector<std::string> InstructionsIds() const {
        std::vector<std::string> ids;
        for (const Ref<TimelineStep>& step : Timeline->Timeline())
            if (step.As<ZemoraStep>()) ids.push_back(step->Id());
        return ids;
    }

    TimelineContext* Context = nullptr;
    Ref<VarnelInstructionsTimeline> Timeline;
};

TEST_F(InstructionsTimelineTest, EachServerStepJoinsWithItsServerDataAndAClosingStepWhereItEndsItsSubBuild) {
    ASSERT_NE(Context, nullptr);
    ASSERT_GE(ModelSteps().size(), 3u);
    int closingSteps = 0;
    for (const Ref<ZemoraStep>& step : ModelSteps()) {
        const int before = Timeline->StepCount();
        const bool closes = EnrichmentProcessor::ShouldGenerateFakeLastStep(step);
        Timeline->AddNewBuildStep(ServerStep(step->Id()));
        const auto* data = dynamic_cast<VnExperienceData*>(step->ExperienceData.get());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetBuildStep()->StepId, step->Id());
        EXPECT_EQ(data->SourceStepId(), step->Id());
        if (closes) {
            ++closingSteps;
            ASSERT_GE(Timeline->StepCount(), before + 2);
            const Ref<TimelineStep>& closing = Timeline->Timeline()[before + 1];
            EXPECT_TRUE(closing.As<CustomBiStep>()) << step->Id();
            EXPECT_EQ(dynamic_cast<VnExperienceData*>(closing->ExperienceData.get())->SourceStepId(), step->Id());
        }
    }
    EXPECT_GT(closingSteps, 0);
    for (int index = 0; index < Timeline->StepCount(); ++index)
        EXPECT_EQ(Timeline->Timeline()[index]->IndexInCurrentTimeline(), index);
    EXPECT_EQ(Timeline->Cursor(), 0);

    // The same step again only renews its server data; an unknown one changes nothing.
    const int count = Timeline->StepCount();
    const std::string last = ModelSteps().back()->Id();
    const auto again = ServerStep(last);
    Timeline->AddNewBuildStep(again);
    Timeline->AddNewBuildStep(ServerStep("no-such-step"));
    EXPECT_EQ(Timeline->StepCount(), count);
    EXPECT_EQ(dynamic_cast<VnExperienceData*>(ModelSteps().back()->ExperienceData.get())->GetBuildStep(), again);
    EXPECT_TRUE(Log.Has("Step with id no-such-step not found"));

    // Deep mode adds no closing step.
    Timeline->SetIsDeepTimeline(true);
    Timeline->SetHistory({});
    for (const Ref<ZemoraStep>& step : ModelSteps()) Timeline->AddNewBuildStep(ServerStep(step->Id()));
    for (const Ref<TimelineStep>& step : Timeline->Timeline()) EXPECT_FALSE(step.As<CustomBiStep>());
}

TEST_F(InstructionsTimelineTest, TheHistoryRebuildsTheTimelineOldestFirstAndACachedStepEndsIt) {
    const std::string a = ModelSteps()[0]->Id(), b = ModelSteps()[1]->Id(), c = ModelSteps()[2]->Id();
    Timeline->SetHistory({});
    EXPECT_EQ(Timeline->StepCount(), 0);
    EXPECT_EQ(Timeline->Cursor(), 0);
    Timeline->Next();
    EXPECT_EQ(Timeline->Cursor(), -1);
    EXPECT_EQ(Timeline->GetCurrentStep(), nullptr);
    EXPECT_TRUE(Timeline->IsCursorAtEnd());

    Timeline->SetHistory({Finished(b), Finished(a)});
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(a, b));
    EXPECT_EQ(Timeline->Cursor(), Timeline->StepCount() - 1);
    EXPECT_TRUE(Timeline->IsCursorAtEnd());

    // A rebuild moves the cursor to the end, but the step left before it stays the previous one.
    Timeline->SetCursor(1);
    Timeline->SetCursor(0);
    Timeline->SetHistory({Finished(b), Finished(a)});
    EXPECT_EQ(Timeline->PreviousCursor(), 1);
    EXPECT_EQ(Timeline->Cursor(), Timeline->StepCount() - 1);

    // After a reconnect: the history lacks the step in hand, which then ends the timeline, once.
    const auto cached = ServerStep(c);
    Timeline->SetHistory({Finished(b), Finished(a)});
    Timeline->AddNewBuildStep(cached);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(a, b, c));
    Timeline->SetHistory({Finished(c), Finished(b), Finished(a)});
    Timeline->AddNewBuildStep(cached);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(a, b, c));
}

TEST_F(InstructionsTimelineTest, AHistoryTellsItsEntriesThatNameNoStepInOneLine) {
    const std::string first = ModelSteps()[0]->Id();
    std::vector<HistoricalBuildStep> history(5000, Finished("gone"));
    history.push_back(Finished(first));
    Timeline->SetHistory(history);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(first));
    EXPECT_EQ(Log.CountOf("Step with id"), 1);
    EXPECT_TRUE(Log.Has("Step with id gone not found, nor the steps of 4999 more entries of the history"));
}

TEST_F(InstructionsTimelineTest, TheCacheGivesBackTheFirstDataAndMarkersStayFromTheSecondLastStep) {
    ZemoraStep* first = ModelSteps()[0];
    const auto original = std::make_shared<VnExperienceData>(nullptr, nullptr);
    first->ExperienceData = original;
    Timeline->EnableExperienceDataCache = true;
    Timeline->AddNewBuildStep(ServerStep(first->Id()));
    Timeline->AddNewBuildStep(ServerStep(ModelSteps()[1]->Id()));
    Timeline->AddNewBuildStep(ServerStep(first->Id()));
    Timeline->RestoreExperienceDataCache();
    EXPECT_EQ(first->ExperienceData, original);

    Timeline->SetHistory({Finished(ModelSteps()[2]->Id()), Finished(ModelSteps()[1]->Id()), Finished(first->Id())});
    for (const Ref<TimelineStep>& step : Timeline->Timeline()) step->IsLastInCurrentTimeline() = true;
    Timeline->RemoveLastStepMarkers(true);
    const int count = Timeline->StepCount();
    for (int index = 0; index < count; ++index)
        EXPECT_EQ(Timeline->Timeline()[index]->IsLastInCurrentTimeline(), index >= count - 2) << index;
}

} // namespace
} // namespace QudaPlatform::CoBuilding
