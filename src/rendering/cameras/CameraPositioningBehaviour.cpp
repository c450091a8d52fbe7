/*
 * Places a camera on recorded views and moves it between them by blending what it looks at, its
 * projection matrix and the light's angles. Position and ForceCompleteAnimateCamera jump to a
 * record, while AnimateCamera runs a routine that ends in FinishAnimation; each of them makes the
 * record current through Adopt. The current record then supplies the focus distance, the rotation
 * point and the fitting from which zoom limits and clip planes follow. Movements share one
 * transform and camera, so each public animation except the hint first calls StopCameraAnimation.
 */
#include "rendering/cameras/CameraPositioningBehaviour.h"

#include "content/quality/QualityManager.h"
#include "engine/gizmos/Gizmos.h"
#include "engine/tween/Tweens.h"
#include "framework/helpers/MathHelpers.h"
#include "instructions/model/Transformation.h"
#include "rendering/ODRController.h"

namespace QudaPlatform {

/// A pose by what it looks at. Blending these swings the camera around the model instead of through it.
struct CameraPositioningBehaviour::Orbit {
    Quaternion Rotation;
    Vector3 Target;
    float Distance;

    static Orbit Of(const StepCameraData& record) {
        return {record.rotation, record.target, record.focusPointDistance};
    }
    // Only the ingredients of a pose are blended; Place works out the position from them, which
    // keeps the camera on an arc.
    static Orbit Lerp(const Orbit& from, const Orbit& to, float t) {
        return {Quaternion::Lerp(from.Rotation, to.Rotation, t), Vector3::Lerp(from.Target, to.Target, t),
                Math::Lerp(from.Distance, to.Distance, t)};
    }
};

namespace {

constexpr float DEFAULT_MIN_ORTHOGRAPHIC_ZOOM = 1;
constexpr float DEFAULT_MAX_ORTHOGRAPHIC_ZOOM = 100;
constexpr float MAX_ZOOM_MULTIPLIER = 1.5f;
constexpr float MIN_ORTHOGRAPHIC_ZOOM_MODEL_FRACTION = 0.01f;
constexpr float CLIP_PLANE_PADDING_MULTIPLIER = 10;
constexpr float CLIP_PLANE_BASE_PADDING = 100;
constexpr float MIN_NEAR_CLIP_DISTANCE = 0.01f;
constexpr float LENS_TOLERANCE = 1e-4f;
constexpr float SQUARED_POSITION_TOLERANCE = 1e-7f;
constexpr float HINT_PHASE_SECONDS = 1;
constexpr float FITTING_CORNER_RADIUS = 0.55f;

float LightPitch(bool orthographic) {
    return orthographic ? RenderConstants::ORTHOGRAPHIC_MAIN_LIGHT_ROTATION
                        : RenderConstants::PERSPECTIVE_MAIN_LIGHT_ROTATION;
}

float AspectOf(Vector2Int size) { return size.ToVector2().x / size.ToVector2().y; }

bool IsSameLensValue(float a, float b) { return Math::Abs(a - b) < LENS_TOLERANCE; }

// The volume is centred on the view axis: a half height of 5 at aspect 2 reaches 10 to either
// side.
Matrix4x4 OrthographicProjection(float halfHeight, float aspect, Vector2 planes) {
    return Matrix4x4::Ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, planes.x, planes.y);
}

} // namespace

void CameraPositioningBehaviour::OnCreate() {
    Camera = RequireComponent<Engine::Camera>();
    IgnoreTouchGestures = false;
    FindCameraParts();
}

// Runs at creation and again on the first frame, so parts added to the object in between are found
// too. Either may be absent.
void CameraPositioningBehaviour::FindCameraParts() {
    RenderingCamera = GetComponent<TRPCamera>();
    OdrController = GetComponent<ODRController>();
    if (OdrController) OdrController->Camera = RenderingCamera;
}

