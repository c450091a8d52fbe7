#include "visualizer/step-view/CameraGestures.h"

#include <cmath>

#include "visualizer/step-view/StepVisualizerPresentation.h"

namespace QudaPlatform {
namespace {

/// The length of the frames for which the zoom's sensitivity was chosen.
constexpr float SENSITIVITY_FRAME_SECONDS = 1.0f / 60;

} // namespace

CameraGestures::CameraGestures(StepVisualizerPresentation* view) : _view(view) {}

CameraPositioningBehaviour& CameraGestures::Mover() const { return Require(_view->GetCameraPositioningBehaviour()); }

void CameraGestures::SetReference(std::shared_ptr<StepCameraData> reference) {
    FocusOn(Require(reference));
    _reference = std::move(reference);
}

void CameraGestures::FocusOn(const StepCameraData& record) {
    _focusPoint = record.target;
    _orbitCenter = record.rotationPoint;
}

Vector3 CameraGestures::UpAxis() const {
    const Matrix4x4& modelTurn = Require(_reference).emt;
    return modelTurn.Equals(Matrix4x4::Zero) ? Vector3::Up : modelTurn.Rotation() * Vector3::Up;
}

std::optional<Vector2> CameraGestures::Orbit(Vector2 inches) {
    if (!_reference) return std::nullopt;
    using enum AllowedRotationAxis;
    const Vector2 degrees = inches * _view->GetOrbitSensitivity();
    const float yaw = RotationAxis == All || RotationAxis == Horizontal ? degrees.x : 0;
    Mover().RotateAroundPoint(_orbitCenter, UpAxis(), yaw);
    const float pitch = LimitPitch(RotationAxis == All || RotationAxis == Vertical ? -degrees.y : 0);
    Mover().RotateAroundPoint(_orbitCenter, _view->GetStepCameraTransform()->Right(), pitch);

    if (_reference->orthographic && Mover().IsOrthographic() && !Mover().IsInterpolating())
        Mover().InterpolateToPerspective();
    return Vector2(pitch, yaw);
}

/// A step that would pass the limit is dropped whole, and so is one that would carry the camera over the top: a model
/// kept above its ground would then hang from it upside down.
float CameraGestures::LimitPitch(float pitch) const {
    if (!VerticalRotationLimit) return pitch;
    const Transform* camera = _view->GetStepCameraTransform();
    const Quaternion turn = Quaternion::AngleAxis(pitch, camera->Right());
    const Vector3 direction = turn * (_focusPoint - camera->Position()).Normalized();
    const bool isTooLow = Vector3::Angle(direction, Vector3::Up) <= *VerticalRotationLimit;
    const bool goesOverTheTop = camera->Up().y >= 0 && (turn * camera->Up()).y < 0;
    return isTooLow || goesOverTheTop ? 0 : pitch;
}

void CameraGestures::Rotate(Vector2 inches) const {
    const Vector2 degrees = inches * _view->GetOrbitSensitivity();
    Mover().RotateAround(UpAxis(), degrees.x);
    Mover().RotateAround(_view->GetStepCameraTransform()->Right(), -degrees.y);
}

bool CameraGestures::Pinch(float centimetres) {
    if (Mover().IsOrthographic()) {
        Mover().OrthographicZoom(centimetres);
        return true;
    }
    if (!_reference) return false;

    const Transform* camera = _view->GetStepCameraTransform();
    // The travel is that of one frame already: scaled by the frame's length too, a slow frame rate zoomed far more for
    // the same travel, and on through the focus point. Any rate now zooms as the one the sensitivity was chosen for.
    const float share = SENSITIVITY_FRAME_SECONDS * _view->GetZoomSensitivity() * centimetres;
    const float step = Math::Max(_reference->focusPointDistance, 1.0f) * (1 - std::exp(-share));
    const Vector3 candidate = camera->Position() + camera->Forward() * step;
    if (Vector3::Dot(_focusPoint - candidate, camera->Forward()) <= 0) return false;
    const float distance = Math::Min(Vector3::Distance(candidate, _focusPoint), _reference->maxZoomOutDistance);
    const Vector3 position = _focusPoint - camera->Forward() * distance;
    if (!IsMoveValid(position)) return false;

    _reference->focusPointDistance = distance;
    Mover().SetPosition(position);
    return true;
}

bool CameraGestures::Pan(Vector2 inches) {
    if (!_reference) return false;
    const Transform* camera = _view->GetStepCameraTransform();
    const float distance = _reference->focusPointDistance;
    const Vector3 offset =
        -(camera->Right() * inches.x + camera->Up() * inches.y) * (_view->GetPanSensitivity() * distance);
    const Vector3 position = camera->Position() + offset;
    if (!IsMoveValid(position)) return false;

    _focusPoint = position + camera->Forward() * distance;
    _orbitCenter += offset;
    Mover().SetPosition(position);
    return true;
}

bool CameraGestures::IsMoveValid(Vector3 newPosition) const {
    const std::optional<Fitting>& visible = _reference->visibleFitting;
    if (!visible) return true;
    // Moving the box the other way gives the same picture, and leaves the camera alone.
    const Camera* camera = _view->GetStepCamera();
    const Vector3 offset = camera->GetTransform()->Position() - newPosition;
    const Vector2 a = camera->WorldToViewportPoint(visible->min + offset).XY();
    const Vector2 b = camera->WorldToViewportPoint(visible->max + offset).XY();
    return Rect::FromMinMax(Vector2::Min(a, b), Vector2::Max(a, b)).Overlaps(Rect::Unit);
}

} // namespace QudaPlatform
