#include "engine/bundles/BundleContents.h"

#include "engine/bundles/BinaryGltf.h"
#include "engine/core/Limits.h"

#include <zip.h>

#include <deque>
#include <memory>

namespace Engine {
namespace {

constexpr zip_uint64_t MAXIMUM_UNPACKED_SIZE = Limits::LARGEST_UNPACKED_BUNDLE;
constexpr std::size_t MAXIMUM_PIXELS = std::size_t{128} << 20;
/// Noon on 1 January 2020 in the archive's own notation, which unlike a `time_t` knows no time zone.
constexpr zip_uint16_t FIXED_TIME = 12 << 11;
constexpr zip_uint16_t FIXED_DATE = (40 << 9) | (1 << 5) | 1;

/// Where one kind of content sits in the archive.
struct EntryKind {
    std::string_view Folder;
    std::string_view Extension;

    std::string PathOf(std::string_view name) const { return fmt::format("{}{}{}", Folder, name, Extension); }

    std::optional<std::string> NameIn(std::string_view path) const {
        const std::size_t frame = Folder.size() + Extension.size();
        if (path.size() <= frame || !path.starts_with(Folder) || !path.ends_with(Extension)) return std::nullopt;
        return std::string(path.substr(Folder.size(), path.size() - frame));
    }
};

constexpr EntryKind OBJECT{"objects/", ".glb"};
constexpr EntryKind TEXTURE{"textures/", ".png"};
constexpr EntryKind NORMAL_MAP{"normal-maps/", ".png"};
constexpr EntryKind TEXT{"texts/", ""};

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

/// The archive shares the source, which therefore outlives its closing. Null, with the reason in `error`, when libzip
/// cannot open it.
Archive Open(const Source& source, int flags, zip_error_t& error) {
    if (!source) {
        zip_error_set(&error, ZIP_ER_MEMORY, 0);
        return {nullptr, zip_discard};
    }
    Archive archive(zip_open_from_source(source.get(), flags, &error), zip_discard);
    if (archive) zip_source_keep(source.get());
    return archive;
}

/// On its first opening of an archive, libzip works out which operations a source must offer to be read and which to
/// be written, and keeps both in two variables that it fills one after the other with no lock. An opening on another
/// thread in between finds the first filled and the second not, takes every source for a read-only one and refuses to
/// write into it ("Read-only archive"). So the first opening of the process is made here, while the library is being
/// loaded, before any thread can open a bundle.
[[maybe_unused]] const bool OPENED_ONCE = [] {
    zip_error_t error;
    zip_error_init(&error);
    const Source memory(zip_source_buffer_create(nullptr, 0, 0, &error), zip_source_free);
    const bool opened = Open(memory, ZIP_TRUNCATE, error) != nullptr;
    zip_error_fini(&error);
    return opened;
}();

Bytes ReadEntry(zip_t* archive, const zip_stat_t& entry) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
    // The checksum is only verified by a read that runs into the end, hence the spare byte.
    Bytes bytes(entry.size + 1);
    const bool isWhole = file && zip_fread(file.get(), bytes.data(), entry.size) == zip_int64_t(entry.size) &&
                         zip_fread(file.get(), &bytes.back(), 1) == 0;
    if (!isWhole) throw BundleException(fmt::format("The bundle entry '{}' is damaged.", entry.name));
    bytes.pop_back();
    return bytes;
}

void AddTexture(BundleContents& contents, std::string name, ByteView file, bool isNormalMap) {
    std::optional<Bitmap> picture = ImageCodec::Decode(file);
    if (!picture) throw BundleException(fmt::format("The bundle texture '{}' is damaged.", name));
    contents.Textures.push_back({std::move(name), std::move(*picture), isNormalMap});

    std::size_t pixels = 0;
    for (const BundleTexture& texture : contents.Textures) pixels += texture.Picture.Pixels.size();
    if (pixels > MAXIMUM_PIXELS) throw BundleException("The bundle's textures are too large.");
}

void AddEntry(BundleContents& contents, std::string_view path, ByteView file) {
    if (auto object = OBJECT.NameIn(path)) {
        contents.Objects.push_back(BinaryGltf::Decode(file));
        contents.Objects.back().Name = std::move(*object);
    } else if (auto texture = TEXTURE.NameIn(path)) {
        AddTexture(contents, std::move(*texture), file, false);
    } else if (auto normalMap = NORMAL_MAP.NameIn(path)) {
        AddTexture(contents, std::move(*normalMap), file, true);
    } else if (auto text = TEXT.NameIn(path)) {
        contents.Texts.push_back({std::move(*text), std::string(AsText(file))});
    }
}

/// Builds a zip archive in memory.
class ArchiveWriter {
public:
    ArchiveWriter() {
        zip_error_t error;
        zip_error_init(&error);
        _archive = Open(_memory, ZIP_TRUNCATE, error);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (!_archive) throw BundleException("Cannot start a bundle in memory: " + reason);
    }

