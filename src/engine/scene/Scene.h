#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class SceneObject;
class Transform;

enum class SceneLoadMode {
    /// Unloads every other scene first, and makes the new one active.
    Single,
    Additive,
};

/// A set of root objects that are unloaded together. There always is an active scene, which takes new roots.
class Scene final : public Object {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    /// Adds an empty scene.
    static Scene* Create(std::string name);
    /// Adds a scene, and has `fill` make its objects.
    static Scene* Load(std::string name, SceneLoadMode mode, const Action<>& fill = {});
    static Scene* Active();
    /// A loaded scene, or null.
    static Scene* Find(std::string_view name);
    /// In the order of loading, without the lasting scene.
    static std::vector<Scene*> All();
    /// Holds the objects that survive every load.
    static Scene* Lasting();
    static void KeepAcrossLoads(SceneObject* object);
    /// The roots of all scenes, the lasting one last.
    static std::vector<SceneObject*> AllRoots();

    static Event<Scene*>& Loaded();
    static Event<Scene*>& Unloaded();

    const std::string& Name() const { return _name; }
    std::vector<SceneObject*> Roots() const;
    void MakeActive();
    /// Makes the object a root of this scene.
    void Adopt(SceneObject* object);
    /// Destroys its objects now.
    void Unload() { DestroyImmediate(); }

    std::string ToString() const override { return _name; }

private:
    friend class Transform;

    void OnDestroy() override;

    std::string _name;
    std::vector<Transform*> _roots;
};

} // namespace Engine
