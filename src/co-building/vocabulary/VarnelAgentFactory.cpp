/*
 * Prepares the services that the platform's factory is built with, and gives co-building agents
 * short ways to reach tracking and the current theme. The constructor changes its services before
 * the base class sees them; the two lookups keep no state and ask again on each call.
 */
#include "co-building/vocabulary/VarnelAgentFactory.h"

#include "co-building/themes/VarnelFranchiseData.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Works on its own copy of the struct, so the caller's services keep their A/B framework.
AgentServices WithoutAbTests(AgentServices services) {
    services.AbTestFramework = nullptr;
    return services;
}

} // namespace

// The base is initialised before any constructor body runs, so the framework has to be cleared
// inside this argument; clearing it in the body would come after the base had already received it.
VarnelAgentFactory::VarnelAgentFactory(AgentServices services) : AgentFactory(WithoutAbTests(std::move(services))) {}

ITrackingService* VarnelAgentFactory::Tracking() const { return Get<ITrackingService>(); }

// Null comes back in three cases: no manager, no current theme, or a theme of another type, since
// dynamic_cast yields null for the last two. Callers must be ready for null.
VarnelFranchiseData* VarnelAgentFactory::Theme(const FranchiseManager* franchiseManager) {
    return franchiseManager ? dynamic_cast<VarnelFranchiseData*>(franchiseManager->CurrentFranchiseData()) : nullptr;
}

} // namespace QudaPlatform::CoBuilding
