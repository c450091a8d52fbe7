#pragma once

#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "rendering/RenderingTypes.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

class PipelineSettings;
class SceneBrick;
class SnapshotConfig;

/// The values by which a camera steers the passes.
struct TRPCameraSettings {
    TRPCameraType CameraType = TRPCameraType::MainSceneCameraDP;
    TRPSpecialClearMode SpecialClearMode = TRPSpecialClearMode::None;
    Ref<Texture> BackgroundTexture;
    Ref<Material> BackgroundMaterial;
    bool ClearDepthBeforeDefaultAndNonOverlay = false;
    /// Whether the opaque pass also draws what has only a default pass.
    bool RenderDefaultUnlit = false;
    /// Whether the final pass does, on every layer.
    bool RenderNonOverlayUI = false;
    /// From the background colour at 0 to the background texture at 1.
    float TextureOverlayRatio = 1;
    /// Has the opaque pass draw straight into the camera's target.
    bool RenderOnlyStandardShader = false;
    bool EnableOutline = false;
    float ShadowStrength = 0;
    float EmissiveStrength = 0;
    /// In gamma space.
    float BloomTreshold = 0.5f;
    /// As a fraction of the threshold.
    float BloomTresholdKnee = 0.25f;
    float BloomBlurFactor = 2;
    /// Everything bright blooms, a light background too, so a camera in daylight sets this to 0.
    float BloomIntensity = 2;
    float SilhouetteAlpha = RenderConstants::DEFAULT_SILHOUETTE_ALPHA;
    Color SilhouetteColor = Color::Magenta;
    float GhostAlpha = RenderConstants::DEFAULT_GHOST_ALPHA;
    Color GhostTintColor = Color::White;
    /// Lights the picture only with the lights on or below the camera's object.
    bool HandleOnlyChildLights = false;
    bool HasOutlinedElements = false;
    bool IsDebugVisualizationEnabled = false;
    std::optional<LayerMask> OpaqueMaskOverride;
    std::optional<LayerMask> TransparentMaskOverride;
    std::optional<LayerMask> GhostMaskOverride;
    std::optional<LayerMask> GhostTransparentMaskOverride;
    TransparentOverride ShouldRenderTransparentOverride = TransparentOverride::NoOverride;
    TRPCameraRenderingSettings rendering;
    TRPCameraTonemappingSettings tonemapping;
    TRPCameraUpscalingSettings upscaling;
};

/// What the pipeline knows of the camera on the same object; subclasses answer its questions for their scene.
class TRPCamera : public Component, public TRPCameraSettings {
public:
    using TransparentOverride = QudaPlatform::TransparentOverride;
    using Bricks = std::vector<Handle<SceneBrick>>;

    /// Casts the shadows, and is destroyed with the camera.
    Handle<Light> MainLight;

    Camera* LocalCamera() const;
    TRPCameraRenderMode RenderMode() const { return _renderMode; }
    /// Every call moves the present mode to the previous one, so call it once a frame.
    void SetRenderMode(TRPCameraRenderMode mode) { _previousRenderMode = std::exchange(_renderMode, mode); }
    TRPCameraRenderMode PreviousRenderMode() const { return _previousRenderMode; }
    /// Whether this is the first frame of re-use.
    bool ShouldCacheCurrentResults() const;
    /// How often a repeating background texture fits the screen.
    Vector2 BackgroundTextureScale() const;
    /// Publishes the viewport as "_Viewport".
    void SetViewport() const;

    /// Has the main light stop following the camera, and follow it again from where it was. A light that has already
    /// stopped keeps the place under the camera that it had then, whoever asks again.
    void DeparentMainLight();
    void ReparentMainLight();
    void SetBypassRenderingState(bool enableBypass);

    /// Renders now, as the configuration says and with the reference camera's lens, and leaves the camera as it was.
    /// Without a reference camera it renders with its present settings.
    void RenderSnapshot(SnapshotConfig& config, Camera* referenceCamera);
    void PrepareSnapshot(SnapshotConfig& config, Camera* referenceCamera);
    void CleanupSnapshot(SnapshotConfig& config, Camera* referenceCamera);

    virtual bool MoveVertexForTransparentBlend() const { return false; }
    virtual bool UsePerspectiveTransparencyFactor() const { return true; }
    virtual bool IsCurrentlyGhosting() const { return false; }
    virtual bool IsCurrentlySilhouetting() const { return false; }
    virtual bool ShouldBlendWithClearColor() const { return false; }
    virtual bool ShouldRenderTransparent() const;
    virtual bool ShouldFlushTransparentResults() const { return false; }
    virtual void FlushTransparentResults() {}
    virtual LayerMask GetLayerMaskOverride(const PipelineSettings& pipelineSettings, RenderPassType passType) const;
    virtual bool SupportsResolutionReduction() const { return true; }

    virtual void PrepareOutline(const Bricks& /*sceneBricks*/) {}
    virtual void ApplyOutline(const Bricks& /*singleBricks*/, const Bricks& /*groupedBricks*/) {}
    virtual void ResetOutline() {}
    virtual Color GetOutlineColor() { return Color::Red; }
    /// In pixels.
    virtual float GetOutlineThickness() { return 1; }
    virtual void SetEmissionValue(float emissionValue) { EmissiveStrength = emissionValue; }
    virtual void ApplyEmission(const Bricks& /*bricks*/) {}
    virtual void ResetEmission() {}
    virtual void ApplyGrayscale(const Bricks& /*bricks*/) {}
    virtual void ResetGrayscale() {}
    virtual void SetupDebugVisualizationData() {}
    virtual Material* GetDebugVisualizationMaterial() { return nullptr; }

protected:
    void OnDestroy() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    void ApplySnapshot(const SnapshotConfig& config, const Camera& referenceCamera);
    void PlaceForSnapshot(SnapshotConfig& config, const Camera& referenceCamera);

    mutable Handle<Camera> _localCamera;
    TRPCameraRenderMode _renderMode = TRPCameraRenderMode::Generate;
    TRPCameraRenderMode _previousRenderMode = TRPCameraRenderMode::Generate;
    Vector3 _originalLightPosition;
    Quaternion _originalLightRotation;
    bool _previousRenderDefaultUnlit = false;
};

} // namespace QudaPlatform
