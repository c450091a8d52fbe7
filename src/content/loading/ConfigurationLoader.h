#pragma once

#include <string>

#include "content/loading/Loader.h"
#include "content/loading/LoaderOptions.h"
#include "services/ab-tests/AbTestConfig.h"

namespace QudaPlatform {

class IQudaWexaService;
class QudaAssetProvider;
struct Configuration;

/// The provider that knows where the services are, and the switches of the configuration document.
class ConfigurationAccessor final : public Object, public virtual IAssetAccessor {
public:
    std::string NPSCompletionCondition;
    std::string EnableNPS;
    Ref<QudaAssetProvider> Provider;
    QudaPlatform::AbTestFrameworkConfig AbTestFrameworkConfig;
};

/// Makes the asset provider, and fills its endpoints from the configuration document.
class ConfigurationLoader final : public Object, public virtual ILoader<ConfigurationAccessor> {
public:
    static constexpr const char* CONFIG_PATH = "QUDA/QUDA_BundledConfig";

    /// The service may be null.
    ConfigurationLoader(ConfigurationLoaderOptions options, Ref<IQudaWexaService> wexaService);

    /// An incomplete document is a `FormatException`.
    Task<Ref<ConfigurationAccessor>> Load(CancellationToken token) override;
    static AbTestFrameworkConfig GetAbTestConfig(const Configuration& configuration);

private:
    Ref<QudaAssetProvider> MakeProvider() const;

    ConfigurationLoaderOptions _options;
    Ref<IQudaWexaService> _wexaService;
};

} // namespace QudaPlatform
