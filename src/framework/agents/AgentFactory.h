#pragma once

#include <functional>

#include "framework/agents/Control.h"
#include "framework/agents/DependencyContainer.h"
#include "framework/agents/PresentationFactory.h"

namespace QudaPlatform {

class DebugSettingsController;
class IAbTestFramework;
class IAudioManager;
class PlatformAppSettingsController;
class IQudaWexaService;

/// What an experience hands to its agents, beside what is bound in its container.
struct AgentServices {
    Ref<PresentationFactory> Presentations;
    Ref<IAudioManager> AudioManager;
    Ref<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Ref<QudaPlatform::DebugSettingsController> DebugSettingsController;
    Ref<IQudaWexaService> WexaService;
    Ref<ILocalizationService> LocalizationService;
    Ref<DependencyContainer> Container;
    Ref<IAbTestFramework> AbTestFramework;
};

/// Builds the agents of one experience, from the `AgentKind`s that they declare. A mode derives from it to add
/// services.
class AgentFactory : public Object, public AgentServices {
public:
    explicit AgentFactory(AgentServices services) : AgentServices(std::move(services)) {}

    /// Builds the agent and hands it to the request's callback. Throws when no kind fits.
    virtual void Create(CreateControlEventArgument& request);

    /// The view for a request, placed and registered.
    template <class TPresentation>
    TPresentation* View(const CreateControlEventArgument& request, bool useNaturalScale = false) const {
        return Presentations->Create<TPresentation>(RootOf(request), request.SortOrderArgument, useNaturalScale);
    }

    /// A service from the container; throws when it is not bound.
    template <class T>
    T* Get() const {
        return Container->Get<T>();
    }

    /// The same, but null for a factory without a container.
    template <class T>
    T* GetTolerant() const {
        return Container ? Container->Get<T>() : nullptr;
    }

private:
    static Transform* RootOf(const CreateControlEventArgument& request);
};

using IAgentFactory = AgentFactory;

using AgentBuilder = std::function<Ref<IControl>(AgentFactory&, CreateControlEventArgument&)>;
void RegisterAgentKind(Type request, Type factory, AgentBuilder build);

/// One row of the factory's table: how an agent's view, data and control are made. It stands beside its control.
///
///     const AgentKind<IBagHintControl, BagHintOptions> KIND([](AgentFactory& factory, auto& request) {
///         auto* view = factory.View<BagHintPresentation>(request);
///         return Make<BagHintControl>(view, Make<BagHintAbstraction>(request.Options), request.Parent);
///     });
///
/// The most specific row wins: a mode's factory before the platform's, a request's options before none.
template <class TControl, class TOptions = void, class TFactory = AgentFactory>
struct AgentKind {
    using Request = CreateControlRequest<TControl, TOptions>;

    template <class Build>
    explicit AgentKind(Build build) {
        RegisterAgentKind(TypeOf<Request>(), TypeOf<TFactory>(),
                          [build](AgentFactory& factory, CreateControlEventArgument& request) -> Ref<IControl> {
                              const Ref<TControl> control =
                                  build(static_cast<TFactory&>(factory), static_cast<Request&>(request));
                              return control;
                          });
    }
};

} // namespace QudaPlatform
