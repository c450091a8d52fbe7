/*
 * Turns a request's path and query into the content file that answers it, keeping no state between
 * calls. `Route` first handles paths that need no file, then the two that assemble a recipe from
 * several files, and leaves the rest to `FileOf`, which only names a file. Nothing is returned
 * both for an unknown path and for a file that the content lacks, so a caller cannot tell the two
 * apart.
 */
#include "samples/service/Routes.h"

#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::Samples {
namespace {

using namespace Engine;

const std::string API = "/api/v1";

// The extension is compared as it is written, so ".JSON" counts as plain bytes, like any other
// that the table lacks.
std::string ContentTypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string> types{{".json", "application/json"},
                                                          {".xml", "application/xml"},
                                                          {".png", "image/png"},
                                                          {".mp3", "audio/mpeg"},
                                                          {".mp4", "video/mp4"}};
    return ValueOr(types, file.extension().string(), "application/octet-stream");
}

// A path that is just the prefix gives an empty string, which is not the same as nothing.
std::optional<std::string> After(std::string_view path, const std::string& prefix) {
    return path.starts_with(prefix) ? std::optional(std::string(path.substr(prefix.size()))) : std::nullopt;
}

// The id may come under either of two names, the first of which wins. It is put in capitals
// because the files are named that way, and a query without a revision means revision 1.
Paths::Edition EditionOf(const Query& query) {
    return {ValueOr(query, "ProductNumber"),
            Strings::ToUpper(ValueOr(query, "BuildingInstructionId", ValueOr(query, "ModelId"))),
            ValueOr(query, "Revision", "1")};
}

/// The language of a locale such as "de-DE", or English when the query names none that could be one.
std::string LanguageOf(const Query& query) {
    const std::string language = Strings::ToLower(ValueOr(query, "Language").substr(0, 2));
    // The language becomes part of a file name, so only two plain letters pass: "de-DE" gives
    // "de", while "d", "1x" or an empty value gives English.
    const bool isLetters =
        language.size() == 2 && std::ranges::all_of(language, [](char c) { return c >= 'a' && c <= 'z'; });
    return isLetters ? language : "en";
}

/// The file behind a route that simply gives one.
std::optional<std::string> FileOf(std::string_view path, const Query& query) {
    const Paths::Edition edition = EditionOf(query);
    const std::string& product = edition.Product;
    const std::string& revision = edition.Revision;
    const std::map<std::string, std::string> exact{
        {API + "/buildinginstructions", Paths::Recipe(product)},
        {API + "/buildinginstructions/enrichment", Paths::StoryEnrichment(edition, LanguageOf(query))},
        {API + "/buildinginstructions/fullenrichment", Paths::FullEnrichment(edition)},
        {API + "/buildingInstructions/dependencygraph", Paths::DependencyGraph(product)},
        {API + "/styledtheme", Paths::StyledTheme(product)},
        {API + "/assetbundles/specificmanifest", Paths::Manifest(edition)},
        {API + "/Misc", Paths::MiscData(edition)},
        {API + "/SpecialMaterials", Paths::SPECIAL_MATERIALS},
        {API + "/conflictingelements", Paths::ELEMENT_DATA},
        {"/Themes", Paths::THEMES},
        {"/Themes/", Paths::THEMES},
    };
    if (const std::string* file = Find(exact, std::string(path))) return *file;
    if (path.starts_with("/go/313/2/")) return Paths::CONFIGURATION;
    // In these three the id comes from the path as it stands, without being put in capitals, while
    // the revision still comes from the query.
    if (const auto id = After(path, API + "/bricks/")) return Paths::Bundle(Paths::PARTS, *id, revision);
    if (const auto id = After(path, API + "/decorations/")) return Paths::Bundle(Paths::DECORATIONS, *id, revision);
    if (const auto id = After(path, API + "/stickersheets/"))
        return Paths::Bundle(Paths::STICKER_SHEETS, *id, revision);
    if (const auto number = After(path, "/Products/")) return Paths::ProductData(*number);
    // Tried last: the rest of the path is itself the file's path, the counterpart of
    // `Paths::UrlOf`. A path that matches no route at all ends here with nothing.
    return After(path, "/files/");
}

/// The recipe with just these sub-models, each given as "<id>_<revision>".
std::optional<Answer> RecipeOf(ContentSource& content, const std::string& product,
                               const std::vector<std::string>& editions) {
    const std::optional<Bytes> whole = content.Read(Paths::Recipe(product));
    if (!whole) return std::nullopt;
    JsonValue entries = JsonValue::Array();
    for (const std::string& edition : editions) {
        // The first piece is the id and the last the revision: "ab_3" asks for id AB in revision
        // 3.
        const std::vector<std::string> pieces = Strings::Split(edition, '_');
        const auto entry = content.Read(Paths::RecipeEntry({product, Strings::ToUpper(pieces.front()), pieces.back()}));
        // One sub-model that is missing fails the whole request, so a caller never gets a recipe
        // shorter than it asked for.
        if (!entry) return std::nullopt;
        entries.Add(JsonValue::Parse(AsText(*entry)));
    }
    JsonValue recipe = JsonValue::Parse(AsText(*whole));
    // All other fields stay as they are in the whole recipe; the entries take the order of the
    // request.
    recipe.Set("BuildingInstructions", std::move(entries));
    return Answer{recipe.ToIndentedString(), "application/json"};
}

} // namespace

std::optional<Answer> Route(ContentSource& content, std::string_view path, const Query& query) {
    // These are answered without touching the content, so saving or deleting changes nothing that
    // later requests see.
    const bool onlyAcknowledges =
        path == "/go/313" || path == API + "/Misc/save-misc" || path == API + "/Misc/delete-misc";
    if (onlyAcknowledges) return Answer{"OK", "text/plain"};

    if (path == API + "/buildinginstructions/specific") {
        // Joined into the form that the batch route takes, so that both share `RecipeOf`.
        const std::string edition = ValueOr(query, "BuildingInstructionId") + "_" + ValueOr(query, "Revision");
        return RecipeOf(content, ValueOr(query, "ProductNumber"), {edition});
    }
    if (path == API + "/buildinginstructions/batchspecific") {
        // The key may occur several times, once for each sub-model. When it does not occur, the
        // answer is the recipe with an empty list.
        const auto [first, last] = query.equal_range("Instructions");
        return RecipeOf(content, ValueOr(query, "ProductNumber"),
                        Map(std::vector(first, last), &Query::value_type::second));
    }

    const std::optional<std::string> file = FileOf(path, query);
    std::optional<Bytes> bytes = file ? content.Read(*file) : std::nullopt;
    // Stories that have no words in the language asked for are told in English.
    if (!bytes && path == API + "/buildinginstructions/enrichment")
        bytes = content.Read(Paths::StoryEnrichment(EditionOf(query)));
    if (!bytes) return std::nullopt;
    // `file` is set whenever there are bytes, since the enrichment path has an entry in `FileOf`.
    // After the fallback it still names the file of the language asked for, but both end in
    // ".json", so the content type is the same.
    return Answer{std::string(AsText(*bytes)), ContentTypeOf(*file)};
}

} // namespace QudaPlatform::Samples
