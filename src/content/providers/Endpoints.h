#pragma once

#include <map>
#include <optional>
#include <string>

#include "services/settings/ServiceBackend.h"

namespace QudaPlatform {

/// The addresses of the content service in one environment, as the configuration gave them.
class BaseEndpoints {
public:
    static constexpr const char* PreferencesXML = "BasePrefs";
    static constexpr const char* VersionTXT = "BaseVersion";

    const ServiceBackend ServiceEnvironment;

    explicit BaseEndpoints(ServiceBackend serviceEnvironment) : ServiceEnvironment(serviceEnvironment) {}
    virtual ~BaseEndpoints() = default;

    /// The first one for a backend wins.
    void AddService(ServiceBackend backend, const std::string& url);
    /// The last one of a name wins.
    void AddEndpoint(const std::string& name, std::string value);
    std::optional<std::string> TryGetEndpoint(const std::string& identifier) const;

    std::string LiveConfigurationGOURL() const;
    std::string QAConfigurationGOURL() const;
    std::string DevConfigurationGOURL() const;
    std::string DecorationEndpoint() const;
    std::string GeometryEndpoint() const;
    std::string StickerEndpoint() const;
    std::string ManifestEndpoint() const;
    /// The environment's service; empty when it has none.
    std::string Microservice() const;
    std::string PostMicroservice() const { return Named("quda-content-post-service"); }

protected:
    /// Empty when the configuration has none of that name.
    std::string Named(const std::string& name) const { return TryGetEndpoint(name).value_or(""); }

private:
    std::map<ServiceBackend, std::string> _services;
    std::map<std::string, std::string> _endpoints;
};

/// Adds the instructions service and the platform's named endpoints. The service is particular about letter case.
class QudaEndpoints final : public BaseEndpoints {
public:
    static constexpr const char* PreferencesXML = "QUDAPrefs";

    using BaseEndpoints::BaseEndpoints;

    /// The first one for a backend wins.
    void AddStepImageBaseUrlForEnvironment(ServiceBackend backend, std::string url);
    std::string StepImagesBaseUrl() const;
    void SetCustomerSupportUrl(std::string url) { _customerSupportUrl = std::move(url); }
    const std::string& CustomerSupportUrl() const { return _customerSupportUrl; }

    std::string BIEndpoint() const { return Microservice() + "/buildinginstructions"; }
    std::string BISpecificEndpoint() const { return BIEndpoint() + "/specific"; }
    std::string BIBatchSpecificEndpoint() const { return BIEndpoint() + "/batchspecific"; }
    std::string Enrichment() const { return BIEndpoint() + "/enrichment"; }
    std::string DependencyGraph() const { return Microservice() + "/buildingInstructions/dependencygraph"; }
    std::string ConflictingElements() const { return Microservice() + "/conflictingelements"; }
    std::string MaterialLibrary() const { return Microservice() + "/SpecialMaterials"; }
    std::string MiscData() const { return Microservice() + "/Misc"; }
    std::string MiscDataSave() const;
    std::string MiscDataDelete() const;

    /// Throws `KeyNotFoundException` when it is not configured; the other named ones are empty then.
    std::string StickerRotations() const;
    std::string SkuPerformanceConfigs() const { return Named("sku_performance_configs"); }
    std::string OrlapProductsEndpoint() const { return Named("orlap_products"); }
    std::string VNConfiguration() const { return Named("varnel_config"); }
    std::string NPSCard(bool free, const std::string& language) const;

private:
    std::string _customerSupportUrl;
    std::map<ServiceBackend, std::string> _stepImageBaseUrls;
};

/// The content service of each backend, for tools that run without a configuration.
namespace TestEndpoints {

std::string GetEnvironmentEndpoint(ServiceBackend backend);
std::string GetBiEndpoint(ServiceBackend backend);
std::string GetBrickEndpoint(ServiceBackend backend);
std::string GetBackendUrl(ServiceBackend backend);
std::string GetEnrichmentEndpoint(ServiceBackend backend);

} // namespace TestEndpoints

} // namespace QudaPlatform
