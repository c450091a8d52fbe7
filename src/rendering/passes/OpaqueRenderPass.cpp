/*
 * Draws the opaque part of a frame, for the main image and the ghost image alike; the two differ
 * through `GetPassType`, which the ghosting class overrides. Recording comes first:
 * `ChooseTargets` decides where to draw, `CreateLists` culls and lists what to draw, and the
 * handles go back to the caller for later passes. The recorded lambda does the drawing when the
 * graph runs it: a black clear, the background, then the lists in order. What it draws with
 * travels in `OpaqueRenderPassData` and a copy of the frame context.
 */
#include "rendering/passes/OpaqueRenderPass.h"

#include "engine/core/Log.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/text/Format.h"
#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

using UnsafeBlitExtensions::Blit;

constexpr const char* LIT_PASS = "TAVO_LitPass";
constexpr const char* STICKER_PASS = "TAVO_StickerLitPass";
constexpr const char* SIMPLE_TRANSPARENT_PASS = "TAVO_LitTransparentSimplePass";

struct OpaqueRenderPassData {
    TextureHandle ColorBuffer;
    /// Valid only while outlines are drawn.
    TextureHandle OutlineBuffer;
    TextureHandle Depth;
    TextureHandle OriginalColorBuffer;
    /// Set when the colour buffer is the camera's target, of which the camera may have only a part.
    std::optional<RectInt> Viewport;
    /// In drawing order.
    std::vector<RendererList> Lists;

    TransientRenderPassData AsTransientResult() const {
        return {.ResultColorBuffer = ColorBuffer,
                .ResultDepthBuffer = Depth,
                .ResultAuxiliaryBuffer = OutlineBuffer,
                .ResultAuxiliaryColorBuffer = OriginalColorBuffer};
    }

    // The mark is a second colour target beside the picture. Leaving it out lets the background be
    // drawn without touching it, so a caller must bind again with `true` before it draws bricks.
    void BindTargets(bool withMark) const {
        Graphics::SetRenderTarget({ColorBuffer, Depth, withMark ? OutlineBuffer.Get() : nullptr});
        if (Viewport) Graphics::SetViewport(*Viewport);
    }
};

// The order of the cases decides. Drawing into the camera's target comes first, so a ghosting pass
// that is the last one, or is limited to the standard shader, also ends there and needs no
// persistent data. Then come the ghost's own targets, then the persistent buffers, and last new
// buffers made for this graph.
std::optional<OpaqueRenderPassData> ChooseTargets(const RenderPassContext& frame, bool isGhosting) {
    const TRPCamera& camera = frame.TrpCamera;
    const auto color = [&](const char* name, Vector2Int size) {
        return GraphRTUtils::CreateColorBuffer(frame.Graph, name, size);
    };
    const auto depth = [&](const char* name, Vector2Int size) {
        return GraphRTUtils::CreateDepthBuffer(frame.Graph, name, size);
    };

    // A bypass camera that fills a texture of its own films straight into it, at the size it would have rendered at
    // anyway: the passes after it add nothing unless there is something transparent, and a picture of its own would
    // cost a copy of every pixel on each of them.
    const bool drawsIntoTarget = camera.CameraType == TRPCameraType::SimpleBypassCamera && !isGhosting &&
                                 frame.Camera.LiveTargetTexture() && frame.Camera.Viewport == Rect::Unit;
    if (camera.RenderOnlyStandardShader || frame.Settings.RenderOnlyStandardShader || frame.IsLast || drawsIntoTarget) {
        const TextureHandle target = frame.CameraTarget();
        // The depth buffer is sized after the whole target, not the camera's share of it, because
        // colour and depth are bound together; the viewport then confines the drawing to that
        // share.
        return OpaqueRenderPassData{
            .ColorBuffer = target, .Depth = depth("Depth", target.Size()), .Viewport = frame.Camera.PixelRect()};
    }
    // Ghosts need both: the persistent data gives the size, and the previous result gives the main
    // picture, which is handed on as `OriginalColorBuffer`. Without them nothing is recorded.
    if (isGhosting && (!frame.Previous || !frame.Persistent)) {
        Log::Warning(
            Format("[OpaqueRenderPass] Ghosting pass skipped: persistentResults={0}, previousResults={1}, camera={2}",
                   frame.Persistent != nullptr, frame.Previous.has_value(), frame.Camera.ObjectName()));
        return std::nullopt;
    }
    if (isGhosting) {
        const Vector2Int size = frame.Persistent->RenderResolution;
        return OpaqueRenderPassData{.ColorBuffer = color("GhostingColor", size),
                                    .Depth = depth("GhostDepth", size),
                                    .OriginalColorBuffer = frame.Previous->ResultColorBuffer};
    }
    if (const PersistentRenderData* persistent = frame.Persistent)
        return OpaqueRenderPassData{persistent->ColorBuffer,
                                    camera.EnableOutline ? persistent->MarkTex : TextureHandle(),
                                    persistent->DepthBuffer};

    const RenderTexture* target = frame.Camera.LiveTargetTexture();
    // An EOP camera takes the previous pass's resolution even if it has a live target. `Require`
    // is reached only for it or for a camera without such a texture, so the others can do without
    // a previous result.
    const Vector2Int size = target && camera.CameraType != TRPCameraType::EOPCamera
                                ? target->Size()
                                : Require(frame.Previous).RenderResolution;
    const bool hasMark = camera.EnableOutline && camera.CameraType == TRPCameraType::SnapshotCamera;
    return OpaqueRenderPassData{color("Color", size), hasMark ? color("TransientMarkTex", size) : TextureHandle(),
                                depth("Depth", size)};
}

