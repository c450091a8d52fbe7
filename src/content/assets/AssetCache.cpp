/*
 * Keeps two process-wide tables, one of bundle assets and one of engine resources, with a count of
 * users per material key beside them. Both tables are keyed first by type and then by name; a miss
 * in the `GetAdd` methods loads the item, stores it if the load succeeded and returns it. The
 * counts are kept apart from the resource table, and pruning uses them to drop the materials whose
 * count has reached zero. Nothing here takes a lock, so calls must not run at the same time.
 */
#include "content/assets/AssetCache.h"

#include <algorithm>
#include <unordered_map>

#include "content/providers/AssetProvider.h"
#include "engine/async/Wait.h"
#include "engine/graphics/Material.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

constexpr auto LOG = DivavEVELogCategories::AssetCache;

template <class T>
using Table = OrderedMap<Type, OrderedMap<std::string, Ref<T>>>;

Table<Asset> assetBundleCache;
Table<Object> resourceCache;
OrderedMap<std::string, int> referenceCounts;

// Rebuilds the material table from the entries that fail the test, which avoids erasing while
// iterating. The test must not read the material table, as it is only partly filled while the loop
// runs.
template <class Test>
void RemoveMaterials(Test shouldRemove) {
    auto& materials = resourceCache[TypeOf<Material>()];
    for (const auto& [key, material] : std::exchange(materials, {}))
        if (!shouldRemove(key)) materials[key] = material;
}

} // namespace

void AssetCache::Initialize() {
    assetBundleCache.clear();
    resourceCache.clear();
    // A count left from before would keep its material, made again, in the table for good.
    referenceCounts.clear();
}

Object* AssetCache::GetResource(Type type, const std::string& resourcePath) {
    const Ref<Object>* cached = Find(resourceCache[type], resourcePath);
    // A dead object counts as a miss, which lets `AddResource` replace the stale entry.
    return cached && cached->IsAlive() ? cached->Get() : nullptr;
}

Object* AssetCache::GetAddResource(Type type, const std::string& resourcePath) {
    if (Object* cached = GetResource(type, resourcePath)) return cached;
    const Ref<Object> loaded = Resources::Load(resourcePath, type);
    // A failed load is not stored, so the next call for this path tries again.
    if (loaded) AddResource(type, loaded, resourcePath);
    return loaded;
}

bool AssetCache::AddResource(Type type, Ref<Object> object, const std::string& path) {
    if (GetResource(type, path)) return false;
    resourceCache[type][path] = std::move(object);
    return true;
}

bool AssetCache::AddBundleAsset(Type kind, Asset* asset) {
    // Id "3001" with revision "2" is stored under "3001_2". `emplace` keeps an existing entry, so
    // a duplicate is refused with a warning. The asset must not be null, since its `Args` form the
    // key.
    const bool isNew = assetBundleCache[kind].emplace(asset->Args.ID + "_" + asset->Args.Revision, asset).second;
    if (!isNew) TavoLogger::LogWarning(LOG, "Trying to add duplicate assets to cache");
    return isNew;
}

Asset* AssetCache::GetBundleAsset(Type kind, const std::string& key) { return ValueOr(assetBundleCache[kind], key); }

Ref<Asset> AssetCache::GetAddBundleAsset(Type kind, AssetProvider& provider, const BundleDescription& description) {
    const auto& [id, revision] = description;
    // Without brick revisions the key ends in the bare separator, as "3001_", so a hit needs an
    // asset that was stored with an empty `Args.Revision`.
    if (Asset* cached = GetBundleAsset(kind, id + "_" + (provider.UseBrickRevisions ? revision : ""))) return cached;
    const Ref<Asset> asset = provider.BundleAsset(kind, description, provider.UseBrickRevisions);
    if (asset) AddBundleAsset(kind, asset);
    return asset;
}

