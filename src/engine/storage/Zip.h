#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/text/Bytes.h"

/// Zip archives of whole folders, for any thread. Every failure is an `IOException`.
namespace Engine::Zip {

/// One file of an archive, by its path inside it with "/" between folders.
struct Entry {
    std::string Name;
    Bytes Content;
};

/// Packs every file under the folder, by its path inside it, into an archive that replaces `archive` in one step.
/// Empty folders are left out, and so is the archive itself when it lies inside the folder.
void CreateFromDirectory(const std::filesystem::path& folder, const std::filesystem::path& archive);

/// The files of an archive in its own order, without folder entries. Damaged data, and archives that would unpack to
/// more than 256 MB, fail.
std::vector<Entry> Read(const std::filesystem::path& archive);

} // namespace Engine::Zip
