/*
 * Builds a configuration document in memory and has the production endpoints read from it.
 */
#include "support/co-building/TestEndpoints.h"

#include "co-building/configuration/VarnelConfiguration.h"

namespace Testing {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

Engine::Ref<VarnelEndpoints> EndpointsAt(const std::string& restUrl, const std::string& socketUrl) {
    VarnelJsonConfiguration document{.Version = "1.0"};
    // Each list holds one entry, whose "production" goes with the PRODUCTION backend asked for
    // below.
    document.SembraServices = std::vector<ServiceForEnvironment>{{"production", restUrl}};
    document.SembraSocketServices = std::vector<ServiceForEnvironment>{{"production", socketUrl}};
    return Engine::Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, *Engine::Make<VarnelConfiguration>(document));
}

} // namespace Testing
