#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/providers/LoadMethod.h"
#include "services/settings/AnimationsLoadingOverride.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform {

/// Where content comes from; by default, from the live service.
struct LoaderOptionsBase {
    ServiceBackend ServiceEnvironment = ServiceBackend::PRODUCTION;
    LoadMethod ConfigLoadMethod = LoadMethod::WEB;
    /// For recipes and instructions files.
    LoadMethod ModelLoadMethod = LoadMethod::WEB;
    LoadMethod ResourcesLoadMethod = LoadMethod::WEB;
    WebBackend WebEnvironment = WebBackend::LIVE;
    bool SaveToDisk = false;

    /// Whether both lead to the same content, wherever that is then stored.
    bool HasSameSource(const LoaderOptionsBase& other) const;
};

/// All that one experience asks of loading.
struct BiLoadManagerOptions : LoaderOptionsBase {
    std::string Locale = "en-us";
    std::string Language = "en";
    bool UseBrickRevisioning = true;
    bool ConfigsFromResources = false;
    bool EnableConflictingElements = true;
    bool EnableNPS = true;
    bool VumoInfoEnabled = false;
    /// Without a value, each sub-model's enrichment decides.
    std::optional<bool> DisableBags;
    std::string StylingUrl;
    QudaPlatform::AnimationsLoadingOverride AnimationsLoadingOverride = QudaPlatform::AnimationsLoadingOverride::NONE;

    /// Sets the language too.
    void SetLocale(std::string locale);
};

struct ConfigurationLoaderOptions : LoaderOptionsBase {
    explicit ConfigurationLoaderOptions(const BiLoadManagerOptions& options = {});

    std::string Locale;
    bool UseBrickRevisioning;
    bool ConfigsFromResources;
    bool LoadEnrichmentFromResources = false;
};

struct GlobalDataAccessorCacheOptions : LoaderOptionsBase {
    explicit GlobalDataAccessorCacheOptions(const BiLoadManagerOptions& options = {});

    std::string Locale;
    std::string Language;
    bool EnableConflictingElements;
    /// Only tells cached data apart: the configuration document switches the survey.
    bool EnableNPS;
};

struct SkuLoaderOptions {
    SkuLoaderOptions() = default;
    SkuLoaderOptions(const BiLoadManagerOptions& options, std::string skuId, std::string submodelVXID,
                     std::string revision);

    std::string SkuId;
    std::string SubmodelVXID;
    /// When set, the recipe is that of `SubmodelVXID` at this revision, and the filter is ignored.
    std::string Revision;
    /// Instruction ids with their revisions; empty for the whole product.
    std::vector<std::pair<std::string, std::string>> SubModelsFilter;
    std::string Locale;
    bool EnableConflictingElements = false;
    std::optional<bool> DisableBags;
    /// Replaces the styled theme of every instruction.
    std::string StylingUrl;
    QudaPlatform::AnimationsLoadingOverride AnimationsLoadingOverride = QudaPlatform::AnimationsLoadingOverride::NONE;
};

} // namespace QudaPlatform
