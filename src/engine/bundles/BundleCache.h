#pragma once

#include "engine/text/Bytes.h"
#include "engine/text/Guid.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Engine {

/// The 128-bit version of a bundle. Zero, the default, asks for the newest copy that a cache has.
struct BundleHash {
    Guid Value;

    /// Takes 32 hexadecimal digits, hyphenated or not, as they are; any other text gives a digest of itself.
    static BundleHash Parse(std::string_view text);

    bool IsZero() const { return Value.IsEmpty(); }
    /// 32 lower-case digits.
    std::string ToString() const { return Value.ToString("N"); }
    bool operator==(const BundleHash&) const = default;
};

/// What a bundle is kept under in a cache.
struct CachedBundle {
    std::string Name;
    BundleHash Hash;
};

/// Keeps downloaded bundles in `<path>/<name>/<hash>/`, and drops the least recently used beyond its size limit.
///
/// Any thread may use a cache. A disk that fails, or a name that is not a plain file name, makes a miss, not an error.
class BundleCache {
public:
    static constexpr std::uint64_t DEFAULT_SIZE_LIMIT = std::uint64_t{4} << 30;

    /// The cache that was added at the path, or null.
    static std::shared_ptr<BundleCache> Find(const std::filesystem::path& path);
    /// The cache at the path, added when there is none yet; null when its folder cannot be made.
    static std::shared_ptr<BundleCache> Add(const std::filesystem::path& path);
    /// The cache in the app's temporary cache folder; null when that cannot be written.
    static std::shared_ptr<BundleCache> Default();
    /// The cache that bundle requests use: the default one until another is chosen.
    static std::shared_ptr<BundleCache> CurrentForWriting();
    static void SetCurrentForWriting(std::shared_ptr<BundleCache> cache);

    explicit BundleCache(std::filesystem::path path) : _path(std::move(path)) {}

    const std::filesystem::path& Path() const { return _path; }
    std::uint64_t SizeLimit() const;
    void SetSizeLimit(std::uint64_t bytes);
    std::uint64_t SpaceOccupied() const;

    std::optional<Bytes> Read(const CachedBundle& bundle);
    /// False when the bundle was not kept.
    bool Write(const CachedBundle& bundle, ByteView file);
    void Remove(const CachedBundle& bundle);

private:
    std::optional<std::filesystem::path> FileOf(const CachedBundle& bundle) const;
    void MakeRoomFor(std::uint64_t size);

    const std::filesystem::path _path;
    mutable std::mutex _mutex;
    std::uint64_t _sizeLimit = DEFAULT_SIZE_LIMIT;
    /// Never less than the true figure, which is taken only when this one nears the limit.
    std::optional<std::uint64_t> _estimatedSize;
};

} // namespace Engine
