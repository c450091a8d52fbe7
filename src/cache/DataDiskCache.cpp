/*
 * Wraps one persistent disk store in a process-wide cache whose keys are addresses. The first use
 * takes the current preferences, wipes the folder if its version differs, builds the store and
 * loads its table; from then on the store's events are passed on to this object's own subscribers.
 * Saves and loads first bring the key into one form, then go through the store, and pictures are
 * decoded on top of the raw bytes. Disposal drops the store, after which no operation that needs
 * it may be called.
 */
#include "cache/DataDiskCache.h"

#include "cache/DiskCache.h"
#include "engine/bundles/BundleCache.h"
#include "engine/graphics/Texture.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

// Being 64 bits wide, it makes the products with the 32-bit limits 64 bits wide too: 4096 MB gives
// 4294967296, which 32 bits cannot hold.
constexpr std::uint64_t MEBIBYTE = 1 << 20;

/// Owned, but not freed at process exit, when the subscribers that its disposal would call are gone.
DataDiskCache* instance = nullptr;
std::mutex instanceLock;

void Warn(const std::string& message) { TavoLogger::LogWarning(DivavEVELogCategories::DiskCache, message); }

void WarnOfFailure(const std::string& headline, const std::exception& error) {
    Warn(headline);
    Warn(Format("Error: {0}", error));
}

// Has to run before the store is built, because the store refuses a missing folder and reads its
// table from what is left here. A first run has no version file and so takes the same path as a
// changed version. The bundle folder lies inside this one and is wiped with it.
void PrepareFolder(const Files::Path& folder, const std::string& version) {
    Files::DeleteDirectory(folder / "Images");
    const Files::Path versionFile = folder / "cache_version.txt";
    if (!Strings::IsBlank(version) && Files::TryReadText(versionFile) == version) return;
    Files::DeleteDirectory(folder);
    Files::WriteText(versionFile, version);
}

/// A quiet stand-in picture: a pale sun over two hills.
Ref<Texture2D> MakeErrorTexture() {
    constexpr int SIZE = 128;
    constexpr Color SKY{0.91f, 0.92f, 0.94f, 1};
    constexpr Color INK{0.72f, 0.75f, 0.80f, 1};
    const auto texture = Make<Texture2D>(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // The distance inside a circle of radius 12 around (92, 94). At 11.5 from the centre
            // it is 0.5, which mixes the two colours and softens the edge.
            const float insideSun = 12 - std::hypot(x - 92.0f, y - 94.0f);
            // Two slopes of 45 degrees with peaks at (44, 72) and (96, 52); the higher one counts.
            // At x = 44 it is 0.5 for y = 72 and -0.5 for y = 73.
            const float insideHills = std::max(72 - std::abs(x - 44), 52 - std::abs(x - 96)) - y + 0.5f;
            texture->SetPixel(x, y, Color::Lerp(SKY, INK, std::max(insideSun, insideHills)));
        }
    }
    texture->Name = "image_load_error";
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

const Resource<Texture2D> ERROR_TEXTURE("image_load_error", MakeErrorTexture);

} // namespace

bool IsFitForCompression(const Texture& texture) {
    constexpr int UNFIT_RATIO = 10;
    return texture.Width() < UNFIT_RATIO * texture.Height() && texture.Height() < UNFIT_RATIO * texture.Width();
}

std::shared_ptr<const ICachePolicy> DataDiskCachePolicyFactory::Create(DataDiskCachePolicy policy) {
    switch (policy) {
    case DataDiskCachePolicy::LRUPolicy: return std::make_shared<LruCachePolicy>();
    case DataDiskCachePolicy::NeverDeletePolicy: return std::make_shared<NeverExpireCachePolicy>();
    }
    // Reached by a number outside the enum, or by a new policy that has no case yet.
    throw NotSupportedException(Format("The cache policy {0} is not implemented.", policy));
}

