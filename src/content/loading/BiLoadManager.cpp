/*
 * Hands out the loaders of an experience, on top of two file-wide caches that hold the last
 * configuration and the last global data. Requests run as a chain: the configuration comes first,
 * because global data is loaded through the provider inside it, and product and sub-build loaders
 * are then built on the global data. The caches are shared by all managers, while the list of
 * product loaders belongs to one manager and is emptied by Dispose. Each cache keeps a single
 * entry, so asking with other options replaces it.
 */
#include "content/loading/BiLoadManager.h"

#include "content/host-services/IQudaWexaService.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/SkuLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "engine/text/Strings.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/settings/Persistence.h"

namespace QudaPlatform {

namespace {

using QudaPlatformLogCategories::Loaders;
using QudaPlatformLogCategories::WEXA;

constexpr int KEYCHAIN_TIMEOUT_SECONDS = 60;

// These stand outside the manager so that a second experience with matching options can skip both
// loads.
ConfigurationAccessorCache configurationAccessorCache;
GlobalDataAccessorCache globalDataAccessorCache;

} // namespace

// On a miss this probes the network, fetches keys where the environment needs them, and loads
// anew. The three fields change only after Load has succeeded, so a failure or cancellation leaves
// the earlier accessor together with the options and service that it belongs to.
Task<Ref<ConfigurationAccessor>> ConfigurationAccessorCache::Get(ConfigurationLoaderOptions options,
                                                                 Ref<IQudaWexaService> wexaService,
                                                                 CancellationToken token) {
    // The service is part of the key because the loader passes it on into the provider that the
    // accessor holds.
    if (IsSameAsCached(options) && wexaService == _wexaService) co_return _configurationAccessor;
    if (_configurationAccessor) TavoLogger::LogInfo(Loaders, "Invalid cached Configuration. Reloading Configuration");

    const bool isOnline = co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, token);
    token.ThrowIfCancellationRequested();
    const ServiceBackend environment = options.ServiceEnvironment;
    // Only these two environments fetch a keychain, and only online. PRODUCTION online and QA
    // offline, for example, both go straight to the loader.
    if (isOnline && (environment == ServiceBackend::PROTECTED || environment == ServiceBackend::QA))
        co_await EnsureWexaKeys(environment, wexaService, token);

    _configurationAccessor = co_await Make<ConfigurationLoader>(options, wexaService)->Load(token);
    _options = options;
    _wexaService = wexaService;
    co_return _configurationAccessor;
}

// The accessor is tested first, so an empty cache never matches, whatever its default options
// hold. Locales are compared without case: "en-US" matches a cached "en-us".
bool ConfigurationAccessorCache::IsSameAsCached(const ConfigurationLoaderOptions& options) const {
    return _configurationAccessor && options.HasSameSource(_options) &&
           Strings::EqualsIgnoreCase(options.Locale, _options.Locale) &&
           options.UseBrickRevisioning == _options.UseBrickRevisioning &&
           options.ConfigsFromResources == _options.ConfigsFromResources;
}

// A null service or a missing keychain ends in an error line, not an exception, and the caller
// goes on to load the configuration. What RetrieveValidKeychain itself throws does reach the
// caller.
Task<> ConfigurationAccessorCache::EnsureWexaKeys(ServiceBackend serviceEnvironment, Ref<IQudaWexaService> service,
                                                  CancellationToken token) {
    TavoLogger::LogInfo(WEXA, "Loading wexa tokens for {0}", serviceEnvironment);
    if (service)
        co_await Require(service->SetTimeout(KEYCHAIN_TIMEOUT_SECONDS))
            .RetrieveValidKeychain(serviceEnvironment, token);

    // The entries are secret, so the line names only their type.
    if (service && service->GetLoadedKeychainForEnvironment(serviceEnvironment))
        TavoLogger::LogInfo(WEXA, "Loaded WEXA keychain :{0}", TypeOf<IQudaWexaService::Entries>().Name());
    else
        TavoLogger::LogError(WEXA, "failed to load wexa tokens for {0}", serviceEnvironment);
}

Task<Ref<GlobalDataAccessor>> GlobalDataAccessorCache::Get(GlobalDataAccessorCacheOptions options,
                                                           Ref<ConfigurationAccessor> configurationAccessor,
                                                           CancellationToken token) {
    if (IsSameAsCached(options)) co_return _globalDataAccessor;

    // The configuration carries both values as text. Text that does not parse turns the survey
    // off, or gives condition 0, and does not fail the load.
    const bool enableNPS = Numbers::TryParse<bool>(configurationAccessor->EnableNPS).value_or(false);
    const int completionCondition = Numbers::TryParse<int>(configurationAccessor->NPSCompletionCondition).value_or(0);
    const auto loader = Make<GlobalDataLoader>(enableNPS, options.EnableConflictingElements, options.Language,
                                               configurationAccessor->Provider, completionCondition);
    _globalDataAccessor = co_await loader->Load(token);
    _options = options;
    co_return _globalDataAccessor;
}

