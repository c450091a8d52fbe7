/*
 * Times one round of building the castle's timeline context and letting it go again. Loading the
 * bricks and looking up the model happen once, before the measured lambda, so they do not count.
 */
#include "Bench.h"
#include "SampleProduct.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineFactory.h"

namespace QudaPlatform {

namespace {

double BuildCastleMs() {
    Bench::SampleProduct castle(Samples::Sku::CASTLE);
    const auto accessors = castle.LoadBricks();
    SubModelInfo& model = *castle.Product->SkuInfo->SubModels.front();
    // The side data may be missing; the context then gets null in place of the entry for this
    // building instruction.
    const auto miscData = model.MiscData();

    return Bench::MedianMs(
        [&] {
            const auto context = TimelineFactory::CreateTimelineContext(
                accessors, castle.GlobalData->AdditionalBrickData,
                miscData ? miscData->GetMiscDataForBuildingInstruction(model.BuildingInstruction()->PersistentId)
                         : nullptr,
                model.BuildingExperience(), nullptr, {150, 90, 60, 70}, model.EnrichmentData(), {}, false);
            // Otherwise the next run would take over the scene bricks.
            context->Cleanup();
            // The frame is part of the measured round, so what the cleanup leaves to a frame is
            // paid here and not carried into the next round.
            FrameLoop::RunFrame();
        },
        3);
}

const Bench::Figure BUILD{"build and release the castle's timeline with all cameras, ms", Bench::Goal::AtMost, 3000,
                          BuildCastleMs};

} // namespace

} // namespace QudaPlatform
