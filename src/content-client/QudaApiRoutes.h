/*
 * Offers the content service's routes in two forms: free functions that return a relative address,
 * and a builder that puts one base address in front of the same routes. The builder's methods
 * repeat the names, parameters and defaults of the free functions and forward to them, so paths
 * and escaping are decided in one place. Nothing here sends a request or checks a value; both
 * forms just return strings. A route added to one form has to be added to the other as well to be
 * available in both.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content-client/models/PlatformRequest.h"
#include "engine/text/Guid.h"

namespace QudaApiClient {

using Models::PlatformRequest;

/// The relative address (path and query) of every route of the content service. Values are escaped as URI data;
/// an optional value that is empty leaves its part out.
namespace QudaApiRoutes {

// The three text values are neighbours of the same type, so the compiler does not notice swapped
// arguments; the order is product, instruction, revision here and in the other routes that take
// all three.
std::string AssetBundleManifest(std::string_view productNumber, std::string_view buildingInstructionId,
                                std::string_view revision, PlatformRequest platform);
std::string Avatars();
// The id is the last path segment. An empty one leaves "/api/v1/Avatars/", which is not the
// address that Avatars gives.
std::string AvatarsByTheme(std::string_view themeId);
// Without a revision the query holds the platform alone.
std::string Brick(std::string_view id, PlatformRequest platform, std::string_view revision = {});
// Puts the product number in the path, while BuildingInstructions puts it in the query.
std::string BuildingInstructionExists(std::string_view productNumber);
std::string BuildingInstructions(std::string_view productNumber);
// The revision has no default: an empty one is still sent, as "Revision=" with nothing after it.
std::string SpecificBuildingInstruction(std::string_view productNumber, std::string_view buildingInstructionId,
                                        std::string_view revision);
std::string BatchBuildingInstructions(std::string_view productNumber, const std::vector<std::string>& instructions);
std::string SkuList();
// Of the four values, only an empty language drops out of the address together with its key.
std::string Enrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                       std::string_view revision, std::string_view language = {});
std::string StyledTheme(std::string_view productNumber);
std::string FpEnrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                         std::string_view revision);
// Takes a number where the other routes take the product number as text, so leading zeros cannot
// be kept: "0123" read as a decimal number gives "123".
std::string DependencyGraph(std::int32_t productNumber);
std::string GeneratedImages(std::string_view productNumber = {});
std::string ConflictingElements();
std::string Decoration(std::string_view id, PlatformRequest platform, std::string_view revision = {});
std::string MaterialLibrary();
// The second value is a model id, not the building instruction id that other routes take in this
// place.
std::string Misc(std::string_view productNumber, std::string_view modelId, std::string_view revision);
// Has no revision, unlike the other routes that take an id and a platform.
std::string Recipe(std::string_view id, PlatformRequest platform);
std::string FlinderEnrichment(std::string_view productNumber, std::string_view buildingInstructionId,
                              std::string_view revision, std::string_view language = {});
std::string SpecialMaterials();
std::string Status(std::string_view apiVersion = {});
std::string StickerSheet(std::string_view id, PlatformRequest platform, std::string_view revision = {});
std::string ThemeStylingById(const Engine::Guid& id);

} // namespace QudaApiRoutes

/// The absolute addresses of the routes under one base address.
class QudaApiRouteBuilder {
public:
    /// Every trailing "/" goes, so that the routes follow with exactly one.
    explicit QudaApiRouteBuilder(std::string_view baseUrl);

    // The base without its trailing slashes, so it may differ from the text given to the
    // constructor. The reference is valid as long as the builder lives.
    const std::string& BaseUrl() const { return _baseUrl; }

    // clang-format off
    std::string AssetBundleManifest(std::string_view productNumber, std::string_view buildingInstructionId, std::string_view revision, PlatformRequest platform) const { return _baseUrl + QudaApiRoutes::AssetBundleManifest(productNumber, buildingInstructionId, revision, platform); }
    // The namespace must be spelled out in these methods: inside the class the bare name finds the
    // method itself, which would then call itself without end.
    std::string Avatars() const { return _baseUrl + QudaApiRoutes::Avatars(); }
    std::string AvatarsByTheme(std::string_view themeId) const { return _baseUrl + QudaApiRoutes::AvatarsByTheme(themeId); }
    // The default is repeated because a method does not take over that of the function it calls.
    // The two must be changed together, or the same call would give different addresses in the two
    // forms.
    std::string Brick(std::string_view id, PlatformRequest platform, std::string_view revision = {}) const { return _baseUrl + QudaApiRoutes::Brick(id, platform, revision); }
    std::string BuildingInstructionExists(std::string_view productNumber) const { return _baseUrl + QudaApiRoutes::BuildingInstructionExists(productNumber); }
    std::string BuildingInstructions(std::string_view productNumber) const { return _baseUrl + QudaApiRoutes::BuildingInstructions(productNumber); }
    std::string SpecificBuildingInstruction(std::string_view productNumber, std::string_view buildingInstructionId, std::string_view revision) const { return _baseUrl + QudaApiRoutes::SpecificBuildingInstruction(productNumber, buildingInstructionId, revision); }
    // The list is passed on by reference and read during the call; the builder keeps nothing of
    // it.
    std::string BatchBuildingInstructions(std::string_view productNumber, const std::vector<std::string>& instructions) const { return _baseUrl + QudaApiRoutes::BatchBuildingInstructions(productNumber, instructions); }
    std::string SkuList() const { return _baseUrl + QudaApiRoutes::SkuList(); }
    std::string Enrichment(std::string_view productNumber, std::string_view buildingInstructionId, std::string_view revision, std::string_view language = {}) const { return _baseUrl + QudaApiRoutes::Enrichment(productNumber, buildingInstructionId, revision, language); }
    std::string StyledTheme(std::string_view productNumber) const { return _baseUrl + QudaApiRoutes::StyledTheme(productNumber); }
    std::string FpEnrichment(std::string_view productNumber, std::string_view buildingInstructionId, std::string_view revision) const { return _baseUrl + QudaApiRoutes::FpEnrichment(productNumber, buildingInstructionId, revision); }
    std::string DependencyGraph(std::int32_t productNumber) const { return _baseUrl + QudaApiRoutes::DependencyGraph(productNumber); }
    std::string GeneratedImages(std::string_view productNumber = {}) const { return _baseUrl + QudaApiRoutes::GeneratedImages(productNumber); }
    std::string ConflictingElements() const { return _baseUrl + QudaApiRoutes::ConflictingElements(); }
    std::string Decoration(std::string_view id, PlatformRequest platform, std::string_view revision = {}) const { return _baseUrl + QudaApiRoutes::Decoration(id, platform, revision); }
    std::string MaterialLibrary() const { return _baseUrl + QudaApiRoutes::MaterialLibrary(); }
    std::string Misc(std::string_view productNumber, std::string_view modelId, std::string_view revision) const { return _baseUrl + QudaApiRoutes::Misc(productNumber, modelId, revision); }
    std::string Recipe(std::string_view id, PlatformRequest platform) const { return _baseUrl + QudaApiRoutes::Recipe(id, platform); }
    std::string FlinderEnrichment(std::string_view productNumber, std::string_view buildingInstructionId, std::string_view revision, std::string_view language = {}) const { return _baseUrl + QudaApiRoutes::FlinderEnrichment(productNumber, buildingInstructionId, revision, language); }
    std::string SpecialMaterials() const { return _baseUrl + QudaApiRoutes::SpecialMaterials(); }
    // With the base "host" this gives "host/", or "host/?api-version=2" for version "2": the slash
    // that the constructor trimmed comes back with the route.
    std::string Status(std::string_view apiVersion = {}) const { return _baseUrl + QudaApiRoutes::Status(apiVersion); }
    std::string StickerSheet(std::string_view id, PlatformRequest platform, std::string_view revision = {}) const { return _baseUrl + QudaApiRoutes::StickerSheet(id, platform, revision); }
    std::string ThemeStylingById(const Engine::Guid& id) const { return _baseUrl + QudaApiRoutes::ThemeStylingById(id); }
    // clang-format on

private:
    // Set once by the constructor and changed by no method. It never ends in "/", and the routes
    // start with one, so plain joining gives a single slash between them. When it is empty, the
    // methods return the relative addresses.
    std::string _baseUrl;
};

} // namespace QudaApiClient
