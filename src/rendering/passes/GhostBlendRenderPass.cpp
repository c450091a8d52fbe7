/*
 * Blends ghosted and silhouetted bricks into the image of the model. At most one of the two passes
 * runs in a frame: the silhouette pass needs silhouettes, the ghost pass needs their absence, and
 * so the former blends the ghosts as well when there are any. Both expect the previous result to
 * hold the ghosts in its main colour and depth, with the model's own image in the auxiliary
 * colour.
 */
#include "rendering/passes/GhostBlendRenderPass.h"

#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

using UnsafeBlitExtensions::Blit;

/// Gives a blend what it needs of the ghosts, apart from their image.
void SetGhostValues(MaterialPropertyBlock& values, const RenderPassContext& frame, float ghostAlpha) {
    // The model's depth comes from the persistent data, since the previous result carries the
    // ghosts' depth. Comparing the two lets the blend tell which lies in front.
    values.SetTexture("_MainDepth", frame.Persistent->DepthBuffer.Get());
    values.SetTexture("_GhostDepth", frame.Previous->ResultDepthBuffer.Get());
    values.SetFloat("_GhostAlpha", ghostAlpha);
    values.SetColor("_GhostTint", frame.TrpCamera.GhostTintColor);
}

} // namespace

bool GhostBlendRenderPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return frame.Persistent && frame.TrpCamera.IsCurrentlyGhosting() && !frame.TrpCamera.IsCurrentlySilhouetting();
}

std::optional<TransientRenderPassData> GhostBlendRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    // A target of its own, as the blend reads the model's image and cannot write to it at the same
    // time.
    const TextureHandle result =
        GraphRTUtils::CreateColorBuffer(frame.Graph, "GhostingColor", frame.Persistent->RenderResolution);
    frame.Graph.AddPass("(Ghost) Blend", [frame, result, material = _blendMaterial.Get(frame.Settings)] {
        const TRPCamera& camera = frame.TrpCamera;
        // Either mask override marks a snapshot, which takes the default alpha, so that the
        // camera's current `GhostAlpha` does not show in it.
        const bool isSnapshot = camera.GhostMaskOverride || camera.GhostTransparentMaskOverride;
        RenderTexture* mainAlbedo = frame.Previous->ResultAuxiliaryColorBuffer;
        MaterialPropertyBlock values;
        values.SetTexture("_Albedo", mainAlbedo);
        values.SetTexture("_GhostTex", frame.Previous->ResultColorBuffer.Get());
        SetGhostValues(values, frame, isSnapshot ? RenderConstants::DEFAULT_GHOST_ALPHA : camera.GhostAlpha);
        Blit(mainAlbedo, result, material, {.Properties = &values});
    });
    return TransientRenderPassData{.ResultColorBuffer = result};
}

bool SilhouetteRenderPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return frame.Persistent && RenderPassUtils::SupportsFloatTargets() && frame.TrpCamera.IsCurrentlySilhouetting();
}

std::optional<TransientRenderPassData> SilhouetteRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    // May be null, hence the check before the keyword is set.
    Material* material = _silhouetteBlendMaterial.Get(frame.Settings);
    const bool isGhosting = frame.TrpCamera.IsCurrentlyGhosting();
    const Vector2Int size = frame.Persistent->RenderResolution;
    const TextureHandle coverage = GraphRTUtils::CreateFloatBuffer(frame.Graph, "SilhouetteColor", size);
    const TextureHandle depth = GraphRTUtils::CreateDepthBuffer(frame.Graph, "SilhouetteDepth", size);
    const TextureHandle result = GraphRTUtils::CreateColorBuffer(frame.Graph, "SilhouetteResult", size);
    RendererList bricks(frame.CullLayers(RenderConstants::SILHOUETTE_LAYER.Bit()), {"TAVO_SilhouettePass"});

    // `[=]` copies the context behind the `frame` reference, so the pass does not depend on the
    // caller's object. The list is moved in.
    frame.Graph.AddPass(isGhosting ? "Silhouette + Ghosting Blend" : "Silhouette", [=, bricks = std::move(bricks)] {
        Graphics::SetRenderTarget({coverage, depth});
        // Starts from zero coverage, so that pixels without a silhouette brick add nothing to the
        // blend.
        Graphics::Clear(Color::Clear);
        bricks.Draw();

        const TransientRenderPassData& previous = *frame.Previous;
        // Without ghosts the model's image is still the main colour; with them it has moved to the
        // auxiliary one.
        RenderTexture* mainAlbedo = isGhosting ? previous.ResultAuxiliaryColorBuffer : previous.ResultColorBuffer;
        MaterialPropertyBlock values;
        values.SetTexture("_MainAlbedo", mainAlbedo);
        values.SetTexture("_SilhouetteAlbedo", coverage.Get());
        values.SetTexture("_SilhouetteDepth", depth.Get());
        values.SetFloat("_SilhouetteAlpha", frame.TrpCamera.SilhouetteAlpha);
        values.SetColor("_SilhouetteColor", frame.TrpCamera.SilhouetteColor);
        if (isGhosting) {
            values.SetTexture("_GhostAlbedo", previous.ResultColorBuffer.Get());
            SetGhostValues(values, frame, frame.TrpCamera.GhostAlpha);
        } else {
            // No ghost pass has replaced the depth here, so the previous result's depth is the
            // model's.
            values.SetTexture("_MainDepth", previous.ResultDepthBuffer.Get());
        }
        // The material keeps its keywords between frames, so this one is written both ways;
        // otherwise a frame without ghosts would still use the ghost variant.
        if (material) material->SetKeyword("USE_GHOSTING", isGhosting);
        Blit(mainAlbedo, result, material, {.Properties = &values});
    });
    // The depth handed on is that of the silhouettes alone, not of the model.
    return TransientRenderPassData{.ResultColorBuffer = result, .ResultDepthBuffer = depth};
}

} // namespace QudaPlatform
