#pragma once

#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
class ITrackingService;
class FranchiseManager;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class VarnelFranchiseData;

/// Builds the agents of the co-building mode, and hands every other request to the platform's rows.
///
/// A co-building agent declares its row beside its control, keyed to this factory, so that the single-user mode never
/// sees it and an interface of the same short name in that mode never meets it:
///
///     const AgentKind<ILobbyControl, LobbyControlCreateOptions, VarnelAgentFactory> KIND(
///         [](VarnelAgentFactory& factory, auto& request) {
///             auto* view = factory.View<LobbyPresentation>(request);
///             view->SetFranchiseData(VarnelAgentFactory::Theme(request.Options.FranchiseManager));
///             return Make<LobbyControl>(view, Make<LobbyAbstraction>(request.Options), request.Parent,
///                                       factory.AudioManager, request.Options);
///         });
class VarnelAgentFactory : public AgentFactory {
public:
    /// The mode runs no A/B tests, whatever `services` holds.
    explicit VarnelAgentFactory(AgentServices services);

    /// The experience's tracking; throws when the container has none.
    ITrackingService* Tracking() const;

    /// What a launcher screen is coloured by: the current theme when it is a co-building one, else null.
    static VarnelFranchiseData* Theme(const FranchiseManager* franchiseManager);
};

} // namespace QudaPlatform::CoBuilding
