#pragma once

#include "engine/text/Bytes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace QudaPlatform::Samples {

inline constexpr int DEFAULT_PORT = 8313;
/// Addresses in JSON files are written with this origin, which a service replaces by its own.
inline constexpr std::string_view WRITTEN_ORIGIN = "http://127.0.0.1:8313";
/// Where the co-building server takes its WebSocket connections, on the port after the content's.
inline constexpr std::string_view CO_BUILDING_PATH = "/co-building";
/// The co-building server's WebSocket, as files are written with it.
inline constexpr std::string_view WRITTEN_CO_BUILDING_URL = "ws://127.0.0.1:8314/co-building";

/// The files of a content service, laid out as the library's streaming folder is. Any thread may read them.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::optional<Engine::Bytes> Read(const std::string& path) = 0;
};

/// Content that `quda-samples write` has put in a folder. No path, and no link, leads outside it.
class FolderContent final : public ContentSource {
public:
    explicit FolderContent(const std::filesystem::path& folder) : _folder(std::filesystem::canonical(folder)) {}

    std::optional<Engine::Bytes> Read(const std::string& path) override;

private:
    std::filesystem::path _folder;
};

/// Makes one file, for which it may read others.
using FileMaker = std::function<Engine::Bytes(ContentSource&)>;
using FileMakers = std::map<std::string, FileMaker>;

/// Where each thing lies among the files. Instruction ids are in capitals.
namespace Paths {

inline const std::string CONFIGURATION = "QUDA/QUDA_BundledConfig_LIVE.json";
inline const std::string SPECIAL_MATERIALS = "Text/SpecialMaterials.json";
inline const std::string ELEMENT_DATA = "Text/QUDAConflictingElements.json";
/// Where the co-building start reads the catalogue from the streaming folder too.
inline const std::string THEMES = "ThemeData/Themes.en-us.json";
inline constexpr std::string_view PARTS = "BrickGeometryAsset";
inline constexpr std::string_view DECORATIONS = "DecorationAsset";
inline constexpr std::string_view STICKER_SHEETS = "StickerSheetAsset";

/// One revision of one sub-model.
struct Edition {
    std::string Product;
    std::string Id;
    std::string Revision;
};

std::string Bundle(std::string_view kind, std::string_view id, std::string_view revision);
std::string InProduct(std::string_view product, std::string_view name);
std::string Recipe(std::string_view product);
std::string ProductData(std::string_view product);
std::string StyledTheme(std::string_view product);
/// What the co-building server knows of the product, as the app ships it.
std::string CoBuildingMetadata(std::string_view product);
std::string DependencyGraph(std::string_view product);
/// The sub-model's own entry of the recipe.
std::string RecipeEntry(const Edition& edition);
std::string Manifest(const Edition& edition);
std::string MiscData(const Edition& edition);
/// In the words of a language, such as "de"; the English one is also the streaming folder's.
std::string StoryEnrichment(const Edition& edition, std::string_view language = "en");
std::string FullEnrichment(const Edition& edition);

/// The address at which a service gives a file as it is.
std::string UrlOf(std::string_view path);

} // namespace Paths
} // namespace QudaPlatform::Samples
