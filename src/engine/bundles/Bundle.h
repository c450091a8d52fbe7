#pragma once

#include "engine/async/Task.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleContents.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;
class Texture2D;

/// A loaded bundle, which makes each of its objects and textures when it is first asked for.
///
/// Objects are prototypes to clone, whose meshes hang on renderers without materials. What a caller has taken is its
/// own, and outlives the bundle.
class Bundle final : public Object {
public:
    explicit Bundle(BundleContents contents);

    /// Throws `BundleException` for a damaged file.
    static Ref<Bundle> FromBytes(ByteView file);
    /// The same off the main thread. A sound file is then kept in the current cache, when there is an `entry` for it.
    static Task<Ref<Bundle>> FromDownload(Bytes file, std::optional<CachedBundle> entry = std::nullopt);
    /// Reads the current cache off the main thread. Null when it has no such copy, or a damaged one, which it drops.
    static Task<Ref<Bundle>> FromCache(CachedBundle entry);

    /// Null, or nothing, when the bundle holds no such thing. Names are compared exactly.
    Ref<SceneObject> LoadObject(std::string_view name);
    Ref<Texture2D> LoadTexture(std::string_view name);
    std::optional<std::string> LoadText(std::string_view name) const;

    /// In the order of the file.
    std::vector<Ref<SceneObject>> LoadAllObjects();
    std::vector<Ref<Texture2D>> LoadAllTextures();

    /// Lets go of everything, after which the bundle is empty.
    void Unload();

private:
    BundleContents _contents;
    /// One for each entry of the contents; empty until it is made.
    std::vector<std::optional<Ref<SceneObject>>> _objects;
    std::vector<std::optional<Ref<Texture2D>>> _textures;
};

} // namespace Engine
