/*
 * Exercises the timeline that joins a model's steps with the steps a server sends, singly through
 * AddNewBuildStep or as a whole through SetHistory. The model's step objects are shared: adding
 * one attaches server data to the object itself, so the tests can look at it through ModelSteps()
 * as well as through the timeline. Closing steps are extra entries that follow a step ending its
 * sub-build, which is why positions in the timeline and in the model can differ. A look back swaps
 * in other contents between BeginLookBack and EndLookBack while the live steps wait aside.
 */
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
        // The sub-models are loaded before the context is looked up by the first one's VxId, and
        // the timeline is then built over that context.
        LoadAllSubModels();
        Context = Loader().GetTimelineContext(Loader().GetAllSubModelData().at(0)->SubModelInfo->VxId);
        Timeline = Make<VarnelInstructionsTimeline>(Context);
    }
    // The body of a destructor runs before members and bases are destroyed, so the manager goes
    // while the timeline and the loader still exist.
    ~InstructionsTimelineTest() override { Manager->DestroyImmediate(); }

    const ZemoraSteps& ModelSteps() const { return Context->TimelineData->GetAllSteps(); }

    // Only the id is filled in, as that is what matches a server step to a model step. It is
    // returned as a shared pointer so that a test can later check that this very object was
    // attached.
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
        // Closing steps are no ZemoraStep and drop out here, so the result can be compared
        // directly with ids of the model.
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
        // Tells in advance whether this step should bring a closing step with it.
        const bool closes = EnrichmentProcessor::ShouldGenerateFakeLastStep(step);
        Timeline->AddNewBuildStep(ServerStep(step->Id()));
        const auto* data = dynamic_cast<VnExperienceData*>(step->ExperienceData.get());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetBuildStep()->StepId, step->Id());
        EXPECT_EQ(data->SourceStepId(), step->Id());
        if (closes) {
            ++closingSteps;
            // The count may grow by more than two, so only the place right after the added step is
            // fixed: with 4 entries before, the closing step is expected at index 5 and the count
            // is at least 6.
            ASSERT_GE(Timeline->StepCount(), before + 2);
            const Ref<TimelineStep>& closing = Timeline->Timeline()[before + 1];
            EXPECT_TRUE(closing.As<CustomBiStep>()) << step->Id();
            EXPECT_EQ(dynamic_cast<VnExperienceData*>(closing->ExperienceData.get())->SourceStepId(), step->Id());
        }
    }
    // Without this, a sample in which no step ends a sub-build would pass without the branch above
    // ever running.
    EXPECT_GT(closingSteps, 0);
    for (int index = 0; index < Timeline->StepCount(); ++index)
        EXPECT_EQ(Timeline->Timeline()[index]->IndexInCurrentTimeline(), index);
    // Adding steps does not move the cursor, unlike a rebuild from a history, which puts it on the
    // last step.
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

    // A look back adds no closing step.
    std::vector<HistoricalBuildStep> history;
    // Inserting at the front gives the order a history has, newest entry first.
    for (const Ref<ZemoraStep>& step : ModelSteps()) history.insert(history.begin(), Finished(step->Id()));
    Timeline->BeginLookBack(history);
    EXPECT_EQ(InstructionsIds().size(), ModelSteps().size());
    for (const Ref<TimelineStep>& step : Timeline->Timeline()) EXPECT_FALSE(step.As<CustomBiStep>());
}

