/*
 * Builds a set of services, makes a control factory from it and answers the requests for controls
 * that arrive as events. Construct fills the service bundle and then makes the first factory;
 * UseFactory later swaps in another over the same bundle. Create asks for a control under the root
 * canvas, and Notify hands each control request to whichever factory is current.
 */
#pragma once

#include "engine/storage/Resources.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/TavoRenderPipeline.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/DebugSettingsController.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/tracking/TrackingService.h"
#include "ui-kit/Kit.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace Bench {

using namespace QudaPlatform;

/// As much of an experience as a screen needs.
class AgentRoot final : public Object, public virtual IMediator {
public:
    template <class TControl, class TOptions>
    Ref<TControl> Create(TOptions options) {
        return Make<ControlFactory>(this, this)->Create<TControl>(std::move(options), SortOrderArgument::Top(), _root);
    }

    /// Puts another factory in front of the platform's, made from the same services, as a mode's experience does.
    template <class TFactory>
    void UseFactory() {
        // This replaces the factory instead of wrapping it, so later requests go to the new one
        // alone. It reads _services, which Construct fills, so it can run only after that.
        _factory = Make<TFactory>(_services);
    }

    void Notify(EventArgument& event) override {
        // An event of another type passes without effect.
        if (auto* request = event.As<CreateControlEventArgument>()) _factory->Create(*request);
    }

private:
    void Construct() override {
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        const auto audio = Make<AudioManager>();
        audio->SetAudioLibrary(Resources::Load<AudioLibrary>(AudioLibrary::PLATFORM)->CreateManager());
        const auto settings = Make<PlatformAppSettingsController>(Make<NoPersistence>());
        settings->SetElementOverviewPreferredState(ElementOverviewState::Open);

        const auto container = Make<DependencyContainer>();
        container->Bind<ITrackingService>(Make<TrackingService>());
        container->Bind<IPersistence>(Make<NoPersistence>());
        container->Bind<HelpFeaturesFakeDoorTracker>(Make<HelpFeaturesFakeDoorTracker>());
        // The provider shares the audio manager that the bundle below carries, so both work on the
        // same library.
        container->Bind<ITokkelinResourceProvider>(Make<StaticResourceProvider>(audio));
        _services = AgentServices{.Presentations =
                                      Make<PresentationFactory>(nullptr, _sorting, _refreshRate, _strings, nullptr),
                                  .AudioManager = audio,
                                  .PlatformAppSettingsController = settings,
                                  .LocalizationService = _strings,
                                  .Container = container};
        // This comes last because the factory is made from the bundle as it stands here.
        _factory = Make<AgentFactory>(_services);
    }

    const Ref<UISortingManager> _sorting = Make<UISortingManager>();
    const Ref<HighRefreshRateManager> _refreshRate = Make<HighRefreshRateManager>();
    const Handle<RectTransform> _root = Kit::RootCanvas().Build<RectTransform>();
    // The presentation factory and the service bundle both get this one instance.
    const Ref<ILocalizationService> _strings = Make<VexelLocalizationService>();
    AgentServices _services;
    Ref<AgentFactory> _factory;
};

} // namespace Bench