    void Add(const std::string& path, Bytes file) {
        const Bytes& kept = _files.emplace_back(std::move(file));
        zip_source_t* source = zip_source_buffer(_archive.get(), kept.data(), kept.size(), 0);
        const zip_int64_t index = source ? zip_file_add(_archive.get(), path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            throw BundleException(fmt::format("Cannot add '{}' to a bundle: {}", path, zip_strerror(_archive.get())));
        }
        zip_file_set_dostime(_archive.get(), index, FIXED_TIME, FIXED_DATE, 0);
        zip_set_file_compression(_archive.get(), index, ZIP_CM_DEFLATE, 3);
    }

    Bytes Finish() {
        if (_files.empty()) throw BundleException("A bundle cannot be empty.");
        if (zip_close(_archive.get()) != 0) throw BundleException(zip_strerror(_archive.get()));
        std::ignore = _archive.release();

        zip_stat_t status;
        zip_source_stat(_memory.get(), &status);
        Bytes bytes(status.size);
        zip_source_open(_memory.get());
        zip_source_read(_memory.get(), bytes.data(), bytes.size());
        zip_source_close(_memory.get());
        return bytes;
    }

private:
    /// The library reads the files only when the archive closes.
    std::deque<Bytes> _files;
    Source _memory{zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free};
    Archive _archive{nullptr, zip_discard};
};

void MirrorInX(BundleMesh& mesh) {
    for (Vector3& vertex : mesh.Vertices) vertex.x = -vertex.x;
    for (Vector3& normal : mesh.Normals) normal.x = -normal.x;
    for (std::size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) std::swap(mesh.Indices[i + 1], mesh.Indices[i + 2]);
    const Matrix4x4 mirror = Matrix4x4::Scale({-1, 1, 1});
    for (Matrix4x4& pose : mesh.BindPoses) pose = mirror * pose * mirror;
}

} // namespace

BundleContents BundleContents::Decode(ByteView file) {
    const Source source(zip_source_buffer_create(file.data(), file.size(), 0, nullptr), zip_source_free);
    zip_error_t error;
    zip_error_init(&error);
    const Archive archive = Open(source, ZIP_RDONLY, error);
    zip_error_fini(&error);
    if (!archive) throw BundleException("The data is not a bundle.");
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count <= 0) throw BundleException("The bundle is empty.");

    BundleContents contents;
    zip_uint64_t allowance = MAXIMUM_UNPACKED_SIZE;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), index, 0, &entry) != 0) throw BundleException("The bundle is damaged.");
        if (entry.size > allowance) throw BundleException("The bundle is too large.");
        allowance -= entry.size;
        AddEntry(contents, entry.name, ReadEntry(archive.get(), entry));
    }
    return contents;
}

Bytes BundleContents::Encode() const {
    ArchiveWriter archive;
    for (const BundleNode& object : Objects) archive.Add(OBJECT.PathOf(object.Name), BinaryGltf::Encode(object));
    for (const BundleTexture& texture : Textures) {
        const EntryKind& kind = texture.IsNormalMap ? NORMAL_MAP : TEXTURE;
        archive.Add(kind.PathOf(texture.Name), ImageCodec::EncodePng(texture.Picture));
    }
    for (const BundleText& text : Texts) archive.Add(TEXT.PathOf(text.Name), ToBytes(text.Text));
    return archive.Finish();
}

void MirrorInX(BundleNode& tree) {
    tree.Position.x = -tree.Position.x;
    tree.Rotation = {tree.Rotation.x, -tree.Rotation.y, -tree.Rotation.z, tree.Rotation.w};
    if (tree.Mesh) MirrorInX(*tree.Mesh);
    for (BundleNode& child : tree.Children) MirrorInX(child);
}

} // namespace Engine
