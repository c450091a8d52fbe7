/*
 * Packs a folder into a zip archive and unpacks one into memory, both through libzip. Packing
 * writes to a temporary file beside the target and moves it over the target only once it is
 * complete. Reading checks the data of each entry before it joins the result. Handles are owned by
 * smart pointers, so leaving by an exception releases them.
 */
#include "engine/storage/Zip.h"

#include <zip.h>

#include <memory>

#include "engine/core/Exception.h"
#include "engine/storage/Files.h"
#include "engine/text/Format.h"
#include "engine/text/Guid.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

/// Far above any export, and low enough that a hostile archive cannot exhaust memory.
constexpr zip_uint64_t MAXIMUM_UNPACKED_SIZE = zip_uint64_t{256} << 20;
/// What libzip leaves unwritten for an archive without files: the end record alone.
constexpr std::uint8_t EMPTY_ARCHIVE[22] = {'P', 'K', 5, 6};

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

[[noreturn]] void Fail(std::string_view action, const fs::path& path, std::string_view reason) {
    throw IOException(Format("Could not {0} '{1}': {2}.", action, path, reason));
}

// The deleter discards, so an archive abandoned by an exception writes nothing to disk.
Archive Open(const fs::path& path, int flags, std::string_view action) {
    int error = 0;
    Archive archive(zip_open(path.c_str(), flags, &error), zip_discard);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        // Copied, because the text belongs to `reason` and goes with `zip_error_fini`.
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        Fail(action, path, text);
    }
    return archive;
}

} // namespace

void Zip::CreateFromDirectory(const fs::path& folder, const fs::path& archive) {
    if (!Files::DirectoryExists(folder)) Fail("zip", folder, "there is no such folder");
    const fs::path target = fs::absolute(archive).lexically_normal();
    // Placed in the target's own folder, so that the final move does not have to cross file
    // systems.
    const fs::path temporary = target.parent_path() / (Guid::NewGuid().ToString() + ".zip");
    Files::CreateDirectory(target.parent_path());

    Archive output = Open(temporary, ZIP_CREATE | ZIP_EXCL, "create");
    int added = 0;
    for (const fs::path& file : Files::ListFilesRecursively(folder)) {
        // Compared as absolute, normalized paths, so that "out/../a.zip" and "a.zip" count as the
        // same file.
        if (fs::absolute(file).lexically_normal() == target) continue;
        const std::string name = file.lexically_relative(folder).generic_string();
        zip_source_t* source = zip_source_file(output.get(), file.c_str(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(output.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // Only a successful add hands the source over to the archive; after a failed one it
            // must be freed here. Freeing null does nothing.
            zip_source_free(source);
            Fail("add a file to", temporary, zip_strerror(output.get()));
        }
        zip_set_file_compression(output.get(), index, ZIP_CM_DEFLATE, 6);
        ++added;
    }
    // The files are read only now.
    if (zip_close(output.get()) != 0) {
        // A failed close leaves the archive open: its error can still be read, and the deleter
        // discards it afterwards.
        const std::string reason = zip_strerror(output.get());
        Files::Delete(temporary);
        Fail("write", archive, reason);
    }
    // A successful close has freed the archive, so the deleter must not touch it again.
    std::ignore = output.release();
    // With nothing added there is no temporary file to move.
    if (added == 0)
        Files::WriteBytes(target, EMPTY_ARCHIVE);
    else
        Files::Move(temporary, target);
}

std::vector<Zip::Entry> Zip::Read(const fs::path& path) {
    const Archive archive = Open(path, ZIP_RDONLY | ZIP_CHECKCONS, "open");
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    std::vector<Entry> entries;
    zip_uint64_t unpacked = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        if (zip_stat_index(archive.get(), index, 0, &status) != 0) Fail("read", path, zip_strerror(archive.get()));
        const std::string_view name = status.name;
        if (name.ends_with('/')) continue;
        // Counts over all entries, not for each: after one of 200 MB, another of 100 MB fails.
        unpacked += status.size;
        if (unpacked > MAXIMUM_UNPACKED_SIZE) Fail("read", path, "it unpacks to too much");

        const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive.get(), index, 0),
                                                                      zip_fclose);
        // The checksum is only verified by a read that runs into the end, hence the spare byte.
        Bytes content(status.size + 1);
        // The first read must fill the declared size exactly, and the second must report the end:
        // 1 would mean more data than declared, and -1 an error such as a wrong checksum. The
        // spare byte also gives an empty entry a place to read into.
        const bool isWhole = file && zip_fread(file.get(), content.data(), status.size) == zip_int64_t(status.size) &&
                             zip_fread(file.get(), &content.back(), 1) == 0;
        if (!isWhole) Fail("read", path, Format("the entry '{0}' is damaged", name));
        content.pop_back();
        // The name belongs to the archive, which is closed on return, so it is copied.
        entries.push_back({std::string(name), std::move(content)});
    }
    return entries;
}

} // namespace Engine
