#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"

#include <array>
#include <span>

namespace Engine {

/// An axis-aligned box.
struct Bounds {
    Vector3 Center;
    /// Half the size.
    Vector3 Extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size * 0.5f) {}
    static Bounds FromMinMax(Vector3 min, Vector3 max);
    /// The smallest box around the points; an empty one at the origin for none.
    static Bounds FromPoints(std::span<const Vector3> points);

    constexpr Vector3 Size() const { return Extents * 2; }
    constexpr Vector3 Min() const { return Center - Extents; }
    constexpr Vector3 Max() const { return Center + Extents; }
    constexpr void SetSize(Vector3 size) { Extents = size * 0.5f; }
    void SetMinMax(Vector3 min, Vector3 max);
    /// Bits 0, 1 and 2 of the index choose the upper x, y and z.
    std::array<Vector3, 8> Corners() const;

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// Adds to the size, half on each side.
    constexpr void Expand(Vector3 amount) { Extents += amount * 0.5f; }
    constexpr void Expand(float amount) { Expand(Vector3::One * amount); }
    /// The axis-aligned box around this one once it is transformed.
    Bounds Transformed(const Matrix4x4& matrix) const;

    /// The surface counts as inside.
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    /// The distance at which the ray enters; negative when it starts inside.
    std::optional<float> IntersectRay(const Ray& ray) const;
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    /// False only when the box lies wholly behind one of the planes.
    bool TouchesVolume(std::span<const Plane> inwardPlanes) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
    std::string ToString() const;
};

/// The inward planes of a view-projection matrix: left, right, bottom, top, near, far.
std::array<Plane, 6> FrustumPlanes(const Matrix4x4& viewProjection);

std::ostream& operator<<(std::ostream& stream, const Bounds& bounds);

} // namespace Engine
