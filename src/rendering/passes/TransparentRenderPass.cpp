/*
 * Renders transparent bricks by depth peeling: three layers, nearest first, are drawn into
 * textures of their own and then blended with the opaque picture in one blit.
 * `AddUnsafeRenderPass` picks targets and lists for the main or the ghost pass and records
 * `Render`, which peels, blends and, while ghosts are shown, writes the transparent depth
 * afterwards. The layer textures come from `StaticData` and serve both passes, so one pass must
 * have blended before the other peels. Global textures carry the output of one step to the next,
 * which makes the order of the steps binding.
 */
#include "rendering/passes/TransparentRenderPass.h"

#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

using UnsafeBlitExtensions::Blit;

constexpr int LAYER_COUNT = 3;
constexpr const char* LAYER_TEXTURES[LAYER_COUNT] = {"_Layer0Tex", "_Layer1Tex", "_Layer2Tex"};

struct TransparentRenderPassDataDP {
    TextureHandle ResultColor;
    TextureHandle ResultDepth;
    TextureHandle OpaqueDepth;
    TextureHandle OpaqueColor;
    /// Valid only while outlines are drawn.
    TextureHandle MarkTex;
    /// Receives the transparent bricks' depth while ghosts are shown.
    TextureHandle PersistentDepth;
    std::array<TextureHandle, LAYER_COUNT> Colors;
    std::array<TextureHandle, LAYER_COUNT> Depths;
    RendererList DepthRenderList;
    RendererList FirstLayerRenderList;
    RendererList PeelingRenderList;
    bool IsGhostingPass = false;
    bool IsPreparingGhosting = false;
    bool ShouldFlush = false;
};

void SetGlobalTexture(PropertyId name, Texture* texture) { Shader::Globals().SetTexture(name, texture); }

void BindCleared(const RenderTarget& target, Color color = Color::Clear) {
    Graphics::SetRenderTarget(target);
    Graphics::Clear(color);
}

void PrepareGhostDepth(const TransparentRenderPassDataDP& data) {
    Graphics::SetRenderTarget({.Depth = data.ResultDepth});
    Graphics::ClearDepth();
    // This draws into the opaque depth, which therefore must not be sampled; the depth test does that work here.
    SetGlobalTexture("_OpaqueDepth", nullptr);
    // Only the colour is cleared, since `PersistentDepth` holds the depth that the list is to be
    // tested against. `Colors[1]` is merely something to draw into; the layer it held has been
    // blended by now.
    Graphics::SetRenderTarget({data.Colors[1], data.PersistentDepth});
    Graphics::ClearColor(Color::Clear);
    data.DepthRenderList.Draw();
}

void PeelLayers(const TransparentRenderPassDataDP& data, const TextureHandle& reflections) {
    SetGlobalTexture("_OpaqueDepth", data.OpaqueDepth.Get());
    // The clear comes before the mark is attached, because the mark already holds what the opaque
    // pass drew and must not be wiped.
    BindCleared({data.Colors[1], data.Depths[1]});
    Graphics::SetRenderTarget({data.Colors[1], data.Depths[1], data.IsGhostingPass ? nullptr : data.MarkTex.Get()});
    data.DepthRenderList.Draw();

    // `Colors[1]` and `Depths[1]` are only on loan here: they carry the normals and depth that the
    // first layer is drawn with, and the loop overwrites them once that is done.
    SetGlobalTexture("_NormalTex", data.Colors[1].Get());
    SetGlobalTexture("_FirstDepth", data.Depths[1].Get());
    BindCleared({data.Colors[0], data.Depths[0], reflections});
    data.FirstLayerRenderList.Draw();
    for (int layer = 1; layer < LAYER_COUNT; ++layer) {
        // Each round gets the depth of the layer before it, so that only surfaces further back are
        // kept: layer 1 reads `Depths[0]`, layer 2 reads `Depths[1]`. What lies behind the third
        // layer does not appear.
        SetGlobalTexture("_PrevDepthTex", data.Depths[layer - 1].Get());
        BindCleared({data.Colors[layer], data.Depths[layer]});
        data.PeelingRenderList.Draw();
    }
}

