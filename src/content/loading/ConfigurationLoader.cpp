/*
 * Loads the configuration document and turns it into an asset provider with its endpoints filled,
 * plus the document's switches as an accessor. The provider comes first and is used to fetch the
 * very document that then fills its endpoints, so it is complete only once Load has finished. A
 * missing required section stops the load with an exception, while an unknown environment name is
 * logged and skipped.
 */
#include "content/loading/ConfigurationLoader.h"

#include <functional>

#include "content/assets/BundleManifest.h"
#include "content/assets/TextAsset.h"
#include "content/configuration/Configuration.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/host-services/IQudaWexaService.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace QudaPlatform {

namespace {

/// The provider's culture, whatever the locale.
constexpr const char* PROVIDER_CULTURE = "en-us";

// The result refers into the optional itself, so the document must outlive it; Load keeps its
// container alive for that reason.
template <class T>
const T& Required(const std::optional<T>& value, std::string_view key) {
    if (!value) throw FormatException(Format("The configuration document has no '{0}'.", key));
    return *value;
}

// An entry whose environment name matches no ServiceBackend is passed over, so one unfamiliar name
// does not cost the remaining entries.
template <class Add>
void AddByEnvironment(const std::vector<ServiceForEnvironment>& services, std::string_view kind, Add add) {
    for (const ServiceForEnvironment& service : services) {
        if (const auto backend = EnumFromName<ServiceBackend>(service.Environment, true))
            add(*backend, service.Url);
        else
            Log::Error(Format("ConfigrationLoader Unknown {0} environment type -> {1}", kind, service.Environment));
    }
}

void FillEndpoints(QudaEndpoints& endpoints, const Configuration& configuration) {
    AddByEnvironment(Required(configuration.QudaServices, "qudaservices"), "qudaservices",
                     std::bind_front(&QudaEndpoints::AddService, &endpoints));
    for (const ConfigAsset& asset : Required(configuration.Assets, "assets"))
        endpoints.AddEndpoint(asset.Name, asset.Url);
    endpoints.SetCustomerSupportUrl(configuration.CustomerSupportUrl);
    // This list is not wrapped in Required: when it is empty, nothing is added and the load
    // continues.
    AddByEnvironment(configuration.StepImageBaseUrls, "stepimageservice",
                     std::bind_front(&QudaEndpoints::AddStepImageBaseUrlForEnvironment, &endpoints));
}

} // namespace

ConfigurationLoader::ConfigurationLoader(ConfigurationLoaderOptions options, Ref<IQudaWexaService> wexaService)
    : _options(std::move(options)), _wexaService(std::move(wexaService)) {}

// The endpoints start out knowing only the service environment; Load adds the addresses to this
// same object later. The options' locale is not used here, but only to ask for the document.
Ref<QudaAssetProvider> ConfigurationLoader::MakeProvider() const {
    const auto provider = Make<QudaAssetProvider>(
        _options.ConfigLoadMethod, _options.ModelLoadMethod, _options.ResourcesLoadMethod, _options.WebEnvironment,
        std::make_shared<BundleManifest>(), std::make_shared<QudaEndpoints>(_options.ServiceEnvironment),
        _options.UseBrickRevisioning, _wexaService, PROVIDER_CULTURE, _options.SaveToDisk);
    provider->LoadEnrichmentFromResources = _options.LoadEnrichmentFromResources;
    return provider;
}

Task<Ref<ConfigurationAccessor>> ConfigurationLoader::Load(CancellationToken token) {
    const Ref<QudaAssetProvider> provider = MakeProvider();
    // The override applies to this one request; the provider keeps the load methods it was made
    // with for everything else.
    const LoadMethod overrideMethod = _options.ConfigsFromResources ? LoadMethod::RESOURCES : LoadMethod::NONE;
    const Ref<JsonAsset> document = provider->ConfigurationAsset(_options.Locale, "", CONFIG_PATH, overrideMethod);
    if (!document) throw FormatException("There is no configuration document.");
    // Read on the worker that checks it, since a large one takes long.
    document->ReadOnWorker([](std::string_view text) { return Json::Deserialize<ConfigurationContainer>(text); });
    co_await RequestOperatorAsync::LoadEntity(document, token);

    // Read already, unless the asset was given its text.
    auto container = document->Reading<ConfigurationContainer>();
    // Either way the result is a shared constant container, so the steps below need not know where
    // the text was read.
    if (!container)
        container = std::make_shared<const ConfigurationContainer>(
            Json::Deserialize<ConfigurationContainer>(document->JsonText));
    const Configuration& configuration = Required(container->Configuration, "configuration");
    FillEndpoints(*provider->QudaEndpoints(), configuration);
    provider->NpsUrl = configuration.NpsUrl;

    const CustomValues& values = Required(configuration.CustomValues, "customvalues");
    const auto accessor = Make<ConfigurationAccessor>();
    // Both switches stay text here; the global data cache parses them and supplies the fallbacks.
    accessor->NPSCompletionCondition = values.NpsCompletionCondition;
    accessor->EnableNPS = values.EnableNps;
    accessor->Provider = provider;
    accessor->AbTestFrameworkConfig = GetAbTestConfig(configuration);
    co_return accessor;
}

AbTestFrameworkConfig ConfigurationLoader::GetAbTestConfig(const Configuration& configuration) {
    return {configuration.AbTests};
}

} // namespace QudaPlatform
