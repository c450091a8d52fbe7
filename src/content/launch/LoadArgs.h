#pragma once

#include "content/providers/LoadMethod.h"
#include "engine/core/Collections.h"
#include "engine/core/Handle.h"

#include <memory>
#include <optional>
#include <string>

namespace QudaPlatform {

class IQudaWexaService;
class IScreenshotController;
struct EnrichmentDataModel;

/// The user of a launch that names none.
inline constexpr auto NIL_USER_ID = "00000000-0000-0000-0000-000000000000";

/// What one experience is to load, for whom, and from where.
struct LoadArgs {
    std::string SkuId;
    /// The sub-model to open, if the host has chosen one.
    std::string SubmodelVXID;
    std::string Revision;
    /// A built-in theme to force; empty or "none" for the product's own.
    std::string FranchiseOverride;
    std::string TavoUserGuid = NIL_USER_ID;
    bool Continue = false;
    bool IgnoreProgress = false;
    /// Does without the story and enrichment service.
    bool NoFlinder = false;
    LoadMethod ConfigLoadMethod = LoadMethod::WEB;
    LoadMethod ModelLoadMethod = LoadMethod::WEB;
    LoadMethod ResourcesLoadMethod = LoadMethod::WEB;
    ServiceBackend ServiceEnvironment = ServiceBackend::PRODUCTION;
    WebBackend WebEnvironment = WebBackend::LIVE;
    /// Empty when the host named none.
    std::string Locale = "en-us";
    Engine::Ref<IQudaWexaService> QudaWexaService;
    /// Enrichment that is already at hand, by sub-model id.
    std::optional<Engine::OrderedMap<std::string, std::shared_ptr<EnrichmentDataModel>>> EnrichmentModel;
    /// The exporter of a developer's batch run, which opens one path at once instead of the mode's screen.
    Engine::Ref<IScreenshotController> ScreenshotController;

    DESCRIBE(LoadArgs, SkuId, SubmodelVXID, Revision, FranchiseOverride, TavoUserGuid, Continue, IgnoreProgress,
             NoFlinder, ConfigLoadMethod, ModelLoadMethod, ResourcesLoadMethod, ServiceEnvironment, WebEnvironment,
             Locale)

    std::string GetLanguage() const { return Locale.substr(0, 2); }
    std::string ToString() const;
};

} // namespace QudaPlatform
