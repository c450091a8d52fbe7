#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "framework/helpers/TransformHelpers.h"

namespace QudaPlatform {

/// Gives the active mesh renderers under `right` the materials of their namesakes at the same places under `left`.
void MatchObjectsMaterials(const SceneObject* left, const SceneObject* right);

/// The first `T` of each object that has one, breadth first.
template <class T>
std::vector<T*> GetAllComponents(const SceneObject* root) {
    std::vector<T*> components;
    for (const SceneObject* object : GetAllChildrenDeep(Require(root).GetTransform()))
        if (T* component = object->GetComponent<T>()) components.push_back(component);
    return components;
}

/// The searches below include the object that they start from.
namespace Utils {

/// The first active object of that name, depth first, or null.
SceneObject* GetChildGameObject(const SceneObject* root, std::string_view name);
/// Appends every object of that name, inactive ones too.
std::vector<SceneObject*>& GetAllChildren(const SceneObject* root, std::string_view name,
                                          std::vector<SceneObject*>& list);

template <class M>
M* FindRecursivelyUpward(const Transform* transform) {
    return transform ? transform->GetComponentInParent<M>(true) : nullptr;
}

/// Gives the destination's component of the source's class, which is added when missing, the state of the source.
template <class M>
M* CopyComponent(const M* source, SceneObject* destination) {
    return static_cast<M*>(Require(destination).TakeStateOf(Require(source)));
}

/// Leaves only transforms, mesh filters and mesh renderers under the object, or under a new copy of it.
SceneObject* ClearNonEssentialComponents(SceneObject* object, bool clone);

/// A template's prototype or a new instance of it; any other resource, or what its `Clone` gives. Null when missing.
template <class M>
Ref<M> LoadObjectFromResources(std::string_view path, bool clone) {
    if constexpr (std::is_same_v<M, SceneObject>) {
        if (const ObjectTemplate* found = ObjectTemplate::Find(path))
            return clone ? Ref<M>(found->Instantiate()) : found->CreatePrototype();
    }
    const Ref<M> resource = Resources::Load<M>(path);
    if (!resource || !clone) return resource;
    if constexpr (requires { resource->Clone(); })
        return resource->Clone();
    else
        throw NotSupportedException(TypeOf<M>().Name() + " cannot be copied.");
}

/// Switches the active mesh renderers, except those of decorations.
void RendererState(const SceneObject* object, bool state);
/// Takes all materials from the active renderers.
void DeleteMaterialReferences(const SceneObject* object);
/// Drops the "(Clone)" of a name that does not end in a digit, by its length alone.
void SanitizeName(SceneObject* object);
/// On the object and everything under it.
void SetLayer(SceneObject* object, int layer);

} // namespace Utils
} // namespace QudaPlatform