void BlendLayers(const RenderPassContext& frame, const TransparentRenderPassDataDP& data, Material& material,
                 bool hasLayers) {
    const TRPCamera& camera = frame.TrpCamera;
    // Must precede the blit, which blends into this target.
    if (camera.ShouldBlendWithClearColor()) BindCleared({data.ResultColor}, frame.Camera.BackgroundColor);
    // Short of the last pass the result is a whole picture, which the final pass puts in the viewport.
    const bool movesVertices = camera.MoveVertexForTransparentBlend() && frame.IsLast;
    material.SetKeyword("MOVE_VERTICES", movesVertices);
    // Black takes the place of layers that were not drawn, as the shared textures may still hold
    // those of an earlier pass.
    for (int layer = 0; layer < LAYER_COUNT; ++layer)
        SetGlobalTexture(LAYER_TEXTURES[layer],
                         hasLayers ? static_cast<Texture*>(data.Colors[layer].Get()) : Texture2D::Black().Get());
    SetGlobalTexture("_AlbedoTex", data.OpaqueColor.Get());
    SetGlobalTexture("_R0Tex", frame.StaticData.DPReflections.Get());
    Blit(data.OpaqueColor.Get(), data.ResultColor, &material);
}

bool HasLayers(const TRPCamera& camera, const TransparentRenderPassDataDP& data) {
    // An override counts as soon as it is set, even to 0; whether there are layers then depends on
    // the list being empty or not.
    const bool wantsLayers = (data.IsGhostingPass && camera.IsCurrentlyGhosting()) ||
                             camera.ShouldRenderTransparent() || camera.TransparentMaskOverride;
    return wantsLayers && !data.FirstLayerRenderList.IsEmpty();
}

/// Whether the pass changes anything beyond copying the opaque picture into its result.
bool HasWork(const TRPCamera& camera, const TransparentRenderPassDataDP& data) {
    return HasLayers(camera, data) || data.ShouldFlush || data.IsPreparingGhosting || data.IsGhostingPass ||
           camera.ShouldBlendWithClearColor();
}

void Render(const RenderPassContext& frame, const TransparentRenderPassDataDP& data, Material& blendMaterial) {
    TRPCamera& camera = frame.TrpCamera;
    const bool hasLayers = HasLayers(camera, data);
    // Wipes all layer textures, including those that stay unused if there is nothing to peel. It
    // has to come before `PeelLayers`, whose output it would otherwise destroy.
    if (data.ShouldFlush)
        for (int layer = 0; layer < LAYER_COUNT; ++layer)
            BindCleared({data.Colors[layer], data.Depths[layer]}, Color::Black);
    camera.SetViewport();
    Shader::Globals().SetFloat("_PerspectiveTransparencyFactor", camera.UsePerspectiveTransparencyFactor() ? 1 : 0);

    if (hasLayers) PeelLayers(data, frame.StaticData.DPReflections);
    BlendLayers(frame, data, blendMaterial, hasLayers);
    // Not before: with the nearest transparent surface in the opaque depth, the layers behind it would be lost.
    if (data.IsPreparingGhosting || data.IsGhostingPass) PrepareGhostDepth(data);
    // Follows the blend so that the main image kept in the persistent buffer includes its
    // transparent bricks.
    if (data.IsPreparingGhosting && frame.Persistent) Blit(data.ResultColor.Get(), frame.Persistent->ColorBuffer);
    // `ShouldFlush` was read at recording, so the wipe above and this call go together even if the
    // camera's answer changes in between.
    if (data.ShouldFlush) camera.FlushTransparentResults();
}

} // namespace

bool TransparentRenderPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    const TRPCamera& camera = frame.TrpCamera;
    if (camera.CameraType == TRPCameraType::EOPCamera) return true;
    if (!camera.ShouldRenderTransparent()) return false;
    // A mask override other than 0 enables the pass whatever the transparency mode is.
    return camera.TransparentMaskOverride.value_or(0) != 0 ||
           frame.Settings.TransparencyRenderingMode == TransparencyRenderingMode::DepthPeeling;
}

