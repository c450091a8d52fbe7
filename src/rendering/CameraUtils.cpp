/*
 * Fits a camera around the visible bricks under a root. `ZoomFit` measures them in world space and
 * backs a perspective camera away until their bounding sphere fits. An orthographic camera goes on
 * to `ZoomFitOrtho`, which measures the bricks in camera space and sets the size of the view
 * instead. The camera's mode must be set before, since `ZoomFit` reads both the mode and the field
 * of view.
 */
#include "rendering/CameraUtils.h"

#include "engine/device/Screen.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform::CameraUtils {
namespace {

constexpr float PERSPECTIVE_FIELD_OF_VIEW = 17.06101f;
constexpr float ORTHOGRAPHIC_DISTANCE = 20;
constexpr float ORTHOGRAPHIC_NEAR_PLANE = 0.0001f;

std::vector<Handle<SceneBrick>> VisibleBricks(const SceneObject& root) {
    std::vector<Handle<SceneBrick>> bricks;
    for (SceneBrick* brick : root.GetComponentsInChildren<SceneBrick>())
        if (brick->GetSceneObject()->ActiveSelf() && brick->IsVisible()) bricks.emplace_back(brick);
    return bricks;
}

} // namespace

Bounds GetBounds(const SceneObject& root) {
    return BoundsUtils::GetBounds(VisibleBricks(root), BoundsUtils::BoundType::Vertex);
}

Vector4 ComputeBrickSize(const Transform& cameraTransform, const std::vector<Handle<SceneBrick>>& bricks,
                         const Transform& root) {
    // Stays empty until the first vertex, which becomes the starting box, so the camera's origin
    // is not drawn into the measurement.
    std::optional<CustomBounds> box;
    for (const Handle<SceneBrick>& brick : bricks) {
        for (Renderer* renderer : brick->Renderers) {
            const Mesh* mesh = renderer && renderer->GetSceneObject()->ActiveInHierarchy()
                                   ? BoundsUtils::MeasurableMesh(*renderer)
                                   : nullptr;
            if (!mesh) continue;
            // Combined once per renderer, so that each vertex needs a single transformation. The
            // right-hand matrix applies first.
            const Matrix4x4 toCamera =
                cameraTransform.WorldToLocalMatrix() * renderer->GetTransform()->LocalToWorldMatrix();
            for (const Vector3 vertex : mesh->Vertices()) {
                const Vector3 point = toCamera.MultiplyPoint3x4(vertex);
                (box ? *box : box.emplace(point)).Encapsulate(point);
            }
        }
    }
    if (!box) return {};
    const Vector2 size = box->Size().XY();
    // With a box from x = -2 to 6 and the root at 0, the anchor is 2 / 8 = 0.25. A root outside
    // the box gives a value below 0 or above 1.
    const Vector2 anchor = (cameraTransform.InverseTransformPoint(root.Position()) - box->Min).XY() / size;
    return {size.x, size.y, anchor.x, anchor.y};
}

Vector4 ComputeBrickSize(const Transform& cameraTransform, const SceneObject& root) {
    return ComputeBrickSize(cameraTransform, VisibleBricks(root), *root.GetTransform());
}

void SetCameraMode(Camera& camera, bool orthographic) {
    camera.Orthographic = orthographic;
    // Going orthographic leaves the field of view as it was.
    if (!orthographic) camera.FieldOfView = PERSPECTIVE_FIELD_OF_VIEW;
}

void ZoomFit(Camera& camera, const SceneObject& root, float padding) {
    const Bounds bounds = GetBounds(root);
    if (camera.Orthographic) return ZoomFitOrtho(camera, root, bounds, padding);
    // A sphere touches the edge of the view cone at radius / sin(half the angle), about 6.74 radii
    // for the field of view set above. The tangent would bring the camera too close and cut the
    // sphere.
    const float distance = bounds.Extents.Magnitude() / std::sin(camera.FieldOfView * Math::DEG_TO_RAD / 2);
    Transform& transform = *camera.GetTransform();
    // Turns first, because the step back below follows the new forward direction.
    transform.LookAt(bounds.Center);
    transform.SetPosition(bounds.Center - transform.Forward() * distance);
}

void ZoomFitOrtho(Camera& camera, const SceneObject& root, const Bounds& bounds, float padding) {
    Transform& transform = *camera.GetTransform();
    // Measured before the camera moves. That is sound because the move below keeps the viewing
    // direction, and a shift alone does not change the size.
    const Vector2 size = ComputeBrickSize(transform, root).XY();
    transform.SetPosition(bounds.Center - transform.Forward() * ORTHOGRAPHIC_DISTANCE);
    transform.LookAt(bounds.Center);
    const float screenAspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // The orthographic size is half the height of the view, so a width is first turned into the
    // height it needs. A box 8 wide and 3 high at aspect 2 needs max(3, 4) / 2 = 2, and a padding
    // of 0.2 makes that 2.5. The padding must stay below 1.
    camera.OrthographicSize = Math::Max(size.y, size.x / screenAspect) / 2 / (1 - padding);
    camera.NearClipPlane = ORTHOGRAPHIC_NEAR_PLANE;
}

} // namespace QudaPlatform::CameraUtils
