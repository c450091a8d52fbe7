#include "Bench.h"
#include "SampleProduct.h"
#include "agents/element-list/IElementListControl.h"
#include "engine/graphics/Display.h"
#include "engine/storage/Resources.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/TavoRenderPipeline.h"
#include "services/localization/LocalizationService.h"
#include "services/tracking/TrackingService.h"
#include "timeline/TimelineFactory.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

/// As much of an experience as the list needs.
class ListOpener final : public Object, public virtual IMediator {
public:
    void OpenAndClose(TimelineContext* context) {
        const auto list = Make<ControlFactory>(this, this)
                              ->Create<IElementListControl>(
                                  ElementListCreateOptions{.renderingCameraAngle = 31, .TimelineContexts = {context}},
                                  SortOrderArgument::Top(), _root);
        list->Show();
        FrameLoop::RunFrame();
        Display::Capture();
        list->Dispose();
    }

    void Notify(EventArgument& event) override {
        if (auto* request = event.As<CreateControlEventArgument>()) _factory->Create(*request);
    }

private:
    void Construct() override {
        const auto container = Make<DependencyContainer>();
        container->Bind<ITrackingService>(Make<TrackingService>());
        _factory = Make<AgentFactory>(AgentServices{
            .Presentations = Make<PresentationFactory>(nullptr, _sorting, _refreshRate, _strings, nullptr),
            .Container = container});
    }

    const Ref<UISortingManager> _sorting = Make<UISortingManager>();
    const Ref<HighRefreshRateManager> _refreshRate = Make<HighRefreshRateManager>();
    const Handle<RectTransform> _root = Kit::RootCanvas().Build<RectTransform>();
    const Ref<ILocalizationService> _strings = Make<VexelLocalizationService>();
    Ref<AgentFactory> _factory;
};

double OpenListMs() {
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    Bench::SampleProduct lighthouse(Samples::Sku::LIGHTHOUSE);
    SubModelInfo& model = *lighthouse.Product->SkuInfo->SubModels.front();
    const auto context = TimelineFactory::CreateTimelineContext(
        lighthouse.LoadBricks(), lighthouse.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(),
        nullptr, {}, model.EnrichmentData(), {}, false);
    const auto opener = Make<ListOpener>();
    return Bench::MedianMs([&] { opener->OpenAndClose(context); }, 5);
}

const Bench::Figure OPEN{"open, draw and close the lighthouse's parts list, ms", Bench::Goal::AtMost, 500, OpenListMs};

} // namespace
} // namespace QudaPlatform
