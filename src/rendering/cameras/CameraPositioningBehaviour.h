#pragma once

#include <functional>
#include <memory>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/Tween.h"
#include "rendering/cameras/StepCameraData.h"

namespace QudaPlatform {

class ODRController;
class TRPCamera;

/// Replaces the smoothstep of a camera animation.
struct AnimationOverride {
    std::function<float(float)> Interpolate;
};

/// Places the step camera on camera records and animates it between them. Its object must also carry the camera, a
/// `TRPCamera` and an `ODRController`.
class CameraPositioningBehaviour final : public Component {
public:
    using Record = std::shared_ptr<StepCameraData>;

    /// The main light, whose pitch follows the kind of projection.
    Handle<Transform> LightTransform;
    Event<bool> CameraResetEvent;
    Handle<Engine::Camera> Camera;
    Handle<TRPCamera> RenderingCamera;
    Handle<ODRController> OdrController;
    /// Only kept here, for the step view's input handling.
    bool IgnoreTouchGestures = false;
    float ProjectionMatrixInterpolationDuration = 0.5f;
    Ease ProjectionEase = Ease::OutQuad;

    float FocusPointDistance() const { return _stepCameraData ? _stepCameraData->focusPointDistance : 0; }
    bool IsOrthographic() const { return Camera->Orthographic; }

    /// Goes to the origin, and then onto the record if there is one.
    void Initialize(Record stepCameraData);
    void Position(Record stepCameraData);
    void SetPosition(Vector3 position) { GetTransform()->SetPosition(position); }
    /// Back to where the last frame of an animation put it.
    void ResetPosition() { SetPosition(_position); }
    void RotateAroundPoint(Vector3 point, Vector3 axis, float degrees) {
        GetTransform()->RotateAround(point, axis, degrees);
    }
    /// About the current record's rotation point.
    void RotateAround(Vector3 axis, float degrees) {
        RotateAroundPoint(Require(_stepCameraData).rotationPoint, axis, degrees);
    }
    /// The pose and field of view part of the way from one record to another.
    void SetAnimationProgress(const StepCameraData& from, const StepCameraData& to, float t);
    void SetActive(bool value) { SetEnabled(value); }

    /// Calls back inside the call when there is no time, nothing to move or the object is inactive.
    void AnimateCamera(Record cameraData, float animationLength, Action<> onCompleted = {});
    void ForceCompleteAnimateCamera(Record stepCameraData, Action<> onCompleted = {});
    /// The caller starts these two on an object of its own, and only it can stop them.
    Routine AnimateFocus(Record stepCameraData, float duration, Action<> onComplete);
    Routine AnimatePanToViewportPosition(Vector2 viewportPosition, Vector3 modelStartPosition, float duration,
                                         Action<> onComplete);
    /// Moves forwards by `amount`.
    void AnimateZoom(float amount, float duration);
    /// Hints that the model has turned: goes to the first view, waits and goes to the second. Ignored while it runs.
    void PingPongRotateAround(Record fromView, Record toView);
    /// Ends the animation, the hint and the projection blend where they stand.
    void StopCameraAnimation(bool triggerCallback = false);

    void OrthographicZoom(float zoomDelta);
    /// -1 until the first zoom on a record.
    std::pair<float, float> GetOrthographicMinAndMaxZoom() const {
        return {_minOrthographicZoom, _maxOrthographicZoom};
    }
    float CalculateMinOrthographicZoom() const;
    float CalculateMaxOrthographicZoom() const;
    void UpdateClipPlanesForOrthographic();
    /// Blends an orthographic view into a perspective one.
    void InterpolateToPerspective();
    bool IsInterpolating() const { return _interpolationTween.IsActive(); }

    static bool Matrix4x4ApproximatelyEquals(const Matrix4x4& a, const Matrix4x4& b, float tolerance);
    static void DrawFitting(const Tavo::MekLib::Box& box, Color color);

private:
    struct Orbit;

    void OnCreate() override;
    void OnFirstFrame() override { FindCameraParts(); }
    void FindCameraParts();

    Routine RunTrackedAnimation(Record record, float length, Action<> onCompleted);
    Routine RunAnimation(Record record, float length, AnimationOverride easing = {});
    Routine RunDolly(float amount, float duration);
    Routine RunHint(Record fromView, Record toView);
    bool IsShowing(const StepCameraData& record) const;
    Matrix4x4 ProjectionOf(const StepCameraData& record) const;
    void FinishAnimation(Record record, const Matrix4x4& projection, Vector3 lightAngles);
    void Place(const Orbit& orbit);
    void Adopt(Record record);
    void ForgetZoomLimits() { _minOrthographicZoom = _maxOrthographicZoom = -1; }
    const Fitting* ActualFitting() const;
    /// The near and far plane that leave ample room around the fitting.
    Vector2 ClipPlanesAround(const Fitting& fitting) const;
    void SetClipPlanes(Vector2 planes);
    Vector3 LightAngles() const;
    void SetLightAngles(Vector3 angles);

    Record _stepCameraData;
    Routine _animation;
    Action<> _onCompleteAnimation;
    Vector3 _position;
    Routine _hint;
    Tween _interpolationTween;
    float _minOrthographicZoom = -1;
    float _maxOrthographicZoom = -1;
};

/// Projections that a client may replace; until then both give the identity.
namespace ClientCameraSettings {

inline Event<> OnUpdateViewRequested;
/// Is given the current matrix, the size and whether this is an adjustment.
inline Callback<Matrix4x4(const Matrix4x4&, float, bool)> OrthographicProjectionMatrix;
/// Is given the current matrix and the field of view.
inline Callback<Matrix4x4(const Matrix4x4&, float)> PerspectiveProjectionMatrix;

inline void UpdateView() { OnUpdateViewRequested(); }
Matrix4x4 CalculateProjectionMatrix(const Matrix4x4& currentProjection, bool isOrthographic, float orthographicSize,
                                    float fieldOfView, bool isAdjustment);
Matrix4x4 DefaultOrthographicProjectionMatrix();
Matrix4x4 DefaultPerspectiveProjectionMatrix(float fieldOfView);

} // namespace ClientCameraSettings
} // namespace QudaPlatform