// Without a record the camera stays at the origin and keeps its present lens.
void CameraPositioningBehaviour::Initialize(Record stepCameraData) {
    GetTransform()->SetPositionAndRotation(Vector3::Zero, Quaternion::Identity);
    StopCameraAnimation();
    if (stepCameraData) Position(std::move(stepCameraData));
}

void CameraPositioningBehaviour::Position(Record stepCameraData) {
    const StepCameraData& record = Require(stepCameraData);
    // Has to come before the lens is set: killing a running projection blend puts back the old
    // clip planes and resets the matrix.
    StopCameraAnimation();
    Camera->ResetProjectionMatrix();
    // The pointer is copied, not moved, so the reference above stays valid. Adopting first also
    // means that the values below are read after Reset, and that the clip planes use this record's
    // fitting.
    Adopt(stepCameraData);
    ForgetZoomLimits();

    GetTransform()->SetPositionAndRotation(record.position, record.rotation);
    Camera->FieldOfView = record.fov;
    // The aspect follows the texture being rendered to, or else the base screen size.
    const RenderTexture* target = Camera->LiveTargetTexture();
    Camera->SetAspect(AspectOf(target ? target->Size() : QualityManager::GetBaseScreenSize()));
    Camera->Orthographic = record.orthographic;
    if (record.orthographic) {
        Camera->OrthographicSize = record.orthographicSize;
        // Depends on the pose set above, because the planes are measured from the camera's
        // position along its view direction.
        UpdateClipPlanesForOrthographic();
    }
    SetLightAngles(LightAngles().WithX(LightPitch(record.orthographic)));
}

// Leaves the kind of projection, the clip planes, the light and the current record alone, so it
// can be called with any progress without committing to either record.
void CameraPositioningBehaviour::SetAnimationProgress(const StepCameraData& from, const StepCameraData& to, float t) {
    Place(Orbit::Lerp(Orbit::Of(from), Orbit::Of(to), t));
    Camera->FieldOfView = Math::Lerp(from.fov, to.fov, t);
}

void CameraPositioningBehaviour::Place(const Orbit& orbit) {
    // The rotation goes first, since Forward is read from it. At distance 10 the camera ends up 10
    // units behind the target, looking at it.
    GetTransform()->SetRotation(orbit.Rotation);
    SetPosition(orbit.Target - GetTransform()->Forward() * orbit.Distance);
}

// Resets the outgoing record as well as the new one. The new record must not be null.
void CameraPositioningBehaviour::Adopt(Record record) {
    if (_stepCameraData) _stepCameraData->Reset();
    _stepCameraData = std::move(record);
    _stepCameraData->Reset();
}

void CameraPositioningBehaviour::AnimateCamera(Record cameraData, float animationLength, Action<> onCompleted) {
    StopCameraAnimation();
    // Kept as well as passed on, so that StopCameraAnimation can still call it when asked to after
    // stopping the routine.
    _onCompleteAnimation = onCompleted;
    ForgetZoomLimits();
    // An animation without length, or on an inactive object, jumps to its end at once.
    if (Math::Approximately(animationLength, 0) || !GetSceneObject()->ActiveInHierarchy())
        return ForceCompleteAnimateCamera(std::move(cameraData), std::move(onCompleted));

    // Kept before it starts: it may end inside the start, and its callback may begin the next animation.
    _animation = RunTrackedAnimation(std::move(cameraData), animationLength, std::move(onCompleted));
    StartRoutine(_animation);
}

Routine CameraPositioningBehaviour::RunTrackedAnimation(Record record, float length, Action<> onCompleted) {
    co_await RunAnimation(std::move(record), length);
    // Cleared before the callback: if that starts another animation, the new handle must survive,
    // and StopCameraAnimation must not try to stop the routine it is called from.
    _animation = {};
    onCompleted();
}

