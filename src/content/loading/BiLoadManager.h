#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/loading/ConfigurationLoader.h"
#include "content/loading/GlobalDataLoader.h"

namespace QudaPlatform {

class FranchiseFactory;
class IPersistence;
class SkuLoader;
class SubBuildLoader;
class SubModelInfo;

/// Keeps the last configuration that loaded, for as long as the same one is asked for.
class ConfigurationAccessorCache {
public:
    Task<Ref<ConfigurationAccessor>> Get(ConfigurationLoaderOptions options, Ref<IQudaWexaService> wexaService,
                                         CancellationToken token);
    bool IsSameAsCached(const ConfigurationLoaderOptions& options) const;
    static Task<> EnsureWexaKeys(ServiceBackend serviceEnvironment, Ref<IQudaWexaService> service,
                                 CancellationToken token);

private:
    Ref<ConfigurationAccessor> _configurationAccessor;
    Ref<IQudaWexaService> _wexaService;
    ConfigurationLoaderOptions _options;
};

/// Keeps the last global data that loaded, likewise.
class GlobalDataAccessorCache {
public:
    Task<Ref<GlobalDataAccessor>> Get(GlobalDataAccessorCacheOptions options,
                                      Ref<ConfigurationAccessor> configurationAccessor, CancellationToken token);
    bool IsSameAsCached(const GlobalDataAccessorCacheOptions& options) const;

private:
    Ref<GlobalDataAccessor> _globalDataAccessor;
    GlobalDataAccessorCacheOptions _options;
};

/// The front door of loading for one experience. The configuration and the global data outlive it.
class BiLoadManager final : public Object, public virtual IDisposable {
public:
    /// The service may be null.
    BiLoadManager(BiLoadManagerOptions options, Ref<IQudaWexaService> qudaWexaService);

    Ref<IPersistence> Persistence;

    /// Empties both caches, which is how they start.
    static void Initialize();

    Task<Ref<ConfigurationAccessor>> GetConfigurationAccessor(CancellationToken token);
    Task<Ref<GlobalDataAccessor>> GetGlobalDataAccessor(CancellationToken token);
    /// The loader, and the products that it loads, are disposed with this manager.
    Task<Ref<SkuLoader>> GetSkuLoader(CancellationToken token, std::string skuId,
                                      Ref<FranchiseFactory> franchiseFactory, std::string subModelVxId = {},
                                      std::string revision = {});
    Task<Ref<SubBuildLoader>> GetSubBuildLoader(Ref<SubModelInfo> subModelInfo, std::string skuId,
                                                CancellationToken token);
    static Task<std::vector<SkuPerformanceConfigModel>>
    GetSkuPerformanceConfig(ConfigurationLoaderOptions configOptions, GlobalDataAccessorCacheOptions globalDataOptions,
                            Ref<IQudaWexaService> service, CancellationToken token);

    void DisableBags(bool disableBags);
    bool VumoInfoEnabled() const { return _options.VumoInfoEnabled; }
    void Dispose() override;

private:
    void Construct() override;

    BiLoadManagerOptions _options;
    Ref<IQudaWexaService> _qudaWexaService;
    std::vector<Ref<SkuLoader>> _skuLoaders;
};

} // namespace QudaPlatform
