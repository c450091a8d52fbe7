/*
 * Takes the image of the last pass, or the stored one when no pass ran before it, and brings it to
 * the camera's target. Setting up gathers the textures and renderer lists; the recorded pass then
 * stores the image, presents it with or without outlines, and draws the debug view and the default
 * objects on top. A valid `MarkTex` is what selects the outline path, so it is set only when
 * outlines are wanted and an earlier pass left marks.
 */
#include "rendering/passes/FinalRenderPass.h"

#include "engine/async/Time.h"
#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

using UnsafeBlitExtensions::Blit;

// In pixels, before the resolution factor: a thickness of 1 is raised to 2, so that a far outline
// does not vanish.
constexpr float MIN_OUTLINE_THICKNESS = 2;

struct FinalRenderPassData {
    TextureHandle Albedo;
    /// Valid only while outlines are drawn.
    TextureHandle MarkTex;
    TextureHandle Depth;
    TextureHandle CameraTarget;
    RendererList DefaultRenderList;
    RendererList DefaultTransparentRenderList;
    RendererList OutlineFillRenderList;

    TransientRenderPassData AsTransientResult() const {
        return {.ResultColorBuffer = Albedo, .ResultAuxiliaryBuffer = MarkTex};
    }
};

// Without non-overlay UI both lists stay empty, which makes `DrawDefaultObjects` return before it
// touches the target or its depth.
void PrepareDefault(const RenderPassContext& frame, FinalRenderPassData& data) {
    if (!frame.TrpCamera.RenderNonOverlayUI) return;
    const CullingResults visible = frame.CullLayers(Layers::EVERYTHING, TRPConstants::DefaultPassName);
    data.DefaultRenderList = frame.OpaqueList(visible, TRPConstants::DefaultPassName);
    data.DefaultTransparentRenderList = frame.TransparentList(visible, TRPConstants::DefaultPassName);
}

/// Keeps the image of an idle camera. That is not only due on its first idle frame: a snapshot or a new size may have
/// taken the stored image away since.
void StoreImage(const RenderPassContext& frame, const FinalRenderPassData& data) {
    PersistentRenderData* persistent = frame.Persistent;
    if (!persistent || frame.TrpCamera.RenderMode() != TRPCameraRenderMode::Reuse || frame.Camera.LiveTargetTexture())
        return;
    // On an idle frame the image may already be the stored buffer, and a texture must not be
    // copied onto itself. The owner and frame below are still renewed.
    if (data.Albedo != persistent->ColorBuffer) Blit(data.Albedo.Get(), persistent->ColorBuffer);
    persistent->StoredImageOwner = &frame.TrpCamera;
    persistent->StoredImageFrame = Time::FrameCount();
}

void PresentWithOutline(const RenderPassContext& frame, const FinalRenderPassData& data, const Material* material) {
    // Nothing is cleared here: the fill adds to the marks of the earlier pass and is tested
    // against the bricks' depth.
    Graphics::SetRenderTarget({data.MarkTex, data.Depth});
    data.OutlineFillRenderList.Draw();

    // On a small screen the factor exceeds 1, though the picture is never rendered larger.
    const float factor = Math::Min(RenderPassUtils::ResolutionFactor(), 1.0f);
    const float thickness = Math::Max(frame.TrpCamera.GetOutlineThickness(), MIN_OUTLINE_THICKNESS);
    // The shader takes its reach as a share of the image. A thickness of 4 at a factor of 0.5
    // reaches 4 pixels, which is 0.005 of an image 800 wide.
    const float reach = thickness * factor * 2;
    const Vector2 size =
        (frame.Previous ? frame.Previous->RenderResolution : Require(frame.Persistent).RenderResolution).ToVector2();
    MaterialPropertyBlock values;
    values.SetTexture("_Albedo", data.Albedo.Get());
    values.SetTexture("_MarkTex", data.MarkTex.Get());
    values.SetVector("_TexelSize", {reach / size.x, reach / size.y, 0, 0});
    values.SetColor("_OutlineColor", frame.TrpCamera.GetOutlineColor());
    Blit(data.Albedo.Get(), data.CameraTarget, material, {frame.Camera.PixelRect(), &values});
}

