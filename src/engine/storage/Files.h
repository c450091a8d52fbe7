#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Bytes.h"

namespace Engine {

/// An open file, closed with the object. Every failure is an `IOException`.
class File {
public:
    enum class Mode { Read, Create, Append };

    File(std::filesystem::path path, Mode mode);
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    /// Gives how many bytes were read; 0 at the end.
    std::size_t Read(std::span<std::uint8_t> buffer);
    Bytes ReadToEnd();
    void Write(ByteView bytes);
    /// Returns once what was written has reached the device.
    void Sync();

    /// Advisory locks, which last until the file is closed. Many may share a file; false when it is held otherwise.
    bool TryLockShared();
    bool TryLockExclusive();

private:
    std::filesystem::path _path;
    int _descriptor;
};

/// Whole-file and folder operations, for any thread. Failures are `IOException`s; deleting what is not there is none.
namespace Files {

using Path = std::filesystem::path;

/// A replaced file always survives the death of the process. Surviving a loss of power takes a wait for the device.
enum class Survives { Kill, PowerLoss };

bool Exists(const Path& file);
bool DirectoryExists(const Path& folder);
std::uint64_t Size(const Path& file);

Bytes ReadBytes(const Path& file);
/// Drops a byte-order mark.
std::string ReadText(const Path& file);
/// Nothing when there is no such file.
std::optional<std::string> TryReadText(const Path& file);

/// Replaces the file in one step, so that a reader finds the old content or the new. Missing folders are created.
void WriteBytes(const Path& file, ByteView bytes, Survives survives = Survives::Kill);
void WriteText(const Path& file, std::string_view text, Survives survives = Survives::Kill);

/// Replaces what lies at `to`.
void Move(const Path& from, const Path& to);
void Delete(const Path& file);
/// Creates its parents too.
void CreateDirectory(const Path& folder);
/// Deletes it with all that it holds.
void DeleteDirectory(const Path& folder);

/// These three are sorted, and empty for a missing folder.
std::vector<Path> ListFiles(const Path& folder);
std::vector<Path> ListFilesRecursively(const Path& folder);
std::vector<Path> ListDirectories(const Path& folder);

/// Joins a path from outside to a folder; nothing when it would leave the folder. An absolute one inside it is fine.
std::optional<Path> ResolveInside(const Path& folder, const Path& path);
/// A name from outside as one file or folder name: separators and zero bytes become '_', and "." and ".." become "_"
/// and "__".
std::string SafeName(std::string_view name);
/// The name is one file or folder name as it stands: not empty, with no separator or zero byte, and not "." or "..".
bool IsPlainName(std::string_view name);

} // namespace Files
} // namespace Engine
