/*
 * Walks scene hierarchies, and remembers, restores or mirrors where transforms stand.
 * TransformStore pairs each handle with a world position and rotation and writes them back on
 * demand; scale is not part of it. TransformHelper holds a snapshot that RefreshValues overwrites,
 * and each of its setters writes one field back without updating the others.
 */
#include "framework/helpers/TransformHelpers.h"

#include "engine/core/Collections.h"

namespace QudaPlatform {

Transform* FindChildIfItContains(const Transform* transform, std::string_view name) {
    for (Transform* child : GetRootChildren(transform))
        if (child->ObjectName().find(name) != std::string::npos) return child;
    return nullptr;
}

std::vector<Transform*> GetRootChildren(const Transform* transform) { return Require(transform).Children(); }

std::vector<Transform*> GetRecursiveChildren(const Transform* transform) {
    std::vector<Transform*> descendants = Require(transform).GetComponentsInChildren<Transform>(true);
    // The search lists the transform itself first, so the first entry is dropped.
    descendants.erase(descendants.begin());
    return descendants;
}

std::vector<Transform*> GetRecursiveChildrenBreadthFirst(Transform* transform) {
    std::vector<Transform*> visited{transform};
    // Goes by index because the list grows during the loop. For A with children B and C, and D
    // below B, the result is A, B, C, D.
    for (std::size_t next = 0; next < visited.size(); ++next) Append(visited, GetRootChildren(visited[next]));
    return visited;
}

std::vector<SceneObject*> GetAllChildrenDeep(Transform* aParent) {
    return Map(GetRecursiveChildrenBreadthFirst(aParent), &Transform::GetSceneObject);
}

Vector3 Utils::GlobalScale(const Transform* transform) {
    Vector3 scale = Require(transform).LocalScale();
    while ((transform = transform->Parent())) scale = Vector3::Scale(scale, transform->LocalScale());
    return scale;
}

TransformStoreItem::TransformStoreItem(const Transform* transform)
    : _position(Require(transform).Position()), _rotation(transform->Rotation()) {}

void TransformStoreItem::ApplyValues(Transform* transform) const {
    Require(transform).SetPositionAndRotation(_position, _rotation);
}

void TransformStore::StoreInitialTransformations(const std::vector<Transform*>& transforms) {
    for (Transform* transform : transforms) _transformStore.emplace_back(transform, TransformStoreItem(transform));
}

void TransformStore::RevertToInitialTransformations() const {
    // World values are written, so a parent reverted after its child would carry the child away
    // again: parents have to be stored first. A transform stored twice ends up at its later entry.
    for (const auto& [transform, item] : _transformStore)
        if (transform) item.ApplyValues(transform);
}

void TransformHelper::RefreshValues() {
    const Transform* transform = GetTransform();
    localPosition = transform->LocalPosition();
    localRotation = transform->LocalRotation();
    localEulerAngles = transform->LocalEulerAngles();
    worldPosition = transform->Position();
    worldRotation = transform->Rotation();
    worldEulerAngles = transform->EulerAngles();
}

} // namespace QudaPlatform
