// The app's configuration from the content service, read as its loader reads it: the document, the members that the
// loader insists on, the A/B tests and the endpoints by environment.

#include "content/configuration/Configuration.h"
#include "content/loading/ConfigurationLoader.h"
#include "content/providers/Endpoints.h"
#include "engine/core/Describe.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"

// Parses the input as a configuration and feeds its parts to the test reader and the endpoint
// table. Text that fails with a JsonException, or that has no configuration, ends the run
// normally; any other exception leaves the function and counts as a finding. Results are dropped,
// since the run is about getting through without a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QudaPlatform;
    ConfigurationContainer container;
    try {
        container = Engine::Json::Deserialize<ConfigurationContainer>(Fuzzing::AsText(data, size));
    } catch (const Engine::JsonException&) {
        return 0;
    }
    if (!container.Configuration) return 0;
    const Configuration& configuration = *container.Configuration;
    ConfigurationLoader::GetAbTestConfig(configuration);
    QudaEndpoints endpoints(ServiceBackend::PRODUCTION);
    // value_or returns a vector by value, which the loop keeps alive while service refers into it.
    // Environments that match no backend are skipped.
    for (const ServiceForEnvironment& service :
         configuration.QudaServices.value_or(std::vector<ServiceForEnvironment>{}))
        if (const auto backend = Engine::EnumFromName<ServiceBackend>(service.Environment, true))
            endpoints.AddService(*backend, service.Url);
    for (const ConfigAsset& asset : configuration.Assets.value_or(std::vector<ConfigAsset>{}))
        endpoints.AddEndpoint(asset.Name, asset.Url);
    for (const ServiceForEnvironment& service : configuration.StepImageBaseUrls)
        if (const auto backend = Engine::EnumFromName<ServiceBackend>(service.Environment, true))
            endpoints.AddStepImageBaseUrlForEnvironment(*backend, service.Url);
    // The lookups come last, so they work on a table already filled from the input.
    endpoints.StepImagesBaseUrl();
    endpoints.TryGetEndpoint("hoym_compatibility");
    return 0;
}
