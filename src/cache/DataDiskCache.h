#pragma once

#include <optional>

#include "cache/CacheEntry.h"
#include "cache/CachePreferences.h"
#include "engine/core/Event.h"
#include "engine/text/Bytes.h"

namespace Engine {
class Texture;
class Texture2D;
} // namespace Engine

namespace QudaPlatform {

class DiskCache;
class ICachePolicy;

namespace DataDiskCachePolicyFactory {
std::shared_ptr<const ICachePolicy> Create(DataDiskCachePolicy policy);
}

/// The process-wide cache of downloaded bytes, by address, for the main thread. A failure to save, load or delete is
/// logged and costs only a download.
class DataDiskCache final : public IDisposable {
public:
    /// Made on first use, with the preferences of that moment.
    static DataDiskCache& Instance();
    static void DestroyInstance();
    /// Until others are installed, the defaults with the application's version, so that an early use wipes nothing.
    static QudaPlatform::CachePreferences& CachePreferences();
    static void SetCachePreferences(QudaPlatform::CachePreferences preferences);
    static std::filesystem::path DataCachePath();
    static std::filesystem::path BundleCachePath();

    /// File addresses become paths with forward slashes. Every operation but deleting does this to its key.
    static std::string SanitizeCacheKey(std::string_view cacheKey);
    /// What `LoadTexture` gives in place of a picture. All callers share it: none may change or destroy it.
    static Ref<Texture2D> ErrorTexture();

    ~DataDiskCache() override;

    /// A key whose file has gone is removed, and does not exist.
    bool Exists(std::string_view key);
    bool Exists(const std::vector<std::string>& keys);

    void SaveRawData(std::string_view key, ByteView content);
    void SaveTexture(std::string_view key, ByteView textureBytes) { SaveRawData(key, textureBytes); }
    void SaveAudioClip(std::string_view key, ByteView audioData) { SaveBytes(key, audioData); }

    std::optional<Bytes> LoadRawBytes(std::string_view key);
    /// A new texture, or `ErrorTexture()` when the key is missing or holds no picture.
    Ref<Texture2D> LoadTexture(std::string_view key, bool compressTexture);
    /// Throws `KeyNotFoundException` for a key that is not cached.
    std::filesystem::path GetEntryFilePath(std::string_view key) const;
    CacheEntryList CacheEntries() const;

    void Delete(const std::string& key);
    void DeleteTexture(const std::string& key) { Delete(key); }
    /// Empties the whole folder, bundles and version file included.
    void DeleteAll() { ClearTextures(true); }
    void DeleteAllTextures() { ClearTextures(true); }
    void ClearTextures(bool withFiles);

    void SetCacheSize(std::uint64_t size);
    void Save();
    /// Prepares the bundle folder and, when the preferences ask for it, has the engine keep its bundles there.
    void Ensure();
    /// Leaves the files on disk, and reports every entry as removed.
    void Dispose() override;

    Event<const ICacheEntry&> EntryAdded;
    Event<const ICacheEntry&> EntryUpdated;
    Event<const ICacheEntry&> EntryRemoved;
    Event<const std::string&> OnDataRemove;

private:
    DataDiskCache();

    DiskCache& Store() const;
    void SaveBytes(std::string_view key, ByteView content);

    std::shared_ptr<DiskCache> _store;
    bool _isBundleCacheSetUp = false;
};

/// Whether each side is less than ten times the other.
bool IsFitForCompression(const Texture& texture);

} // namespace QudaPlatform
