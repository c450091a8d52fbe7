/*
 * Keeps the per-camera state that steers the passes, and renders snapshots by lending the camera
 * another camera's settings for one render. A snapshot applies the configuration, stores pose and
 * settings, copies the reference camera's settings, places the camera and renders; a scope guard
 * then puts the stored values back and reverts the configuration. The main light's local pose is
 * held between the call that detaches it and the one that attaches it again, and the render modes
 * of two successive frames decide when results are cached.
 */
#include "rendering/TRPCamera.h"

#include "content/quality/QualityManager.h"
#include "engine/core/ScopeExit.h"
#include "rendering/CameraUtils.h"
#include "rendering/PipelineSettings.h"
#include "rendering/SnapshotConfig.h"

namespace QudaPlatform {
namespace {

/// A camera's pose and settings, among them whether its projection and aspect are automatic.
struct CameraBackupData {
    Vector3 position;
    Quaternion rotation;
    CameraSettings settings;

    /// The local pose is the one that comes back to the bit.
    static CameraBackupData Store(const Camera& camera) {
        // Returning `camera` as the last member copies only its `CameraSettings` part, so the pose
        // has to be stored separately.
        return {camera.GetTransform()->LocalPosition(), camera.GetTransform()->LocalRotation(), camera};
    }

    void Apply(Camera& camera) const {
        camera.GetTransform()->SetLocalPositionAndRotation(position, rotation);
        static_cast<CameraSettings&>(camera) = settings;
    }
};

/// The values of its own that a snapshot changes on the component.
auto SnapshotFields(TRPCameraSettings& camera) {
    // The tuple holds references, so assigning one to another writes straight into the component's
    // fields. A further field that `ApplySnapshot` changes must join this list, or its snapshot
    // value stays; the mask overrides are left to `CleanupSnapshot`, which empties them.
    return std::tie(camera.BackgroundTexture, camera.SpecialClearMode, camera.CameraType, camera.EnableOutline,
                    camera.ShouldRenderTransparentOverride, camera.RenderNonOverlayUI, camera.HandleOnlyChildLights);
}

} // namespace

Camera* TRPCamera::LocalCamera() const {
    if (!_localCamera) _localCamera = GetComponent<Camera>();
    return _localCamera;
}

bool TRPCamera::ShouldCacheCurrentResults() const {
    // Modes of Generate, Reuse, Reuse in three frames give false, true, false, provided that
    // `SetRenderMode` runs once in each.
    return _renderMode == TRPCameraRenderMode::Reuse && _previousRenderMode == TRPCameraRenderMode::Generate;
}

Vector2 TRPCamera::BackgroundTextureScale() const {
    if (!BackgroundTexture.IsAlive()) return Vector2::One;
    // A factored screen of 1920 by 1080 and a texture of 480 by 270 give 4 and 4. If the texture
    // repeats only along U, the result is 4 and 1.
    const Vector2 repeats =
        QualityManager::MakeInstance().GetFactoredScreenSize().ToVector2() / BackgroundTexture->Size().ToVector2();
    return {BackgroundTexture->WrapU == TextureWrapMode::Repeat ? repeats.x : 1,
            BackgroundTexture->WrapV == TextureWrapMode::Repeat ? repeats.y : 1};
}

void TRPCamera::SetViewport() const {
    const Rect viewport = Require(LocalCamera()).Viewport;
    // The corners are clamped, not the size, so a rectangle partly off the screen loses the part
    // outside: x of -0.25 with width 1 becomes x 0 with width 0.75.
    const Rect inside = Rect::FromMinMax(Math::Clamp01(viewport.x), Math::Clamp01(viewport.y),
                                         Math::Clamp01(viewport.XMax()), Math::Clamp01(viewport.YMax()));
    Shader::Globals().SetVector("_Viewport", {inside.x, inside.y, inside.width, inside.height});
}

void TRPCamera::DeparentMainLight() {
    if (!MainLight) return;
    Transform* light = MainLight->GetTransform();
    // Its pose once it has left is the world's: taken for the pose under the camera, it would come back turned.
    if (light->Parent() != GetTransform()) return;
    _originalLightPosition = light->LocalPosition();
    _originalLightRotation = light->LocalRotation();
    light->SetParent(nullptr);
}

void TRPCamera::ReparentMainLight() {
    Transform* light = MainLight->GetTransform();
    // The stored pose is applied only to a light at the root, as `DeparentMainLight` leaves it;
    // one under any parent is left alone. A main light must exist.
    if (light->Parent()) return;
    light->SetParent(GetTransform());
    light->SetLocalPositionAndRotation(_originalLightPosition, _originalLightRotation);
}

void TRPCamera::SetBypassRenderingState(bool enableBypass) {
    CameraType = enableBypass ? TRPCameraType::SimpleBypassCamera : TRPCameraType::MainSceneCameraDP;
    // Remembered on entry because bypass forces the flag to true. A flag of false thus goes to
    // true on entry and back to false on leaving.
    if (enableBypass) _previousRenderDefaultUnlit = RenderDefaultUnlit;
    RenderDefaultUnlit = enableBypass || _previousRenderDefaultUnlit;
}

void TRPCamera::RenderSnapshot(SnapshotConfig& config, Camera* referenceCamera) {
    // Runs before the backup, so whatever it changes on the camera belongs to the state that is
    // restored. Its counterpart `OnRevert` comes last, after the restore.
    config.OnApply();
    Camera& camera = Require(LocalCamera());
    const auto backup = CameraBackupData::Store(camera);
    TRPCameraSettings before = *this;
    // A guard, so that the camera is also restored when placing or rendering throws.
    const ScopeExit restore([&] {
        backup.Apply(camera);
        SnapshotFields(*this) = SnapshotFields(before);
        CleanupSnapshot(config, referenceCamera);
    });

    if (referenceCamera) {
        ApplySnapshot(config, *referenceCamera);
        PlaceForSnapshot(config, *referenceCamera);
    }
    camera.Render();
}

void TRPCamera::ApplySnapshot(const SnapshotConfig& config, const Camera& referenceCamera) {
    Camera& camera = *LocalCamera();
    // Read before the next line overwrites it: the snapshot takes the reference camera's settings
    // but clears as this camera does.
    const CameraClearFlags clearFlags = camera.ClearFlags;
    static_cast<CameraSettings&>(camera) = referenceCamera;
    camera.ResetProjectionMatrix();
    camera.ClearFlags = clearFlags;
    // A target of 1024 by 512 gives 2. This must follow the copied settings, and precede the
    // placing, so that `ZoomFit` gets a camera with the picture's shape.
    camera.SetAspect(config.TargetTextureSize.ToVector2().x / config.TargetTextureSize.ToVector2().y);
    camera.Viewport = config.TargetRect;
    camera.TargetTexture = config.TargetTexture;

    HandleOnlyChildLights = config.HandleOnlyChildLights;
    CameraType = config.CameraTypeOverride;
    EnableOutline = config.EnableOutline;
    RenderNonOverlayUI = config.RenderNonOverlayUI;
    ShouldRenderTransparentOverride = config.EnableTransparentRendering;
    // A negative value leaves the override as it is, while 0 does set one.
    if (config.OpaqueLayers >= 0) OpaqueMaskOverride = config.OpaqueLayers;
    if (config.TransparentLayers >= 0) TransparentMaskOverride = config.TransparentLayers;
    if (config.GhostLayers >= 0) GhostMaskOverride = config.GhostLayers;
    if (config.GhostTransparentLayers >= 0) GhostTransparentMaskOverride = config.GhostTransparentLayers;

    if (config.BackgroundData) {
        camera.BackgroundColor = config.BackgroundData->backgroundColor;
        BackgroundTexture = config.BackgroundData->backgroundTexture;
        // Background data without a live texture also ends a texture clear that was set before.
        SpecialClearMode = BackgroundTexture.IsAlive() ? TRPSpecialClearMode::Texture : TRPSpecialClearMode::None;
    }
    if (config.OverrideOrtographic) CameraUtils::SetCameraMode(camera, *config.OverrideOrtographic);
}

void TRPCamera::PlaceForSnapshot(SnapshotConfig& config, const Camera& referenceCamera) {
    const Transform& reference = *referenceCamera.GetTransform();
    // Best fit without a target matches no branch, and the camera then stays where it is.
    if (config.FitMode == SnapshotFitMode::BestFitToExistingRT && config.FitTarget)
        CameraUtils::ZoomFit(*LocalCamera(), *config.FitTarget, config.PaddingRatio);
    else if (config.FitMode == SnapshotFitMode::FollowReferenceCamera)
        GetTransform()->SetPositionAndRotation(reference.Position(), reference.Rotation());
    else if (config.FitMode == SnapshotFitMode::Custom)
        config.CustomCameraTransformProvider(LocalCamera());
    // Taken out of the configuration before it is called, so that rendering again with the same
    // configuration does not repeat it.
    std::exchange(config.OnPositioned, {})(LocalCamera());
}

void TRPCamera::PrepareSnapshot(SnapshotConfig& config, Camera*) { config.OnApply(); }

void TRPCamera::CleanupSnapshot(SnapshotConfig& config, Camera*) {
    OpaqueMaskOverride = TransparentMaskOverride = GhostMaskOverride = GhostTransparentMaskOverride = std::nullopt;
    config.OnRevert();
}

bool TRPCamera::ShouldRenderTransparent() const {
    return ShouldRenderTransparentOverride != TransparentOverride::DisableTransparency;
}

LayerMask TRPCamera::GetLayerMaskOverride(const PipelineSettings& pipelineSettings, RenderPassType passType) const {
    return pipelineSettings.GetLayerMaskOverride(passType);
}

void TRPCamera::OnDestroy() {
    // It may have left the camera's hierarchy.
    if (MainLight) MainLight->GetSceneObject()->DestroyImmediate();
    MainLight = nullptr;
}

void TRPCamera::CopyFrom(const Component& original, const CopyMap& map) {
    const auto& source = static_cast<const TRPCamera&>(original);
    // Only the settings are copied; the render modes, the light's stored pose and the cached
    // camera remain the copy's own.
    static_cast<TRPCameraSettings&>(*this) = source;
    // A light outside the copied tree stays the original's: the copy must not destroy it.
    if (Light* light = map(source.MainLight); light != source.MainLight.Get()) MainLight = light;
}

} // namespace QudaPlatform
