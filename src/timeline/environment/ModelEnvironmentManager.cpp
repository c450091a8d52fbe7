/*
 * Dresses the main camera's background and puts scenery and a ground plane around the model of a
 * view. `SetEnvironment` first undoes the previous environment, then saves the camera's settings,
 * applies the new ones and creates the objects that the configuration asks for; `Cleanup` puts the
 * saved settings back. The ground is tilted against the model's rotation and rests at the bricks'
 * lowest vertex, and its height can be updated as the bricks change. The intersection test works
 * out the same plane from a view alone and counts the bricks that reach below it.
 */
#include "timeline/environment/ModelEnvironmentManager.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "rendering/BoundsTracker.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

constexpr float RIGHT_ANGLE_DEGREES = 90;
constexpr float ANGLE_ERROR_MARGIN = 0.01f;
constexpr float GROUND_PLANE_PENETRATION_TOLERANCE = 1;
constexpr float FADE_IN_DURATION = 0.5f;
constexpr float FADED_OVERLAY_RATIO = 0.01f;
/// A plane whose normal rises less than this has no height to solve for.
constexpr float MIN_NORMAL_Y = 0.001f;

// Gives the angle that cancels a tilt, or 0 where the model stands upright or lies on its side. 30
// gives -30 and 359.995 gives 0; -90 wraps to 270, which counts as on its side and gives 0. The
// wrapped angle only picks the case: 350 gives -350, the same turn as 10.
float CounterTilt(float modelAngle) {
    const float wrapped = Math::Repeat(modelAngle, 360);
    const bool isUpright = wrapped <= ANGLE_ERROR_MARGIN || wrapped >= 360 - ANGLE_ERROR_MARGIN;
    const bool isOnItsSide =
        Math::Approximately(wrapped, RIGHT_ANGLE_DEGREES) || Math::Approximately(wrapped, 3 * RIGHT_ANGLE_DEGREES);
    return isUpright || isOnItsSide ? 0 : -modelAngle;
}

Vector3 ModelAngles(const ViewInfo& view) { return view.ModelTransformation().Rotation.VexelValue().EulerAngles(); }

Vector3 GroundAngles(const ViewInfo& view) {
    Vector3 angles;
    ModelEnvironmentManager::GetGroundPlaneRotation(ModelAngles(view), angles.x, angles.z);
    return angles;
}

/// The point above (x, z) of the plane on which the bricks' lowest vertex rests; nothing without vertices.
std::optional<Vector3> RestingPoint(float x, float z, Vector3 normal, SceneBrickSpan bricks) {
    // The height is found by dividing by `normal.y`, which a nearly vertical plane would blow up,
    // so such a plane is treated as level.
    if (Math::Abs(normal.y) < MIN_NORMAL_Y) normal = Vector3::Up;
    const float lowest = BoundsTracker::GetLowestPointAlongNormal(bricks, normal, false);
    if (lowest >= Math::MAX_FLOAT) return std::nullopt;
    // Solves the plane equation for y. With the normal (0.6, 0.8, 0), a lowest value of 4 and x =
    // 5, the height is (4 - 3) / 0.8 = 1.25.
    return Vector3(x, (lowest - normal.x * x - normal.z * z) / normal.y, z);
}

// Takes the corners of each active renderer's world box, which may reach further than the mesh, so
// the depth is an upper estimate. It is 0 when no corner lies below the plane.
float DepthBelow(const Plane& plane, const SceneBrick& brick) {
    float depth = 0;
    for (Renderer* renderer : brick.Renderers) {
        if (!renderer || !renderer->GetSceneObject()->ActiveInHierarchy()) continue;
        for (const Vector3 corner : renderer->WorldBounds().Corners())
            depth = Math::Max(depth, -plane.GetDistanceToPoint(corner));
    }
    return depth;
}

Material& MaterialOf(const SceneObject& object) { return Require(object.RequireComponent<Renderer>()->OwnMaterial()); }

/// Hands `show` the progress in every frame of a fade.
Routine Fade(std::function<void(float)> show) {
    for (float elapsed = 0; elapsed < FADE_IN_DURATION;) {
        // Time is added before the progress is shown, so the last value may pass 1: 0.48 s plus a
        // frame of 0.03 s gives 1.02. Callers set their end state themselves after the fade.
        elapsed += Time::Delta();
        show(elapsed / FADE_IN_DURATION);
        co_await NextFrame();
    }
}

} // namespace

