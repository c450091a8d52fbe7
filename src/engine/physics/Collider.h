#pragma once

#include <cstdint>

#include "engine/physics/CollisionShape.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A volume that queries find and bodies run into, while it is enabled. It belongs to the nearest body above it.
class Collider : public Component {
public:
    /// In the object's own space.
    Vector3 Center;
    /// Found by queries, but stops nothing.
    bool IsTrigger = false;

    /// Both follow the transform at once; there is nothing to synchronise.
    const CollisionShape& WorldShape() const;
    const Bounds& WorldBounds() const;
    /// The world shape as it would be if the transform stood at that pose, keeping its scale.
    CollisionShape ShapeAt(Vector3 position, Quaternion rotation) const;

    /// Every enabled collider, in the order of enabling. Entries may be null.
    static const std::vector<Collider*>& All();
    /// Rises with every collider made, copies included, so that hits can be taken in the order of making.
    std::uint64_t CreationOrder() const { return _creationOrder; }

protected:
    /// The numbers that the shape depends on besides the centre, to notice a change.
    virtual Vector3 Dimensions() const = 0;
    /// `scale` is the world scale without its signs.
    virtual CollisionShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const = 0;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Cache {
        uint64_t Stamp = 0;
        Vector3 Center;
        Vector3 Dimensions;
        CollisionShape Shape;
        Bounds Box;
    };

    void OnEnable() override;
    void OnDisable() override;
    const Cache& Refreshed() const;

    static std::uint64_t NextCreationOrder();

    mutable Cache _cache;
    size_t _slot = 0;
    std::uint64_t _creationOrder = NextCreationOrder();
};

/// A box; when added to an object with a mesh filter it starts as the box around the mesh.
class BoxCollider final : public Collider {
public:
    Vector3 Size = Vector3::One;

protected:
    void Construct() override;

private:
    Vector3 Dimensions() const override { return Size; }
    CollisionShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// A sphere, which grows with the largest of the three scales.
class SphereCollider final : public Collider {
public:
    float Radius = 0.5f;

private:
    Vector3 Dimensions() const override { return {Radius, 0, 0}; }
    CollisionShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

/// A capsule along the local y axis.
class CapsuleCollider final : public Collider {
public:
    float Radius = 0.5f;
    /// Including both caps.
    float Height = 2;

private:
    Vector3 Dimensions() const override { return {Radius, Height, 0}; }
    CollisionShape BuildShape(Vector3 center, Quaternion rotation, Vector3 scale) const override;
    void CopyFrom(const Component& original, const CopyMap& map) override;
};

} // namespace Engine