Routine CameraPositioningBehaviour::RunAnimation(Record record, float length, AnimationOverride easing) {
    // The object may be destroyed while the routine waits for a frame; this handle reveals that
    // before any member is touched again.
    const Handle<CameraPositioningBehaviour> self = this;
    const Transform& eye = *GetTransform();
    // The starting target lies the current record's focus distance ahead of the eye. Without a
    // record that distance is 0 and the target is the eye itself.
    const Orbit start{eye.Rotation(), eye.Position() + eye.Forward() * FocusPointDistance(), FocusPointDistance()};
    Require(record).Reset();
    const Orbit end = Orbit::Of(*record);
    const Matrix4x4 startProjection = Camera->ProjectionMatrix();
    const Matrix4x4 endProjection = ProjectionOf(*record);
    const bool changesKind = Camera->Orthographic != record->orthographic;
    const Vector3 startLight = LightAngles();
    const Vector3 endLight = changesKind ? startLight.WithX(LightPitch(record->orthographic)) : startLight;
    // Done after both matrices are taken. A blend between the two kinds is run as perspective, and
    // FinishAnimation sets the record's own kind.
    if (changesKind) Camera->Orthographic = false;

    // When the record is already on view the loop is skipped, and the routine finishes without
    // waiting for a frame.
    const float duration = IsShowing(*record) ? 0 : length;
    for (float time = 0; time < duration; time += Time::Delta()) {
        // Smoothstep eases both ends: a quarter of the time gives about 0.16 of the way, half
        // gives 0.5. The loop stops short of 1, so the exact end pose is set after it.
        const float progress =
            easing.Interpolate ? easing.Interpolate(time / duration) : Math::SmoothStep(0, 1, time / duration);
        Place(Orbit::Lerp(start, end, progress));
        Camera->SetProjectionMatrix(Utils::MatrixLerp(startProjection, endProjection, progress));
        SetLightAngles(Vector3::Lerp(startLight, endLight, progress));
        _position = eye.Position();
        co_await NextFrame();
        if (!self) co_return;
    }
    Place(end);
    FinishAnimation(std::move(record), endProjection, endLight);
}

// Both lens values are compared whichever kind the record has. The position tolerance is squared,
// and so allows about 0.0003 units.
bool CameraPositioningBehaviour::IsShowing(const StepCameraData& record) const {
    return IsSameLensValue(record.orthographicSize, Camera->OrthographicSize) &&
           IsSameLensValue(record.fov, Camera->FieldOfView) &&
           (record.position - GetTransform()->Position()).SqrMagnitude() < SQUARED_POSITION_TOLERANCE &&
           record.rotation == GetTransform()->Rotation();
}

// A zero matrix means that the record brings none of its own; one is then built from its lens and
// the camera's current clip planes and aspect.
Matrix4x4 CameraPositioningBehaviour::ProjectionOf(const StepCameraData& record) const {
    if (record.projectionMatrix != Matrix4x4::Zero) return record.projectionMatrix;
    const Vector2 planes{Camera->NearClipPlane, Camera->FarClipPlane};
    return record.orthographic ? OrthographicProjection(record.orthographicSize, Camera->Aspect(), planes)
                               : Matrix4x4::Perspective(record.fov, Camera->Aspect(), planes.x, planes.y);
}

void CameraPositioningBehaviour::FinishAnimation(Record record, const Matrix4x4& projection, Vector3 lightAngles) {
    Camera->Orthographic = record->orthographic;
    Camera->SetProjectionMatrix(projection);
    if (record->orthographic) {
        Camera->OrthographicSize = record->orthographicSize;
        UpdateClipPlanesForOrthographic();
    } else {
        Camera->FieldOfView = record->fov;
        // A perspective record without a matrix goes back to the camera's own projection, so later
        // changes to the field of view take effect. An orthographic one keeps the fixed matrix
        // until Position or a zoom resets it.
        if (Matrix4x4ApproximatelyEquals(record->projectionMatrix, Matrix4x4::Zero, LENS_TOLERANCE))
            Camera->ResetProjectionMatrix();
    }
    SetLightAngles(lightAngles);
    Adopt(std::move(record));
}

