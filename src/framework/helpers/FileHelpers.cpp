/*
 * Reads and writes files under the data folder and turns stored bytes into asset bundles. Relative
 * names pass through `DataFile`, which resolves them inside a fixed subfolder before the disk is
 * touched. `WriteMemoryStreamToFile` takes its path as given, and resource bundles come from
 * `Resources` instead.
 */
#include "framework/helpers/FileHelpers.h"

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Resources.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::Utils {
namespace {

constexpr std::string_view OFFLINE_FOLDER = "OfflineFiles";

// The caller gets a path inside the folder or an IOException, never a path to check again.
Files::Path DataFile(std::string_view folder, std::string_view path) {
    const std::optional<Files::Path> file = Files::ResolveInside(Folders::Data() / folder, path);
    if (!file) throw IOException(Format("'{0}' lies outside '{1}'.", path, folder));
    return *file;
}

} // namespace

XmlWriter CreateXmlWriter(Bytes& stream, bool writeStartDocument) {
    XmlWriter writer(stream);
    if (writeStartDocument) writer.WriteStartDocument();
    return writer;
}

void WriteMemoryStreamToFile(ByteView stream, const std::filesystem::path& path) { Files::WriteBytes(path, stream); }

void WriteXmlToFile(ByteView stream, std::string_view fileName) {
    WriteMemoryStreamToFile(stream, DataFile("Resources", std::string(fileName) + ".xml"));
}

Bytes LoadFileBytes(std::string_view path) { return Files::ReadBytes(DataFile(OFFLINE_FOLDER, path)); }

Ref<Bundle> CreateFileSystemBundle(std::string_view path) {
    const Files::Path file = DataFile(OFFLINE_FOLDER, path);
    // A missing file is only logged, for the offline case; control still goes on to the read
    // below, which resolves the same path once more.
    if (!Files::Exists(file))
        TavoLogger::LogError(DivavEVELogCategories::Utils,
                             "Missing asset bundle at path '{0}'. We can't have that happen in offline mode", file);
    return Bundle::FromBytes(LoadFileBytes(path));
}

Ref<Bundle> CreateResourceBundle(std::string_view path) {
    return Bundle::FromBytes(Require(Resources::LoadBytes(path)));
}

} // namespace QudaPlatform::Utils
