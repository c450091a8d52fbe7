/*
 * Answers the geometric questions about one shape or a pair: bounds, overlap, penetration and ray
 * hits. Pairs are handed to Bullet as temporary shapes from `MakeBulletShape`, posed relative to
 * the first shape's centre, and boxes and round shapes take different routes where one solver does
 * not suit both. Rays are first turned into the shape's own space, where it is centred on the
 * origin. Nothing is kept between calls, apart from what `MakeBulletShape` gives to its caller,
 * who owns it.
 */
#include "engine/physics/BulletTypes.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <tuple>

namespace Engine {
namespace {

Vector3 NotNegative(Vector3 extents) { return Vector3::Max(extents, Vector3::Zero); }

/// Bullet's rays against boxes are approximate, and bricks are placed on what they hit.
std::optional<ShapeHit> RaycastBox(const Ray& localRay, Vector3 extents) {
    const auto distance = Bounds(Vector3::Zero, extents * 2).IntersectRay(localRay);
    if (!distance || *distance < 0) return std::nullopt;
    const Vector3 point = localRay.GetPoint(*distance);
    // Finds the face that was entered: the nearest one among those that look towards the ray. With
    // extents of 1, a ray going down from (0.5, 5, 0) meets (0.5, 1, 0); x is ruled out because
    // the ray does not move along it, y has a gap of 0, and the normal is (0, 1, 0). On an edge
    // the lower axis wins.
    const auto gapToFace = [&](int axis) {
        const bool facesRay = point[axis] * localRay.Direction[axis] <= 0 && localRay.Direction[axis] != 0;
        return facesRay ? Math::Abs(extents[axis] - Math::Abs(point[axis])) : Math::INFINITE;
    };
    const int axis = std::ranges::min({0, 1, 2}, {}, gapToFace);
    ShapeHit hit{*distance};
    hit.Normal[axis] = -Math::Sign(localRay.Direction[axis]);
    return hit;
}

std::optional<ShapeHit> RaycastCapsule(const Ray& localRay, const CollisionShape& capsule) {
    const float radius = capsule.Extents.x;
    const auto fromShaft = [&](Vector3 point) {
        return point - Vector3::Up * Math::Clamp(point.y, -capsule.Extents.y, capsule.Extents.y);
    };
    // `fromShaft` gives the offset from the nearest point of the shaft, so a length below the
    // radius means that the ray starts inside.
    if (fromShaft(localRay.Origin).Magnitude() < radius) return std::nullopt;

    // Only the stretch of the ray that passes the capsule is cast, which keeps the result precise.
    const float reach = 2 * (radius + capsule.Extents.y);
    // The distance at which the ray passes closest to the centre. With radius and half shaft both
    // 0.5 the reach is 2, so a capsule 100 away is cast against from 98 to 102, and a hit at
    // fraction 0.375 lies at 99.5.
    const float abreast = -Vector3::Dot(localRay.Origin, localRay.Direction);
    const float from = Math::Max(abreast - reach, 0.0f);
    const float to = abreast + reach;
    // A capsule wholly behind the origin ends here, since `from` is never below 0.
    if (to <= from) return std::nullopt;
    const auto shape = MakeBulletShape(capsule);
    const btTransform start = ToBullet(localRay.GetPoint(from), {});
    const btTransform end = ToBullet(localRay.GetPoint(to), {});
    // Bullet's callback tells a hit by the object it was given, so the test needs one even though
    // its pose and shape go unused.
    btCollisionObject object;
    btCollisionWorld::ClosestRayResultCallback result(start.getOrigin(), end.getOrigin());
    btCollisionWorld::rayTestSingle(start, end, &object, shape.get(), btTransform::getIdentity(), result);
    if (!result.hasHit()) return std::nullopt;
    const float distance = Math::Lerp(from, to, result.m_closestHitFraction);
    return ShapeHit{distance, fromShaft(localRay.GetPoint(distance)).Normalized()};
}

/// Gathers the contacts of the box test: they share one axis, and the deepest says how far the boxes overlap.
struct DeepestContact final : btDiscreteCollisionDetectorInterface::Result {
    btVector3 Normal;
    btScalar Depth = 0;

    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3&, btScalar depth) override {
        // Bullet's depth is negative where the boxes overlap, and `Depth` holds it with the sign
        // turned. Depths of -0.1, -0.3 and -0.2 leave 0.3; a positive one, which is a gap, is
        // passed over.
        if (depth < -Depth) std::tie(Normal, Depth) = std::pair(normalOnB, -depth);
    }
};

/// The separating-axis test of two boxes, which is exact where the general solver only approximates.
std::optional<ShapePenetration> PenetrateBoxes(const btConvexShape& own, const btTransform& ownPose,
                                               const btConvexShape& theirs, const btTransform& theirPose) {
    // The casts rely on both shapes being boxes, which `Penetration` checks before it calls this.
    btBoxBoxDetector detector(static_cast<const btBoxShape*>(&own), static_cast<const btBoxShape*>(&theirs));
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ownPose;
    input.m_transformB = theirPose;
    DeepestContact contact;
    detector.getClosestPoints(input, contact, nullptr);
    if (contact.Depth <= 0) return {};
    return ShapePenetration{FromBullet(contact.Normal).Normalized(), static_cast<float>(contact.Depth)};
}

} // namespace