TEST_F(InstructionsTimelineTest, TheHistoryRebuildsTheTimelineOldestFirstAndACachedStepEndsIt) {
    const std::string a = ModelSteps()[0]->Id(), b = ModelSteps()[1]->Id(), c = ModelSteps()[2]->Id();
    Timeline->SetHistory({});
    EXPECT_EQ(Timeline->StepCount(), 0);
    EXPECT_EQ(Timeline->Cursor(), 0);
    // On an empty timeline the cursor goes from 0 to -1, a position without a current step that
    // still counts as the end.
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
    // Going to 1 and then to 0 makes 1 the previous position. If the rebuild recorded its own
    // move, the previous position would become 0.
    Timeline->SetCursor(0);
    Timeline->SetHistory({Finished(b), Finished(a)});
    EXPECT_EQ(Timeline->PreviousCursor(), 1);
    EXPECT_EQ(Timeline->Cursor(), Timeline->StepCount() - 1);

    // After a reconnect: the history lacks the step in hand, which then ends the timeline, once.
    const auto cached = ServerStep(c);
    Timeline->SetHistory({Finished(b), Finished(a)});
    Timeline->AddNewBuildStep(cached);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(a, b, c));
    // This time the history already holds c, so adding the cached step must not append it again.
    Timeline->SetHistory({Finished(c), Finished(b), Finished(a)});
    Timeline->AddNewBuildStep(cached);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(a, b, c));
}

TEST_F(InstructionsTimelineTest, AHistoryTellsItsEntriesThatNameNoStepInOneLine) {
    const std::string first = ModelSteps()[0]->Id();
    std::vector<HistoricalBuildStep> history(5000, Finished("gone"));
    // Placed last, the known step is the oldest entry, so the timeline has to get past all 5000
    // unknown ones to reach it.
    history.push_back(Finished(first));
    Timeline->SetHistory(history);
    EXPECT_THAT(InstructionsIds(), testing::ElementsAre(first));
    EXPECT_EQ(Log.CountOf("Step with id"), 1);
    // The line names the first unknown entry and counts the rest: 5000 - 1 = 4999.
    EXPECT_TRUE(Log.Has("Step with id gone not found, nor the steps of 4999 more entries of the history"));
}

