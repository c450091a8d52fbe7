#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Lays the ghost image, faded and tinted, over the main image.
class GhostBlendRenderPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::GhostingBlend; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    PassMaterial _blendMaterial{"Hidden/TRP/GhostBlend"};
};

/// Lays the silhouetted bricks over the main image as one flat tint, and does the ghost blend in the same step.
class SilhouetteRenderPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::SilhouetteGeometry; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    PassMaterial _silhouetteBlendMaterial{"Hidden/TRP/SilhouetteBlend"};
};

} // namespace QudaPlatform
