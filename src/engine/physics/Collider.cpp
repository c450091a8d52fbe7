/*
 * Keeps the list of enabled colliders that queries walk, and turns a collider's own numbers and
 * its transform into a world shape when somebody asks for it. `Refreshed` builds the shape again
 * only if the transform's stamp, the centre or the dimensions differ from those it was built with,
 * so nobody has to announce a change. The subclasses supply `BuildShape`, which the cached path
 * and `ShapeAt` share. Copying takes over the settings, but neither the slot nor the creation
 * order.
 */
#include "engine/physics/Collider.h"

#include "engine/graphics/Mesh.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

/// Disabling leaves a gap, so that taking a whole model's colliders away stays linear.
std::vector<Collider*> enabledColliders;
size_t gapCount = 0;

} // namespace

const CollisionShape& Collider::WorldShape() const { return Refreshed().Shape; }

const Bounds& Collider::WorldBounds() const { return Refreshed().Box; }

const std::vector<Collider*>& Collider::All() { return enabledColliders; }

std::uint64_t Collider::NextCreationOrder() {
    static std::uint64_t made = 0;
    return ++made;
}

void Collider::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const Collider&>(original);
    Center = source.Center;
    IsTrigger = source.IsTrigger;
}

void Collider::OnEnable() {
    _slot = enabledColliders.size();
    enabledColliders.push_back(this);
}

void Collider::OnDisable() {
    enabledColliders[_slot] = nullptr;
    // Other slots stay valid until more than half of the list is gaps. Of four colliders the first
    // two to go leave gaps (2 <= 4, 4 <= 4); the third (6 > 4) packs the list and numbers the
    // survivors anew.
    if (++gapCount * 2 <= enabledColliders.size()) return;
    std::erase(enabledColliders, nullptr);
    gapCount = 0;
    for (size_t slot = 0; slot < enabledColliders.size(); ++slot) enabledColliders[slot]->_slot = slot;
}

// The result refers to this collider's one cache, so a later refresh writes over it.
const Collider::Cache& Collider::Refreshed() const {
    const Transform& transform = *GetTransform();
    const Vector3 dimensions = Dimensions();
    const bool isCurrent =
        _cache.Stamp == transform.ChangeStamp() && _cache.Center.Equals(Center) && _cache.Dimensions.Equals(dimensions);
    if (isCurrent) return _cache;
    const Vector3 scale = transform.LossyScale();
    const auto shape = BuildShape(transform.TransformPoint(Center), transform.Rotation(), Vector3::Max(scale, -scale));
    _cache = {transform.ChangeStamp(), Center, dimensions, shape, shape.GetBounds()};
    return _cache;
}

CollisionShape Collider::ShapeAt(Vector3 position, Quaternion rotation) const {
    const Vector3 scale = GetTransform()->LossyScale();
    // The centre takes the scale with its signs, so that mirroring moves it to the other side; the
    // shape gets (2, 1, 3) for a scale of (-2, 1, 3).
    return BuildShape(position + rotation * Vector3::Scale(Center, scale), rotation, Vector3::Max(scale, -scale));
}

void BoxCollider::Construct() {
    Collider::Construct();
    const auto* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh.Get() : nullptr;
    if (!mesh) return;
    Center = mesh->LocalBounds().Center;
    Size = mesh->LocalBounds().Size();
}

CollisionShape BoxCollider::BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const {
    return CollisionShape::Box(center, Vector3::Scale(Vector3::Max(Size, -Size), scale) / 2, rotation);
}

void BoxCollider::CopyFrom(const Component& original, const CopyMap& map) {
    Collider::CopyFrom(original, map);
    Size = static_cast<const BoxCollider&>(original).Size;
}

CollisionShape SphereCollider::BuildShape(Vector3 center, Quaternion, Vector3 scale) const {
    return CollisionShape::Sphere(center, Radius * Math::Max(scale.x, scale.y, scale.z));
}

void SphereCollider::CopyFrom(const Component& original, const CopyMap& map) {
    Collider::CopyFrom(original, map);
    Radius = static_cast<const SphereCollider&>(original).Radius;
}

CollisionShape CapsuleCollider::BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const {
    const float radius = Math::Abs(Radius) * Math::Max(scale.x, scale.z);
    // Radius 0.5 and height 2 give a half shaft of 0.5. At an x scale of 3 the radius is 1.5, and
    // 1 - 1.5 is cut to 0, which leaves a sphere.
    const float halfShaft = Math::Max(Height * scale.y / 2 - radius, 0.0f);
    return {CollisionShape::Kind::Capsule, center, rotation, {radius, halfShaft, 0}};
}

void CapsuleCollider::CopyFrom(const Component& original, const CopyMap& map) {
    Collider::CopyFrom(original, map);
    const auto& source = static_cast<const CapsuleCollider&>(original);
    Radius = source.Radius;
    Height = source.Height;
}

} // namespace Engine
