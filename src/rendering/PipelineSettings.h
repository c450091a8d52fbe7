#pragma once

#include "engine/graphics/Shader.h"
#include "engine/scene/Layers.h"
#include "rendering/RenderingTypes.h"

namespace QudaPlatform {

enum class TransparencyRenderingMode { Simple, DepthPeeling };

/// The side of the shadow map in pixels.
enum class ShadowAtlasSize { _256 = 256, _512 = 512, _1024 = 1024, _2048 = 2048, _4096 = 4096 };

/// Ambient occlusion; the shader that computes it says what each value means.
struct SSAOParameters {
    float Strength = 1.15f;
    float Radius = 0.01f;
    float Falloff = 0.05f;
    float Area = 0.2f;
    float BlurFactor = 2;
    float DepthFalloff = 30;
    Ref<Texture> RandomTexture;
};

struct ShadowParameters {
    float MaxDistance = 100;
    float DistanceFade = 0.1f;
    float CascadeFade = 0.1f;
    ShadowAtlasSize AtlasSize = ShadowAtlasSize::_1024;
    /// Counts as at least 1 and at most 4.
    int CascadeCount = 4;
    float CascadeRatio1 = 0.1f;
    float CascadeRatio2 = 0.25f;
    float CascadeRatio3 = 0.5f;

    Vector3 CascadeRatios() const { return {CascadeRatio1, CascadeRatio2, CascadeRatio3}; }
};

struct RenderPassMaskingSettings {
    RenderPassType Type = RenderPassType::Opaque;
    Engine::LayerMask LayerMask = Layers::EVERYTHING;
};

/// The passes of one camera type, in the order in which they run.
struct ConfigurableRenderPassList {
    TRPCameraType CameraType = TRPCameraType::MainSceneCameraDP;
    std::vector<RenderPassType> RenderPasses;
};

struct ComputeShaderCollection {
    std::vector<const Shader*> shaders;
    std::vector<const Shader*> computeShaders;
};

/// The content of the pipeline asset. It is read in every frame, so a change shows in the next.
class PipelineSettings {
public:
    /// Whether opaque draws are grouped by shader and material.
    bool UseSRPBatcher = true;
    bool DrawSkybox = true;
    bool RenderOnlyStandardShader = false;
    bool AutomaticQualityAdjustments = false;
    bool ForceUltraQualityInEditor = true;
    QudaPlatform::TransparencyRenderingMode TransparencyRenderingMode =
        QudaPlatform::TransparencyRenderingMode::DepthPeeling;
    float GlobalSpecularPower = 1;
    QudaPlatform::SSAOParameters SSAOParameters;
    QudaPlatform::ShadowParameters ShadowParameters;
    std::vector<RenderPassMaskingSettings> RenderPassSettings;
    std::vector<ConfigurableRenderPassList> RenderPassCameraConfigurations;
    std::vector<ComputeShaderCollection> ShaderCollections;

    /// All layers for a pass that is not listed.
    LayerMask GetLayerMaskOverride(RenderPassType type) const;
    /// Null when the type has none.
    const ConfigurableRenderPassList* FindConfiguration(TRPCameraType type) const;
    /// Both log an error and give null when no collection has the shader.
    const Shader* GetShader(std::string_view name) const;
    const Shader* GetComputeShader(std::string_view name) const;
    bool IsPowerVR() const;
    /// Logs what is missing.
    void OnValidate() const;

private:
    mutable std::optional<bool> _isPowerVR;
};

} // namespace QudaPlatform
