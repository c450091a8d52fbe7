#pragma once

#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// Clears to the camera's background, then draws the opaque bricks, their stickers and simple transparent things.
class OpaqueRenderPass : public IRenderPass {
public:
    std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) override;
    RenderPassType GetPassType() const override { return RenderPassType::Opaque; }
    bool IsEnabledAndSupported(const RenderPassContext&) override { return true; }

private:
    Ref<Material> _textureClearMaterial;
};

/// The same for the ghosted bricks, into targets of their own.
class GhostingOpaqueRenderPass final : public OpaqueRenderPass {
public:
    RenderPassType GetPassType() const override { return RenderPassType::GhostingGeometry; }
    bool IsEnabledAndSupported(const RenderPassContext& frame) override {
        return frame.TrpCamera.IsCurrentlyGhosting();
    }
};

} // namespace QudaPlatform