CameraConfigurationBackup CameraConfigurationBackup::Of(const PlatformMainCamera& camera) {
    const Camera& local = Require(camera.LocalCamera());
    // The values are matched by position, so their order must follow that of the struct's members.
    return {local.BackgroundColor,    local.ClearFlags,          camera.SpecialClearMode,
            camera.BackgroundTexture, camera.BackgroundMaterial, camera.TextureOverlayRatio};
}

void CameraConfigurationBackup::Restore(PlatformMainCamera& camera) const {
    // The colour and the clear flags belong to the local camera and are skipped if it is gone; the
    // other settings are restored regardless.
    if (Camera* local = camera.LocalCamera()) {
        local->BackgroundColor = BackgroundColor;
        local->ClearFlags = ClearFlags;
    }
    camera.SpecialClearMode = ClearMode;
    camera.BackgroundTexture = ClearTexture;
    camera.BackgroundMaterial = ClearMaterial;
    camera.TextureOverlayRatio = TextureOverlayRatio;
}

void ModelEnvironmentManager::SetEnvironment(PlatformMainCamera* camera,
                                             std::optional<ModelEnvironmentConfiguration> environmentConfiguration,
                                             const ViewInfo* view, bool animated) {
    // Must run before the new camera is stored, because the backup has to go back to the camera it
    // was taken from. A null camera or an empty configuration therefore just removes the current
    // environment.
    Cleanup();
    if (!camera || !environmentConfiguration) return;
    _platformMainCamera = camera;
    _currentConfiguration = std::move(environmentConfiguration);

    // While this object is inactive, the new look is applied at once even if an animation was
    // asked for.
    const bool fades = animated && GetSceneObject()->ActiveInHierarchy();
    ApplyCamera(fades);
    if (_currentConfiguration->EnvironmentPrefab) CreateEnvironment(Require(Require(view).CameraData));
    if (_currentConfiguration->UseGroundPlane) CreateGroundPlane(Require(view), fades);
}

void ModelEnvironmentManager::Cleanup() {
    // Fades are stopped before anything is restored; a running one would go on writing to the
    // camera and read a configuration that has been reset.
    StopAllRoutines();
    for (Handle<SceneObject>* scenery : {&_currentEnvironment, &_currentGroundPlane})
        if (SceneObject* object = std::exchange(*scenery, nullptr)) object->Destroy();
    if (_cameraBackup && _platformMainCamera) _cameraBackup->Restore(*_platformMainCamera);
    // With the backup dropped, a second call does not overwrite settings that the camera has been
    // given since.
    _cameraBackup.reset();
    _currentConfiguration.reset();
}

void ModelEnvironmentManager::ApplyCamera(bool fades) {
    // Taken before the first write, or the backup would hold this environment's own values.
    _cameraBackup = CameraConfigurationBackup::Of(*_platformMainCamera);
    Camera& local = *_platformMainCamera->LocalCamera();
    local.BackgroundColor = _currentConfiguration->BackgroundColor;
    // There is something to fade out only if the camera shows a special background now. The
    // routine then swaps the background at its end, so the old one must stay in place here.
    if (fades && _platformMainCamera->SpecialClearMode != TRPSpecialClearMode::None) {
        StartRoutine(FadeBackgroundToColor());
        return;
    }
    // With a special clear mode configured, the camera keeps the clear flags it has.
    if (_currentConfiguration->SpecialBackgroundClearMode == TRPSpecialClearMode::None)
        local.ClearFlags = CameraClearFlags::SolidColor;
    ApplyBackground();
}

void ModelEnvironmentManager::ApplyBackground() {
    _platformMainCamera->BackgroundTexture = _currentConfiguration->BackgroundTexture;
    _platformMainCamera->SpecialClearMode = _currentConfiguration->SpecialBackgroundClearMode;
    _platformMainCamera->BackgroundMaterial = _currentConfiguration->BackgroundMaterial;
}

