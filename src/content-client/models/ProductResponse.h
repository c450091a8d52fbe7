/*
 * Describes a product and the building instructions under it, each with its own addresses,
 * revision and paths. An instruction's `Id` and `Revision` also serve the queries for its
 * enrichment and asset bundles, so they matter beyond display. Flags such as `HasEnrichment` stand
 * beside the addresses they concern, and nothing here keeps a flag and its address in step.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/text/DateTime.h"

namespace QudaApiClient::Models {

struct ExistsResponse {
    bool Exists = false;

    DESCRIBE(ExistsResponse, Exists)
};

struct SuitabilityResponse {
    std::string Description;
    // Both bounds start at 0, so an unset range reads as 0 to 0; nothing here ensures that `From`
    // is at most `To`.
    std::int32_t From = 0;
    std::int32_t To = 0;

    DESCRIBE(SuitabilityResponse, Description, From, To)
};

struct BuildingInstructionPathResponse {
    std::string Name;
    std::string ImageUrl;
    std::string CoverImageUrl;
    std::string VideoUrl;

    DESCRIBE(BuildingInstructionPathResponse, Name, ImageUrl, CoverImageUrl, VideoUrl)
};

struct BuildingInstructionResponse {
    std::string Name;
    // The enrichment query skips an instruction without an id or revision, so an empty one yields
    // no result record.
    std::string Id;
    std::string Url;
    std::string EnrichmentUrl;
    std::string TargetPlatform;
    std::string StyledThemeUrl;
    bool HasEnrichment = false;
    bool HasEnrichmentRevisionMismatch = false;
    std::string ImageUrl;
    Engine::DateTime LastModifiedDate;
    std::string Revision;
    std::string CoverImageUrl;
    std::string VideoUrl;
    std::string Maturity;
    std::string ModelImageMode;
    std::string CYPImageMode;
    std::vector<Models::BuildingInstructionPathResponse> Paths;

    DESCRIBE(BuildingInstructionResponse, Name, Id, Url, EnrichmentUrl, TargetPlatform, StyledThemeUrl, HasEnrichment,
             HasEnrichmentRevisionMismatch, ImageUrl, LastModifiedDate, Revision, CoverImageUrl, VideoUrl, Maturity,
             ModelImageMode, CYPImageMode, Paths)
};

/// A product and its building instructions.
struct ProductResponse {
    std::string ProductNumber;
    // None means that no suitability was given, unlike a present range of 0 to 0.
    std::optional<Models::SuitabilityResponse> Suitability;
    bool HasDependencyGraph = false;
    std::string DependencyGraphUrl;
    std::vector<Models::BuildingInstructionResponse> BuildingInstructions;

    DESCRIBE(ProductResponse, ProductNumber, Suitability, HasDependencyGraph, DependencyGraphUrl, BuildingInstructions)
};

// Identifies the instruction and revision only; it holds no image and no address of one.
struct BuildingInstructionGeneratedStepImageResponse {
    std::string ProductNumber;
    std::string BuildingInstructionId;
    std::string Revision;

    DESCRIBE(BuildingInstructionGeneratedStepImageResponse, ProductNumber, BuildingInstructionId, Revision)
};

} // namespace QudaApiClient::Models
