/*
 * Counts the camera renders that a parts panel starts when it is given 29 groups of one brick
 * each. A sample product supplies the bricks, a timeline context turns them into scene bricks, and
 * the panel gets an image service that works with a step camera. The function runs no frames of
 * its own once the panel is shown, so renders put off to a later frame are not in the count.
 */
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/parts-panel/BricksWidgetPresentation.h"
#include "engine/storage/Resources.h"
#include "rendering/TRPCamera.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/cameras/StepCamera.h"
#include "scene/SceneBrick.h"
#include "snapshots/ImageService.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

constexpr int ENTRIES = 29;

double RendersOfTheFullestPanel() {
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    SubModelInfo& model = *lighthouse.Product->SkuInfo->SubModels.front();
    const auto context = TimelineFactory::CreateTimelineContext(
        lighthouse.LoadBricks(), lighthouse.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(),
        nullptr, {}, model.EnrichmentData(), {}, false);
    ElementOverviewGroupEntries entries;
    for (int index = 0; index < ENTRIES; ++index) {
        // A timeline with fewer than 29 bricks makes at() throw, so a smaller panel is never
        // measured by mistake.
        SceneBrick* brick = context->TimelineData->SceneBricksList.at(index);
        entries.push_back(std::make_shared<ElementOverviewGroupEntry>(
            SceneBrickList{brick}, 1, ElementOverviewGroupType::SingleBrick, nullptr, nullptr));
    }

    auto* camera = StepCamera::Create()->RequireComponent<TRPCamera>();
    auto* canvas = Kit::RootCanvas().Build<Transform>();
    auto* grid = BricksWidgetPresentation::Template().Stretch().Build<BricksWidgetPresentation>(canvas);
    grid->SetOptions(Make<ImageService>(camera, context->ExplosionsManager), true);

    int renders = 0;
    // Subscribed only now, so that renders during the set-up stay out of the count. The handler
    // writes to a local variable and must not be called once the function has returned; it is
    // bound to the grid, which was built under the canvas destroyed below.
    RenderPipeline::CameraStarted() += Bind(grid, [&renders] { ++renders; });
    grid->ShowBrickGroups(entries);
    canvas->GetSceneObject()->DestroyImmediate();
    camera->GetSceneObject()->DestroyImmediate();
    return renders;
}

const Bench::Figure RENDERS{"renders for a parts panel of 29 entries", Bench::Goal::AtMost, 1,
                            RendersOfTheFullestPanel};

} // namespace
} // namespace QudaPlatform
