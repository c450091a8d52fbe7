/*
 * Turns the service lists of the co-building configuration into two tables, REST base and
 * WebSocket URL by environment, and answers endpoint questions from them. All reading happens in
 * the constructor, which throws when the document or one of its lists is absent, so an object that
 * exists has been through both lists. The current environment is just the key of each lookup:
 * changing it later selects another entry without reading the configuration again.
 */
#include "co-building/configuration/VarnelEndpoints.h"

#include "co-building/configuration/VarnelConfiguration.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// Only these spellings name an environment.
const std::map<std::string, ServiceBackend, std::less<>> ENVIRONMENT_NAMES{{"production", ServiceBackend::PRODUCTION},
                                                                           {"PRODUCTION", ServiceBackend::PRODUCTION},
                                                                           {"protected", ServiceBackend::PROTECTED},
                                                                           {"PROTECTED", ServiceBackend::PROTECTED},
                                                                           {"qa", ServiceBackend::QA},
                                                                           {"QA", ServiceBackend::QA},
                                                                           {"dev", ServiceBackend::DEV},
                                                                           {"DEV", ServiceBackend::DEV}};

// The result refers into the caller's optional and is valid as long as that is. A list that is
// present but empty passes; its lookups then find nothing.
const std::vector<ServiceForEnvironment>& Required(const std::optional<std::vector<ServiceForEnvironment>>& services,
                                                   std::string_view key) {
    if (!services) throw FormatException(Format("The co-building configuration has no '{0}'.", key));
    return *services;
}

/// The first entry of an environment wins.
void Fill(std::map<ServiceBackend, std::string>& urls, const std::vector<ServiceForEnvironment>& services,
          std::string_view kind, std::string_view suffix) {
    for (const ServiceForEnvironment& service : services) {
        const auto found = ENVIRONMENT_NAMES.find(service.Environment);
        // A bad name costs its own entry and no other. The match is by exact case, so "Qa" is
        // logged and skipped although "qa" and "QA" are both known.
        if (found == ENVIRONMENT_NAMES.end()) {
            Log::Error(Format("VarnelEndpoints Unknown {0} backend environment: {1}", kind, service.Environment));
            continue;
        }
        // Two spellings share one key, so a list with "qa" and then "QA" keeps the URL of "qa".
        urls.try_emplace(found->second, service.Url + std::string(suffix));
    }
}

} // namespace

VarnelEndpoints::VarnelEndpoints(ServiceBackend environment, const VarnelConfiguration& configuration)
    : _environment(environment) {
    if (!configuration.JsonConfiguration) throw FormatException("There is no co-building configuration.");
    const VarnelJsonConfiguration& document = *configuration.JsonConfiguration;
    // Each list is checked just before it is read. If the second is absent, the throw leaves no
    // half-filled object behind, as the constructor has not finished.
    Fill(_restBases, Required(document.SembraServices, "sembraServices"), "AddService", "/api/v1");
    Fill(_webSocketUrls, Required(document.SembraSocketServices, "sembraSocketServices"), "AddSocketService", "");
}

std::string VarnelEndpoints::GetWebSocketEndPoint() const {
    const auto found = _webSocketUrls.find(_environment);
    return found == _webSocketUrls.end() ? std::string() : found->second;
}

std::string VarnelEndpoints::RestBase() const {
    const auto found = _restBases.find(_environment);
    return found == _restBases.end() ? std::string() : found->second;
}

} // namespace QudaPlatform::CoBuilding
