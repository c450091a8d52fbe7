/*
 * Builds service addresses from two sources: maps filled through the Add methods, and origins read
 * from Settings at the time of the call. Everything that goes through Microservice() uses the
 * entry of ServiceEnvironment, so the service of that backend has to be added before those
 * addresses are asked for. The functions of TestEndpoints need no object, as they join an origin
 * from the settings with fixed paths.
 */
#include "content/providers/Endpoints.h"

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"
#include "engine/storage/Settings.h"
#include "framework/helpers/TextHelpers.h"

namespace QudaPlatform {

namespace {

constexpr const char* API_PATH = "/api/v1";
constexpr const char* CONFIGURATION_LINK = "/go/313";

// `origin` is the settings key without its prefix, so "qa" reads "origins.qa".
std::string At(const std::string& origin, const std::string& path) {
    return Utils::UrlCombine(Settings::GetString("origins." + origin), path);
}

} // namespace

// The version path goes in here, so whatever builds on Microservice() has it already: "host" is
// stored as "host/api/v1".
void BaseEndpoints::AddService(ServiceBackend backend, const std::string& url) {
    _services.emplace(backend, url + API_PATH);
}

void BaseEndpoints::AddEndpoint(const std::string& name, std::string value) { _endpoints[name] = std::move(value); }

std::optional<std::string> BaseEndpoints::TryGetEndpoint(const std::string& identifier) const {
    const std::string* url = Find(_endpoints, identifier);
    return url ? std::optional(*url) : std::nullopt;
}

std::string BaseEndpoints::LiveConfigurationGOURL() const { return At("live", CONFIGURATION_LINK); }

std::string BaseEndpoints::QAConfigurationGOURL() const { return At("qa", CONFIGURATION_LINK); }

std::string BaseEndpoints::DevConfigurationGOURL() const { return At("dev", CONFIGURATION_LINK); }

std::string BaseEndpoints::DecorationEndpoint() const { return Utils::UrlCombine(Microservice(), "/decorations/"); }

std::string BaseEndpoints::GeometryEndpoint() const { return Utils::UrlCombine(Microservice(), "/bricks/"); }

std::string BaseEndpoints::StickerEndpoint() const { return Utils::UrlCombine(Microservice(), "/stickersheets/"); }

std::string BaseEndpoints::ManifestEndpoint() const {
    return Utils::UrlCombine(Microservice(), "/assetbundles/specificmanifest");
}

// Services of other backends stay in the map but are not read here.
std::string BaseEndpoints::Microservice() const { return ValueOr(_services, ServiceEnvironment); }

void QudaEndpoints::AddStepImageBaseUrlForEnvironment(ServiceBackend backend, std::string url) {
    _stepImageBaseUrls.emplace(backend, std::move(url));
}

// The same lookup as in Microservice(), but in a map that AddService does not fill.
std::string QudaEndpoints::StepImagesBaseUrl() const { return ValueOr(_stepImageBaseUrls, ServiceEnvironment); }

// The origin is a setting, so this address does not follow ServiceEnvironment. At() adds no
// version path, which is why it is spelled out.
std::string QudaEndpoints::MiscDataSave() const { return At("miscData", "/api/v1/Misc/save-misc"); }

std::string QudaEndpoints::MiscDataDelete() const { return At("miscData", "/api/v1/Misc/delete-misc"); }

std::string QudaEndpoints::StickerRotations() const {
    // Named() would turn a missing entry into an empty string, and there would be nothing left to
    // throw on.
    if (const auto url = TryGetEndpoint("stickersrotation")) return *url;
    throw KeyNotFoundException("The configuration has no endpoint 'stickersrotation'.");
}

std::string QudaEndpoints::NPSCard(bool free, const std::string& language) const {
    // A free card in "en" is looked up as "npscard_available_en".
    return Named((free ? "npscard_available_" : "npscard_taken_") + language);
}

std::string TestEndpoints::GetEnvironmentEndpoint(ServiceBackend backend) {
    // Built on the first call and kept. These are whole settings keys, so At() with its prefix is
    // not used.
    static const std::map<ServiceBackend, std::string> ORIGINS{{ServiceBackend::PRODUCTION, "origins.productionApi"},
                                                               {ServiceBackend::PROTECTED, "origins.protectedApi"},
                                                               {ServiceBackend::QA, "origins.qaApi"},
                                                               {ServiceBackend::DEV, "origins.devApi"}};
    const std::string* setting = Find(ORIGINS, backend);
    return setting ? Settings::GetString(*setting) : "";
}

std::string TestEndpoints::GetBackendUrl(ServiceBackend backend) {
    // The closing slash lets the callers append a bare name: "host" becomes "host/api/v1/", then
    // "host/api/v1/bricks".
    return GetEnvironmentEndpoint(backend) + API_PATH + "/";
}

std::string TestEndpoints::GetBiEndpoint(ServiceBackend backend) {
    return GetBackendUrl(backend) + "BuildingInstructions";
}

std::string TestEndpoints::GetBrickEndpoint(ServiceBackend backend) { return GetBackendUrl(backend) + "bricks"; }

std::string TestEndpoints::GetEnrichmentEndpoint(ServiceBackend backend) {
    return GetBiEndpoint(backend) + "/fpenrichment";
}

} // namespace QudaPlatform