Task<> AssetCache::ClearCache(bool unloadAllDraftResources) {
    // The table is emptied before the first wait, so an asset added during the waits goes into the
    // new table and is not unloaded here.
    const Table<Asset> removed = std::exchange(assetBundleCache, {});
    resourceCache.clear();
    // Without the flag the entries are only dropped, with no call to `UnloadResources`. The
    // material counts stay in both cases.
    if (!unloadAllDraftResources) co_return;

    std::unordered_map<std::string, int> frameOfId;
    for (const auto& [kind, assets] : removed) {
        for (const auto& [key, asset] : assets) {
            // Two revisions of one id are not unloaded in the same frame.
            const auto [first, isNew] = frameOfId.emplace(asset->Args.ID, Time::FrameCount());
            if (!isNew && first->second == Time::FrameCount()) co_await DelayFrames(2);
            asset->UnloadResources();
        }
    }
}

void AssetCache::PruneMaterialsCache() {
    // Only a count of exactly 0 removes a material. One that was never counted gives -1 and stays.
    RemoveMaterials([](const std::string& key) { return MaterialReferenceCounter::GetRefCount(key) == 0; });
}

void AssetCache::RemoveMaterialsByTextureNames(const std::vector<std::string>& textureNames) {
    RemoveMaterials([&](const std::string& key) {
        // Matches part of a key: "wood" also removes "darkwood_1". Counts are not consulted, so a
        // material that still has users goes too.
        return std::ranges::any_of(textureNames, [&](const std::string& name) { return Strings::Contains(key, name); });
    });
}

void AssetCache::PrintResourceCache() {
    TavoLogger::LogDebug(LOG, ">> START Printing Asset Resource");
    for (const auto& [type, resources] : resourceCache)
        for (const auto& [path, resource] : resources)
            TavoLogger::LogDebug(LOG, "ASSET ENTRY TYPE -> {0}   NAME -> {1}", type.Name(), path);
    TavoLogger::LogDebug(LOG, "<< END Printing Asset Resource");
}

void AssetCache::PrintCache() {
    TavoLogger::LogDebug(LOG, ">> START Printing 'BundleAsset' Cache");
    for (const auto& [kind, assets] : assetBundleCache)
        for (const auto& [key, asset] : assets)
            TavoLogger::LogDebug(LOG, "BundleAsset Entry with: TYPE -> {0}   NAME -> {1}   Status-> {2}", kind.Name(),
                                 key, asset->Status);
    TavoLogger::LogDebug(LOG, "<< END Printing 'BundleAsset' Cache");
}

int MaterialReferenceCounter::Increment(const std::string& assetKey) { return ++referenceCounts[assetKey]; }

// Returns whether a use was taken off. From a count of 1 the first call leaves 0 and returns true;
// the next warns and returns false. The key stays at 0 and is not erased, which is what marks it
// for `PruneMaterialsCache`.
bool MaterialReferenceCounter::Decrement(const std::string& assetKey) {
    if (!ContainsKey(assetKey)) return false;
    int& count = referenceCounts.at(assetKey);
    if (count == 0) {
        TavoLogger::LogWarning(DivavEVELogCategories::MaterialReferenceCounter,
                               "Material '{0}' reference counter should not go below 0", assetKey);
        return false;
    }
    --count;
    return true;
}

int MaterialReferenceCounter::GetRefCount(const std::string& id) { return ValueOr(referenceCounts, id, -1); }

bool MaterialReferenceCounter::ContainsKey(const std::string& key) { return referenceCounts.contains(key); }

// Includes the keys whose count is back at 0.
int MaterialReferenceCounter::GetUniqueMaterialCount() { return Count(referenceCounts); }

void MaterialReferenceCounter::Print() {
    constexpr auto CATEGORY = DivavEVELogCategories::MaterialReferenceCounter;
    TavoLogger::LogDebug(CATEGORY, ">> START Printing Material Reference counter");
    for (const auto& [name, count] : referenceCounts)
        TavoLogger::LogDebug(CATEGORY, "Material Entry. NAME -> {0}   VALUE -> {1}", name, count);
    TavoLogger::LogDebug(CATEGORY, "<< END Printing Material Reference counter");
}

} // namespace QudaPlatform
