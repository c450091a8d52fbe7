/*
 * Builds the relative addresses of the content service from fixed paths and the caller's values.
 * Helpers at the top hold the two shapes that recur: a query of product, instruction and revision,
 * and an id in the path with a platform in the query. Text from the caller passes through Escaped,
 * while the platform's name, the numeric product number and the GUID go in as they are. The
 * constructor at the end prepares the base address that these paths, which all start with "/", are
 * appended to.
 */
#include "content-client/QudaApiRoutes.h"

#include "engine/core/Describe.h"
#include "engine/text/Format.h"
#include "engine/text/Uri.h"

namespace QudaApiClient::QudaApiRoutes {
namespace {

// Keeps a value inside its own path segment or query pair: "a&b" becomes "a%26b", and a "/"
// becomes "%2F".
std::string Escaped(std::string_view value) { return Engine::Uri::EscapeDataString(value); }

std::string NameOf(PlatformRequest platform) { return Engine::EnumName(platform); }

/// "&key=value", or nothing for an empty value.
std::string OptionalPart(std::string_view separator, std::string_view key, std::string_view value) {
    // The caller picks the separator by position: "?" when this part opens the query, "&" when it
    // follows another. "&", "Language" and "en" give "&Language=en".
    return value.empty() ? std::string() : Engine::Format("{0}{1}={2}", separator, key, Escaped(value));
}

// All three pairs are written even when a value is empty, as in "&Revision=". The path goes in
// unescaped, since it holds slashes of its own. The query is already open at the end, so callers
// append further pairs with "&".
std::string InstructionQuery(std::string_view path, std::string_view productNumber,
                             std::string_view buildingInstructionId, std::string_view revision) {
    return Engine::Format("/api/v1/{0}?ProductNumber={1}&BuildingInstructionId={2}&Revision={3}", path,
                          Escaped(productNumber), Escaped(buildingInstructionId), Escaped(revision));
}

// For "Bricks", id "3001" and revision "2" the result is "/api/v1/Bricks/3001?Platform=", the
// platform's name, then "&Revision=2". Platform is always there, which is why the revision can
// safely start with "&".
std::string PlatformQuery(std::string_view path, std::string_view id, PlatformRequest platform,
                          std::string_view revision) {
    return Engine::Format("/api/v1/{0}/{1}?Platform={2}", path, Escaped(id), NameOf(platform)) +
           OptionalPart("&", "Revision", revision);
}

} // namespace

std::string AssetBundleManifest(std::string_view productNumber, std::string_view buildingInstructionId,
                                std::string_view revision, PlatformRequest platform) {
    return InstructionQuery("AssetBundles/specificmanifest", productNumber, buildingInstructionId, revision) +
           "&Platform=" + NameOf(platform);
}

std::string Avatars() { return "/api/v1/Avatars"; }

std::string AvatarsByTheme(std::string_view themeId) { return "/api/v1/Avatars/" + Escaped(themeId); }

std::string Brick(std::string_view id, PlatformRequest platform, std::string_view revision) {
    return PlatformQuery("Bricks", id, platform, revision);
}

std::string BuildingInstructionExists(std::string_view productNumber) {
    return "/api/v1/BuildingInstructions/exists/" + Escaped(productNumber);
}

std::string BuildingInstructions(std::string_view productNumber) {
    return "/api/v1/BuildingInstructions?ProductNumber=" + Escaped(productNumber);
}

std::string SpecificBuildingInstruction(std::string_view productNumber, std::string_view buildingInstructionId,
                                        std::string_view revision) {
    return InstructionQuery("BuildingInstructions/specific", productNumber, buildingInstructionId, revision);
}

// Repeats the key for each id, in the given order and with duplicates kept: product "10" with ids
// "a" and "b" ends in "?ProductNumber=10&Instructions=a&Instructions=b". An empty list still sends
// the key, with no value.
std::string BatchBuildingInstructions(std::string_view productNumber, const std::vector<std::string>& instructions) {
    std::string route = "/api/v1/BuildingInstructions/batchspecific?ProductNumber=" + Escaped(productNumber);
    // Escaped like every other value, so that an id cannot add query pairs of its own.
    if (instructions.empty()) return route + "&Instructions=";
    for (const std::string& id : instructions) route += "&Instructions=" + Escaped(id);
    return route;
}

std::string SkuList() { return "/api/v1/BuildingInstructions/skulist"; }

std::string Enrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                       std::string_view revision, std::string_view language) {
    return InstructionQuery("BuildingInstructions/enrichment", productNumber, buildingInstructionId, revision) +
           OptionalPart("&", "Language", language);
}

std::string StyledTheme(std::string_view productNumber) {
    return "/api/v1/BuildingInstructions/styledtheme?ProductNumber=" + Escaped(productNumber);
}

std::string FpEnrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                         std::string_view revision) {
    return InstructionQuery("BuildingInstructions/fpenrichment", productNumber, buildingInstructionId, revision);
}

// Digits, and a minus sign for a negative number, need no escaping.
std::string DependencyGraph(std::int32_t productNumber) {
    return "/api/v1/BuildingInstructions/dependencygraph/" + std::to_string(productNumber);
}

// The product number is the whole query here, so its part opens with "?"; without it the bare path
// remains.
std::string GeneratedImages(std::string_view productNumber) {
    return "/api/v1/BuildingInstructions/generatedimages" + OptionalPart("?", "productNumber", productNumber);
}

std::string ConflictingElements() { return "/api/v1/ConflictingElements"; }

std::string Decoration(std::string_view id, PlatformRequest platform, std::string_view revision) {
    return PlatformQuery("Decorations", id, platform, revision);
}

std::string MaterialLibrary() { return "/api/v1/MaterialLibrary"; }

// Has its own format because its second key is ModelId, where InstructionQuery would write
// BuildingInstructionId.
std::string Misc(std::string_view productNumber, std::string_view modelId, std::string_view revision) {
    return Engine::Format("/api/v1/Misc?ProductNumber={0}&ModelId={1}&Revision={2}", Escaped(productNumber),
                          Escaped(modelId), Escaped(revision));
}

// The empty revision makes PlatformQuery end after the platform.
std::string Recipe(std::string_view id, PlatformRequest platform) { return PlatformQuery("Recipe", id, platform, {}); }

std::string FlinderEnrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                              std::string_view revision, std::string_view language) {
    return InstructionQuery("Flinder/enrichment", productNumber, buildingInstructionId, revision) +
           OptionalPart("&", "Language", language);
}

std::string SpecialMaterials() { return "/api/v1/SpecialMaterials"; }

// Addresses the root, outside "/api/v1": no version gives "/", and "2" gives "/?api-version=2".
std::string Status(std::string_view apiVersion) { return "/" + OptionalPart("?", "api-version", apiVersion); }

std::string StickerSheet(std::string_view id, PlatformRequest platform, std::string_view revision) {
    return PlatformQuery("StickerSheets", id, platform, revision);
}

std::string ThemeStylingById(const Engine::Guid& id) { return "/api/v1/ThemeStylings/" + id.ToString(); }

} // namespace QudaApiClient::QudaApiRoutes

namespace QudaApiClient {

// Copies the base, so the caller's text need not outlive the builder. "host//" becomes "host"; a
// base of nothing but slashes ends up empty, where the loop stops.
QudaApiRouteBuilder::QudaApiRouteBuilder(std::string_view baseUrl) : _baseUrl(baseUrl) {
    while (_baseUrl.ends_with('/')) _baseUrl.pop_back();
}

} // namespace QudaApiClient