bool GhostTransparentRenderPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return frame.Persistent && frame.TrpCamera.IsCurrentlyGhosting();
}

std::optional<TransientRenderPassData> TransparentRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    const TRPCamera& camera = frame.TrpCamera;
    const bool isGhostingPass = GetPassType() == RenderPassType::GhostingTransparent;
    const LayerMask layers =
        isGhostingPass ? camera.GhostTransparentMaskOverride.value_or(RenderConstants::GHOST_TRANSPARENT_LAYER.Bit())
                       : frame.MainLayers(RenderPassType::Transparent, camera.TransparentMaskOverride);
    // Simple transparent things have their own list in the opaque pass; left in here, they could
    // be drawn twice.
    const CullingResults visible = frame.CullLayers(layers & ~RenderConstants::SIMPLE_TRANSPARENT_LAYER.Bit());
    // `IsEnabledAndSupported` lets EOP cameras and cameras with a mask override through in any
    // mode, so the mode has to be checked here as well.
    if (frame.Settings.TransparencyRenderingMode != TransparencyRenderingMode::DepthPeeling) return std::nullopt;
    if (!_blendMaterial) _blendMaterial = Make<Material>("Hidden/TRP/OIT/DepthPeelingBlend");

    const StaticAllocatedRenderData& targets = frame.StaticData;
    const TransientRenderPassData& previous = Require(frame.Previous);
    // The main and the ghost image have buffers of their own, so that the second does not
    // overwrite the first. The last pass uses neither and writes straight into the camera's
    // target.
    const TextureHandle& ownColor = isGhostingPass ? targets.GhostColorBuffer : targets.TransparentColorBuffer;
    TransparentRenderPassDataDP data{
        .ResultColor = frame.IsLast ? frame.CameraTarget() : ownColor,
        .ResultDepth = isGhostingPass ? targets.GhostDepthBuffer : targets.TransparentDepthBuffer,
        .OpaqueDepth = previous.ResultDepthBuffer,
        .OpaqueColor = previous.ResultColorBuffer,
        .MarkTex = camera.EnableOutline ? previous.ResultAuxiliaryBuffer : TextureHandle(),
        .PersistentDepth =
            !isGhostingPass && frame.Persistent ? frame.Persistent->DepthBuffer : previous.ResultDepthBuffer,
        .Colors = {targets.DPColor0, targets.DPColor1, targets.DPColor2},
        .Depths = {targets.DPDepth0, targets.DPDepth1, targets.DPDepth2},
        .DepthRenderList = frame.TransparentList(visible, "TAVO_TransparentDepthPass"),
        .FirstLayerRenderList = frame.TransparentList(visible, "TAVO_TransparentFirstPass"),
        .PeelingRenderList = frame.TransparentList(visible, "TAVO_TransparentPeelingPass"),
        .IsGhostingPass = isGhostingPass,
        .IsPreparingGhosting = !isGhostingPass && camera.IsCurrentlyGhosting(),
        .ShouldFlush = camera.ShouldFlushTransparentResults(),
    };
    // Blending no layers over a picture that already stands in the camera's target would only copy it there again.
    if (data.OpaqueColor == frame.CameraTarget() && !frame.IsLast && !HasWork(camera, data)) return frame.Previous;
    // In these cases later passes get the depth in which the opaque bricks already stand, rather
    // than the pass's own buffer, which `PrepareGhostDepth` leaves cleared.
    const bool passesDepthOn = isGhostingPass || camera.IsCurrentlySilhouetting();
    // Filled in before the lambda takes `data` by move, after which its members can no longer be
    // relied on.
    TransientRenderPassData result{.ResultColorBuffer = data.ResultColor,
                                   .ResultDepthBuffer = passesDepthOn ? data.PersistentDepth : data.ResultDepth,
                                   .ResultAuxiliaryBuffer = data.MarkTex};
    frame.Graph.AddPass(isGhostingPass ? "(GHOST) Transparent Pass (DP)" : "Transparent Pass (DP)",
                        [frame, data = std::move(data), material = _blendMaterial] { Render(frame, data, *material); });
    return result;
}

} // namespace QudaPlatform
