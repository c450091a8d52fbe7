#pragma once

#include <string_view>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace QudaPlatform::CoBuilding::TransformExtensions {

using namespace Engine;

/// The `T` of the first object of that name: the root itself, or else the first descendant depth first, inactive
/// ones too. Null when that object has no `T`; the search does not go on to a later namesake. Screens that turn
/// between portrait and landscape find their elements again this way, so every variant uses the same names.
template <class T>
T* FindComponent(const Transform* root, std::string_view name) {
    if (!root) return nullptr;
    const Transform* found = root->GetSceneObject()->Name == name ? root : root->FindDescendant(name);
    return found ? found->GetSceneObject()->GetComponent<T>() : nullptr;
}

} // namespace QudaPlatform::CoBuilding::TransformExtensions
