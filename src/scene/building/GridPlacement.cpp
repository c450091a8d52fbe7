/*
 * Works out where a held group of bricks would land under the pointer and how it must turn to lie
 * on the surface there. `AlignBricks` drives the rest: `CastRayIntoBuildingScene` supplies a hit,
 * the hit gives a grid frame, `GetOffsetToGrid` carries the picked-up point onto the ray, and
 * `AlignToGrid` snaps the outcome. After a hit the bricks are really turned in the scene while
 * this is measured, so their old poses are saved first and written back at the end.
 */
#include "scene/building/BrickBuildingUtility.h"

#include "scene/connectivity/BrickUtility.h"

namespace QudaPlatform {
namespace {

/// The two axes of a surface object that lie in the surface, by which of its six axes is nearest the normal.
std::pair<Vector3, Vector3> SurfaceAxes(const Transform& surface, Vector3 normal) {
    struct Row {
        Vector3 Named;
        Vector3 First;
        Vector3 Second;
        bool Turned;
    };
    const Vector3 right = surface.Right(), up = surface.Up(), forward = surface.Forward();
    const std::array<Row, 6> rows{{
        {right, up, forward, true},
        {up, right, forward, false},
        {forward, up, right, true},
        {-right, -up, -forward, true},
        {-up, -right, -forward, true},
        {-forward, -up, -right, true},
    }};
    // The strict comparison below keeps the earlier row on a tie, so a normal halfway between
    // right and up takes the right row.
    const Row* nearest = &rows[0];
    for (const Row& row : rows) {
        if (MathUtils::Angle(normal, row.Named) < MathUtils::Angle(normal, nearest->Named)) nearest = &row;
    }
    // Only the up row hands back its axes as they stand; the others follow the rotation that
    // carries the named axis onto the normal.
    if (!nearest->Turned) return {nearest->First, nearest->Second};
    const Quaternion turn = Quaternion::FromToRotation(nearest->Named, normal);
    return {turn * nearest->First, turn * nearest->Second};
}

// The last component is 0 for a direction and 1 for the origin, so `MultiplyVector` leaves the
// origin out and `MultiplyPoint3x4` adds it.
Matrix4x4 FromColumns(Vector3 x, Vector3 y, Vector3 z, Vector3 origin) {
    return {{x.x, x.y, x.z, 0}, {y.x, y.y, y.z, 0}, {z.x, z.y, z.z, 0}, {origin.x, origin.y, origin.z, 1}};
}

} // namespace

// The array is shared between calls, so hits read through this span last only until the next cast
// writes there.
std::span<RaycastHit> BrickBuildingUtility::RaycastBuffer() {
    static std::array<RaycastHit, 64> buffer;
    return buffer;
}

bool BrickBuildingUtility::CastRayIntoBuildingScene(const Ray& ray, const Plane& worldPlane, float maxDistance,
                                                    RaycastHit& collidingHit) {
    const std::span<RaycastHit> buffer = RaycastBuffer();
    const int count = Physics::Raycast(ray, buffer, maxDistance, {BrickUtility::IgnoreMask(), false});
    const RaycastHit* best = nullptr;
    for (const RaycastHit& hit : buffer.first(static_cast<size_t>(count))) {
        if (!hit.Collider || hit.Collider->GetComponentInParent<SceneBrick>()) continue;
        // The nearest hit is found by comparing distances, so the order of the buffer does not
        // matter.
        if (!best || (hit.Point - ray.Origin).SqrMagnitude() < (best->Point - ray.Origin).SqrMagnitude()) best = &hit;
    }
    if (best) {
        collidingHit = *best;
        return true;
    }

    // Clearing the hit leaves `Collider` null, which is how `AlignBricks` tells a hit on the plane
    // from one on an object.
    collidingHit = {};
    const float v = Vector3::Dot(worldPlane.Normal, ray.Direction);
    if (MathUtils::Approximately(v, 0)) return false;
    // With normal (0, 1, 0), plane distance 0, origin height 10 and direction (0, -1, 0), v is -1
    // and t is -10 / -1 = 10.
    const float t = (-Vector3::Dot(worldPlane.Normal, ray.Origin) - worldPlane.Distance) / v;
    if (!(t > 0 && t <= maxDistance)) return false;
    collidingHit.Point = ray.Origin + ray.Direction * t;
    collidingHit.Distance = t;
    collidingHit.Normal = worldPlane.Normal;
    return true;
}

Vector3 BrickBuildingUtility::GetOffsetToGrid(Vector3 focusBrickPosition, const SceneBrickList& bricks, const Ray& ray,
                                              Vector3 pickupOffset, const Matrix4x4& transformation) {
    const Bounds bounds = BrickUtility::ComputeBounds(bricks);
    const float minY = bounds.Center.y - bounds.Extents.y;
    const Vector3 origin = transformation.MultiplyPoint3x4(ray.Origin);
    const Vector3 direction = transformation.MultiplyVector(ray.Direction);
    const Vector3 pickup =
        transformation.MultiplyVector(pickupOffset) + transformation.MultiplyPoint3x4(focusBrickPosition);
    // A ray along the grid never reaches the pick-up height: the selection keeps its place across the surface.
    if (direction.y == 0) return {0, -minY, 0};
    const float height = pickup.y - minY;
    const Vector3 met = origin + direction * ((height - origin.y) / direction.y);
    return {met.x - pickup.x, -minY, met.z - pickup.z};
}

void BrickBuildingUtility::AlignToGrid(Vector3& position, const Matrix4x4& transformation, float LU) {
    const Matrix4x4 grid = BrickUtility::LU_5_OFFSET * transformation;
    Vector3 local = grid.Inverse().MultiplyPoint3x4(position);
    // Height is left alone; only x and z snap. With LU 0.8, a local x of 1.9 gives 2.375, rounds
    // to 2 and becomes 1.6.
    local.x = LU * Math::Round(local.x / LU);
    local.z = LU * Math::Round(local.z / LU);
    position = grid.MultiplyPoint3x4(local);
}

void BrickBuildingUtility::ResetTransformations(const SceneBrickList& bricks, std::span<const Vector3> positions,
                                                std::span<const Quaternion> rotations, const SceneBrick* ignore) {
    // Both spans run parallel to `bricks` and need an entry for each brick, even a skipped one, or
    // later bricks would get the wrong pose.
    for (size_t index = 0; index < bricks.size(); ++index) {
        SceneBrick* brick = bricks[index];
        if (brick && brick != ignore) brick->GetTransform()->SetPositionAndRotation(positions[index], rotations[index]);
    }
}

void BrickBuildingUtility::AlignBricks(const SceneBrick& sourceBrick, const SceneBrickList& bricks, Vector3 pivot,
                                       Vector3 pickupOffset, const Ray& ray, const Plane& fallbackWorldPlane,
                                       float maxDistance, Vector3& alignedOffset, Vector3& offset,
                                       Vector3& prerotateOffset, Quaternion& rotation, RaycastHit& hit) {
    const Transform& source = *sourceBrick.GetTransform();
    if (!CastRayIntoBuildingScene(ray, fallbackWorldPlane, maxDistance, hit)) {
        // With nothing hit, the group goes to the far end of the ray, snapped to the world grid
        // and unturned; no brick has been touched yet, so there is nothing to restore.
        Vector3 target = ray.Origin + ray.Direction * maxDistance;
        offset = prerotateOffset = target - source.Position();
        AlignToGrid(target, Matrix4x4::Identity, BrickUtility::LU_10);
        alignedOffset = target - source.Position();
        rotation = Quaternion::Identity;
        return;
    }

    const Vector3 normal = hit.Normal;
    // Kept in the brick's own space, so that it can be turned along with the brick once the group
    // has rotated.
    const Vector3 localPickup = source.InverseTransformDirection(pickupOffset);
    VectorDirection direction{};
    const Vector3 closest = MathUtils::FindClosestAxis(source, normal, direction);
    const Quaternion upright = Quaternion::FromToRotation(closest, normal);
    const auto [related1, related2] = MathUtils::GetRelatedAxes(source, direction);
    const Vector3 axis1 = upright * related1, axis2 = upright * related2;

    Quaternion aligned;
    Vector3 origin, column0{1, 0, 0}, column1{0, 1, 0}, column2{0, 0, 1};
    if (hit.Collider) {
        const Transform& surface = *hit.Collider->GetTransform();
        const auto [inSurface0, inSurface1] = SurfaceAxes(surface, normal);
        const Vector3 scale = surface.LocalScale();
        const Matrix4x4 frame =
            FromColumns(inSurface0 * scale.x, normal * scale.y, inSurface1 * scale.z, surface.Position());
        aligned = MathUtils::AlignClosestAxis(frame, axis1, axis2);
        // The surface object's origin, moved along the normal onto the hit surface.
        const Matrix4x4 inverse = frame.Inverse();
        const Vector3 centre = inverse.MultiplyPoint3x4(surface.Position());
        const Vector3 onSurface = inverse.MultiplyPoint3x4(hit.Point);
        // For an unrotated, unscaled object at (0, 0, 0) hit from above at (3, 2, 5), the origin
        // becomes (0, 2, 0): the grid stays tied to the object, not to the pointer.
        origin = frame.MultiplyPoint3x4({centre.x, onSurface.y, centre.z});
        // Normalising drops the object's scale, so grid steps keep their world length on a
        // stretched surface.
        column0 = (inSurface0 * scale.x).Normalized();
        column1 = (normal * scale.y).Normalized();
        column2 = (inSurface1 * scale.z).Normalized();
    } else {
        aligned = MathUtils::AlignClosestAxis(Matrix4x4::Identity, axis1, axis2);
        origin = {0, hit.Point.y, 0};
    }
    // Order matters: `upright` first tilts the group onto the normal, then `aligned` turns it to
    // the frame's axes.
    rotation = aligned * upright;
    const Matrix4x4 grid = FromColumns(column0, column1, column2, origin);
    const Matrix4x4 toGrid = grid.Inverse();
    // Must be measured before the loop below turns the bricks, because `GetOffsetToGrid` reads
    // their current transforms.
    prerotateOffset = grid.MultiplyVector(GetOffsetToGrid(source.Position(), bricks, ray, pickupOffset, toGrid));

    float angle = 0;
    Vector3 axis;
    rotation.ToAngleAxis(angle, axis);
    oldPositions.clear();
    oldRotations.clear();
    for (const auto& brick : bricks) {
        Transform& transform = *brick->GetTransform();
        oldPositions.push_back(transform.Position());
        oldRotations.push_back(transform.Rotation());
        transform.RotateAround(pivot, axis, angle);
    }

    const Vector3 turnedPickup = source.TransformDirection(localPickup);
    Vector3 gridOffset = GetOffsetToGrid(source.Position(), bricks, ray, turnedPickup, toGrid);
    if (gridOffset.Magnitude() > 10) {
        // The pointer runs nearly along the surface: take the point straight above the hit instead.
        const Ray along(hit.Point + normal * 20, -normal);
        gridOffset = GetOffsetToGrid(source.Position(), bricks, along, turnedPickup, toGrid);
    }
    offset = grid.MultiplyVector(gridOffset);
    Vector3 target = source.Position() + offset;
    AlignToGrid(target, grid, BrickUtility::LU_10);
    // Relative to the turned position, so it fits a group already rotated about `pivot`. It has to
    // be taken before the reset, which moves the source brick back.
    alignedOffset = target - source.Position();
    ResetTransformations(bricks, oldPositions, oldRotations);
}

} // namespace QudaPlatform