Routine ModelEnvironmentManager::FadeBackgroundToColor() {
    const Handle<PlatformMainCamera> camera = _platformMainCamera;
    // The handle is tested in each frame because the camera may be destroyed during the fade. From
    // a ratio of 1, the overlay is at 0.505 halfway through.
    co_await Fade([camera, start = camera->TextureOverlayRatio](float progress) {
        if (camera) camera->TextureOverlayRatio = Math::Lerp(start, FADED_OVERLAY_RATIO, progress);
    });
    if (!camera) co_return;
    // The ratio returns to full only now that the old background has faded, right before the
    // configured one takes its place.
    camera->TextureOverlayRatio = 1;
    ApplyBackground();
    camera->LocalCamera()->ClearFlags = CameraClearFlags::SolidColor;
}

// Stands at height 0 below the point that the camera turns around, and grows with the camera's
// distance: a distance of 20 and a factor of 1.5 give a scale of 30.
void ModelEnvironmentManager::CreateEnvironment(const StepCameraData& cameraData) {
    _currentEnvironment =
        _currentConfiguration->EnvironmentPrefab.Instantiate(cameraData.rotationPoint.WithY(0), Quaternion::Identity);
    _currentEnvironment->GetTransform()->SetLocalScale(
        Vector3::One * (cameraData.focusPointDistance * _currentConfiguration->EnvironmentScaleFactor));
    MaterialOf(*_currentEnvironment).SetTexture("_EnvironmentMap", _currentConfiguration->EnvironmentMap);
    _currentEnvironment->SetLayer(RenderConstants::OPAQUE_LAYER);
}

void ModelEnvironmentManager::CreateGroundPlane(const ViewInfo& view, bool fades) {
    const ModelEnvironmentConfiguration& configuration = *_currentConfiguration;
    const StepCameraData& cameraData = Require(view.CameraData);
    // Measured where the bricks stand now: a box that a brick keeps from a step or a list that borrowed it may lie
    // anywhere, and the ground grew from it until it covered the screen in its colour.
    const Vector3 modelSize =
        BoundsUtils::GetBounds(view.ActiveBricks.ToVector(), BoundsUtils::BoundType::MeshBounds).Size();
    // Outside the focus distance mode, the longer side of the footprint counts: a model 8 wide and
    // 3 deep with a factor of 2 gets a ground scale of 16.
    const float size =
        configuration.GroundScaleFactor * (configuration.GroundScaleMode == GroundScaleMode::FocusDistance
                                               ? cameraData.focusPointDistance
                                               : Math::Max(modelSize.x, modelSize.z));

    _currentGroundPlane = configuration.GroundPlanePrefab.Instantiate();
    _currentGroundPlane->SetLayer(RenderConstants::OPAQUE_LAYER);
    // The rotation has to be set before the plane is positioned, since the height is worked out
    // from the plane's own up direction.
    _currentGroundPlane->GetTransform()->SetEulerAngles(GroundAngles(view));
    _currentGroundPlane->GetTransform()->SetLocalScale({size, 1, size});
    PositionGroundPlaneUnderBricks(cameraData.rotationPoint.x, cameraData.rotationPoint.z, view.ActiveBricks);

    Material& material = MaterialOf(*_currentGroundPlane);
    // Without a configured texture, the material keeps the one it came with.
    if (configuration.GroundPlaneTexture) material.SetTexture("_MainTex", configuration.GroundPlaneTexture);
    material.SetColor("_Color", configuration.GroundPlaneColor);
    material.SetFloat("_FadeDistance", configuration.GroundPlaneFadeDistance);
    material.SetFloat("_FadeStrength", configuration.GroundPlaneFadeStrength);
    if (fades) StartRoutine(FadeGroundPlaneAlpha(material, configuration.GroundPlaneColor));
}

// The material and the colour are taken by value because the routine outlives the call that starts
// it.
Routine ModelEnvironmentManager::FadeGroundPlaneAlpha(Ref<Material> material, Color targetColor) {
    co_await Fade([=](float progress) {
        material->SetColor("_Color", Color::Lerp(targetColor.WithAlpha(0), targetColor, progress));
    });
    material->SetColor("_Color", targetColor);
}

