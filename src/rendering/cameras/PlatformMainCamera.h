#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Curve.h"
#include "engine/scene/ObjectTemplate.h"
#include "rendering/TRPCamera.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "ui-kit/effects/GradientBackgroundOptions.h"

namespace Engine {
class Renderer;
}

namespace QudaPlatform {

/// One brick colour, as the choice of the outline's colour sees it.
struct OutlineColorData {
    Engine::Color Color;
    float Hue;
    float Lum;
    float Sat;

    explicit OutlineColorData(Engine::Color color)
        : Color(color), Hue(color.ToHsv().h), Lum(GetLuma(color)), Sat(color.ToHsv().s) {}

    static float GetLuma(Engine::Color color);
    static Engine::Color MakeColor(float h, float l) { return Engine::Color::FromHsv({h, 1, l}); }
};

/// Remembers the layers of bricks, to put them back. It can be used again after `Dispose`.
class LayerResetScope {
public:
    LayerResetScope() { _entries.reserve(INITIAL_CAPACITY); }

    /// Before the brick's `SetLayers`.
    void Store(SceneBrick& brick);
    void StoreRenderers(const std::vector<Handle<Renderer>>& renderers);
    /// The bricks stored then follow their visibility again where they did, so that the next change of visibility
    /// writes only the layers that it changes.
    void Dispose();

private:
    static constexpr int INITIAL_CAPACITY = 10000;

    /// Each renderer beside the layer of its object: the brick's handles to them are at hand already.
    std::vector<std::pair<Handle<Renderer>, int>> _entries;
    std::vector<std::pair<Handle<SceneBrick>, SceneBrick::LayerChange>> _bricks;
    /// The renderers of a stretch of the walk that puts the layers back.
    std::vector<const Renderer*> _prefetched;
};

/// The camera of the 3D scenes: it outlines and tints bricks, and keeps a shadow plane under the model.
class PlatformMainCamera final : public TRPCamera {
public:
    /// Without one there is no shadow plane.
    ObjectTemplate ShadowPlaneTemplate;
    /// Shapes the pulse from `OutlineColor` to `OutlineFadeColor`.
    std::optional<Curve> OutlineAnimationCurve;
    Color OutlineColor;
    Color OutlineFadeColor;
    float MaxIntensity = 1;
    float PulseSpeed = 1;
    /// From 0 up, it holds the pulse at that value.
    float ForcedIntensity = -1;
    /// The outline is `UnitThickness` wide in the world, or else `PixelThickness` at the reference resolution.
    bool UseThicknessUnits = true;
    float UnitThickness = 0.02f;
    float PixelThickness = 3;
    Vector2 ReferenceResolution{1920, 1080};
    /// In pixels, as last computed.
    float Thickness = 1;
    Callback<bool()> IsODROn;

    bool IsCurrentlyGhosting() const override;
    bool IsCurrentlySilhouetting() const override;
    bool ShouldRenderTransparent() const override;
    bool ShouldFlushTransparentResults() const override;
    void FlushTransparentResults() override;
    LayerMask GetLayerMaskOverride(const PipelineSettings& pipelineSettings, RenderPassType passType) const override;

    void PrepareOutline(const Bricks& sceneBricks) override { ComputeGlowColors(sceneBricks); }
    /// Adds to what is outlined. Each single brick gets an outline of its own, and the grouped ones share one.
    void ApplyOutline(const Bricks& singleBricks, const Bricks& groupedBricks) override;
    /// With a valid fitting, the thickness follows its distance and not that of every brick.
    void ApplyOutline(const Bricks& singleBricks, const Bricks& groupedBricks,
                      const std::optional<Fitting>& inBricksFitting);
    void ResetOutline() override;
    Color GetOutlineColor() override;
    float GetOutlineThickness() override;
    void ApplyEmission(const Bricks& bricks) override;
    void ResetEmission() override;
    void ApplyGrayscale(const Bricks& bricks) override;
    void ResetGrayscale() override;

    /// Picks the outline colours that stand out most from these bricks.
    void ComputeGlowColors(const Bricks& brickList);
    void AddOutlineColor(Color color);
    /// The middle of the widest stretch of the hue circle that no brick uses.
    float GetBestHue() const;
    /// Lightens a colour to the luminance of pure green.
    static Color AdjustColor(Color color);
    void UpdateOutlineIntensity();

    /// -1 when the outlined bricks are behind the camera.
    float CalculateZoomThickness();
    float GetMaxDistance() const;
    float GetBrickDistance(const Bounds& bounds) const;
    float GetThicknessForDistance(float distance) const;

    void SetShadowPlanePosition(Vector3 position);
    /// Only radial options have a picture; any other just switches to clearing with the background material.
    void SetBackgroundGradientOptions(const RadialGradientBackgroundOptions& gradientOptions);
    void SetBackgroundGradientOptions(const GradientBackgroundOptions& gradientOptions = {});
    /// Hands the record to the debug tools, if they are on.
    void ProcessFittings(std::shared_ptr<StepCameraData> stepCameraData) const;
    void ApplyZBufferPrecisionAdjustment() const;
    static void SetSelectionLayers(int opaqueLayer, int transparentLayer, SceneBrick& brick);

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    static inline int _lastInstanceId = 0;
    int _instanceId = ++_lastInstanceId;
    Bricks _glowableObjects;
    Bricks _emissiveBricks;
    Bricks _grayScaleBricks;
    std::vector<OutlineColorData> _colorList;
    float _grayGlowHue = 0.33f;
    float _thicknessAdjustment = 1;
    float _refDistance = 0;
    float _intensity = 0;
    float _sign = 1;
    Handle<SceneObject> _shadowPlane;
    std::optional<Fitting> _currentInBricksFitting;
    LayerResetScope _layerResetScope;
    /// The renderers of a stretch of the walks over outlined, glowing or grey bricks.
    std::vector<const Renderer*> _prefetched;
};

/// Renders the bricks of the parts panel into a texture.
class PlatformEOPCamera final : public TRPCamera {
public:
    bool MoveVertexForTransparentBlend() const override { return true; }
    bool UsePerspectiveTransparencyFactor() const override { return false; }
    bool SupportsResolutionReduction() const override { return false; }
    bool ShouldBlendWithClearColor() const override { return !_clearedToBackground; }
    bool ShouldRenderTransparent() const override { return _hasTransparentBrick; }
    LayerMask GetLayerMaskOverride(const PipelineSettings& pipelineSettings, RenderPassType passType) const override;

    void ImmediateRender(RenderTexture* target, bool hasTransparentBrick);
    void ResetBackground() { _clearedToBackground = false; }

private:
    bool _clearedToBackground = false;
    bool _hasTransparentBrick = true;
};

} // namespace QudaPlatform