// A look back shows the history's steps and ends with the live ones as they were, each with its server data. What the
// server gives while it shows, a step or a rebuild from its history as after a reconnect, goes to the live steps: they
// come back with it, closing steps and all, and steps given after it close their sub-builds again.
TEST_F(InstructionsTimelineTest, ALookBackKeepsTheLiveStepsAsideWithWhatTheServerGivesMeanwhile) {
    const ZemoraSteps& steps = ModelSteps();
    const auto closes = std::ranges::find_if(
        steps, [](const Ref<ZemoraStep>& step) { return EnrichmentProcessor::ShouldGenerateFakeLastStep(step); });
    ASSERT_NE(closes, steps.end());
    const int ends = static_cast<int>(closes - steps.begin());
    // Two steps must come before the closing one, because the cursor is set to 1 and a shorter
    // history of two steps is looked back on later. One step must also follow it, to be given
    // during the second look back.
    ASSERT_GE(ends, 2);
    ASSERT_LT(ends + 1, Count(steps));
    // Takes the index of the last step to include and returns newest first: historyUpTo(2) lists
    // steps 2, 1, 0, while idsUpTo(2) gives 0, 1, 2 as the timeline shows them.
    const auto historyUpTo = [&](int last) {
        std::vector<HistoricalBuildStep> history;
        for (int index = 0; index <= last; ++index) history.insert(history.begin(), Finished(steps[index]->Id()));
        return history;
    };
    const auto idsUpTo = [&](int last) {
        std::vector<std::string> ids;
        for (int index = 0; index <= last; ++index) ids.push_back(steps[index]->Id());
        return ids;
    };
    const auto closingSteps = [&] {
        return std::ranges::count_if(Timeline->Timeline(),
                                     [](const auto& step) { return step.template As<CustomBiStep>(); });
    };
    const auto numbered = [&] {
        for (int index = 0; index < Timeline->StepCount(); ++index)
            if (Timeline->Timeline()[index]->IndexInCurrentTimeline() != index) return false;
        return true;
    };

    // Stops short of the first step that ends a sub-build, so the live timeline has no closing
    // step yet and the one counted later must come from the step given during the look back.
    for (int index = 0; index < ends; ++index) Timeline->AddNewBuildStep(ServerStep(steps[index]->Id()));
    Timeline->SetCursor(1);
    const std::shared_ptr<IExperienceData> firstData = steps[0]->ExperienceData;
    // A copy of the list, to be compared with what comes back after the look back.
    const TimelineSteps live = Timeline->Timeline();

    Timeline->BeginLookBack(historyUpTo(ends - 1));
    // The look back shows the same step object with server data of its own, so the live data has
    // to be kept aside and put back at the end.
    EXPECT_NE(steps[0]->ExperienceData, firstData);
    Timeline->SetCursor(0);
    const TimelineSteps shown = Timeline->Timeline();
    const auto given = ServerStep(steps[ends]->Id());
    Timeline->AddNewBuildStep(given);
    EXPECT_EQ(Timeline->Timeline(), shown) << "the look back shows what it showed";
    EXPECT_EQ(Timeline->Cursor(), 0);
    EXPECT_TRUE(numbered());
    Timeline->EndLookBack();
    EXPECT_FALSE(Timeline->IsLookingBack());
    EXPECT_THAT(InstructionsIds(), testing::ElementsAreArray(idsUpTo(ends)));
    // Only the beginning is compared, since the step given meanwhile and its closing step now
    // follow the old ones.
    EXPECT_TRUE(std::equal(live.begin(), live.end(), Timeline->Timeline().begin()));
    EXPECT_EQ(closingSteps(), 1) << "the step that came closes its sub-build";
    // The live cursor returns to 1, although the look back had its own at 0.
    EXPECT_EQ(Timeline->Cursor(), 1);
    EXPECT_EQ(steps[0]->ExperienceData, firstData);
    EXPECT_EQ(dynamic_cast<VnExperienceData*>(steps[ends]->ExperienceData.get())->GetBuildStep(), given);
    EXPECT_TRUE(numbered());

    // A rebuild meanwhile, with the step in hand put at its end.
    Timeline->BeginLookBack(historyUpTo(1));
    Timeline->SetHistory(historyUpTo(ends));
    // Counts the steps kept aside, not the ones on show. It is also the index the next added step
    // should take: with 4 live steps, that step lands at 4, where SetLiveCursor then points.
    const int count = Timeline->LiveStepCount();
    Timeline->AddNewBuildStep(ServerStep(steps[ends + 1]->Id()));
    Timeline->SetLiveCursor(count);
    // Neither the rebuild nor the added step shows yet; the two steps of the look back remain.
    EXPECT_THAT(InstructionsIds(), testing::ElementsAreArray(idsUpTo(1)));
    Timeline->EndLookBack();
    EXPECT_THAT(InstructionsIds(), testing::ElementsAreArray(idsUpTo(ends + 1)));
    EXPECT_EQ(closingSteps(), 1);
    EXPECT_EQ(Timeline->Cursor(), count);
    EXPECT_TRUE(numbered());

    // Once it has ended, a rebuild closes its sub-builds again.
    Timeline->SetHistory(historyUpTo(ends));
    EXPECT_EQ(closingSteps(), 1);
}

TEST_F(InstructionsTimelineTest, MarkersStayFromTheSecondLastStep) {
    Timeline->SetHistory(
        {Finished(ModelSteps()[2]->Id()), Finished(ModelSteps()[1]->Id()), Finished(ModelSteps()[0]->Id())});
    // Every step is marked first, so that whatever is unmarked afterwards was cleared by the call.
    for (const Ref<TimelineStep>& step : Timeline->Timeline()) step->IsLastInCurrentTimeline() = true;
    Timeline->RemoveLastStepMarkers(true);
    const int count = Timeline->StepCount();
    // The last two keep their marker: of 3 steps, index 0 loses it while 1 and 2 keep it.
    for (int index = 0; index < count; ++index)
        EXPECT_EQ(Timeline->Timeline()[index]->IsLastInCurrentTimeline(), index >= count - 2) << index;
}

} // namespace
} // namespace QudaPlatform::CoBuilding