void CameraPositioningBehaviour::ForceCompleteAnimateCamera(Record stepCameraData, Action<> onCompleted) {
    StepCameraData& record = Require(stepCameraData);
    // An object that was never active has not looked for its camera yet.
    if (!Camera) Camera = RequireComponent<Engine::Camera>();
    record.Reset();
    // Evaluated before the lens changes below, as it compares against the projection the camera
    // has now.
    const bool needsNoMatrix =
        Matrix4x4ApproximatelyEquals(record.projectionMatrix, Matrix4x4::Zero, LENS_TOLERANCE) ||
        Matrix4x4ApproximatelyEquals(record.projectionMatrix, Camera->ProjectionMatrix(), LENS_TOLERANCE);

    Place(Orbit::Of(record));
    Camera->Orthographic = record.orthographic;
    if (!IsSameLensValue(record.fov, Camera->FieldOfView)) Camera->FieldOfView = record.fov;
    Camera->ProjectionOverride = needsNoMatrix ? std::nullopt : std::optional(record.projectionMatrix);
    if (!IsSameLensValue(record.orthographicSize, Camera->OrthographicSize))
        Camera->OrthographicSize = record.orthographicSize;
    Adopt(std::move(stepCameraData));
    // Comes last, so the callback finds the pose, the lens and the current record already in
    // place.
    onCompleted();
}

Routine CameraPositioningBehaviour::AnimateFocus(Record stepCameraData, float duration, Action<> onComplete) {
    StopCameraAnimation();
    _onCompleteAnimation = onComplete;
    co_await RunAnimation(std::move(stepCameraData), duration);
    onComplete();
}

Routine CameraPositioningBehaviour::AnimatePanToViewportPosition(Vector2 viewportPosition, Vector3 modelStartPosition,
                                                                 float duration, Action<> onComplete) {
    StopCameraAnimation();
    const Handle<Transform> eye = GetTransform();
    // Depth of the model in front of the camera. The viewport point is taken at the same depth, so
    // the difference between the two is exactly the shift needed.
    const float depth = Camera->WorldToViewportPoint(modelStartPosition).z;
    const Vector3 start = eye->Position();
    // If the viewport point lies 2 units to the right of the model, the camera moves 2 to the left
    // and the model appears there. The rotation is not touched.
    const Vector3 end = start + modelStartPosition - Camera->ViewportToWorldPoint(Vector3(viewportPosition, depth));
    for (float elapsed = 0; elapsed < duration;) {
        eye->SetPosition(Vector3::Lerp(start, end, Math::SmoothStep(0, 1, elapsed / duration)));
        elapsed += Time::Delta();
        co_await NextFrame();
        if (!eye) co_return;
    }
    // Sets the exact end, which the loop never reaches. With a duration of 0 this is the only
    // move, and the callback follows at once.
    eye->SetPosition(end);
    onComplete();
}

void CameraPositioningBehaviour::AnimateZoom(float amount, float duration) {
    StopCameraAnimation();
    _animation = StartRoutine(RunDolly(amount, duration));
}

// Moves at constant speed along the view direction held at the start. A duration of 0 or less
// covers the whole way in a single step.
Routine CameraPositioningBehaviour::RunDolly(float amount, float duration) {
    const Vector3 start = GetTransform()->Position();
    const Vector3 end = start + GetTransform()->Forward() * amount;
    for (float progress = 0; progress < 1;) {
        progress += duration > 0 ? Time::Delta() / duration : 1;
        SetPosition(Vector3::Lerp(start, end, progress));
        co_await NextFrame();
    }
}

void CameraPositioningBehaviour::PingPongRotateAround(Record fromView, Record toView) {
    if (!_hint.IsRunning()) _hint = StartRoutine(RunHint(std::move(fromView), std::move(toView)));
}

// Takes about three seconds: one to the first view, one of waiting and one to the second. Each
// view reached becomes the current record.
Routine CameraPositioningBehaviour::RunHint(Record fromView, Record toView) {
    co_await RunAnimation(std::move(fromView), HINT_PHASE_SECONDS);
    co_await Delay(HINT_PHASE_SECONDS);
    co_await RunAnimation(std::move(toView), HINT_PHASE_SECONDS);
}

