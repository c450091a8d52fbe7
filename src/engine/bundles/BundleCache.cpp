/*
 * Stores bundle files on disk, one folder for each name and hash, and evicts the least recently
 * used. A registry shared by the process maps each normalised folder to one cache, so all who add
 * the same folder share its mutex and size estimate. Reading, writing and removing work under that
 * mutex; the private helpers take no lock and count on the caller's. Dates are kept by the file
 * system, so the order of use outlives the process.
 */
#include "engine/bundles/BundleCache.h"

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Encoding.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view FILE_NAME = "bundle.zip";

struct Registry {
    std::mutex Mutex;
    std::map<fs::path, std::shared_ptr<BundleCache>> Caches;
    std::shared_ptr<BundleCache> Current;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Makes different spellings of a folder one registry key. The appended empty part forces a
// trailing separator, which `parent_path` then takes off: `/x/a/../b` and `/x/b/` both end as
// `/x/b`. Links are not resolved.
fs::path Normalised(const fs::path& path) { return (fs::absolute(path) / "").lexically_normal().parent_path(); }

/// A version's folder is dated when it was stored, and its file when it was last used.
struct StoredVersion {
    fs::path File;
    std::uint64_t Size = 0;
    fs::file_time_type Stored;
    fs::file_time_type Used;
};

std::vector<fs::path> FoldersIn(const fs::path& folder) {
    try {
        return Files::ListDirectories(folder);
    } catch (const IOException&) {
        return {};
    }
}

std::vector<StoredVersion> VersionsIn(const fs::path& bundleFolder) {
    std::vector<StoredVersion> versions;
    for (const fs::path& folder : FoldersIn(bundleFolder)) {
        std::error_code error;
        const fs::path file = folder / FILE_NAME;
        const std::uint64_t size = fs::file_size(file, error);
        // A folder without a readable bundle file is no version. A date that cannot be read comes
        // back as the earliest time, so such a version counts as the oldest.
        if (!error)
            versions.push_back({file, size, fs::last_write_time(folder, error), fs::last_write_time(file, error)});
    }
    return versions;
}

std::vector<StoredVersion> AllVersionsIn(const fs::path& cacheFolder) {
    std::vector<StoredVersion> versions;
    for (const fs::path& bundleFolder : FoldersIn(cacheFolder)) Append(versions, VersionsIn(bundleFolder));
    return versions;
}

std::uint64_t SizeOf(const std::vector<StoredVersion>& versions) {
    std::uint64_t size = 0;
    for (const StoredVersion& version : versions) size += version.Size;
    return size;
}

/// The file system's own stamps are too coarse to order what happens within a few milliseconds.
void Touch(const fs::path& path) {
    std::error_code ignored;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ignored);
}

void DeleteVersion(const fs::path& file) {
    std::error_code ignored;
    fs::remove_all(file.parent_path(), ignored);
    // Fails, as it should, while the bundle has other versions.
    fs::remove(file.parent_path().parent_path(), ignored);
}

} // namespace

BundleHash BundleHash::Parse(std::string_view text) {
    if (const std::optional<Guid> digits = Guid::TryParse(text)) return {*digits};
    BundleHash hash;
    std::copy_n(Sha256::Of(AsBytes(text)).begin(), hash.Value.Value.size(), hash.Value.Value.begin());
    return hash;
}

std::shared_ptr<BundleCache> BundleCache::Find(const fs::path& path) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.Mutex);
    return ValueOr(registry.Caches, Normalised(path));
}

std::shared_ptr<BundleCache> BundleCache::Add(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error) return nullptr;

    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.Mutex);
    std::shared_ptr<BundleCache>& cache = registry.Caches[Normalised(path)];
    if (!cache) cache = std::make_shared<BundleCache>(Normalised(path));
    return cache;
}

std::shared_ptr<BundleCache> BundleCache::Default() {
    try {
        return Add(Folders::TemporaryCache() / "bundles");
    } catch (const IOException&) {
        return nullptr;
    }
}

