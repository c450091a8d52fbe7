#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/assets/BundleAsset.h"

namespace QudaPlatform {

class AssetProvider;

/// The bundle assets, resources and materials that everybody shares, so that each is loaded or made once.
namespace AssetCache {

inline constexpr std::string_view SHADERS_PATH = "Shaders/";
inline constexpr std::string_view FRANCHISE_BACKGROUNDS_PATH = "FranchiseBackgrounds/";
inline constexpr std::string_view COMMON_PARTS_PATH = "CommonParts/";
inline constexpr std::string_view NORMAL_MAPS_PATH = "NormalMaps/";

/// Empties both tables and the counts of materials, which is how they start.
void Initialize();

Object* GetResource(Type type, const std::string& resourcePath);
Object* GetAddResource(Type type, const std::string& resourcePath);
bool AddResource(Type type, Ref<Object> object, const std::string& path);
bool AddBundleAsset(Type kind, Asset* asset);
Asset* GetBundleAsset(Type kind, const std::string& key);
Ref<Asset> GetAddBundleAsset(Type kind, AssetProvider& provider, const BundleDescription& description);

/// Never loads.
template <class T>
T* GetResource(const std::string& resourcePath) {
    return dynamic_cast<T*>(GetResource(TypeOf<T>(), resourcePath));
}

/// Null when there is no such resource.
template <class T>
T* GetAddResource(const std::string& resourcePath) {
    return dynamic_cast<T*>(GetAddResource(TypeOf<T>(), resourcePath));
}

/// False when the path is taken; what is there stays.
template <class T>
bool AddResource(T* object, const std::string& path) {
    return AddResource(TypeOf<T>(), object, path);
}

template <class T>
bool AddBundleAsset(Asset* asset) {
    return AddBundleAsset(TypeOf<T>(), asset);
}

/// The key is the id, "_" and the revision.
template <class T>
T* GetBundleAsset(const std::string& key) {
    return dynamic_cast<T*>(GetBundleAsset(TypeOf<T>(), key));
}

/// One asset for each description, cached or new; an empty slot where the provider makes none.
template <class T>
std::vector<Ref<T>> GetAddBundleAssets(AssetProvider& provider, const std::vector<BundleDescription>& descriptions) {
    std::vector<Ref<T>> assets;
    assets.reserve(descriptions.size());
    for (const BundleDescription& description : descriptions)
        assets.emplace_back(GetAddBundleAsset(TypeOf<T>(), provider, description).template As<T>());
    return assets;
}

/// The tables are empty when the call returns; unloading may take a few frames more.
Task<> ClearCache(bool unloadAllDraftResources);
/// Drops the materials whose count has come down to 0.
void PruneMaterialsCache();
void RemoveMaterialsByTextureNames(const std::vector<std::string>& textureNames);

void PrintResourceCache();
void PrintCache();

} // namespace AssetCache

/// How many users each shared material has, by name.
namespace MaterialReferenceCounter {

int Increment(const std::string& assetKey);
/// False for a name that is not counted or already at 0.
bool Decrement(const std::string& assetKey);
/// -1 for a name that is not counted.
int GetRefCount(const std::string& id);
bool ContainsKey(const std::string& key);
int GetUniqueMaterialCount();
void Print();

} // namespace MaterialReferenceCounter

/// Announces assets whose pictures have just loaded.
namespace AssetProcessorRegistry {

inline Event<Asset*> OnRegister;

inline void Register(Asset* asset) { OnRegister(asset); }

} // namespace AssetProcessorRegistry

} // namespace QudaPlatform
