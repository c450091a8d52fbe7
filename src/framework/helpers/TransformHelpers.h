#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Transform.h"

namespace QudaPlatform {

using namespace Engine;

/// The first direct child whose name contains the text, or null.
Transform* FindChildIfItContains(const Transform* transform, std::string_view name);
/// The direct children.
std::vector<Transform*> GetRootChildren(const Transform* transform);
/// All descendants depth first, without the transform itself.
std::vector<Transform*> GetRecursiveChildren(const Transform* transform);
/// These two start with the transform itself, and go on level by level.
std::vector<Transform*> GetRecursiveChildrenBreadthFirst(Transform* transform);
std::vector<SceneObject*> GetAllChildrenDeep(Transform* aParent);

namespace Utils {
/// The product of the local scales up to the root, whatever the rotations between them.
Vector3 GlobalScale(const Transform* transform);
} // namespace Utils

/// A remembered world position and rotation.
class TransformStoreItem {
public:
    explicit TransformStoreItem(const Transform* transform);

    void ApplyValues(Transform* transform) const;

private:
    Vector3 _position;
    Quaternion _rotation;
};

/// Remembers where transforms stood, to put them back later.
class TransformStore {
public:
    /// Adds to what is stored already.
    void StoreInitialTransformations(const std::vector<Transform*>& transforms);
    /// In the order of storing, passing over those that were destroyed.
    void RevertToInitialTransformations() const;

private:
    std::vector<std::pair<Handle<Transform>, TransformStoreItem>> _transformStore;
};

/// Mirrors its transform in plain fields, for inspecting and adjusting it by hand.
class TransformHelper final : public Component {
public:
    Handle<Transform> referenceObject;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localEulerAngles;
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldEulerAngles;

    void RefreshValues();
    void SetLocalPosition() { GetTransform()->SetLocalPosition(localPosition); }
    void SetLocalRotation() { GetTransform()->SetLocalRotation(localRotation); }
    void SetLocalEulerAngles() { GetTransform()->SetLocalEulerAngles(localEulerAngles); }
    void SetWorldPosition() { GetTransform()->SetPosition(worldPosition); }
    void SetWorldRotation() { GetTransform()->SetRotation(worldRotation); }
    void SetWorldEulerAngles() { GetTransform()->SetEulerAngles(worldEulerAngles); }
};

} // namespace QudaPlatform
