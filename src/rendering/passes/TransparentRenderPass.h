#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Peels the three nearest transparent surfaces of every pixel into layers, and blends them over the opaque image.
class TransparentRenderPass : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Transparent; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;

private:
    Ref<Material> _blendMaterial;
};

/// The same for the ghosted transparent bricks, over the ghost image.
class GhostTransparentRenderPass final : public TransparentRenderPass {
public:
    RenderPassType GetPassType() const override { return RenderPassType::GhostingTransparent; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override;
};

} // namespace QudaPlatform
