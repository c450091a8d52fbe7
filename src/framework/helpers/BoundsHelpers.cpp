/*
 * Measures world boxes around renderers and works out camera positions and distances from them.
 * The box functions build on GetAABounds for a list of renderers. Two functions move a transform
 * for a measurement and rely on RestoringPoseOf to put it back on return.
 */
#include "framework/helpers/BoundsHelpers.h"

#include "engine/core/ScopeExit.h"
#include "engine/graphics/Camera.h"

namespace QudaPlatform::Utils {
namespace {

/// Puts the local pose back, exactly, when it goes.
auto RestoringPoseOf(Transform* transform) {
    return ScopeExit([transform, position = transform->LocalPosition(), rotation = transform->LocalRotation()] {
        transform->SetLocalPositionAndRotation(position, rotation);
    });
}

} // namespace

std::array<Vector3, 8> GetBoundsCorners(const Bounds& bounds) {
    std::array<Vector3, 8> corners = bounds.Corners();
    // The engine's order has the bits of x and z the other way round.
    std::swap(corners[0b001], corners[0b100]);
    // Only indices whose outer bits differ change places, 1 with 4 and 3 with 6; 0, 2, 5 and 7
    // read the same both ways.
    std::swap(corners[0b011], corners[0b110]);
    return corners;
}

Bounds GetAABounds(const std::vector<Renderer*>& renderers) {
    if (renderers.empty()) throw InvalidOperationException("There is no renderer to measure.");
    // Starts from a real box, since an empty one at the origin would stretch the result to the
    // origin.
    Bounds bounds = renderers.front()->WorldBounds();
    for (Renderer* renderer : renderers) bounds.Encapsulate(renderer->WorldBounds());
    return bounds;
}

Bounds GetCombinedBounds(const std::vector<SceneObject*>& objects) {
    if (objects.empty()) throw InvalidOperationException("There is no object to measure.");
    Bounds bounds = GetAABounds(objects.front());
    // The first object has already set the box. A later one that exists but has no renderer still
    // throws.
    for (const SceneObject* object : std::span(objects).subspan(1))
        if (object && !object->IsDestroyed()) bounds.Encapsulate(GetAABounds(object));
    return bounds;
}

Bounds GetObjectBoundsWithOffset(const SceneObject* object, Vector3& offset) {
    // Taken before the rotation is reset, so the returned box fits the object as it stands; only
    // `offset` comes from the unrotated pose.
    const Bounds bounds = GetAABounds(object);
    Transform* transform = object->GetTransform();
    const auto restore = RestoringPoseOf(transform);
    transform->SetRotation(Quaternion::Identity);
    offset = transform->Position() - GetAABounds(object).Center;
    return bounds;
}

Vector3 CalculatePosition(float angleXY, float angleXZ, float zoomDistance, Vector3 center) {
    const float elevation = angleXY * Math::DEG_TO_RAD;
    const float heading = angleXZ * Math::DEG_TO_RAD;
    const float level = std::cos(elevation);
    // Elevation 0, heading 90 and distance 10 give the centre plus (10, 0, 0). At elevation 90
    // `level` is 0 and the heading no longer matters.
    return center + Vector3(std::sin(heading) * level, std::sin(elevation), std::cos(heading) * level) * zoomDistance;
}

float GetBoundsDistance(const Bounds& bounds, const Camera* camera, float targetXY, float targetXZ) {
    constexpr float TRIAL_DISTANCE = 20;
    Transform* eye = Require(camera).GetTransform();
    const auto restore = RestoringPoseOf(eye);
    eye->SetPosition(CalculatePosition(targetXY, targetXZ, TRIAL_DISTANCE, bounds.Center));
    eye->LookAt(bounds.Center);

    Vector3 min = camera->WorldToScreenPoint(bounds.Center);
    Vector3 max = min;
    for (const Vector3 corner : bounds.Corners()) {
        min = Vector3::Min(min, camera->WorldToScreenPoint(corner));
        max = Vector3::Max(max, camera->WorldToScreenPoint(corner));
    }
    // Both screen corners are taken back to the world at the smallest depth found, so the diagonal
    // is measured in one plane facing the camera.
    const float diagonal = Vector3::Distance(camera->ScreenToWorldPoint({min.x, max.y, min.z}),
                                             camera->ScreenToWorldPoint({max.x, min.y, min.z}));
    const float horizontalAngle =
        2 * std::atan(std::tan(camera->FieldOfView * Math::DEG_TO_RAD / 2) * camera->Aspect());
    // A diagonal of 10 and a horizontal angle of 90 degrees give 5 / tan(22.5°), about 12.1.
    return diagonal / 2 / std::tan(horizontalAngle / 4);
}

float ComputeOrthoCameraBoundsDistance(const Bounds& bounds, const Camera* camera) {
    constexpr float MARGIN = 1.5f;
    const Vector3 size = bounds.Size();
    // The depth of the box plays no part. A larger side of 2 and a field of view of 60 give 3 /
    // sin(40°), about 4.67.
    return Math::Max(size.x, size.y) * MARGIN / std::sin(Require(camera).FieldOfView * Math::DEG_TO_RAD / MARGIN);
}

bool AreBoundsWithinFrustrum(const Bounds& bounds, const Camera* camera, float scale) {
    const auto corners = Bounds(bounds.Center, bounds.Size() * scale).Corners();
    // Testing the corners is enough, because a box lies on the inner side of a plane exactly when
    // its corners do.
    for (const Plane& plane : FrustumPlanes(Require(camera).ProjectionMatrix() * Require(camera).WorldToCameraMatrix()))
        for (const Vector3 corner : corners)
            if (!plane.GetSide(corner)) return false;
    return true;
}

} // namespace QudaPlatform::Utils
