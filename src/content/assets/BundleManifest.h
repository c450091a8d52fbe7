#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Describe.h"

namespace Engine {
struct CachedBundle;
}

namespace QudaPlatform {

using namespace Engine;

class BundleAsset;
class JsonAsset;

/// Knows under which name and version the bundle cache keeps a bundle.
class ICacheManifest {
public:
    virtual ~ICacheManifest() = default;
    virtual CachedBundle GetCacheEntry(const BundleAsset& asset) = 0;
    virtual void LoadSessionAdditive(const JsonAsset& asset) = 0;
    virtual void ClearManifestMap() = 0;
};

struct ChecksumEntry {
    std::string Name;
    std::string Checksum;

    DESCRIBE(ChecksumEntry, Name, Checksum)
};

struct BundleEntry {
    std::string Id;
    std::string Revision;
    ChecksumEntry Platform;

    DESCRIBE(BundleEntry, Id, Revision, Platform)
};

/// The manifest of one building instruction.
struct BundleManifestSession {
    std::string Generated;
    std::vector<BundleEntry> Bricks;
    std::vector<BundleEntry> Decorations;
    std::vector<BundleEntry> StickerSheets;

    DESCRIBE(BundleManifestSession, (Generated, Key("generated")), Bricks, Decorations, StickerSheets)
};

/// The checksums of the product's bundles. One that it does not list is taken from the cache, or else downloaded anew.
class BundleManifest final : public ICacheManifest {
public:
    CachedBundle GetCacheEntry(const BundleAsset& asset) override;
    /// Later entries win. Takes the session as `ReadSession` read it, or else reads the text here.
    void LoadSessionAdditive(const JsonAsset& asset) override;
    /// The reader of a manifest's asset, which reads a large document on the worker that checks it.
    static BundleManifestSession ReadSession(std::string_view text);
    void ClearManifestMap() override;

    /// The version of the bundle that was cached last.
    static std::optional<std::string> TryGetCacheEntryChecksum(const std::string& fullId);

private:
    /// By id, then by revision.
    using Checksums = std::map<std::string, std::map<std::string, std::string>>;

    static void ReadManifestEntries(const std::vector<BundleEntry>& entries, Checksums& targetMap);
    const Checksums* ChecksumsOf(const BundleAsset& asset) const;
    std::optional<std::string> FindChecksum(const BundleAsset& asset, const std::string& bundleName) const;

    Checksums _brickBundleHashes;
    Checksums _compoundDecoBundleHashes;
    Checksums _stickerSheetBundleHashes;
};

} // namespace QudaPlatform
