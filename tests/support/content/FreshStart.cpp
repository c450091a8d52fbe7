#include "support/engine/FreshStart.h"

#include "cache/DataDiskCache.h"
#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/loading/BiLoadManager.h"
#include "content/materials/MaterialFactory.h"
#include "content/quality/QualityManager.h"
#include "engine/storage/Settings.h"

namespace Testing {
namespace {

using namespace QudaPlatform;

// The configuration, the data cache, the assets, their sizes and the materials are kept from one start to the next, and
// what an earlier test kept points at that test's service and folders. A manager's start sets the cache's preferences
// from its settings, and an experience's the quality's overrides; a test that sets them itself leaves them, so they go
// back to those that a process starts with, and the quality manager is made anew for the device that the test
// describes.
[[maybe_unused]] const bool REGISTERED =
    (OnFreshStart([] {
         BiLoadManager::Initialize();
         DataDiskCache::DestroyInstance();
         DataDiskCache::SetCachePreferences({.CacheVersion = Engine::Settings::GetString("application.version")});
         AssetCache::Initialize();
         AssetSizeMonitor::Reset();
         MaterialLibraryAsset::Dispose();
         MaterialFactory::Initialize();
         QualityManager::Dispose();
         QualityManager::SetScreenSizeOverride(0, 0);
         QualityManager::OverrideQualityTier = SrpGraphicsTier::None;
         QualityManager::OverrideMemorySize = 0;
         QualityManager::PreventEvaluationToUnsupportedTier = false;
     }),
     true);

} // namespace
} // namespace Testing