void ModelEnvironmentManager::PositionGroundPlaneUnderBricks(float x, float z, SceneBrickSpan bricks) {
    Transform& plane = *_currentGroundPlane->GetTransform();
    // If the bricks have no vertices, the plane stays where it is.
    if (const auto position = RestingPoint(x, z, plane.Up(), bricks)) plane.SetPosition(*position);
}

// Changes the height alone: the plane keeps its x and z, its tilt and its size, even if the new
// bricks cover a different area.
void ModelEnvironmentManager::UpdateGroundPlaneHeight(const SceneBrickList& bricks) {
    if (!_currentGroundPlane) return;
    const Vector3 position = _currentGroundPlane->GetTransform()->Position();
    PositionGroundPlaneUnderBricks(position.x, position.z, bricks);
}

void ModelEnvironmentManager::SetGroundPlaneVisible(bool visible) {
    if (_currentGroundPlane) _currentGroundPlane->SetActive(visible);
}

bool ModelEnvironmentManager::IsGroundPlaneTilted() const {
    if (!_currentGroundPlane) return false;
    // An arc cosine could not tell angles this small from zero.
    const Vector3 up = _currentGroundPlane->GetTransform()->Up();
    // Compares the sideways part of the up direction with its upright part. An up of (0.0349,
    // 0.9994, 0) comes out as about 2 degrees, well over the margin.
    return std::atan2(up.XZ().Magnitude(), up.y) * Math::RAD_TO_DEG > ANGLE_ERROR_MARGIN;
}

// The turn about the vertical axis is ignored, as it leaves a level plane level.
void ModelEnvironmentManager::GetGroundPlaneRotation(Vector3 modelRotationAngle, float& rotationX, float& rotationZ) {
    rotationX = CounterTilt(modelRotationAngle.x);
    rotationZ = CounterTilt(modelRotationAngle.z);
}

// Derives tilt and height as for a real ground plane but creates no object, so a view can be
// tested before it is shown. Without a view, camera data, active bricks or vertices, the result is
// empty.
GroundPlaneIntersection ModelEnvironmentManager::TestGroundPlaneIntersection(const ViewInfo* view) {
    if (!view || !view->CameraData || view->ActiveBricks.empty()) return {};
    const Vector3 angles = GroundAngles(*view);
    const Vector3 center = view->CameraData->rotationPoint;
    const auto position = RestingPoint(center.x, center.z, Quaternion::Euler(angles) * Vector3::Up, view->ActiveBricks);
    if (!position) return {};
    return TestGroundPlaneIntersection(*view, *position, ModelAngles(*view), angles.x, angles.z);
}

GroundPlaneIntersection ModelEnvironmentManager::TestGroundPlaneIntersection(const ViewInfo& view,
                                                                             Vector3 planePosition,
                                                                             Vector3 modelRotationAngle,
                                                                             float rotationX, float rotationZ) {
    const Plane plane(Quaternion::Euler(rotationX, 0, rotationZ) * Vector3::Up, planePosition);
    GroundPlaneIntersection result;
    for (const SceneBrick* brick : view.ActiveBricks) {
        // Hidden bricks are left out of the total as well, so the logged ratio speaks of visible
        // bricks only.
        if (!brick || brick->IsHidden()) continue;
        ++result.TotalBricks;
        const float depth = DepthBelow(plane, *brick);
        // A depth of exactly the tolerance still passes. Over a level plane at 0, boxes reaching
        // down to -0.4, -1 and -2.5 give one brick below out of three, with 2.5 as the deepest.
        if (depth <= GROUND_PLANE_PENETRATION_TOLERANCE) continue;
        ++result.BricksBelow;
        result.DeepestPenetration = Math::Max(result.DeepestPenetration, depth);
    }
    result.Intersects = result.BricksBelow > 0;
    if (result.Intersects)
        Log::Warning(Format("[ModelEnvManager] Ground plane cuts through model: {0}/{1} bricks dip below ",
                            result.BricksBelow, result.TotalBricks) +
                     Format("the tilted plane (deepest {0:F4}). Model rotation: {1}, ", result.DeepestPenetration,
                            modelRotationAngle) +
                     Format("applied plane rot: ({0:F4}, 0, {1:F4}).", rotationX, rotationZ));
    return result;
}

} // namespace QudaPlatform