DataDiskCache& DataDiskCache::Instance() {
    const std::lock_guard lock(instanceLock);
    if (!instance) instance = new DataDiskCache;
    return *instance;
}

void DataDiskCache::DestroyInstance() {
    if (!instance) return;
    instance->Dispose();
    delete std::exchange(instance, nullptr);
}

CachePreferences& DataDiskCache::CachePreferences() {
    static QudaPlatform::CachePreferences preferences{.CacheVersion = Settings::GetString("application.version")};
    return preferences;
}

// A cache that already exists keeps the version, policy and data limit it was built with. Ensure
// reads the bundle settings when it is called, so those can still take effect.
void DataDiskCache::SetCachePreferences(QudaPlatform::CachePreferences preferences) {
    CachePreferences() = std::move(preferences);
}

std::filesystem::path DataDiskCache::DataCachePath() { return Folders::Persistent() / "datacache"; }

std::filesystem::path DataDiskCache::BundleCachePath() { return DataCachePath() / "bundles"; }

Ref<Texture2D> DataDiskCache::ErrorTexture() { return ERROR_TEXTURE.Load(); }

std::string DataDiskCache::SanitizeCacheKey(std::string_view cacheKey) {
    constexpr std::string_view FILE_PREFIX = "file:///";
    std::string key(cacheKey);
    if (key.starts_with("http")) return key;
    if (key.starts_with(FILE_PREFIX)) {
        key = Strings::Replace(key, FILE_PREFIX, "");
        if (key.find_first_of("/~.") != 0) key.insert(0, "/");
    }
    return Strings::Replace(key, "\\", "/");
}

DataDiskCache::DataDiskCache() {
    const QudaPlatform::CachePreferences& preferences = CachePreferences();
    PrepareFolder(DataCachePath(), preferences.CacheVersion);
    _store =
        std::make_shared<DiskCache>(DataCachePath(), DataDiskCachePolicyFactory::Create(preferences.CachePolicy),
                                    preferences.DataDiskCacheLimitMB * MEBIBYTE, std::nullopt, KeyComparer{}, true);
    // The store does not read its table by itself. Without this call the next save would replace
    // the lookup files with an almost empty table.
    _store->Load();
    // The store is owned, and raises nothing once it is gone.
    _store->EntryRemoved += [this](DiskCache&, const ICacheEntry& entry) {
        EntryRemoved(entry);
        OnDataRemove(entry.Key);
    };
    _store->EntryAdded += [this](DiskCache&, const ICacheEntry& entry) { EntryAdded(entry); };
    _store->EntryUpdated += [this](DiskCache&, const ICacheEntry& entry) { EntryUpdated(entry); };
}

// The store is declared after the events and so destroyed before them, which lets the removals it
// reports while it goes still reach them.
DataDiskCache::~DataDiskCache() = default;

void DataDiskCache::Dispose() {
    if (!_store) return;
    _store->ClearFilesOnDispose = false;
    _store->Dispose();
    _store.reset();
}

DiskCache& DataDiskCache::Store() const { return Require(_store); }

bool DataDiskCache::Exists(std::string_view key) {
    const std::string cacheKey = SanitizeCacheKey(key);
    try {
        if (!Store().ContainsKey(cacheKey)) return false;
        // A row can outlive its file: removing an entry does not save the table, so after a
        // restart the lookup files may still list it.
        if (Files::Exists(Store().GetFullFilePath(cacheKey))) return true;
        Delete(cacheKey);
    } catch (const KeyNotFoundException&) {
        // The background pass evicted it between the two questions.
    }
    return false;
}

// Stops at the first key that is missing; an empty list counts as present.
bool DataDiskCache::Exists(const std::vector<std::string>& keys) {
    return std::ranges::all_of(keys, [this](const std::string& key) { return Exists(key); });
}

void DataDiskCache::SaveRawData(std::string_view key, ByteView content) {
    if (!content.empty()) SaveBytes(key, content);
}