std::vector<RendererList> CreateLists(const RenderPassContext& frame, bool isGhosting) {
    const TRPCamera& camera = frame.TrpCamera;
    const LayerMask simple = RenderConstants::SIMPLE_TRANSPARENT_LAYER.Bit();
    const CullingResults visible =
        frame.CullLayers(isGhosting ? camera.GhostMaskOverride.value_or(RenderConstants::GHOST_LAYER.Bit())
                                    : frame.MainLayers(RenderPassType::Opaque, camera.OpaqueMaskOverride));
    std::vector<RendererList> lists;
    // Things on the simple transparent layer are held back here and follow after the stickers, so
    // that the opaque surfaces already stand in the colour and depth buffers when they are drawn.
    lists.push_back(frame.OpaqueList(visible, LIT_PASS, ~simple));
    lists.push_back(frame.OpaqueList(visible, STICKER_PASS));
    // Takes in all render queues and asks for no sorting; the layer mask alone picks the contents.
    lists.push_back({visible, {SIMPLE_TRANSPARENT_PASS, DrawSorting::None, RenderQueueRange::All, simple}});
    if (isGhosting) lists.push_back(frame.TransparentList(visible, SIMPLE_TRANSPARENT_PASS));
    if (camera.RenderDefaultUnlit) {
        lists.push_back(frame.OpaqueList(visible, TRPConstants::DefaultPassName, ~Layers::Mask(Layers::UI)));
        lists.push_back(frame.TransparentList(visible, TRPConstants::DefaultPassName, ~Layers::Mask(Layers::UI)));
    }
    return lists;
}

void DrawTextureBackground(const RenderPassContext& frame, const OpaqueRenderPassData& data, const Material& material) {
    const Vector2 scale = frame.TrpCamera.BackgroundTextureScale();
    MaterialPropertyBlock values;
    values.SetColor("_BkgColor", frame.Camera.BackgroundColor);
    values.SetColor("_OverlayColor", frame.Camera.BackgroundColor);
    values.SetFloat("_TextureToColorRatio", frame.TrpCamera.TextureOverlayRatio);
    values.SetVector("_TexTransform", {scale.x, scale.y, 0, 0});
    // The viewport goes along with the blit so that the background, too, keeps to the camera's
    // part of the target.
    Blit(frame.StaticData.CameraBackgroundTexture, data.ColorBuffer, &material, {data.Viewport, &values});
}

/// Draws into the colour buffer alone, so that the mark stays black.
void DrawBackground(const RenderPassContext& frame, const OpaqueRenderPassData& data,
                    const Material* textureClearMaterial) {
    const TRPCamera& camera = frame.TrpCamera;
    // A skybox camera whose settings turn the skybox off ends up with the solid background colour
    // instead.
    const CameraClearFlags flags = frame.Camera.ClearFlags;
    data.BindTargets(false);
    // The special clear mode outranks the clear flags, which count only if it is neither of these
    // two. Where no branch draws, as with a dead texture or other flags, the black of the earlier
    // clear remains as the background.
    if (camera.SpecialClearMode == TRPSpecialClearMode::Texture) {
        if (camera.BackgroundTexture.IsAlive() && textureClearMaterial)
            DrawTextureBackground(frame, data, *textureClearMaterial);
    } else if (camera.SpecialClearMode == TRPSpecialClearMode::Material) {
        Blit(camera.BackgroundTexture, data.ColorBuffer, camera.BackgroundMaterial, {data.Viewport});
    } else if (flags == CameraClearFlags::Skybox && frame.Settings.DrawSkybox) {
        RenderPipeline::DrawSkybox(frame.Camera);
    } else if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor) {
        Graphics::ClearColor(frame.Camera.BackgroundColor);
    }
}

} // namespace

std::optional<TransientRenderPassData> OpaqueRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    // Looked up only until it is found: while `Shader::Find` returns null the material stays
    // empty, and the search is made again next time.
    if (const Shader* shader = _textureClearMaterial ? nullptr : Shader::Find("Hidden/TRP/TextureClear"))
        _textureClearMaterial = Make<Material>(shader);
    const bool isGhosting = GetPassType() == RenderPassType::GhostingGeometry;
    auto targets = ChooseTargets(frame, isGhosting);
    if (!targets) return std::nullopt;
    targets->Lists = CreateLists(frame, isGhosting);
    // Taken before the lambda is made, because that moves `*targets` away.
    TransientRenderPassData result = targets->AsTransientResult();

    frame.Graph.AddPass(isGhosting ? "(GHOST) Opaque Pass" : "Opaque Pass",
                        [frame, data = std::move(*targets), material = _textureClearMaterial] {
                            PropertyStore& globals = Shader::Globals();
                            // These values are global to all shaders and the ghost pass writes
                            // them too, so they are set when the pass runs rather than when it is
                            // recorded.
                            globals.SetFloat("_GlobalSpecularPower", frame.Settings.GlobalSpecularPower);
                            globals.SetVector("_FixedNonZeroCameraPosition", {50, 0, 150, 0});
                            globals.SetFloat("_GlobalEmissionFactor", frame.TrpCamera.EmissiveStrength);
                            data.BindTargets(true);
                            // Clears the mark as well, which is why it comes while all targets are
                            // bound and ahead of the background.
                            Graphics::Clear(Color::Black);
                            DrawBackground(frame, data, material);
                            // `DrawBackground` leaves the mark unbound; without binding it again
                            // the bricks would leave no outline.
                            data.BindTargets(true);
                            for (const RendererList& list : data.Lists) list.Draw();
                        });
    return result;
}

} // namespace QudaPlatform