void CameraPositioningBehaviour::StopCameraAnimation(bool triggerCallback) {
    // A dolly keeps its handle after it ends; the callback is then an earlier animation's, and long since called.
    if (const Routine animation = std::exchange(_animation, {}); animation.IsRunning()) {
        StopRoutine(animation);
        if (triggerCallback) _onCompleteAnimation();
    }
    if (const Routine hint = std::exchange(_hint, {})) StopRoutine(hint);
    // Killing the blend runs its restore step, which puts back the earlier clip planes and resets
    // the projection.
    std::exchange(_interpolationTween, {}).Kill();
}

void CameraPositioningBehaviour::OrthographicZoom(float zoomDelta) {
    // Limits are worked out on the first zoom after a change of record, because the upper one
    // includes the camera's size at that moment. Later zooms reuse them, so the range does not
    // grow as the user zooms out.
    if (_minOrthographicZoom <= 0 || _maxOrthographicZoom <= 0) {
        _minOrthographicZoom = CalculateMinOrthographicZoom();
        _maxOrthographicZoom = CalculateMaxOrthographicZoom();
    }
    // A fixed matrix would hide the new size. A positive delta shrinks the size and so zooms in.
    Camera->ResetProjectionMatrix();
    Camera->OrthographicSize =
        Math::Clamp(Camera->OrthographicSize - zoomDelta, _minOrthographicZoom, _maxOrthographicZoom);
    UpdateClipPlanesForOrthographic();
}

// Null when there is no current record or it has no fitting; callers then use defaults or leave
// the camera as it is.
const Fitting* CameraPositioningBehaviour::ActualFitting() const {
    return _stepCameraData && _stepCameraData->actualFitting ? &*_stepCameraData->actualFitting : nullptr;
}

float CameraPositioningBehaviour::CalculateMinOrthographicZoom() const {
    const Fitting* fitting = ActualFitting();
    if (!fitting) return DEFAULT_MIN_ORTHOGRAPHIC_ZOOM;
    // A longest side of 40 and a recorded size of 10 give a minimum of 0.4.
    return MIN_ORTHOGRAPHIC_ZOOM_MODEL_FRACTION *
           Math::Max((fitting->max - fitting->min).MaxComponent(), _stepCameraData->orthographicSize);
}

float CameraPositioningBehaviour::CalculateMaxOrthographicZoom() const {
    const Fitting* fitting = ActualFitting();
    if (!fitting) return DEFAULT_MAX_ORTHOGRAPHIC_ZOOM;
    // Halved because the orthographic size is half the visible height; the width is divided by the
    // aspect to compare it as a height. With x 60, z 40 and aspect 2 this is max(40, 30) / 2 = 20,
    // which allows zooming out to 30 if neither size is larger.
    const float modelSize = Math::Max(fitting->size.z, fitting->size.x / Camera->Aspect()) / 2;
    return MAX_ZOOM_MULTIPLIER * Math::Max(modelSize, _stepCameraData->orthographicSize, Camera->OrthographicSize);
}

// For a longest side of 20 the margin is 20 * 10 + 100 = 300. At depth 50 the near plane would be
// -250 and is raised to 0.01, while the far plane is 350.
Vector2 CameraPositioningBehaviour::ClipPlanesAround(const Fitting& fitting) const {
    const float depth = Vector3::Dot(fitting.Center() - GetTransform()->Position(), GetTransform()->Forward());
    const float margin = fitting.size.MaxComponent() * CLIP_PLANE_PADDING_MULTIPLIER + CLIP_PLANE_BASE_PADDING;
    return {Math::Max(depth - margin, MIN_NEAR_CLIP_DISTANCE), depth + margin};
}

void CameraPositioningBehaviour::SetClipPlanes(Vector2 planes) {
    Camera->NearClipPlane = planes.x;
    Camera->FarClipPlane = planes.y;
}

