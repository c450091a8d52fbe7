#pragma once

#include "engine/math/Vector.h"

#include <optional>

namespace Engine {

/// A half-line; the constructor normalises its direction.
struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward;

    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction.Normalized()) {}

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
    /// The distance at which the ray meets a triangle, from either side.
    std::optional<float> IntersectTriangle(Vector3 a, Vector3 b, Vector3 c) const;
};

/// The points for which Dot(Normal, point) + Distance is zero.
struct Plane {
    Vector3 Normal = Vector3::Up;
    float Distance = 0;

    Plane() = default;
    Plane(Vector3 normal, float distance) : Normal(normal.Normalized()), Distance(distance) {}
    Plane(Vector3 normal, Vector3 point) : Normal(normal.Normalized()), Distance(-Vector3::Dot(Normal, point)) {}
    /// The points run clockwise when seen from the front.
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    /// Negative behind the plane.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(Normal, point) + Distance; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - Normal * GetDistanceToPoint(point); }
    Plane Flipped() const { return {-Normal, -Distance}; }
    /// The distance along the ray; nothing when it runs parallel or points away.
    std::optional<float> Raycast(const Ray& ray) const;
};

} // namespace Engine