void DataDiskCache::SaveBytes(std::string_view key, ByteView content) {
    const std::string cacheKey = SanitizeCacheKey(key);
    if (cacheKey.empty()) return;
    try {
        Store().TrySetValue(cacheKey, content);
    } catch (const std::exception& error) {
        WarnOfFailure("Failed To Save Data to: " + cacheKey, error);
    }
}

std::optional<Bytes> DataDiskCache::LoadRawBytes(std::string_view key) {
    const std::string cacheKey = SanitizeCacheKey(key);
    try {
        const DiskCache::ReadStream stream = Store().TryGetValue(cacheKey);
        if (!stream) return std::nullopt;
        // Opening the value refreshed its entry. Saving now lets that survive a restart, so that
        // eviction by last read does not start from old data.
        Save();
        return stream->ReadToEnd();
    } catch (const std::exception& error) {
        WarnOfFailure("Failed To Load Data from: " + Strings::Replace(cacheKey, "/", "\\"), error);
        return std::nullopt;
    }
}

Ref<Texture2D> DataDiskCache::LoadTexture(std::string_view key, bool compressTexture) {
    const std::string cacheKey = SanitizeCacheKey(key);
    if (!Store().ContainsKey(cacheKey)) Warn("DataDiskCache: Texture does not exist: " + cacheKey);
    const std::optional<Bytes> bytes = LoadRawBytes(cacheKey);
    if (!bytes) return ErrorTexture();

    auto texture = Make<Texture2D>(2, 2);
    if (!texture->LoadImage(*bytes)) {
        // Left in the cache, it would stand in the way of a good download for ever.
        Delete(cacheKey);
        return ErrorTexture();
    }
    // Block compression works on squares of 4 by 4 pixels, so a side of 130 rules it out. So does
    // a picture of 1024 by 100: both sides divide by 4, but 1024 is not less than 1000.
    if (texture->Width() % 4 != 0 || texture->Height() % 4 != 0 || !IsFitForCompression(*texture)) {
        Warn("DataDiskCache : Texture is not multiply of 4, cannot compress it : " + cacheKey);
    } else if (compressTexture) {
        texture->Compress();
    }
    texture->Apply();
    return texture;
}

std::filesystem::path DataDiskCache::GetEntryFilePath(std::string_view key) const {
    return Store().GetFullFilePath(SanitizeCacheKey(key));
}

CacheEntryList DataDiskCache::CacheEntries() const { return Store().EntryLookup(); }

// An entry whose file is open stays in the cache, without an exception or a warning.
void DataDiskCache::Delete(const std::string& key) {
    try {
        Store().Remove(key);
    } catch (const std::exception& error) {
        WarnOfFailure("Failed To Delete to: " + key, error);
    }
}

void DataDiskCache::ClearTextures(bool withFiles) { Store().Clear(withFiles); }

// Takes bytes, while the preferences count in megabytes, and evicts at once what no longer fits.
void DataDiskCache::SetCacheSize(std::uint64_t size) { Store().SetMaximumCapacity(size); }

void DataDiskCache::Save() { Store().Save(); }

void DataDiskCache::Ensure() {
    // Made on every call, since DeleteAll takes this folder away too. The registration below
    // happens once, and its flag is set last, so a call that threw is tried again.
    Files::CreateDirectory(BundleCachePath());
    const QudaPlatform::CachePreferences& preferences = CachePreferences();
    if (_isBundleCacheSetUp || !preferences.UseAssetBundleCache) return;

    const auto cache = BundleCache::Add(BundleCachePath());
    if (preferences.AssetBundleCacheLimitMB != 0)
        Require(cache).SetSizeLimit(preferences.AssetBundleCacheLimitMB * MEBIBYTE);
    BundleCache::SetCurrentForWriting(cache);
    _isBundleCacheSetUp = true;
}

} // namespace QudaPlatform
