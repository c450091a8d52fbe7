#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Collections.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform {

using namespace Engine;

/// The host's access-token service.
class IQudaWexaService {
public:
    using Entries = OrderedMap<std::string, std::string>;

    virtual ~IQudaWexaService() = default;
    /// The headers to send with a request to that host, if any.
    virtual Entries GetAuthHeader(const std::string& host, const std::optional<std::string>& newKey,
                                  ServiceBackend environment) = 0;
    /// The edge token to send with a request for that address; empty when there is none.
    virtual std::string GetWexaToken(const std::string& address, ServiceBackend environment) {
        return ValueOr(GetAuthHeader(address, std::nullopt, environment), "X-TAVO-EdgeAuth");
    }
    virtual IQudaWexaService* SetTimeout(int timeoutSeconds) = 0;
    virtual Task<> RetrieveValidKeychain(ServiceBackend environment, CancellationToken cancellationToken) = 0;
    virtual std::optional<Entries> GetLoadedKeychainForEnvironment(ServiceBackend environment) = 0;
};

} // namespace QudaPlatform
