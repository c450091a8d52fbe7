/*
 * Plain records for a catalogue product and what hangs off it: booklets, companion apps,
 * sub-models and an age range. They hold no logic and check nothing, so readers must cope with
 * defaults. Each `DESCRIBE` names its struct's fields by hand, and a new field has to be added
 * there as well to be seen through it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaPlatform {

// Both bounds start at 0, so a product without a range is told apart by its empty `Suitability`,
// not by the numbers here.
struct ProductAgeSuitability {
    std::string Description;
    int From = 0;
    int To = 0;
    DESCRIBE(ProductAgeSuitability, Description, From, To)
};

struct BackendPdfImages {
    int PageCount = 0;
    std::string BundleLinkPattern;
    DESCRIBE(BackendPdfImages, PageCount, BundleLinkPattern)
};

/// A printed booklet.
struct BackendProductBI {
    std::string Id;
    std::string FileUrl;
    std::string CoverUrl;
    std::string Title;
    std::string Type;
    // Empty means that no number was given, which differs from a given 0.
    std::optional<int> SequenceNo;
    std::optional<int> SequenceCount;
    // Booklets without page images leave this empty, so test it before reading the page count.
    std::optional<BackendPdfImages> BundleResponse;
    DESCRIBE(BackendProductBI, Id, FileUrl, CoverUrl, Title, Type, SequenceNo, SequenceCount, BundleResponse)
};

struct CompanionApp {
    std::string IconImageUrl;
    std::string BackgroundImageUrl;
    std::string ShortDescription;
    std::string LinkPlaystore;
    std::string LinkApplestore;
    std::string Description;
    std::string Name;
    DESCRIBE(CompanionApp, IconImageUrl, BackgroundImageUrl, ShortDescription, LinkPlaystore, LinkApplestore,
             Description, Name)
};

/// A sub-model that can be built together.
struct SembraSubModel {
    std::string Id;
    int MaxBuilders = 0;
    std::string Revision;
    DESCRIBE(SembraSubModel, Id, MaxBuilders, Revision)
};

/// A product as the catalogue lists it.
struct BackendProductData {
    std::string Id;
    std::string Title;
    int BrickCount = 0;
    std::string Description;
    bool LocalInjected = false;
    bool IsSpecialProduct = false;
    std::string BoxImageUrl;
    std::string ModelImageUrl;
    std::string PrimaryImageGrownupsUrl;
    std::vector<std::string> Images;
    // Nothing here ties these flags to the lists: `HasPdf` can be true while `InstructionFiles` is
    // empty, and the same goes for `HasSembra` and `SembraSubModels`.
    bool HasPdf = false;
    bool HasQuda = false;
    bool HasSembra = false;
    bool HasMissions = false;
    std::vector<SembraSubModel> SembraSubModels;
    bool IsRetired = false;
    bool IsNew = false;
    bool IsComingSoon = false;
    // Stands when no language is set.
    std::string Language = "en-us";
    std::string ThemeId;
    // Kept as text and not parsed here, so it may be empty or in any format.
    std::string LaunchDate;
    bool IsHistoricalProduct = false;
    bool Has3DProductModel = false;
    std::optional<ProductAgeSuitability> Suitability;
    int InstructionsVersion = 0;
    std::vector<BackendProductBI> InstructionFiles;
    std::vector<CompanionApp> Applications;
    DESCRIBE(BackendProductData, Id, Title, BrickCount, Description, LocalInjected, IsSpecialProduct, BoxImageUrl,
             ModelImageUrl, PrimaryImageGrownupsUrl, Images, HasPdf, HasQuda, HasSembra, HasMissions, SembraSubModels,
             IsRetired, IsNew, IsComingSoon, Language, ThemeId, LaunchDate, IsHistoricalProduct, Has3DProductModel,
             Suitability, InstructionsVersion, InstructionFiles, Applications)
};

} // namespace QudaPlatform
