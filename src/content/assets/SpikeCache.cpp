/*
 * Keeps request results as Base64 text files in a SPIKE_CACHE folder, each named by a hash of its
 * URL. Saving, loading and the existence test share FileOf, so they agree on the name and also
 * create the folder.
 */
#include "content/assets/SpikeCache.h"

#include <algorithm>

#include "engine/bundles/BundleCache.h"
#include "engine/core/Exception.h"
#include "engine/storage/Files.h"
#include "engine/text/Encoding.h"
#include "engine/text/Guid.h"

namespace QudaPlatform {

namespace {

std::shared_ptr<BundleCache> mainCache;

std::filesystem::path FileOf(std::string_view url) {
    return SpikeCache::EnsureCacheDirectory() / SpikeCache::GetCachedName(url);
}

} // namespace

std::filesystem::path SpikeCache::EnsureCacheDirectory() {
    // Resolved against the working directory on each call, so changing that directory moves the
    // cache.
    const std::filesystem::path folder = std::filesystem::absolute("SPIKE_CACHE");
    Files::CreateDirectory(folder);
    return folder;
}

void SpikeCache::InitializeBundleAssetCache() {
    if (mainCache) return;
    mainCache = BundleCache::Add(EnsureCacheDirectory());
    // After a failure the pointer is still null, so a later call tries again.
    if (!mainCache) throw IOException("Unable to create main cache");
    BundleCache::SetCurrentForWriting(mainCache);
}

std::string SpikeCache::GetCachedName(std::string_view url) {
    Guid name;
    const auto bytes = name.Value.begin();
    std::ranges::copy(Md5(AsBytes(url)), bytes);
    // The first three groups are little-endian numbers.
    std::reverse(bytes, bytes + 4);
    // Bytes 01 02 become 02 01, and the last eight keep their digest order. Changing this renames
    // the entries, and stored files are no longer found.
    std::reverse(bytes + 4, bytes + 6);
    std::reverse(bytes + 6, bytes + 8);
    return name.ToString();
}

bool SpikeCache::HasCachedEntry(std::string_view url) { return Files::Exists(FileOf(url)); }

void SpikeCache::SaveRequestResult(std::string_view url, ByteView bytes) {
    Files::WriteText(FileOf(url), ToBase64(bytes));
}

std::optional<Bytes> SpikeCache::LoadRequestResult(std::string_view url) {
    const std::optional<std::string> text = Files::TryReadText(FileOf(url));
    return text ? std::optional(FromBase64(*text)) : std::nullopt;
}

} // namespace QudaPlatform