void DrawDebugVisualization(const RenderPassContext& frame, const FinalRenderPassData& data) {
    TRPCamera& camera = frame.TrpCamera;
    const Material* material = camera.IsDebugVisualizationEnabled ? camera.GetDebugVisualizationMaterial() : nullptr;
    if (!material) return;
    camera.SetupDebugVisualizationData();
    // Covers the image presented just before, but not the default objects, which are drawn later.
    Blit(data.Albedo.Get(), data.CameraTarget, material, {frame.Camera.PixelRect()});
}

/// The bricks were drawn into other targets, so their depth has to be brought along for them to hide anything.
void DrawDefaultObjects(const RenderPassContext& frame, const FinalRenderPassData& data, const Material& copyDepth) {
    if (data.DefaultRenderList.IsEmpty() && data.DefaultTransparentRenderList.IsEmpty()) return;
    Graphics::SetRenderTarget({data.CameraTarget});
    Graphics::SetViewport(frame.Camera.PixelRect());
    Graphics::ClearDepth();
    // If the depth stays cleared instead, the default objects land in front of all the bricks.
    if (frame.Persistent && !frame.TrpCamera.ClearDepthBeforeDefaultAndNonOverlay)
        Graphics::DrawFullScreen(frame.Persistent->DepthBuffer.Get(), &copyDepth);
    // Opaque objects go first, so that the transparent ones blend over them and are hidden where
    // they lie behind.
    data.DefaultRenderList.Draw();
    data.DefaultTransparentRenderList.Draw();
}

} // namespace

std::optional<TransientRenderPassData> FinalRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    // With no earlier pass there must be persistent data to read from; `Require` insists on it.
    const TransientRenderPassData source =
        frame.Previous ? *frame.Previous : Require(frame.Persistent).AsTransientData();
    const bool wantsOutline =
        frame.TrpCamera.EnableOutline && frame.TrpCamera.CameraType != TRPCameraType::SimpleBypassCamera;
    const Material* material = wantsOutline ? _finalMaterial.Get(frame.Settings) : nullptr;

    FinalRenderPassData data{.Albedo = source.ResultColorBuffer, .CameraTarget = frame.CameraTarget()};
    if (wantsOutline && source.ResultAuxiliaryBuffer.IsValid()) {
        data.MarkTex = source.ResultAuxiliaryBuffer;
        // The persistent depth comes first, because a pass in between may hand on another depth or
        // none.
        data.Depth = frame.Persistent ? frame.Persistent->DepthBuffer : source.ResultDepthBuffer;
        data.OutlineFillRenderList = frame.OpaqueList(
            frame.CullLayers(RenderConstants::STICKER_OPAQUE_SELECTION_LAYER.Bit()), "TAVO_StickerLitFillPass");
    }
    PrepareDefault(frame, data);
    // Has to be taken before `data` is moved into the pass below, which leaves it unfit to read.
    TransientRenderPassData result = data.AsTransientResult();

    frame.Graph.AddPass("Final Pass", [frame, data = std::move(data), material, copyDepth = _copyDepthMaterial] {
        // Comes before any drawing to the target. Where the image is itself that target, the
        // default objects would otherwise end up in the stored image and be drawn over again on
        // idle frames.
        StoreImage(frame, data);
        if (data.MarkTex.IsValid())
            PresentWithOutline(frame, data, material);
        else if (data.Albedo != data.CameraTarget)
            Blit(data.Albedo.Get(), data.CameraTarget, nullptr, {frame.Camera.PixelRect()});
        DrawDebugVisualization(frame, data);
        DrawDefaultObjects(frame, data, *copyDepth);
    });
    return result;
}

} // namespace QudaPlatform
