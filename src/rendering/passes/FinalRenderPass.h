#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Puts the image on the camera's target with its outlines, and keeps it for idle frames, in which it alone runs.
class FinalRenderPass final : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Final; }
    bool IsEnabledAndSupported(const RenderPassContext&) override { return true; }

private:
    PassMaterial _finalMaterial{"Hidden/TRP/FinalPass"};
    Ref<Material> _copyDepthMaterial = Make<Material>("Hidden/CopyDepth");
};

} // namespace QudaPlatform
