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
    virtual IQudaWexaService* SetTimeout(int timeoutSeconds) = 0;
    virtual Task<> RetrieveValidKeychain(ServiceBackend environment, CancellationToken cancellationToken) = 0;
    virtual std::optional<Entries> GetLoadedKeychainForEnvironment(ServiceBackend environment) = 0;
};

} // namespace QudaPlatform
