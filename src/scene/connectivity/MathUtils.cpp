/*
 * Geometry helpers for placing and picking parts: tolerant comparison, snapping of axes,
 * conversion of rotations, frustum planes, and intersection and distance tests. The functions keep
 * no state between calls and work on their arguments alone. The alignment functions build on each
 * other: an axis is taken into the destination's space, snapped to the nearest main axis there and
 * brought back, and the turn between the two is the result. Angles are in degrees in the vector
 * and frustum functions but in radians in the cone. Several functions answer degenerate input with
 * a fallback value instead of an error, so callers have to know those values.
 */
#include "scene/connectivity/MathUtils.h"

#include <cmath>

namespace QudaPlatform {
namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;

/// The plane through three points, facing along (b - a) x (c - a).
Plane PlaneThrough(Vector3 a, Vector3 b, Vector3 c) {
    const Vector3 normal = Vector3::Cross(b - a, c - a).Normalized();
    Plane plane;
    plane.Normal = normal;
    // Points p on the plane satisfy dot(Normal, p) + Distance = 0, and the side the normal faces
    // gives positive values. The ray test that takes a Plane relies on this sign.
    plane.Distance = -Vector3::Dot(normal, a);
    return plane;
}

// Gives the planes in the order left, right, bottom, top, near, far. The half sizes are measured
// from the centre line to the edge.
std::array<Plane, 6> FrustumPlanes(Vector3 position, Quaternion rotation, float nearPlane, float farPlane,
                                   Vector2 nearHalf, Vector2 farHalf) {
    const Vector3 forward = rotation * Vector3::Forward;
    const Vector3 right = rotation * Vector3::Right;
    const Vector3 up = rotation * Vector3::Up;
    const Vector3 nearCenter = position + forward * nearPlane;
    const Vector3 farCenter = position + forward * farPlane;
    const Vector3 ntl = nearCenter + up * nearHalf.y - right * nearHalf.x;
    const Vector3 ntr = nearCenter + up * nearHalf.y + right * nearHalf.x;
    const Vector3 nbr = nearCenter - up * nearHalf.y + right * nearHalf.x;
    const Vector3 ftl = farCenter + up * farHalf.y - right * farHalf.x;
    const Vector3 fbl = farCenter - up * farHalf.y - right * farHalf.x;
    const Vector3 fbr = farCenter - up * farHalf.y + right * farHalf.x;
    // The order of the three corners decides which way a plane faces, and here all six face
    // inwards. Swapping two corners would flip that plane and turn inside into outside.
    return {PlaneThrough(ntl, ftl, fbl), PlaneThrough(ntr, nbr, fbr), PlaneThrough(fbl, fbr, nbr),
            PlaneThrough(ftl, ntl, ntr), PlaneThrough(nbr, ntr, ntl), PlaneThrough(fbr, fbl, ftl)};
}

Vector3 Direction(const Matrix4x4& matrix, Vector3 direction) { return matrix.MultiplyVector(direction); }

} // namespace

// `angle` is in radians and runs from the axis to the side, so it is half the opening. It must be
// above zero, or the inverse sine is not finite. CosAngleSqr reads the member CosAngle, which
// therefore has to be declared before it in the class.
Cone::Cone(Vector3 origin, Vector3 direction, float angle)
    : Origin(origin),
      Direction(direction),
      Angle(angle),
      CosAngle(std::cos(angle)),
      SinAngle(std::sin(angle)),
      InvSinAngle(1 / std::sin(angle)),
      CosAngleSqr(CosAngle * CosAngle) {}

bool MathUtils::Approximately(float a, float b) {
    // The tolerance grows with the larger value but never falls below a fixed floor. 1000 and
    // 1000.0005 count as equal, since the tolerance there is at least 0.001. Against zero only the
    // floor can make the answer true.
    return std::abs(b - a) < Math::Max(1e-6f * Math::Max(std::abs(a), std::abs(b)), 8 * EPSILON);
}

