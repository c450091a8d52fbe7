/*
 * Decides where the program's files live and lets callers choose other folders. Defaults come from
 * environment variables and from where the binary lies, and are worked out once, on first use.
 * Getters copy a path under the lock and then create the folder; setters replace the path under
 * the same lock.
 */
#include "engine/storage/Folders.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <mutex>

#include "engine/storage/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

/// The shared library or program that this code is part of.
fs::path OwnBinary() {
    // Looks up the module that holds this very function. If nothing is found, `module` stays null
    // and the running program is taken.
    Dl_info info{};
    link_map* module = nullptr;
    dladdr1(reinterpret_cast<void*>(&OwnBinary), &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP);
    // The program itself has no name in the list of modules.
    return fs::canonical(module && *module->l_name ? module->l_name : "/proc/self/exe");
}

fs::path UserFolder(const char* variable, const char* underHome) {
    // An empty variable counts as unset. With "/d" in it the folder lies right under "/d";
    // otherwise `underHome` is put under the home folder, or under the temporary one if there is
    // no home.
    if (const char* folder = std::getenv(variable); folder && *folder) return fs::path(folder) / "quda";
    const char* home = std::getenv("HOME");
    return (home && *home ? fs::path(home) : fs::temp_directory_path()) / underHome / "quda";
}

fs::path DesktopFolder() {
    if (const char* folder = std::getenv("XDG_DESKTOP_DIR"); folder && *folder) return folder;
    const char* home = std::getenv("HOME");
    return (home && *home ? fs::path(home) : fs::temp_directory_path()) / "Desktop";
}

struct Choices {
    std::mutex Lock;
    fs::path Data = UserFolder("XDG_DATA_HOME", ".local/share") / "data";
    fs::path Persistent = UserFolder("XDG_DATA_HOME", ".local/share") / "persistent";
    fs::path TemporaryCache = UserFolder("XDG_CACHE_HOME", ".cache");
    fs::path Streaming = AssetPath("streaming");
    fs::path Desktop = DesktopFolder();
};

Choices& Chosen() {
    // Never deleted, so that code which runs while the program exits can still ask for a folder.
    static auto* const choices = new Choices;
    return *choices;
}

fs::path Get(fs::path Choices::* folder) {
    const std::lock_guard lock(Chosen().Lock);
    // Returns a copy, since a reference would be read after the lock is released.
    return Chosen().*folder;
}

fs::path GetExisting(fs::path Choices::* which) {
    fs::path folder = Get(which);
    // Done at every call, so a folder deleted meanwhile is there again, and outside the lock, so
    // that the disk holds up no other thread.
    Files::CreateDirectory(folder);
    return folder;
}

void Set(fs::path Choices::* which, const fs::path& folder) {
    const std::lock_guard lock(Chosen().Lock);
    // Made absolute now, so that a later change of the working directory does not move it.
    Chosen().*which = fs::absolute(folder).lexically_normal();
}

} // namespace

fs::path AssetPath(const fs::path& relative) {
    // Goes up from the binary's folder: "/opt/app/lib/x.so" leads to "share" in "/opt/app".
    static const fs::path root = OwnBinary().parent_path().parent_path() / "share" / "quda";
    // Joining an empty path would add a slash at the end.
    return relative.empty() ? root : root / relative;
}

namespace Folders {

fs::path Data() { return GetExisting(&Choices::Data); }
fs::path Persistent() { return GetExisting(&Choices::Persistent); }
fs::path TemporaryCache() { return GetExisting(&Choices::TemporaryCache); }
fs::path Streaming() {
    fs::path folder = Get(&Choices::Streaming);
    // A read-only install keeps what it ships; only writing there fails.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder;
}

fs::path Desktop() { return GetExisting(&Choices::Desktop); }

void SetData(const fs::path& folder) { Set(&Choices::Data, folder); }
void SetPersistent(const fs::path& folder) { Set(&Choices::Persistent, folder); }
void SetTemporaryCache(const fs::path& folder) { Set(&Choices::TemporaryCache, folder); }
void SetStreaming(const fs::path& folder) { Set(&Choices::Streaming, folder); }
void SetDesktop(const fs::path& folder) { Set(&Choices::Desktop, folder); }

// The streaming and desktop folders stay where they are.
void SetRoot(const fs::path& root) {
    SetData(root / "data");
    SetPersistent(root / "persistent");
    SetTemporaryCache(root / "cache");
}

} // namespace Folders
} // namespace Engine
