#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "timeline-data/ImageMode.h"

namespace QudaPlatform {

/// A path of a sub-model, with the address of its cover.
struct BIPath {
    std::string Name;
    std::string ImageUrl;
    DESCRIBE(BIPath, Name, ImageUrl)
};

/// What the content service knows of a product's models.
struct SkuRecipe {
    /// The bounds are decimal numbers.
    struct AgeRange {
        std::string Description;
        std::string From;
        std::string To;
        DESCRIBE(AgeRange, Description, From, To)
    };

    /// One buildable model.
    struct Instruction {
        std::string Name;
        std::string Id;
        std::string Url;
        std::string EnrichmentUrl;
        std::string StyledThemeUrl;
        /// Only "true", in any case, counts.
        std::string HasEnrichment;
        bool HasEnrichmentRevisionMismatch = false;
        std::string ImageUrl;
        ImageMode ModelImageMode = ImageMode::Static;
        std::string LastModifiedDate;
        std::string Revision;
        std::string Maturity;
        std::string TargetPlatform;
        ImageMode CYPImageMode = ImageMode::Static;
        std::vector<BIPath> Paths;
        DESCRIBE(Instruction, Name, Id, Url, EnrichmentUrl, StyledThemeUrl, HasEnrichment,
                 HasEnrichmentRevisionMismatch, ImageUrl, ModelImageMode, LastModifiedDate, Revision, Maturity,
                 TargetPlatform, CYPImageMode, Paths)
    };

    std::string ProductNumber;
    std::optional<AgeRange> Suitability;
    bool HasDependencyGraph = false;
    std::string DependencyGraphUrl;
    std::optional<std::vector<Instruction>> BuildingInstructions;
    DESCRIBE(SkuRecipe, ProductNumber, Suitability, HasDependencyGraph, DependencyGraphUrl, BuildingInstructions)
};

} // namespace QudaPlatform