void CameraPositioningBehaviour::UpdateClipPlanesForOrthographic() {
    if (const Fitting* fitting = ActualFitting()) SetClipPlanes(ClipPlanesAround(*fitting));
}

void CameraPositioningBehaviour::InterpolateToPerspective() {
    const Fitting* fitting = ActualFitting();
    if (!fitting) return;

    const Vector2 planesBefore{Camera->NearClipPlane, Camera->FarClipPlane};
    // Both matrices use the same planes, so the blend changes only the lens and not the depth
    // range. Everything is captured by value, and later camera changes do not disturb it.
    const Vector2 planes = ClipPlanesAround(*fitting);
    const Matrix4x4 from = OrthographicProjection(Camera->OrthographicSize, Camera->Aspect(), planes);
    const Matrix4x4 to = Matrix4x4::Perspective(Camera->FieldOfView, Camera->Aspect(), planes.x, planes.y);
    const auto blend = [=, this](float progress) {
        Camera->Orthographic = false;
        SetClipPlanes(planes);
        Camera->SetProjectionMatrix(Utils::MatrixLerp(from, to, progress));
    };
    // A completed tween is killed too.
    const auto restore = [=, this] {
        SetClipPlanes(planesBefore);
        Camera->ResetProjectionMatrix();
    };
    _interpolationTween = Tweens::Value(this, 0.0f, 1, ProjectionMatrixInterpolationDuration, blend)
                              .SetEase(ProjectionEase)
                              .OnKill(Bind(this, restore));
}

// Without a light the angles read as zero and setting them does nothing, so animations need no
// check of their own.
Vector3 CameraPositioningBehaviour::LightAngles() const {
    return LightTransform ? LightTransform->LocalEulerAngles() : Vector3::Zero;
}

void CameraPositioningBehaviour::SetLightAngles(Vector3 angles) {
    if (LightTransform) LightTransform->SetLocalEulerAngles(angles);
}

// Compares element by element. With a zero matrix it serves as the test for a record that has no
// projection of its own.
bool CameraPositioningBehaviour::Matrix4x4ApproximatelyEquals(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (!FloatExtensions::Equals(a(row, column), b(row, column), tolerance)) return false;
    return true;
}

void CameraPositioningBehaviour::DrawFitting(const Tavo::MekLib::Box& box, Color color) {
    const Vector3 min = box.Min.VexelValue();
    const Vector3 max = box.Max.VexelValue();
    Gizmos::SetColor(color);
    Gizmos::DrawWireSphere(min, FITTING_CORNER_RADIUS);
    Gizmos::DrawWireSphere(max, FITTING_CORNER_RADIUS);
    // The absolute value keeps the size positive even if the corners are not in order.
    Gizmos::DrawWireCube((min + max) / 2, Vector3::Abs(max - min));
}

// Only the orthographic callback learns whether this is an adjustment; the perspective one gets
// the field of view instead of the size.
Matrix4x4 ClientCameraSettings::CalculateProjectionMatrix(const Matrix4x4& currentProjection, bool isOrthographic,
                                                          float orthographicSize, float fieldOfView,
                                                          bool isAdjustment) {
    return isOrthographic ? OrthographicProjectionMatrix(currentProjection, orthographicSize, isAdjustment)
                          : PerspectiveProjectionMatrix(currentProjection, fieldOfView);
}

Matrix4x4 ClientCameraSettings::DefaultOrthographicProjectionMatrix() {
    // A 2 by 2 view whose near plane lies slightly behind the camera, which an orthographic
    // projection permits.
    return OrthographicProjection(1, 1, {-0.3f, 1000});
}

// Takes its aspect from the base screen size, not from any camera or render target.
Matrix4x4 ClientCameraSettings::DefaultPerspectiveProjectionMatrix(float fieldOfView) {
    return Matrix4x4::Perspective(fieldOfView, AspectOf(QualityManager::GetBaseScreenSize()), 0.1f, 1000);
}

} // namespace QudaPlatform