std::shared_ptr<BundleCache> BundleCache::CurrentForWriting() {
    Registry& registry = TheRegistry();
    // The lock lasts only as long as this `if`. `Default` goes through `Add`, which locks the same
    // mutex, and that is not recursive: holding it any longer would deadlock.
    if (const std::scoped_lock lock(registry.Mutex); registry.Current) return registry.Current;
    return Default();
}

void BundleCache::SetCurrentForWriting(std::shared_ptr<BundleCache> cache) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.Mutex);
    registry.Current = std::move(cache);
}

std::uint64_t BundleCache::SizeLimit() const {
    const std::scoped_lock lock(_mutex);
    return _sizeLimit;
}

void BundleCache::SetSizeLimit(std::uint64_t bytes) {
    const std::scoped_lock lock(_mutex);
    _sizeLimit = bytes;
    // Makes a lower limit take effect at once, by evicting without anything to add.
    MakeRoomFor(0);
}

std::uint64_t BundleCache::SpaceOccupied() const {
    const std::scoped_lock lock(_mutex);
    return SizeOf(AllVersionsIn(_path));
}

std::optional<Bytes> BundleCache::Read(const CachedBundle& bundle) {
    const std::scoped_lock lock(_mutex);
    const std::optional<fs::path> file = FileOf(bundle);
    if (!file || !Files::Exists(*file)) return std::nullopt;
    try {
        // Dates the file alone, so a read postpones eviction without changing which version is the
        // newest.
        Touch(*file);
        return Files::ReadBytes(*file);
    } catch (const IOException&) {
        return std::nullopt;
    }
}

bool BundleCache::Write(const CachedBundle& bundle, ByteView file) {
    const std::scoped_lock lock(_mutex);
    // A file above the limit is refused first, as making room would empty the cache and it would
    // still not fit.
    if (!Files::IsPlainName(bundle.Name) || file.size() > _sizeLimit) return false;
    // Also leaves `_estimatedSize` with a value, which the addition below relies on.
    MakeRoomFor(file.size());
    const fs::path folder = _path / bundle.Name / bundle.Hash.ToString();
    try {
        Files::WriteBytes(folder / FILE_NAME, file);
    } catch (const IOException&) {
        DeleteVersion(folder / FILE_NAME);
        return false;
    }
    Touch(folder / FILE_NAME);
    // Storing a hash again makes it the newest version. Its size is then added a second time, so
    // the estimate errs high until the next recount.
    Touch(folder);
    *_estimatedSize += file.size();
    return true;
}

void BundleCache::Remove(const CachedBundle& bundle) {
    const std::scoped_lock lock(_mutex);
    if (const std::optional<fs::path> file = FileOf(bundle)) DeleteVersion(*file);
}

// With a hash, the path is only composed and the file may not exist. A zero hash searches the disk
// for the version stored last.
std::optional<fs::path> BundleCache::FileOf(const CachedBundle& bundle) const {
    if (!Files::IsPlainName(bundle.Name)) return std::nullopt;
    if (!bundle.Hash.IsZero()) return _path / bundle.Name / bundle.Hash.ToString() / FILE_NAME;
    const std::vector<StoredVersion> versions = VersionsIn(_path / bundle.Name);
    if (versions.empty()) return std::nullopt;
    return std::ranges::max(versions, {}, &StoredVersion::Stored).File;
}

// Recounts the disk only when the estimate is missing or leaves too little room. With a limit of
// 100, versions of 40, 30 and 20 from least to most recently used, and 30 to add, 120 is too much;
// dropping the 40 gives 80, and the loop stops.
void BundleCache::MakeRoomFor(std::uint64_t size) {
    if (_estimatedSize && *_estimatedSize + size <= _sizeLimit) return;

    std::vector<StoredVersion> versions = AllVersionsIn(_path);
    std::ranges::sort(versions, {}, &StoredVersion::Used);
    _estimatedSize = SizeOf(versions);
    for (const StoredVersion& version : versions) {
        if (*_estimatedSize + size <= _sizeLimit) break;
        DeleteVersion(version.File);
        *_estimatedSize -= version.Size;
    }
}

} // namespace Engine
