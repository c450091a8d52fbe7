/*
 * Decides which cached version of a bundle a load should ask for. `LoadSessionAdditive` merges
 * manifests into three tables, one for each kind of bundle, and `GetCacheEntry` looks the asset up
 * by id and revision. A listed bundle gets the manifest's checksum as its version. For an unlisted
 * one the newest version on disk may serve, and failing that a random version forces a download.
 */
#include "content/assets/BundleManifest.h"

#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/assets/TextAsset.h"
#include "engine/bundles/BundleCache.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::Storage;

BundleManifestSession ReadSessionOf(std::string_view text) { return Json::Deserialize<BundleManifestSession>(text); }

} // namespace

void BundleManifest::LoadSessionAdditive(const JsonAsset& asset) {
    if (asset.JsonText.empty()) return;
    // Read already, unless the asset was given its text.
    auto session = asset.Reading<BundleManifestSession>();
    if (!session) session = std::make_shared<const BundleManifestSession>(ReadSessionOf(asset.JsonText));
    ReadManifestEntries(session->Bricks, _brickBundleHashes);
    ReadManifestEntries(session->Decorations, _compoundDecoBundleHashes);
    ReadManifestEntries(session->StickerSheets, _stickerSheetBundleHashes);
}

BundleManifestSession BundleManifest::ReadSession(std::string_view text) { return ReadSessionOf(text); }

// An entry without an id is skipped. One with id 3001 but neither revision nor checksum is stored
// as "nonce" under 3001 and "latest". The same id and revision in a later manifest overwrites the
// earlier checksum.
void BundleManifest::ReadManifestEntries(const std::vector<BundleEntry>& entries, Checksums& targetMap) {
    for (const BundleEntry& entry : entries) {
        if (entry.Id.empty()) continue;
        const std::string& checksum = entry.Platform.Checksum;
        if (checksum.empty()) TavoLogger::LogInfo(LOG, "Couldn't find checksum for brick '{0}' in manifest", entry.Id);
        targetMap[entry.Id][entry.Revision.empty() ? "latest" : entry.Revision] = checksum.empty() ? "nonce" : checksum;
    }
}

void BundleManifest::ClearManifestMap() { *this = BundleManifest(); }

CachedBundle BundleManifest::GetCacheEntry(const BundleAsset& asset) {
    const std::string name = asset.CacheName();
    // An asset without a revision is not looked up at all, so it gets a random version.
    const std::optional<std::string> checksum = asset.Args.Revision.empty() ? std::nullopt : FindChecksum(asset, name);
    // No cache holds a random version, so the bundle is downloaded.
    return {name, checksum ? BundleHash::Parse(*checksum) : BundleHash{Guid::NewGuid()}};
}

// Compares the exact type, so a new kind of bundle needs its own table and a line here. Until then
// it gets null, and so a random version.
const BundleManifest::Checksums* BundleManifest::ChecksumsOf(const BundleAsset& asset) const {
    const Type kind = asset.GetType();
    if (kind == TypeOf<BrickGeometryAsset>()) return &_brickBundleHashes;
    if (kind == TypeOf<CompoundDecorationAsset>()) return &_compoundDecoBundleHashes;
    if (kind == TypeOf<StickerSheetAsset>()) return &_stickerSheetBundleHashes;
    TavoLogger::LogInfo(LOG, "No checksum map exists for BundleAsset type '{0}'", kind.FullName());
    return nullptr;
}

std::optional<std::string> BundleManifest::FindChecksum(const BundleAsset& asset, const std::string& bundleName) const {
    const Checksums* checksums = ChecksumsOf(asset);
    // With no table, or an empty one, the disk is not consulted either. The fallback below is only
    // for bundles missing from a table that has entries.
    if (!checksums || checksums->empty()) return std::nullopt;

    const AssetArgs& args = asset.Args;
    const auto* revisions = Find(*checksums, args.ID);
    // If the manifest lists revision 2 and the asset wants 3, `revisions` is found but the
    // checksum is not. That case gets the first message below, an unknown id the second.
    if (const std::string* checksum = revisions ? Find(*revisions, args.Revision) : nullptr) return *checksum;

    TavoLogger::LogInfo(LOG,
                        revisions ? "{0} Bundle with ID '{1}' not found in manifest for revision '{2}'"
                                  : "{0} Bundle with ID '{1}' does not exist in the manifest at all",
                        asset.GetType().FullName(), args.ID, args.Revision);
    return TryGetCacheEntryChecksum(bundleName);
}

// Each version is a folder inside the bundle's own folder, and its name is the version that
// `GetCacheEntry` parses. Gives nothing when there is no cache or no version in it.
std::optional<std::string> BundleManifest::TryGetCacheEntryChecksum(const std::string& fullId) {
    const std::shared_ptr<BundleCache> cache = BundleCache::CurrentForWriting();
    if (!cache) return std::nullopt;

    std::optional<std::string> newest;
    auto newestTime = std::filesystem::file_time_type::min();
    for (const std::filesystem::path& version : Files::ListDirectories(cache->Path() / fullId)) {
        std::error_code evicted;
        const auto time = std::filesystem::last_write_time(version, evicted);
        // A folder may vanish between the listing and this query, and is then passed over. Of two
        // with equal times, the one listed first stays.
        if (evicted || time <= newestTime) continue;
        newest = version.filename().string();
        newestTime = time;
    }
    return newest;
}

} // namespace QudaPlatform
