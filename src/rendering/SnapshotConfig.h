#pragma once

#include "engine/graphics/Camera.h"
#include "rendering/RenderingTypes.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

enum class SnapshotFitMode { None, BestFitToExistingRT, CreatePerfectFitRT, FollowReferenceCamera, Custom };

/// What lies behind the subject of a snapshot.
struct BackgroundData {
    Ref<Texture> backgroundTexture;
    Color backgroundColor = Color::Clear;
    Color overlayColor = Color::White;
};

/// Describes one offscreen render for `TRPCamera::RenderSnapshot`.
class SnapshotConfig {
public:
    Ref<RenderTexture> TargetTexture;
    /// Gives the aspect.
    Vector2Int TargetTextureSize;
    Rect TargetRect = Rect::Unit;
    /// Without one the camera keeps its own background.
    std::optional<QudaPlatform::BackgroundData> BackgroundData;
    /// The layers of each pass; a negative mask leaves the choice to the camera.
    LayerMask OpaqueLayers = -1;
    LayerMask TransparentLayers = -1;
    LayerMask GhostLayers = -1;
    LayerMask GhostTransparentLayers = -1;
    SnapshotFitMode FitMode = SnapshotFitMode::None;
    Handle<SceneObject> FitTarget;
    float PaddingRatio = 0;
    bool EnableOutline = false;
    bool RenderNonOverlayUI = true;
    bool EnableFinalBlur = false;
    TRPCameraType CameraTypeOverride = TRPCameraType::SnapshotCamera;
    Handle<Camera> RefCamera;
    std::optional<bool> OverrideOrtographic;
    /// Places the camera in the custom fit mode.
    Action<Camera*> CustomCameraTransformProvider;
    /// Called once the camera is placed, and then forgotten.
    Action<Camera*> OnPositioned;
    TransparentOverride EnableTransparentRendering = TransparentOverride::EnableTransparency;
    bool ShouldRenderShadows = false;
    float LightAngle = RenderConstants::PERSPECTIVE_MAIN_LIGHT_ROTATION;
    bool HandleOnlyChildLights = false;

    explicit SnapshotConfig(Camera* referenceCamera) : RefCamera(referenceCamera) {}
    virtual ~SnapshotConfig() = default;

    virtual std::vector<TRPCameraType> SupportedCameraTypes() const { return {}; }
    virtual bool HasCullingOverrides() const { return OpaqueLayers != -1 || TransparentLayers != -1; }
    /// The first and the last thing that a snapshot does.
    virtual void OnApply() {}
    virtual void OnRevert() {}
};

} // namespace QudaPlatform
