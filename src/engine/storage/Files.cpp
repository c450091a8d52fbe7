/*
 * Wraps POSIX file descriptors in an object and builds whole-file and folder operations on it and
 * on the standard file system library. Failures of these operations end in `Fail`, which picks the
 * exception type from the error code, while existence checks and lock attempts answer false
 * instead. Writing a whole file goes to a temporary neighbour that is then renamed over the
 * target. The last functions check or clean paths and names as text, without looking at the disk.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/text/Format.h"
#include "engine/text/Guid.h"
#include "engine/text/Strings.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The default for `error` is evaluated at each call, so `errno` must still be that of the failed
// system call: nothing that may change it can come between.
[[noreturn]] void Fail(std::string_view action, const fs::path& path,
                       std::error_code error = {errno, std::generic_category()}) {
    std::string message = Format("Could not {0} '{1}': {2}.", action, path, error.message());
    if (error == std::errc::no_such_file_or_directory) throw FileNotFoundException(std::move(message));
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        throw UnauthorizedAccessException(std::move(message));
    throw IOException(std::move(message));
}

int FlagsOf(File::Mode mode) {
    if (mode == File::Mode::Read) return O_RDONLY;
    // Create empties a file that is there; Append keeps it and puts every write at its end.
    return O_WRONLY | O_CREAT | (mode == File::Mode::Append ? O_APPEND : O_TRUNC);
}

template <class Iterator>
std::vector<fs::path> List(const fs::path& folder, bool (*wanted)(const fs::path&)) {
    if (!Files::DirectoryExists(folder)) return {};
    std::vector<fs::path> paths;
    std::error_code error;
    // A failing step ends the loop and is reported below, so that a partial list is never returned
    // as a whole one.
    for (Iterator entry(folder, error); !error && entry != Iterator(); entry.increment(error)) {
        if (wanted(entry->path())) paths.push_back(entry->path());
    }
    if (error) Fail("list", folder, error);
    // The system gives the entries in no particular order.
    std::ranges::sort(paths);
    return paths;
}

} // namespace

// `_path` is declared before `_descriptor` and so is set when `open` reads it. If the constructor
// throws, the destructor does not run, and no invalid descriptor is closed. `O_CLOEXEC` keeps
// programs started later from inheriting the file.
File::File(fs::path path, Mode mode)
    : _path(std::move(path)), _descriptor(open(_path.c_str(), FlagsOf(mode) | O_CLOEXEC, 0666)) {
    if (_descriptor < 0) Fail("open", _path);
}

File::~File() { close(_descriptor); }

std::size_t File::Read(std::span<std::uint8_t> buffer) {
    // Repeats a call that a signal interrupted. Fewer bytes than asked for are no error and need
    // not mean the end.
    const ssize_t count = TEMP_FAILURE_RETRY(read(_descriptor, buffer.data(), buffer.size()));
    if (count < 0) Fail("read", _path);
    return count;
}

Bytes File::ReadToEnd() {
    struct stat status{};
    if (fstat(_descriptor, &status) != 0) Fail("read", _path);
    // The size is only a first guess. With 100 bytes the buffer has 101: one read fills 100, and
    // the next finds the end without growing it. A file that reports 0 starts with 1 byte and
    // doubles. The buffer always has room left, since a read into none would give 0 and pass for
    // the end.
    Bytes bytes(status.st_size + 1);
    std::size_t filled = 0;
    while (const std::size_t count = Read(std::span(bytes).subspan(filled))) {
        filled += count;
        if (filled == bytes.size()) bytes.resize(filled * 2);
    }
    bytes.resize(filled);
    return bytes;
}

void File::Write(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(write(_descriptor, bytes.data(), bytes.size()));
        if (count < 0) Fail("write", _path);
        // The system may take only a part: after 4 of 10 bytes the loop goes on with the other 6.
        bytes = bytes.subspan(count);
    }
}

void File::Sync() {
    if (fdatasync(_descriptor) != 0) Fail("write", _path);
}

// `LOCK_NB` makes `flock` return at once instead of waiting. The lock belongs to this opening of
// the file, so another `File` on the same path competes with it even within one process.
bool File::TryLockShared() { return flock(_descriptor, LOCK_SH | LOCK_NB) == 0; }

bool File::TryLockExclusive() { return flock(_descriptor, LOCK_EX | LOCK_NB) == 0; }

namespace Files {

bool Exists(const Path& file) {
    std::error_code ignored;
    return fs::is_regular_file(file, ignored);
}

bool DirectoryExists(const Path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder, ignored);
}

std::uint64_t Size(const Path& file) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(file, error);
    if (error) Fail("measure", file, error);
    return size;
}

Bytes ReadBytes(const Path& file) { return File(file, File::Mode::Read).ReadToEnd(); }

std::string ReadText(const Path& file) { return std::string(Strings::WithoutByteOrderMark(AsText(ReadBytes(file)))); }

std::optional<std::string> TryReadText(const Path& file) {
    return Exists(file) ? std::optional(ReadText(file)) : std::nullopt;
}

void WriteBytes(const Path& file, ByteView bytes, Survives survives) {
    // A bare file name has no parent path, and there is no folder to create.
    if (file.has_parent_path()) CreateDirectory(file.parent_path());
    // In the same folder, because a rename replaces in one step only within one file system. A
    // name of its own keeps writers of the same file apart.
    const Path temporary = file.parent_path() / Guid::NewGuid().ToString();
    try {
        File output(temporary, File::Mode::Create);
        output.Write(bytes);
        // Has to come before the rename, so that the final name does not lead to content that has
        // not reached the device.
        if (survives == Survives::PowerLoss) output.Sync();
        Move(temporary, file);
    } catch (const IOException&) {
        // Leaves no half-written neighbour behind. The target still has its old content.
        unlink(temporary.c_str());
        throw;
    }
}

void WriteText(const Path& file, std::string_view text, Survives survives) {
    WriteBytes(file, AsBytes(text), survives);
}

void Move(const Path& from, const Path& to) {
    if (rename(from.c_str(), to.c_str()) != 0) Fail("move a file to", to);
}

void Delete(const Path& file) {
    if (unlink(file.c_str()) != 0 && errno != ENOENT) Fail("delete", file);
}

void CreateDirectory(const Path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) Fail("create", folder, error);
}

void DeleteDirectory(const Path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    if (error) Fail("delete", folder, error);
}

std::vector<Path> ListFiles(const Path& folder) { return List<fs::directory_iterator>(folder, Exists); }

std::vector<Path> ListFilesRecursively(const Path& folder) {
    return List<fs::recursive_directory_iterator>(folder, Exists);
}

std::vector<Path> ListDirectories(const Path& folder) { return List<fs::directory_iterator>(folder, DirectoryExists); }

std::optional<Path> ResolveInside(const Path& folder, const Path& path) {
    if (path.native().find('\0') != std::string::npos) return std::nullopt;
    // An absolute `path` replaces `folder` in the join. From "/a/b", "x/../y" gives "/a/b/y",
    // while "../c" gives "/a/c", which is "../c" relative to the folder and is refused. The
    // relative path is empty when only one of the two is absolute.
    Path joined = (folder / path).lexically_normal();
    const Path relative = joined.lexically_relative(folder.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return joined;
}

// The length stays the same, but different names may end up alike: "a/b" and "a_b" both give
// "a_b".
std::string SafeName(std::string_view name) {
    if (name == "." || name == "..") return std::string(name.size(), '_');
    std::string safe(name);
    std::ranges::replace(safe, '/', '_');
    std::ranges::replace(safe, '\\', '_');
    // The system would end the name there, and take it for another file's.
    std::ranges::replace(safe, '\0', '_');
    return safe;
}

bool IsPlainName(std::string_view name) { return !name.empty() && SafeName(name) == name; }

} // namespace Files
} // namespace Engine
