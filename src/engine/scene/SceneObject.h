#pragma once

#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;

/// A named node of the scene, with a transform and further components. The scene keeps it until it, an object above
/// it or the scene is destroyed, so everybody else holds it by `Handle`.
class SceneObject final : public SceneNode {
public:
    std::string Name;
    std::string Tag;

    /// An active object at its parent's origin, or a root of the active scene. `T` is the class of its transform.
    template <class T = Transform>
    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr) {
        return Create(std::move(name), parent, Component::TraitsOf<T>(), false);
    }
    /// Has `build` fill a new object while none of its components' callbacks run, then lets them.
    static SceneObject* Build(std::string name, Transform* parent, const Action<SceneObject&>& build);
    /// The root of a tree that is only there to be cloned, such as a loaded model. It is in no scene, is never active
    /// in the hierarchy, and ends with its last `Ref`.
    static Ref<SceneObject> CreatePrototype(std::string name);

    /// The first active object of that name in any scene. A path such as "Panel/Title" names its descendant; with one
    /// leading slash, as in "/Panel/Title", the first name is that of a root; "//Title" is the same as "Title".
    static SceneObject* Find(std::string_view path);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);
    static SceneObject* FindWithTag(std::string_view tag);

    Transform* GetTransform() const {
        if (!_transform) ThrowNullReference();
        return _transform;
    }
    /// Null for a prototype.
    Scene* GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    /// What cameras, lights and physics queries choose objects by.
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    /// On an active object, `OnCreate` and `OnEnable` run inside this call. A subclass of `Transform` takes the place,
    /// pose and children of the present transform, which is destroyed, unless that is a `T` already.
    template <class T, class... Arguments>
    T* AddComponent(Arguments&&... arguments) {
        if constexpr (std::is_base_of_v<Transform, T>) {
            if (T* present = dynamic_cast<T*>(GetTransform())) return present;
        }
        constexpr Component::Traits traits = Component::TraitsOf<T>();
        RequireIntact();
        T* component = new T(std::forward<Arguments>(arguments)...);
        Add(*component, traits);
        return component;
    }
    template <class T>
    T* GetOrAddComponent() {
        T* present = GetComponent<T>();
        return present ? present : AddComponent<T>();
    }
    /// Adds a component of the same class as `original`, and gives it that one's state.
    Component* AddCopyOf(const Component& original);
    /// The same, except that a component of that class which is already here takes the state.
    Component* TakeStateOf(const Component& original);
    /// In the order of adding, the transform first. It changes as components come and go.
    const std::vector<Ref<Component>>& Components() const { return _components; }

    /// A deep copy named "<name>(Clone)", with this object's local pose. Components take their state in `CopyFrom`;
    /// those without a default constructor are left out.
    SceneObject* Clone(Transform* parent = nullptr, bool keepWorldPose = false) const;
    /// The same at a given world pose.
    SceneObject* Clone(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

    std::string ToString() const override { return Name; }

private:
    friend class Component;
    friend class Scene;
    friend class Transform;

    using CopiedComponents = std::vector<std::pair<const Component*, Component*>>;

    static SceneObject* Create(std::string name, Transform* parent, Component::Traits transform, bool held);
    void RequireIntact() const;
    void Add(Component& component, Component::Traits traits);
    void Attach(Component& component, Component::Traits traits);
    void ReplaceTransform(Transform& replacement);
    void Release();
    void RefreshActivity();
    void SpreadActivity(std::vector<Component*>& affected);
    SceneObject* CloneHeld(Transform* parent) const;
    void CopyTreeInto(SceneObject& copy, CopyMap& map, CopiedComponents& copied) const;
    void NotifyDestroy();
    void Teardown() override;

    std::vector<Ref<Component>> _components;
    Transform* _transform = nullptr;
    /// Set on roots only.
    Scene* _scene = nullptr;
    /// The scene's hold on the object, kept here so that the lists of children and roots can be plain pointers.
    Ref<SceneObject> _ownedByScene;
    int _layer = Layers::DEFAULT;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    /// Kept inactive while it is built or destroyed.
    bool _held = false;
    bool _ending = false;
};

/// Clones a component's object, and gives the component's copy.
template <std::derived_from<Component> T>
T* CloneObjectOf(const T* original, Transform* parent = nullptr, bool keepWorldPose = false) {
    return Require(original).GetSceneObject()->Clone(parent, keepWorldPose)->template GetComponent<T>();
}

} // namespace Engine
