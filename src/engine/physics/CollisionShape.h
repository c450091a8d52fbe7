#pragma once

#include "engine/math/Bounds.h"

namespace Engine {

/// Where a ray enters a shape.
struct ShapeHit {
    float Distance = 0;
    Vector3 Normal;
};

/// How far, and which way, one shape must move to stand clear of another.
struct ShapePenetration {
    /// A unit vector, pointing away from the other shape.
    Vector3 Direction;
    float Distance = 0;
};

/// A convex volume with its pose. A sphere is a capsule without a shaft.
struct CollisionShape {
    enum class Kind { Box, Capsule };

    Kind Form = Kind::Box;
    Vector3 Center;
    Quaternion Rotation;
    /// Half the size of a box. For a capsule x is the radius, and y half the shaft, which runs along its y axis.
    Vector3 Extents;

    static CollisionShape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation = {});
    static CollisionShape Sphere(Vector3 center, float radius);
    /// Between the centres of its two caps.
    static CollisionShape Capsule(Vector3 from, Vector3 to, float radius);

    Bounds GetBounds() const;
    bool Overlaps(const CollisionShape& other) const;
    /// Nothing when the two do not overlap, or only touch.
    std::optional<ShapePenetration> Penetration(const CollisionShape& other) const;
    /// Nothing for a ray that starts inside.
    std::optional<ShapeHit> Raycast(const Ray& ray) const;

    friend bool operator==(const CollisionShape&, const CollisionShape&) = default;
};

} // namespace Engine
