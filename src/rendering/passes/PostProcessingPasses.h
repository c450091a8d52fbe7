#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Darkens creases, by an occlusion term that is worked out from the depth at half resolution.
class SSAOPass : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::AmbientOcclusion; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    PassMaterial _downsampleDepthMaterial{"Hidden/TRP/SSAO/DownsampleDepth"};
    PassMaterial _computeOcclusionMaterial{"Hidden/TRP/SSAO/ComputeAO"};
    PassMaterial _blurMaterial{"Hidden/TRP/SSAO/Blur"};
    PassMaterial _upsampleMaterial{"Hidden/TRP/SSAO/Upsample"};
};

/// The same for the ghost image.
class GhostSSAOPass final : public SSAOPass {
public:
    RenderPassType GetPassType() const override { return RenderPassType::GhostingAmbientOcclusion; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;
};

/// Adds a glow around what is brighter than the camera's threshold.
class BloomRenderPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Bloom; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    PassMaterial _extractDownsampleMaterial{"Hidden/TRP/Bloom/BloomExtract"};
    PassMaterial _blurMaterial{"Hidden/TRP/Bloom/BloomBlur"};
    PassMaterial _upsampleMaterial{"Hidden/TRP/Bloom/UpsampleBloom"};
};

/// Maps the image through the camera's tone curve.
class TonemappingPass final : public IRenderPass {
public:
    TonemappingPass();

    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Tonemapping; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    std::vector<std::pair<TonemappingMode, PassMaterial>> _curves;
};

/// Resizes the image to the presentation size with a compute shader.
class UpscalingPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Upscaling; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    void DoImageUpscaling(const RenderPassContext& frame, const TextureHandle& result);

    const Shader* _imageScalingShader = nullptr;
};

namespace UpscalingUtility {
/// It counts whether or not upscaling is on.
inline float GetRenderScaleForCamera(const TRPCamera* camera) { return camera ? camera->rendering.renderScale : 1; }
} // namespace UpscalingUtility

} // namespace QudaPlatform
