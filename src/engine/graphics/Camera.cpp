/*
 * Turns a camera's settings and its object's pose into matrices, a pixel rectangle and conversions
 * between world, viewport and screen points. Conversions meet in viewport space: the matrices link
 * it to the world, PixelRect to the screen. Results are computed afresh on each call, so changed
 * settings apply at once. Cameras enter a shared registry when enabled and leave it when disabled,
 * and AllEnabled and Main work from a sorted copy.
 */
#include "engine/graphics/Camera.h"

#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/pipeline/RenderPipeline.h"

namespace Engine {
namespace {

// Holds bare pointers, so a camera must pass through OnDisable before it is destroyed.
std::vector<Camera*>& Registry() {
    static auto& cameras = *new std::vector<Camera*>;
    return cameras;
}

} // namespace

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> cameras = Registry();
    // Stable, so cameras of equal depth keep the order in which they were enabled: depths 1, 0, 0
    // are drawn second, third, first.
    std::ranges::stable_sort(cameras, {}, [](const Camera* camera) { return camera->Depth; });
    return cameras;
}

Camera* Camera::Main() {
    for (Camera* camera : AllEnabled())
        if (camera->GetSceneObject()->Tag == "MainCamera") return camera;
    return nullptr;
}

float Camera::Aspect() const {
    if (AspectOverride) return *AspectOverride;
    const Vector2 size = PixelSize().ToVector2();
    // An empty viewport counts as square, which avoids dividing by zero.
    return size.x > 0 && size.y > 0 ? size.x / size.y : 1;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (ProjectionOverride) return *ProjectionOverride;
    if (!Orthographic) return Matrix4x4::Perspective(FieldOfView, Aspect(), NearClipPlane, FarClipPlane);
    const float halfWidth = OrthographicSize * Aspect();
    return Matrix4x4::Ortho(-halfWidth, halfWidth, -OrthographicSize, OrthographicSize, NearClipPlane, FarClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Quaternion inverse = GetTransform()->Rotation().Inverse();
    // Undoes the pose without scale, then flips z. For an unrotated camera at z = -10, the world
    // origin comes to z = 10 and after the flip to -10, in front of the camera.
    return Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(inverse * -GetTransform()->Position(), inverse, Vector3::One);
}

RenderTexture& Camera::Target() const { return LiveTargetTexture() ? *TargetTexture : Display::Target(); }

RectInt Camera::PixelRect() const {
    const Vector2 size =
        (LiveTargetTexture() ? TargetTexture->Size() : Vector2Int{Screen::Width(), Screen::Height()}).ToVector2();
    const auto toPixel = [&](Vector2 point) {
        // Rounds the edges, not the size, so viewports that share an edge meet without gap or
        // overlap. On 101 pixels, both halves use the same rounded 50.5.
        return Vector2Int::Round(Vector2(Math::Clamp01(point.x), Math::Clamp01(point.y)) * size);
    };
    const Vector2Int min = toPixel(Viewport.Min());
    const Vector2Int max = toPixel(Viewport.Max());
    // A viewport wholly outside the target, or with negative size, ends up empty rather than
    // negative.
    return {min.x, min.y, std::max(max.x - min.x, 0), std::max(max.y - min.y, 0)};
}

Vector2Int Camera::PixelSize() const {
    const RectInt area = PixelRect();
    return {area.width, area.height};
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 inView = WorldToCameraMatrix().MultiplyPoint3x4(point);
    const Vector4 clip = ProjectionMatrix() * Vector4(inView, 1);
    // Such a point has no projection, so only its depth is meaningful.
    if (clip.w == 0) return {0, 0, -inView.z};
    // Dividing by w gives -1 to 1, and halving and shifting gives 0 to 1: 0.5 becomes 0.75. View z
    // is negative in front, hence the sign.
    return Vector3(clip.XY() / (2 * clip.w) + Vector2::Half, -inView.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // With the view depth known, "clip.xy = device.xy * clip.w" is two linear equations, for any projection.
    const Matrix4x4 projection = ProjectionMatrix();
    // 2 * x - 1 takes the viewport coordinate back to -1 to 1. Subtracting that multiple of the w
    // row leaves an equation that is zero at the point sought.
    const Vector4 first = projection.GetRow(0) - projection.GetRow(3) * (2 * point.x - 1);
    const Vector4 second = projection.GetRow(1) - projection.GetRow(3) * (2 * point.y - 1);
    // The known terms move to the right-hand side; view z is -point.z, which gives z its plus
    // sign. Cramer's rule then solves for x and y.
    const Vector2 constants(first.z * point.z - first.w, second.z * point.z - second.w);
    const float determinant = first.x * second.y - first.y * second.x;
    Vector2 inView;
    if (determinant != 0)
        inView =
            Vector2(constants.x * second.y - first.y * constants.y, first.x * constants.y - constants.x * second.x) /
            determinant;
    // The object looks along +z, so the depth goes in unflipped; scale is left out, as in
    // WorldToCameraMatrix.
    return GetTransform()->Position() + GetTransform()->Rotation() * Vector3(inView, point.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect area = PixelRect().ToRect();
    return Vector3(area.Position() + point.XY() * area.Size(), point.z);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect area = PixelRect().ToRect();
    // Sizes are whole pixels, so the minimum of one matters only for an empty area, where it
    // prevents division by zero.
    return Vector3((point.XY() - area.Position()) / Vector2::Max(area.Size(), Vector2::One), point.z);
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    const Vector3 origin = ViewportToWorldPoint(Vector3(point, NearClipPlane));
    // A second point 100 units deeper gives the direction, which also holds for orthographic
    // views, whose rays are parallel.
    return {origin, ViewportToWorldPoint(Vector3(point, NearClipPlane + 100)) - origin};
}

void Camera::CopySettingsFrom(const Camera& source) {
    static_cast<CameraSettings&>(*this) = source;
    if (&source != this)
        GetTransform()->SetPositionAndRotation(source.GetTransform()->Position(), source.GetTransform()->Rotation());
}

void Camera::Render() { RenderPipeline::RenderCameras({this}); }

void Camera::OnEnable() { Registry().push_back(this); }

void Camera::OnDisable() { std::erase(Registry(), this); }

void Camera::CopyFrom(const Component& original, const CopyMap&) {
    // Copies the settings without the pose, unlike CopySettingsFrom. The original must be a
    // Camera, as the cast is unchecked.
    static_cast<CameraSettings&>(*this) = static_cast<const Camera&>(original);
}

} // namespace Engine
