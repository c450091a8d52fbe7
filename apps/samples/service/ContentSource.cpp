/*
 * Looks content up in a folder on disk and spells the relative paths at which each kind of content
 * lies. The path functions only put strings together: they read nothing and do not check that a
 * file is there. Paths under a product's folder all go through `InProduct`, so a change of layout
 * there reaches every one of them.
 */
#include "samples/service/ContentSource.h"

#include "engine/storage/Files.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::Samples {

using namespace Engine;

// Resolving the path first means that the check against the folder sees where the file really
// lies, after links and "..". `canonical` also reports an error for a path that does not exist, so
// a missing file gives nothing instead of throwing.
std::optional<Bytes> FolderContent::Read(const std::string& path) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(_folder / path, error);
    if (error || !Files::ResolveInside(_folder, real) || !Files::Exists(real)) return std::nullopt;
    return Files::ReadBytes(real);
}

namespace Paths {
namespace {

// The prefix brings its own closing dot and the suffix its own leading one: "Manifest." with
// product 10, id AB and revision 2 gives "Skus/10/Manifest.10.AB.2.json".
std::string OfEdition(std::string_view prefix, const Edition& edition, std::string_view suffix) {
    const auto& [product, id, revision] = edition;
    return InProduct(product, fmt::format("{}{}.{}.{}{}.json", prefix, product, id, revision, suffix));
}

} // namespace

std::string Bundle(std::string_view kind, std::string_view id, std::string_view revision) {
    return fmt::format("AssetBundles/{}/android/{}_{}.assetbundle", kind, id, revision);
}

std::string InProduct(std::string_view product, std::string_view name) {
    return fmt::format("Skus/{}/{}", product, name);
}
std::string Recipe(std::string_view product) { return InProduct(product, fmt::format("{}.json", product)); }
std::string ProductData(std::string_view product) {
    return InProduct(product, fmt::format("ProductData.{}.json", product));
}
std::string StyledTheme(std::string_view product) {
    return InProduct(product, fmt::format("StyledTheme.{}.json", product));
}
std::string CoBuildingMetadata(std::string_view product) {
    return InProduct(product, fmt::format("VnMetadata.{}.json", product));
}
std::string DependencyGraph(std::string_view product) { return InProduct(product, "DependencyGraph.json"); }
std::string RecipeEntry(const Edition& edition) { return OfEdition("Instruction.", edition, ""); }
std::string Manifest(const Edition& edition) { return OfEdition("Manifest.", edition, ""); }
std::string StoryEnrichment(const Edition& edition, std::string_view language) {
    // English files end in ".en-us", other languages in the bare code, such as ".de".
    return OfEdition("", edition, language == "en" ? ".en-us" : fmt::format(".{}", language));
}
std::string FullEnrichment(const Edition& edition) { return OfEdition("Enrichment.", edition, ".en-us"); }

std::string MiscData(const Edition& edition) {
    return fmt::format("MiscData/{}/{}_{}.json", edition.Product, edition.Id, edition.Revision);
}

std::string UrlOf(std::string_view path) {
    return fmt::format("{}/files/{}", WRITTEN_ORIGIN, Strings::Replace(path, " ", "%20"));
}

} // namespace Paths
} // namespace QudaPlatform::Samples
