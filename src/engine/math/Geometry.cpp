/*
 * Answers intersection, containment and enclosure questions for rays, planes, boxes and
 * rectangles. Boxes are stored as centre and extents, so operations that grow or build one go
 * through the minimum and maximum corners and back by `FromMinMax`. `FrustumPlanes` yields inward
 * planes with unit normals, the form that `TouchesVolume` takes to reject boxes.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <algorithm>
#include <fmt/format.h>
#include <ostream>

namespace Engine {
namespace {

bool AllAtMost(Vector3 a, Vector3 b) { return a.x <= b.x && a.y <= b.y && a.z <= b.z; }

} // namespace

// Solves for the distance and for the weights u and v of corners b and c at once. The sign of the
// determinant is not tested, so both faces are hit. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1,
// 0), a ray from (0.25, 0.25, -1) along +z gives u = v = 0.25 and distance 1.
std::optional<float> Ray::IntersectTriangle(Vector3 a, Vector3 b, Vector3 c) const {
    const Vector3 edge1 = b - a;
    const Vector3 edge2 = c - a;
    const Vector3 across = Vector3::Cross(Direction, edge2);
    const float determinant = Vector3::Dot(edge1, across);
    // Near zero the ray runs parallel to the triangle or the triangle has no area; the divisions
    // below need this ruled out.
    if (Math::Abs(determinant) < 1e-12f) return std::nullopt;
    const Vector3 along = Vector3::Cross(Origin - a, edge1);
    const float u = Vector3::Dot(Origin - a, across) / determinant;
    const float v = Vector3::Dot(Direction, along) / determinant;
    const float distance = Vector3::Dot(edge2, along) / determinant;
    // u + v above 1 lies beyond the edge from b to c, and a negative distance lies behind the
    // origin.
    if (u < 0 || v < 0 || u + v > 1 || distance < 0) return std::nullopt;
    return distance;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Vector3::Dot(ray.Direction, Normal);
    if (Math::Approximately(approach, 0)) return std::nullopt;
    const float distance = -GetDistanceToPoint(ray.Origin) / approach;
    // A ray that starts on the plane gives nothing, whereas `IntersectTriangle` accepts a distance
    // of zero.
    return distance > 0 ? std::optional(distance) : std::nullopt;
}

// The constructor takes the full size: 2 to 6 gives centre 4 and extents 2.
Bounds Bounds::FromMinMax(Vector3 min, Vector3 max) { return {min + (max - min) * 0.5f, max - min}; }

Bounds Bounds::FromPoints(std::span<const Vector3> points) {
    if (points.empty()) return {};
    // Starting from a real point keeps the origin out of the box when no point lies there.
    Vector3 min = points.front();
    Vector3 max = min;
    for (const Vector3 point : points) {
        min = Vector3::Min(min, point);
        max = Vector3::Max(max, point);
    }
    return FromMinMax(min, max);
}

void Bounds::SetMinMax(Vector3 min, Vector3 max) { *this = FromMinMax(min, max); }

std::array<Vector3, 8> Bounds::Corners() const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    std::array<Vector3, 8> corners;
    // Index 5, binary 101, is the upper x, lower y and upper z.
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i] = {i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    return corners;
}

// A default box is a point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(Min(), other.Min()), Vector3::Max(Max(), other.Max()));
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
    Vector3 extents;
    // Summing absolute values gives the reach of the farthest corner without visiting all eight.
    // Extents of 1 turned by 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
    for (int axis = 0; axis < 3; ++axis) extents += Vector3::Abs(matrix.Columns[axis].XYZ() * Extents[axis]);
    return {matrix.MultiplyPoint3x4(Center), extents * 2};
}

bool Bounds::Contains(Vector3 point) const { return AllAtMost(Min(), point) && AllAtMost(point, Max()); }

bool Bounds::Intersects(const Bounds& other) const {
    return AllAtMost(Min(), other.Max()) && AllAtMost(other.Min(), Max());
}

// Cuts the ray by the pair of faces on each axis and keeps the overlap of the three intervals. For
// a box from -1 to 1 on each axis, a ray from x = -3 along +x enters at 2 and leaves at 4; from
// the centre it enters at -1.
std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
    const Vector3 toMin = Min() - ray.Origin;
    const Vector3 toMax = Max() - ray.Origin;
    float enter = -Math::INFINITE;
    float leave = Math::INFINITE;
    for (int axis = 0; axis < 3; ++axis) {
        const float speed = ray.Direction[axis];
        // A ray parallel to these faces misses or is not limited by them. Handling it here also
        // avoids 0 / 0 for an origin on a face.
        if (speed == 0) {
            if (toMin[axis] > 0 || toMax[axis] < 0) return std::nullopt;
            continue;
        }
        // A negative speed meets the upper face first, hence the inner minimum and maximum.
        enter = Math::Max(enter, Math::Min(toMin[axis] / speed, toMax[axis] / speed));
        leave = Math::Min(leave, Math::Max(toMin[axis] / speed, toMax[axis] / speed));
    }
    return enter <= leave && leave >= 0 ? std::optional(enter) : std::nullopt;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }

float Bounds::SqrDistance(Vector3 point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

bool Bounds::TouchesVolume(std::span<const Plane> inwardPlanes) const {
    return std::ranges::none_of(inwardPlanes, [this](const Plane& plane) {
        // The dot product is how far the box reaches along the normal, so the sum belongs to its
        // foremost corner. A centre 3 behind the plane with a reach of 2 gives -1, wholly behind.
        // A box outside near a corner of the volume can still pass, since no single plane excludes
        // it.
        return plane.GetDistanceToPoint(Center) + Vector3::Dot(Vector3::Abs(plane.Normal), Extents) < 0;
    });
}

std::string Bounds::ToString() const {
    return fmt::format("Center: {}, Extents: {}", Center.ToString(), Extents.ToString());
}

std::array<Plane, 6> FrustumPlanes(const Matrix4x4& viewProjection) {
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        // Each row pairs with two planes: even i is w + x >= 0 and odd i is w - x >= 0, then
        // likewise for y and z. The near plane therefore assumes clip depth from -w to w.
        Vector4 equation = viewProjection.GetRow(3) + viewProjection.GetRow(i / 2) * (i % 2 == 0 ? 1.0f : -1.0f);
        // Scaling w along with the normal makes plane distances true lengths.
        equation /= equation.XYZ().Magnitude();
        planes[i] = Plane(equation.XYZ(), equation.w);
    }
    return planes;
}

Vector2 Rect::NormalizedToPoint(Vector2 normalized) const {
    return {Math::Lerp(x, XMax(), normalized.x), Math::Lerp(y, YMax(), normalized.y)};
}

Vector2 Rect::PointToNormalized(Vector2 point) const {
    return {Math::InverseLerp(x, XMax(), point.x), Math::InverseLerp(y, YMax(), point.y)};
}

Rect Rect::Intersection(const Rect& a, const Rect& b) {
    const Vector2 min = Vector2::Max(a.Min(), b.Min());
    // The outer maximum keeps the size from going negative for rectangles apart: 0 to 2 and 5 to 6
    // give width 0 at 5.
    return FromMinMax(min, Vector2::Max(min, Vector2::Min(a.Max(), b.Max())));
}

Rect Rect::Union(const Rect& a, const Rect& b) {
    return FromMinMax(Vector2::Min(a.Min(), b.Min()), Vector2::Max(a.Max(), b.Max()));
}

Rect Rect::LerpUnclamped(const Rect& from, const Rect& to, float t) {
    return {Vector2::LerpUnclamped(from.Position(), to.Position(), t),
            Vector2::LerpUnclamped(from.Size(), to.Size(), t)};
}

std::string Rect::ToString() const {
    return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", x, y, width, height);
}

std::ostream& operator<<(std::ostream& stream, const Bounds& bounds) { return stream << bounds.ToString(); }

std::ostream& operator<<(std::ostream& stream, const Rect& rect) { return stream << rect.ToString(); }

} // namespace Engine