// EnableConflictingElements belongs to the key because the loader requests the element data only
// when it is on; data loaded without it would lack that part.
bool GlobalDataAccessorCache::IsSameAsCached(const GlobalDataAccessorCacheOptions& options) const {
    return _globalDataAccessor && options.HasSameSource(_options) &&
           Strings::EqualsIgnoreCase(options.Locale, _options.Locale) &&
           Strings::EqualsIgnoreCase(options.Language, _options.Language) &&
           options.EnableConflictingElements == _options.EnableConflictingElements &&
           options.EnableNPS == _options.EnableNPS;
}

BiLoadManager::BiLoadManager(BiLoadManagerOptions options, Ref<IQudaWexaService> qudaWexaService)
    : _options(std::move(options)), _qudaWexaService(std::move(qudaWexaService)) {}

void BiLoadManager::Construct() { Persistence = PersistenceFactory::CreatePlayerPrefsPersistence(); }

// This affects every manager, not one: whichever asks next loads the configuration and global data
// again.
void BiLoadManager::Initialize() {
    configurationAccessorCache = {};
    globalDataAccessorCache = {};
}

Task<Ref<ConfigurationAccessor>> BiLoadManager::GetConfigurationAccessor(CancellationToken token) {
    return configurationAccessorCache.Get(ConfigurationLoaderOptions(_options), _qudaWexaService, token);
}

// The configuration is asked for on each call, since a miss in the second cache needs its
// provider. When both caches match, neither step loads anything.
Task<Ref<GlobalDataAccessor>> BiLoadManager::GetGlobalDataAccessor(CancellationToken token) {
    const Ref<ConfigurationAccessor> configuration = co_await GetConfigurationAccessor(token);
    co_return co_await globalDataAccessorCache.Get(GlobalDataAccessorCacheOptions(_options), configuration, token);
}

// Each call makes a new loader, even for a product already asked for, and records it so that
// DisableBags and Dispose can reach it.
Task<Ref<SkuLoader>> BiLoadManager::GetSkuLoader(CancellationToken token, std::string skuId,
                                                 Ref<FranchiseFactory> franchiseFactory, std::string subModelVxId,
                                                 std::string revision) {
    const Ref<GlobalDataAccessor> globalData = co_await GetGlobalDataAccessor(token);
    const SkuLoaderOptions options(_options, skuId, subModelVxId, revision);
    co_return _skuLoaders.emplace_back(Make<SkuLoader>(options, globalData, franchiseFactory, token));
}

// This loader is not recorded: it takes the bags setting as it stands now, and a later DisableBags
// or Dispose on the manager does not touch it.
Task<Ref<SubBuildLoader>> BiLoadManager::GetSubBuildLoader(Ref<SubModelInfo> subModelInfo, std::string skuId,
                                                           CancellationToken token) {
    const Ref<GlobalDataAccessor> globalData = co_await GetGlobalDataAccessor(token);
    co_return Make<SubBuildLoader>(subModelInfo, skuId, _options.EnableConflictingElements, _options.DisableBags,
                                   globalData);
}

// Needs no manager but goes through the same two caches, so differing options replace what a
// running experience had cached, and its next request loads again.
Task<std::vector<SkuPerformanceConfigModel>>
BiLoadManager::GetSkuPerformanceConfig(ConfigurationLoaderOptions configOptions,
                                       GlobalDataAccessorCacheOptions globalDataOptions, Ref<IQudaWexaService> service,
                                       CancellationToken token) {
    const Ref<ConfigurationAccessor> configuration =
        co_await configurationAccessorCache.Get(configOptions, service, token);
    const Ref<GlobalDataAccessor> globalData =
        co_await globalDataAccessorCache.Get(globalDataOptions, configuration, token);
    co_return globalData->SkuPerformanceConfig;
}

// Both steps are needed: the options serve loaders made later, and the loop reaches those already
// handed out.
void BiLoadManager::DisableBags(bool disableBags) {
    _options.DisableBags = disableBags;
    for (const Ref<SkuLoader>& loader : _skuLoaders) loader->SetDisableBags(disableBags);
}

// The list is emptied before the first loader is disposed, so a repeated call finds nothing left
// to dispose.
void BiLoadManager::Dispose() {
    for (const Ref<SkuLoader>& loader : std::exchange(_skuLoaders, {})) loader->Dispose();
}

} // namespace QudaPlatform
