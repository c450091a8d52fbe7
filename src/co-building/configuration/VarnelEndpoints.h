#pragma once

#include <map>
#include <string>

#include "engine/core/Object.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class VarnelConfiguration;

/// Where the co-building server's REST API and WebSocket are in the current environment.
class VarnelEndpoints final : public Object {
public:
    /// Throws `FormatException` when the configuration lacks either service list.
    VarnelEndpoints(ServiceBackend environment, const VarnelConfiguration& configuration);

    /// Nothing asks for it.
    std::string GetRestAPIEndPoint_SubbuildsCompleted() const { return RestBase() + "/Sessions/SubBuilds/Completed"; }
    std::string GetRestAPIEndPoint_Sessions() const { return RestBase() + "/Sessions"; }
    std::string GetRestAPIEndPoint_SkuMetadata() const { return RestBase() + "/BuildingInstructions/metadata"; }
    std::string GetRestAPIEndPoint_Configuration() const { return RestBase() + "/Configuration"; }
    /// Empty when the environment has none.
    std::string GetWebSocketEndPoint() const;
    void SetServiceEnvironment(ServiceBackend environment) { _environment = environment; }

private:
    /// Empty when the environment has none, so that an endpoint is then its bare path.
    std::string RestBase() const;

    ServiceBackend _environment;
    std::map<ServiceBackend, std::string> _restBases;
    std::map<ServiceBackend, std::string> _webSocketUrls;
};

using IVarnelEndpoints = VarnelEndpoints;

} // namespace QudaPlatform::CoBuilding
