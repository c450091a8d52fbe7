/*
 * Times a parts list from its creation to its disposal, with one frame and one captured picture
 * between. The bricks and the timeline context are prepared once beforehand and serve every run,
 * so loading does not count.
 */
#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/element-list/IElementListControl.h"
#include "engine/graphics/Display.h"
#include "timeline/TimelineFactory.h"

namespace QudaPlatform {
namespace {

double OpenListMs() {
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    SubModelInfo& model = *lighthouse.Product->SkuInfo->SubModels.front();
    const auto context = TimelineFactory::CreateTimelineContext(
        lighthouse.LoadBricks(), lighthouse.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(),
        nullptr, {}, model.EnrichmentData(), {}, false);
    const auto root = Make<Bench::AgentRoot>();
    const auto openAndClose = [&] {
        const auto list = root->Create<IElementListControl>(
            ElementListCreateOptions{.renderingCameraAngle = 31, .TimelineContexts = {context}});
        list->Show();
        FrameLoop::RunFrame();
        // The capture belongs to the timed work, so the figure includes drawing the list and not
        // just laying it out.
        Display::Capture();
        // Disposing here counts the closing too, and lets the next run open its list without this
        // one.
        list->Dispose();
    };
    return Bench::MedianMs(openAndClose, 5);
}

const Bench::Figure OPEN{"open, draw and close the lighthouse's parts list, ms", Bench::Goal::AtMost, 500, OpenListMs};

} // namespace
} // namespace QudaPlatform
