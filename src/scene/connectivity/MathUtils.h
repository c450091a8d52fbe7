#pragma once

#include <array>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/scene/Transform.h"

namespace QudaPlatform {

using namespace Engine;

/// The six signed axes of an object: `Right`, `Up` and `Forward` are its local x, y and z in world space.
enum class VectorDirection { Up, Right, Forward, Down, Left, Back };

/// A cone with its apex at `Origin`, opening `Angle` radians to each side of its unit `Direction`.
class Cone {
public:
    Vector3 Origin;
    Vector3 Direction;
    float Angle = 0;
    float CosAngle = 1;
    float SinAngle = 0;
    float InvSinAngle = 0;
    float CosAngleSqr = 1;

    Cone(Vector3 origin, Vector3 direction, float angle);
};

/// Geometry on vectors, quaternions, matrices, rays and planes for connecting and placing bricks. Angles are degrees.
class MathUtils {
public:
    /// The smallest positive float.
    static constexpr float EPSILON = Math::EPSILON;

    /// |a - b| below a millionth of the larger, and never below eight times the smallest positive float.
    static bool Approximately(float a, float b);
    /// The angle in degrees; 0 when either vector is about zero.
    static float Angle(Vector3 a, Vector3 b);

    static bool SphereIntersectCone(float sphereRadius, Vector3 sphereCenter, const Cone& cone);

    /// Column 0 to 3 without its fourth row; beyond 3 the zero vector. Throws for a negative index.
    static Vector3 GetColumn(const Matrix4x4& m, int index);
    static Matrix4x4 SetTranslation(Matrix4x4 source, Vector3 position);
    /// The rotation is used as it is, without normalising.
    static Matrix4x4 RotateAround(const Matrix4x4& source, Vector3 pivot, Quaternion rotation);

    /// Left, right, bottom, top, near and far, each facing into the frustum; `fov` is vertical, in degrees.
    static std::array<Plane, 6> GetFrustumPlanesPerspective(Vector3 position, Quaternion rotation, float fov,
                                                            float aspect, float nearPlane, float farPlane);
    static std::array<Plane, 6> GetFrustumPlanesOrtho(Vector3 position, Quaternion rotation, float size, float aspect,
                                                      float nearPlane, float farPlane);

    /// The signed unit axis of the largest component; ties go to the later axis.
    static Vector3 SnapMajorAxis(Vector3 v, bool keepSign);
    /// The first of equal angles wins; zero for no candidates.
    static Vector3 FindClosestAxis(const std::vector<Vector3>& source, Vector3 axis);
    static Vector3 FindClosestAxis(const Transform& transform, Vector3 axis, VectorDirection& direction);
    /// The two axes of the object perpendicular to the given one.
    static std::pair<Vector3, Vector3> GetRelatedAxes(const Transform& source, VectorDirection direction);

    /// Turns whichever axis is already nearer a principal axis of the destination onto that axis.
    static Quaternion AlignClosestAxis(const Matrix4x4& destination, Vector3 axisA, Vector3 axisB);
    static Quaternion AlignAxis(const Matrix4x4& destination, Vector3 axis);
    static Quaternion AlignRotation(const Matrix4x4& source, const Matrix4x4& destination);
    /// A zero quaternion is not guarded against.
    static void QuaternionNormalize(Quaternion& q);
    /// From the upper 3 x 3 of a rotation matrix.
    static Quaternion MatrixToQuaternion(const Matrix4x4& mat);
    /// From the three rows of a rotation matrix.
    static Quaternion MatrixToQuaternion(Vector3 i, Vector3 j, Vector3 k);

    /// Where the ray meets the plane; one direction along the ray when it runs parallel or the plane is behind.
    static Vector3 IntersectRayPlane(const Ray& ray, Vector3 position);
    static Vector3 IntersectRayPlane(const Ray& ray, Vector3 position, Vector3 normal);
    static Vector3 IntersectRayPlane(const Ray& ray, const Plane& plane);
    /// False when the ray misses; `t` and `q` are then left alone.
    static bool ClosestPointRaySphere(const Ray& ray, Vector3 sphereOrigin, float sphereRadius, float& t, Vector3& q);
    /// The closest points of segments p1-p2 and p3-p4, with their parameters along each.
    static void ClosestLineSegmentLineSegment(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, Vector3& pa, Vector3& pb,
                                              float& mua, float& mub);

    static float DistanceSquared(Vector3 p, Vector3 q) { return (p - q).SqrMagnitude(); }
    static float TriangleArea(Vector3 a, Vector3 b, Vector3 c);
    static Vector3 TriangleNormal(Vector3 a, Vector3 b, Vector3 c);
    /// Halves go to the even neighbour.
    static Vector3 Round(Vector3 a);
};

} // namespace QudaPlatform
