#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Describe.h"

namespace QudaPlatform {

enum class DataDiskCachePolicy { NeverDeletePolicy, LRUPolicy };
DESCRIBE_ENUM(DataDiskCachePolicy, NeverDeletePolicy, LRUPolicy)

/// How assets use the data cache. Under every method, what is already cached is taken from there.
enum class DataAccessMethod { DownloadOnly, CacheOnly, PreferCache };
DESCRIBE_ENUM(DataAccessMethod, DownloadOnly, CacheOnly, PreferCache)

/// The settings of the data cache and the bundle cache.
struct CachePreferences {
    DataDiskCachePolicy CachePolicy = DataDiskCachePolicy::LRUPolicy;
    /// Whether bundles are kept beside the cached data instead of in the engine's own cache.
    bool UseAssetBundleCache = false;
    std::uint32_t DataDiskCacheLimitMB = 256;
    /// 0 leaves the engine's own limit.
    std::uint32_t AssetBundleCacheLimitMB = 512;
    QudaPlatform::DataAccessMethod DataAccessMethod = QudaPlatform::DataAccessMethod::PreferCache;
    /// What was cached under another version is thrown away; a blank version never matches.
    std::string CacheVersion;
    bool SaveToCache = false;

    DESCRIBE(CachePreferences, CachePolicy, UseAssetBundleCache, DataDiskCacheLimitMB, AssetBundleCacheLimitMB,
             DataAccessMethod, CacheVersion, SaveToCache)
};

} // namespace QudaPlatform