std::unique_ptr<btConvexShape> MakeBulletShape(const CollisionShape& shape) {
    if (shape.Form == CollisionShape::Kind::Capsule) {
        // Bullet wants the whole distance between the cap centres, and `Extents.y` is half of it.
        return std::make_unique<btCapsuleShape>(shape.Extents.x, shape.Extents.y * 2);
    }
    auto box = std::make_unique<btBoxShape>(ToBullet(shape.Extents));
    // The usual margin rounds the edges, and is thicker than the thinnest colliders.
    box->setMargin(0);
    return box;
}

CollisionShape CollisionShape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    return {Kind::Box, center, rotation, NotNegative(halfExtents)};
}

CollisionShape CollisionShape::Sphere(Vector3 center, float radius) {
    return {Kind::Capsule, center, {}, NotNegative({radius, 0, 0})};
}

CollisionShape CollisionShape::Capsule(Vector3 from, Vector3 to, float radius) {
    // Without a length there is no direction to turn the y axis to.
    if (from == to) return Sphere(from, radius);
    return {Kind::Capsule, (from + to) / 2, Quaternion::FromToRotation(Vector3::Up, to - from),
            NotNegative({radius, Vector3::Distance(from, to) / 2, 0})};
}

Bounds CollisionShape::GetBounds() const {
    const bool isBox = Form == Kind::Box;
    const Bounds core(Vector3::Zero, (isBox ? Extents : Vector3::Up * Extents.y) * 2);
    Bounds bounds = core.Transformed(Matrix4x4::TRS(Center, Rotation, Vector3::One));
    // The radius reaches equally far in all directions, so it is added after the turning, once for
    // each side. Turning a box around the whole capsule would give looser bounds.
    if (!isBox) bounds.Expand(Extents.x * 2);
    return bounds;
}

bool CollisionShape::Overlaps(const CollisionShape& other) const {
    const auto own = MakeBulletShape(*this);
    const auto theirs = MakeBulletShape(other);
    // The distance is between the cores; a capsule's radius is its margin.
    btGjkEpaSolver2::sResults result{};
    const bool coresAreApart =
        btGjkEpaSolver2::Distance(own.get(), ToBullet(Vector3::Zero, Rotation), theirs.get(),
                                  ToBullet(other.Center - Center, other.Rotation), {1, 0, 0}, result);
    // Cores that meet, or for which the solver finds no distance, count as overlapping. Spheres of
    // radius 0.5 with centres 0.9 apart overlap, as 0.9 <= 0.5 + 0.5; at exactly 1 they touch,
    // which counts here but not in `Penetration`.
    return !coresAreApart || result.distance <= own->getMargin() + theirs->getMargin();
}

std::optional<ShapePenetration> CollisionShape::Penetration(const CollisionShape& other) const {
    const auto own = MakeBulletShape(*this);
    const auto theirs = MakeBulletShape(other);
    // Relative to this shape's centre, which keeps the numbers small.
    const btTransform ownPose = ToBullet(Vector3::Zero, Rotation);
    const btTransform theirPose = ToBullet(other.Center - Center, other.Rotation);
    if (Form == Kind::Box && other.Form == Kind::Box) return PenetrateBoxes(*own, ownPose, *theirs, theirPose);
    // The expanding polytope is rough on flat faces, but exact enough for round ones; margins make a capsule round.
    btGjkEpaSolver2::sResults result{};
    const bool overlaps =
        btGjkEpaSolver2::Penetration(own.get(), ownPose, theirs.get(), theirPose, {1, 0, 0}, result, true);
    // The solver can give up without a usable answer, so its status is checked too. An overlap has
    // a negative distance, which is turned positive below.
    if (!overlaps || result.status != btGjkEpaSolver2::sResults::Penetrating || result.distance >= 0) return {};
    return ShapePenetration{FromBullet(result.normal).Normalized(), -static_cast<float>(result.distance)};
}

std::optional<ShapeHit> CollisionShape::Raycast(const Ray& ray) const {
    const Quaternion toLocal = Rotation.Inverse();
    // Moving and turning keep lengths, so the distance found holds in the world as it is, and only
    // the normal must be turned back.
    const Ray localRay(toLocal * (ray.Origin - Center), toLocal * ray.Direction);
    auto hit = Form == Kind::Box ? RaycastBox(localRay, Extents) : RaycastCapsule(localRay, *this);
    if (hit) hit->Normal = Rotation * hit->Normal;
    return hit;
}

} // namespace Engine