float MathUtils::Angle(Vector3 a, Vector3 b) {
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A vector of almost no length has no direction, so the angle is reported as 0, which callers
    // cannot tell from a perfect match.
    if (d < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1, where acos would give NaN, hence the clamp.
    // The result lies between 0 and 180 degrees.
    return std::acos(Math::Clamp(Vector3::Dot(a, b) / d, -1.0f, 1.0f)) * DEGREES_PER_RADIAN;
}

bool MathUtils::SphereIntersectCone(float sphereRadius, Vector3 sphereCenter, const Cone& cone) {
    // Moving the apex back by radius / sin(angle) pushes the side of the cone outwards by exactly
    // the radius, so the sphere can be tested as a point. With a radius of 1 and an angle of 30
    // degrees the apex moves back by 2. The cone's direction must have length 1.
    const Vector3 u = cone.Origin - cone.Direction * (sphereRadius * cone.InvSinAngle);
    Vector3 d = sphereCenter - u;
    float e = Vector3::Dot(cone.Direction, d);
    if (!(e > 0 && e * e >= d.SqrMagnitude() * cone.CosAngleSqr)) return false;
    d = sphereCenter - cone.Origin;
    e = Vector3::Dot(cone.Direction, d);
    // The widened cone reaches further behind the real apex than the sphere can. From here on, the
    // distance is measured from the real apex.
    if (e < -sphereRadius) return false;
    // At this level the widened side is exactly one radius away from the apex. Further forward,
    // being inside the widened cone is enough; further back, the apex is the nearest point of the
    // cone and its distance decides.
    if (e >= -(cone.SinAngle * sphereRadius)) return true;
    return d.SqrMagnitude() <= sphereRadius * sphereRadius;
}

Vector3 MathUtils::GetColumn(const Matrix4x4& m, int index) {
    // A negative index throws, while one above 3 quietly gives a zero vector.
    if (index < 0) throw ArgumentOutOfRangeException("Invalid column index!");
    return index > 3 ? Vector3::Zero : m.GetColumn(index).XYZ();
}

Matrix4x4 MathUtils::SetTranslation(Matrix4x4 source, Vector3 position) {
    // `source` is a copy, so the caller's matrix keeps its translation.
    source.SetColumn(3, Vector4(position, 1));
    return source;
}

Matrix4x4 MathUtils::RotateAround(const Matrix4x4& source, Vector3 pivot, Quaternion rotation) {
    const auto [x, y, z, w] = std::array{rotation.x, rotation.y, rotation.z, rotation.w};
    // Each braced list is a column of the rotation matrix. The formulas hold for a quaternion of
    // length 1; it is not normalised here.
    const Matrix4x4 turn({1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0},
                         {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0},
                         {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0}, {0, 0, 0, 1});
    // Read from right to left: the pivot is moved to the origin, the turn is made, and the pivot
    // is moved back. With the pivot at (1, 0, 0) and a turn of 90 degrees about Z, the point (2,
    // 0, 0) goes to (1, 1, 0).
    return Matrix4x4::Translate(pivot) * turn * Matrix4x4::Translate(-pivot) * source;
}

std::array<Plane, 6> MathUtils::GetFrustumPlanesPerspective(Vector3 position, Quaternion rotation, float fov,
                                                            float aspect, float nearPlane, float farPlane) {
    // `fov` is the full vertical angle in degrees, and h is the half height at distance 1. With 90
    // degrees, a near distance of 0.5 and an aspect of 2, the near half height is 0.5 and the half
    // width 1. The near distance must be above zero, or the near corners coincide and define no
    // plane.
    const float h = std::tan(fov * 0.017453292f / 2);
    const float nearHeight = h * nearPlane;
    const float farHeight = h * farPlane;
    return FrustumPlanes(position, rotation, nearPlane, farPlane, {nearHeight * aspect, nearHeight},
                         {farHeight * aspect, farHeight});
}

std::array<Plane, 6> MathUtils::GetFrustumPlanesOrtho(Vector3 position, Quaternion rotation, float size, float aspect,
                                                      float nearPlane, float farPlane) {
    // `size` is half the height: 5 with an aspect of 2 gives a view 10 high and 20 wide.
    const Vector2 half{size * aspect, size};
    return FrustumPlanes(position, rotation, nearPlane, farPlane, half, half);
}

Vector3 MathUtils::SnapMajorAxis(Vector3 v, bool keepSign) {
    const Vector3 size = Vector3::Abs(v);
    Vector3 axis;
    // The comparisons are strict, so ties go to the later axis: (1, 1, 0) snaps to Y and (1, 0, 1)
    // to Z. For (0.2, -0.9, 0.3) the result is (0, -1, 0), or (0, 1, 0) without the sign.
    if (size.x > size.y && size.x > size.z)
        axis = {Math::Sign(v.x), 0, 0};
    else if (size.y > size.z)
        axis = {0, Math::Sign(v.y), 0};
    else
        axis = {0, 0, Math::Sign(v.z)};
    return keepSign ? axis : Vector3::Abs(axis);
}

Vector3 MathUtils::FindClosestAxis(const std::vector<Vector3>& source, Vector3 axis) {
    Vector3 best;
    float bestAngle = Math::INFINITE;
    // The first of equally close candidates wins. A candidate of zero length counts as angle 0 and
    // so beats any real direction that is not exact.
    for (const Vector3 candidate : source)
        if (const float angle = Angle(candidate, axis); angle < bestAngle) {
            best = candidate;
            bestAngle = angle;
        }
    return best;
}

Vector3 MathUtils::FindClosestAxis(const Transform& transform, Vector3 axis, VectorDirection& direction) {
    // The order matters for ties, as an earlier entry is replaced only by a strictly closer one.
    const std::array candidates{
        std::pair{transform.Right(), VectorDirection::Right},
        std::pair{transform.Up(), VectorDirection::Up},
        std::pair{transform.Forward(), VectorDirection::Forward},
        std::pair{-transform.Right(), VectorDirection::Left},
        std::pair{-transform.Up(), VectorDirection::Down},
        std::pair{-transform.Forward(), VectorDirection::Back},
    };
    size_t best = 0;
    float bestAngle = Math::INFINITE;
    for (size_t index = 0; index < candidates.size(); ++index)
        if (const float angle = Angle(candidates[index].first, axis); angle < bestAngle) {
            best = index;
            bestAngle = angle;
        }
    direction = candidates[best].second;
    return candidates[best].first;
}

// Opposite directions give the same two axes with both signs reversed.
std::pair<Vector3, Vector3> MathUtils::GetRelatedAxes(const Transform& source, VectorDirection direction) {
    switch (direction) {
    case VectorDirection::Up: return {source.Right(), source.Forward()};
    case VectorDirection::Right: return {source.Up(), source.Forward()};
    case VectorDirection::Forward: return {source.Up(), source.Right()};
    case VectorDirection::Down: return {-source.Right(), -source.Forward()};
    case VectorDirection::Left: return {-source.Up(), -source.Forward()};
    case VectorDirection::Back: return {-source.Up(), -source.Right()};
    }
    return {};
}

Quaternion MathUtils::AlignClosestAxis(const Matrix4x4& destination, Vector3 axisA, Vector3 axisB) {
    const Matrix4x4 inverse = destination.Inverse();
    // Snapping works on the main axes of a space, so the axis is taken into the destination's
    // space first and the snapped one is brought back.
    const Vector3 snapA = Direction(destination, SnapMajorAxis(Direction(inverse, axisA), true));
    const Vector3 snapB = Direction(destination, SnapMajorAxis(Direction(inverse, axisB), true));
    // The larger dot product marks the axis that is already closer to its target, and the turn is
    // made for that one alone. If A is 10 degrees off (0.985) and B 20 degrees (0.940), A decides.
    // The comparison is meaningful only for axes of equal length and a destination without scale.
    if (Vector3::Dot(axisA, snapA) > Vector3::Dot(axisB, snapB)) return Quaternion::FromToRotation(axisA, snapA);
    return Quaternion::FromToRotation(axisB, snapB);
}

Quaternion MathUtils::AlignAxis(const Matrix4x4& destination, Vector3 axis) {
    const Vector3 snapped = Direction(destination, SnapMajorAxis(Direction(destination.Inverse(), axis), true));
    return Quaternion::FromToRotation(axis, snapped);
}

Quaternion MathUtils::AlignRotation(const Matrix4x4& source, const Matrix4x4& destination) {
    return AlignClosestAxis(destination, GetColumn(source, 0), GetColumn(source, 2));
}

// The quaternion must not be all zero, since its length is a divisor.
void MathUtils::QuaternionNormalize(Quaternion& q) {
    const float inverseLength = 1 / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q = {q.x * inverseLength, q.y * inverseLength, q.z * inverseLength, q.w * inverseLength};
}

Quaternion MathUtils::MatrixToQuaternion(const Matrix4x4& mat) {
    return MatrixToQuaternion(mat.GetRow(0).XYZ(), mat.GetRow(1).XYZ(), mat.GetRow(2).XYZ());
}

// The arguments are the rows of a pure rotation. The trace equals 4w² - 1, so a trace of at least
// 0 means w is large enough to divide by. Otherwise the largest diagonal element picks x, y or z,
// which keeps s at 1 or more. A half turn about Z has the diagonal (-1, -1, 1): s is 2 and the
// result is (0, 0, 1, 0).
Quaternion MathUtils::MatrixToQuaternion(Vector3 i, Vector3 j, Vector3 k) {
    Quaternion q;
    if (const float trace = i.x + j.y + k.z; trace >= 0) {
        const float s = std::sqrt(trace + 1);
        const float f = 0.5f / s;
        q = {(k.y - j.z) * f, (i.z - k.x) * f, (j.x - i.y) * f, s / 2};
    } else if (i.x < j.y ? j.y < k.z : i.x < k.z) {
        const float s = std::sqrt(k.z - (i.x + j.y) + 1);
        const float f = 0.5f / s;
        q = {(i.z + k.x) * f, (j.z + k.y) * f, s / 2, (j.x - i.y) * f};
    } else if (i.x < j.y) {
        const float s = std::sqrt(j.y - (i.x + k.z) + 1);
        const float f = 0.5f / s;
        q = {(i.y + j.x) * f, s / 2, (j.z + k.y) * f, (i.z - k.x) * f};
    } else {
        const float s = std::sqrt(i.x - (j.y + k.z) + 1);
        const float f = 0.5f / s;
        q = {s / 2, (i.y + j.x) * f, (i.z + k.x) * f, (k.y - j.z) * f};
    }
    QuaternionNormalize(q);
    return q;
}

Vector3 MathUtils::IntersectRayPlane(const Ray& ray, Vector3 position) {
    return IntersectRayPlane(ray, position, Vector3::Forward);
}

Vector3 MathUtils::IntersectRayPlane(const Ray& ray, Vector3 position, Vector3 normal) {
    const Vector3 n = normal.Normalized();
    const float v = Vector3::Dot(n, ray.Direction);
    // A ray parallel to the plane gives the point one direction step along the ray, as does a
    // plane at or behind its origin. The caller cannot tell this from a hit.
    if (Approximately(v, 0)) return ray.Origin + ray.Direction;
    const float t = (Vector3::Dot(position, n) - Vector3::Dot(n, ray.Origin)) / v;
    return t > 0 ? ray.Origin + ray.Direction * t : ray.Origin + ray.Direction;
}

Vector3 MathUtils::IntersectRayPlane(const Ray& ray, const Plane& plane) {
    const float v = Vector3::Dot(plane.Normal, ray.Direction);
    if (Approximately(v, 0)) return ray.Origin + ray.Direction;
    // The distance is subtracted because the plane equation is dot(Normal, p) + Distance = 0.
    const float t = (-Vector3::Dot(plane.Normal, ray.Origin) - plane.Distance) / v;
    return t > 0 ? ray.Origin + ray.Direction * t : ray.Origin + ray.Direction;
}

bool MathUtils::ClosestPointRaySphere(const Ray& ray, Vector3 sphereOrigin, float sphereRadius, float& t, Vector3& q) {
    const Vector3 m = ray.Origin - sphereOrigin;
    const float b = Vector3::Dot(m, ray.Direction);
    const float c = m.SqrMagnitude() - sphereRadius * sphereRadius;
    // The ray starts outside the sphere and points away from it, so its start is its closest
    // point.
    if (c > 0 && b > 0) {
        t = 0;
        q = ray.Origin;
        return true;
    }
    // This solves t² + 2bt + c = 0, which needs a direction of length 1. From (0, 0, -5) along Z
    // towards a unit sphere at the origin, b is -5 and c is 24, so t is 4. On a miss, `t` and `q`
    // are left untouched.
    const float discriminant = b * b - c;
    if (discriminant < 0) return false;
    // When the ray starts inside the sphere, the nearer root is negative, and the clamp gives the
    // start of the ray.
    t = Math::Max(0.0f, -b - std::sqrt(discriminant));
    q = ray.Origin + ray.Direction * t;
    return true;
}

void MathUtils::ClosestLineSegmentLineSegment(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& pa, Vector3& pb,
                                              float& mua, float& mub) {
    const Vector3 u = p2 - p1;
    const Vector3 v = p4 - p3;
    const Vector3 w = p1 - p3;
    const float a = Vector3::Dot(u, u);
    const float b = Vector3::Dot(u, v);
    const float c = Vector3::Dot(v, v);
    const float d = Vector3::Dot(u, w);
    const float e = Vector3::Dot(v, w);
    const float denominator = a * c - b * b;
    // The positions along both segments are kept as fractions sN / sD and tN / tD, so the limits 0
    // and 1 can be checked without dividing.
    float sN, sD = denominator, tN, tD = denominator;

    // Parallel segments have no single closest pair: take p1 and its closest point on the other segment.
    if (denominator <= 1e-6f * a * c) {
        sN = 0;
        sD = 1;
        tN = e;
        tD = c;
    } else {
        // Closest position on the first line. If it falls outside the segment, it is held at that
        // end and the position on the second line is worked out again for it.
        sN = b * e - c * d;
        if (sN < 0) {
            sN = 0;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        } else {
            tN = a * e - b * d;
        }
    }

    // Holding the second position at an end changes the best place on the first segment, so that
    // is recomputed and limited too. For (0, 0, 0)-(2, 0, 0) and (3, 1, 0)-(3, 3, 0), both get
    // held, giving (2, 0, 0) and (3, 1, 0).
    if (tN < 0) {
        tN = 0;
        if (-d < 0)
            sN = 0;
        else if (-d > a)
            sN = sD;
        else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (-d + b < 0)
            sN = 0;
        else if (-d + b > a)
            sN = sD;
        else {
            sN = -d + b;
            sD = a;
        }
    }

    // A tiny numerator counts as 0, which also avoids dividing 0 by 0 when a segment has no
    // length.
    mua = std::abs(sN) < EPSILON ? 0 : sN / sD;
    mub = std::abs(tN) < EPSILON ? 0 : tN / tD;
    pa = p1 + u * mua;
    pb = p3 + v * mub;
}

float MathUtils::TriangleArea(Vector3 a, Vector3 b, Vector3 c) {
    return 0.5f * Vector3::Cross(b - a, c - a).Magnitude();
}

Vector3 MathUtils::TriangleNormal(Vector3 a, Vector3 b, Vector3 c) { return Vector3::Cross(b - a, c - a).Normalized(); }

Vector3 MathUtils::Round(Vector3 a) { return {Math::Round(a.x), Math::Round(a.y), Math::Round(a.z)}; }

} // namespace QudaPlatform
