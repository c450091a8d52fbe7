/*
 * Finds shipped files under the resource root and keeps a registry of objects that code makes on
 * demand. File lookups go through `FindFile`, which keeps paths inside the root and fills in a
 * missing extension. The registry maps a path to one or more entries, each with a type, a maker
 * and the object last made; loading reuses that object while it lives and calls the maker
 * otherwise. The registry takes no lock.
 */
#include "engine/storage/Resources.h"

#include <map>

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"

namespace Engine::Resources {
namespace {

struct Entry {
    Type Kind;
    std::function<Ref<Object>()> Maker;
    // Tells whether the object still lives without keeping it alive; `Kept` is what holds it until
    // `ReleaseUnused`.
    Handle<Object> Loaded = nullptr;
    Ref<Object> Kept = nullptr;

    Ref<Object> Load() {
        // A doomed object counts as gone, so the maker runs again and later callers get its new
        // result.
        Kept = Loaded && !Loaded->IsDoomed() ? Ref<Object>(Loaded) : Maker();
        Loaded = Kept;
        return Kept;
    }
};

// A multimap lets objects of different types share a path. Being created on the first call, it is
// ready for registrations during static initialization, whatever the order of the source files.
std::multimap<std::string, Entry, std::less<>>& Entries() {
    // Never destroyed: objects must not be released after the engine's own statics are gone.
    static auto* const entries = new std::multimap<std::string, Entry, std::less<>>;
    return *entries;
}

Files::Path Root() { return AssetPath("resources"); }

} // namespace

std::optional<std::filesystem::path> FindFile(std::string_view path) {
    auto exact = Files::ResolveInside(Root(), path);
    if (!exact || Files::Exists(*exact)) return exact;
    // A path that resolves to the root itself has its parent outside, which must not be searched.
    if (!Files::ResolveInside(Root(), exact->parent_path())) return std::nullopt;
    for (const Files::Path& file : Files::ListFiles(exact->parent_path())) {
        // "icons/star" finds "icons/star.png"; with several such files the first one listed wins.
        if (file.stem() == exact->filename()) return file;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
    const auto file = FindFile(path);
    return file ? std::optional(Files::ReadText(*file)) : std::nullopt;
}

std::optional<Bytes> LoadBytes(std::string_view path) {
    const auto file = FindFile(path);
    return file ? std::optional(Files::ReadBytes(*file)) : std::nullopt;
}

std::vector<std::string> ListFiles(std::string_view folder) {
    const auto location = Files::ResolveInside(Root(), folder);
    if (!location) return {};
    std::vector<std::string> paths;
    for (const Files::Path& file : Files::ListFilesRecursively(*location)) {
        // Relative to the root and not to the folder, so that a path can be given to `LoadText` as
        // it is.
        paths.push_back(file.lexically_relative(Root()).replace_extension());
    }
    return paths;
}

void Register(std::string path, Type type, std::function<Ref<Object>()> make) {
    Entries().emplace(std::move(path), Entry{type, std::move(make)});
}

Ref<Object> Load(std::string_view path, Type type) {
    // Entries of equal path come in the order of their registration, and the first whose type fits
    // wins.
    for (auto [entry, end] = Entries().equal_range(path); entry != end; ++entry) {
        if (entry->second.Kind.Is(type)) return entry->second.Load();
    }
    return nullptr;
}

std::vector<Ref<Object>> LoadAll(std::string_view folder, Type type) {
    // The closing slash keeps "icons" from matching "icons2/star"; an empty folder matches every
    // path.
    const std::string prefix = folder.empty() ? "" : Strings::TrimEnd(folder, "/") + '/';
    std::vector<Ref<Object>> objects;
    for (auto& [path, entry] : Entries()) {
        if (path.starts_with(prefix) && entry.Kind.Is(type)) objects.push_back(entry.Load());
    }
    return objects;
}

std::vector<Ref<Object>> Loaded(Type type) {
    std::vector<Ref<Object>> objects;
    for (const auto& [path, entry] : Entries()) {
        if (entry.Kind.Is(type) && entry.Loaded && !entry.Loaded->IsDoomed()) objects.emplace_back(entry.Loaded.Get());
    }
    return objects;
}

std::vector<std::string> LoadedPaths(Type type) {
    std::vector<std::string> paths;
    for (const auto& [path, entry] : Entries()) {
        // The condition must match the one in `Loaded`, or the two lists no longer pair up.
        if (entry.Kind.Is(type) && entry.Loaded && !entry.Loaded->IsDoomed()) paths.push_back(path);
    }
    return paths;
}

void ReleaseUnused() {
    // `Loaded` stays set, so an object that others still hold is found again instead of being made
    // twice.
    for (auto& [path, entry] : Entries()) entry.Kept = nullptr;
}

} // namespace Engine::Resources
