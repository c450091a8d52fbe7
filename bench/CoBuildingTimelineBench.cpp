/*
 * Times how long one timeline takes to accept a history of 1,000 steps. The product, its loaded
 * bricks, the context and the timeline are made once before the clock starts, so the figure covers
 * SetHistory alone. Runs share that timeline, so a later run replaces the history that an earlier
 * one left.
 */
#include "Bench.h"
#include "SampleProduct.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform {

namespace {

/// A reconnect rebuilds the whole timeline from the history; a long session's history has a thousand steps.
double SetHistoryMs() {
    Bench::SampleProduct quay(Samples::Sku::CO_BUILDING);
    const auto accessors = quay.LoadBricks();
    SubModelInfo& model = *quay.Product->SkuInfo->SubModels.front();
    const auto miscData = model.MiscData();
    const Ref<TimelineContext> context = TimelineFactory::CreateTimelineContext(
        {accessors.front()}, quay.GlobalData->AdditionalBrickData,
        miscData ? miscData->GetMiscDataForBuildingInstruction(model.BuildingInstruction()->PersistentId) : nullptr,
        model.BuildingExperience(), nullptr, {150, 90, 60, 70}, model.EnrichmentData(), {}, false);
    const auto timeline = Make<CoBuilding::VarnelInstructionsTimeline>(context.Get());

    const ZemoraSteps& steps = context->TimelineData->GetAllSteps();
    std::vector<CoBuilding::HistoricalBuildStep> history(1000);
    // The step ids go round when the history is longer than the timeline: with 300 steps, entry
    // 300 takes the id of step 0 again. There must be at least one step, since a remainder by zero
    // is undefined.
    for (std::size_t index = 0; index < history.size(); ++index)
        history[index].StepId = steps[index % steps.size()]->Id();

    const double ms = Bench::MedianMs([&] { timeline->SetHistory(history); }, 5);
    // The timeline was built on the context, so it is disposed of first.
    timeline->Dispose();
    context->Cleanup();
    return ms;
}

const Bench::Figure SET_HISTORY{"rebuild a co-building timeline from a history of 1,000 steps, ms", Bench::Goal::AtMost,
                                50, SetHistoryMs};

} // namespace

} // namespace QudaPlatform
