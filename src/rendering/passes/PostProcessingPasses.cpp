/*
 * Applies the image effects that follow the geometry: ambient occlusion, bloom, tone mapping and
 * upscaling. Each pass tells through `IsEnabledAndSupported` whether it applies;
 * `AddUnsafeRenderPass` then creates textures from the sizes in `frame.Previous`, records a lambda
 * and returns the new picture's handle at once, though the picture is filled only when the graph
 * runs. No pass writes into the picture it reads, so each hands on a new colour buffer. Occlusion
 * and bloom share one scheme: work at half size, `Blur` with a scratch texture, then combine at
 * full size.
 */
#include "rendering/passes/PostProcessingPasses.h"

#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

using UnsafeBlitExtensions::Blit;

constexpr float MIN_OCCLUSION_STRENGTH = 0.001f;
// Has to agree with the group size that the compute shader declares, as the dispatch size is
// derived from it.
constexpr int THREADS_PER_GROUP_SIDE = 16;

// Rounds down but never to 0, which is no valid texture size: 1081 gives 540, and 1 stays 1.
Vector2Int HalfOf(Vector2Int size) { return {std::max(size.x / 2, 1), std::max(size.y / 2, 1)}; }

Vector2 TexelOf(Vector2Int size) { return Vector2::One / size.ToVector2(); }

Vector4 Padded(Vector2 value) { return {value.x, value.y, 0, 0}; }

/// Blurs `image` across into `scratch`, and then upwards back into itself.
void Blur(const TextureHandle& image, const TextureHandle& scratch, const Material* material,
          MaterialPropertyBlock& values, Vector2 offset) {
    // The caller's block is reused, so its other properties stay in force and only `_BlurOffset`
    // is left changed. Splitting the blur by axis takes two passes with few samples in place of
    // one with a whole square of them.
    values.SetVector("_BlurOffset", Padded(offset.WithY(0)));
    Blit(image.Get(), scratch, material, {.Properties = &values});
    values.SetVector("_BlurOffset", Padded(offset.WithX(0)));
    Blit(scratch.Get(), image, material, {.Properties = &values});
}

MaterialPropertyBlock OcclusionValues(const RenderPassContext& frame, RenderTexture* halfDepth, Vector2 texel) {
    const SSAOParameters& parameters = frame.Settings.SSAOParameters;
    MaterialPropertyBlock values;
    values.SetMatrix("_CameraProj", frame.Camera.ProjectionMatrix());
    values.SetMatrix("_CameraInvProj", frame.Camera.ProjectionMatrix().Inverse());
    values.SetTexture("_DepthTex", halfDepth);
    values.SetTexture("_RandomTexture", parameters.RandomTexture);
    values.SetFloat("_SSAOFactor", parameters.Strength);
    values.SetFloat("_SSAORadius", parameters.Radius);
    values.SetFloat("_SSAOFalloff", parameters.Falloff);
    values.SetFloat("_SSAOArea", parameters.Area);
    values.SetFloat("_SSAODepthFalloff", parameters.DepthFalloff);
    // `texel` belongs to the full picture, but the depth read here is half as wide and high:
    // 1/1920 becomes 1/960.
    values.SetVector("_TexelSize", Padded(texel * 2));
    return values;
}

} // namespace

bool SSAOPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    // A strength of 0.001 or less counts as off, which spares the five blits of the pass.
    return RenderPassUtils::IsMediumTierOrAbove() && frame.Settings.SSAOParameters.Strength > MIN_OCCLUSION_STRENGTH &&
           !frame.Camera.Orthographic && RenderPassUtils::SupportsFloatTargets();
}

bool GhostSSAOPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    // The qualified call reaches the base test directly; an unqualified one would be virtual and
    // call this method again without end. Ghosts shown as silhouettes get no occlusion.
    return frame.Persistent && frame.TrpCamera.IsCurrentlyGhosting() && !frame.TrpCamera.IsCurrentlySilhouetting() &&
           SSAOPass::IsEnabledAndSupported(frame);
}

std::optional<TransientRenderPassData> SSAOPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    const Vector2Int size = Require(frame.Previous).RenderResolution;
    const TextureHandle depth = frame.Previous->ResultDepthBuffer;
    const TextureHandle occlusion = GraphRTUtils::CreateFloatBuffer(frame.Graph, "InitialAO", HalfOf(size));
    // Serves twice: it first holds the half-size depth and is afterwards the scratch texture of
    // the blur.
    const TextureHandle scratch = GraphRTUtils::CreateFloatBuffer(frame.Graph, "BlurTarget", HalfOf(size));
    const TextureHandle result = GraphRTUtils::CreateColorBuffer(frame.Graph, "AOResult", size);

    // The lambda reaches the materials through `this`, so the pass object must live until the
    // graph has run.
    frame.Graph.AddPass(GetPassType() == RenderPassType::AmbientOcclusion ? "AO Pass" : "(GHOST) AO Pass", [=, this] {
        const PipelineSettings& settings = frame.Settings;
        MaterialPropertyBlock values;
        values.SetTexture("_DepthTex", depth.Get());
        values.SetVector("_TexelSize", Padded(TexelOf(size)));
        Blit(depth.Get(), scratch, _downsampleDepthMaterial.Get(settings), {.Properties = &values});

        const MaterialPropertyBlock occlusionValues = OcclusionValues(frame, scratch, TexelOf(size));
        // Has to be finished before `Blur`, which overwrites the depth in `scratch`.
        Blit(nullptr, occlusion, _computeOcclusionMaterial.Get(settings), {.Properties = &occlusionValues});
        Blur(occlusion, scratch, _blurMaterial.Get(settings), values,
             TexelOf(frame.Camera.PixelSize()) * settings.SSAOParameters.BlurFactor);

        values.SetVector("_TargetResolution", Padded(frame.Camera.PixelSize().ToVector2()));
        // `_DepthTex` and `_TexelSize` are still set from the downsampling, to the full-size depth
        // and its texel, and go along into this last blit.
        values.SetTexture("_SSAOTex", occlusion.Get());
        Blit(frame.Previous->ResultColorBuffer.Get(), result, _upsampleMaterial.Get(settings), {.Properties = &values});
    });
    return TransientRenderPassData{.ResultColorBuffer = result, .ResultDepthBuffer = depth};
}

bool BloomRenderPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return RenderPassUtils::IsMediumTierOrAbove() && frame.TrpCamera.BloomIntensity > Math::EPSILON;
}

std::optional<TransientRenderPassData> BloomRenderPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    const Vector2Int size = Require(frame.Previous).RenderResolution;
    const TextureHandle glow = GraphRTUtils::CreateColorBuffer(frame.Graph, "BloomBlur1", HalfOf(size));
    const TextureHandle scratch = GraphRTUtils::CreateColorBuffer(frame.Graph, "BloomBlur2", HalfOf(size));
    const TextureHandle result = GraphRTUtils::CreateColorBuffer(frame.Graph, "BloomResult", size);

    frame.Graph.AddPass("Bloom", [=, this] {
        const TRPCamera& camera = frame.TrpCamera;
        RenderTexture* albedo = frame.Previous->ResultColorBuffer;
        // The camera's threshold is given in gamma space and has to be turned into linear light
        // before it is used: 0.5 becomes a little over 0.2.
        const float threshold = Math::GammaToLinear(camera.BloomTreshold);
        const float knee = threshold * camera.BloomTresholdKnee;
        MaterialPropertyBlock values;
        values.SetTexture("_Albedo", albedo);
        values.SetVector("_TexelSize", Padded(TexelOf(size)));
        // Packs the terms of a soft knee, so that the glow sets in gradually rather than at a hard
        // edge. A threshold of 1 and a knee of 0.5 give {1, -0.5, 1, about 0.5}, a ramp over
        // brightness 0.5 to 1.5. The tiny addend keeps the division finite when the knee is 0.
        values.SetVector("_BloomThreshold", {threshold, knee - threshold, 2 * knee, 0.25f / (knee + 0.00001f)});
        Blit(albedo, glow, _extractDownsampleMaterial.Get(frame.Settings), {.Properties = &values});
        Blur(glow, scratch, _blurMaterial.Get(frame.Settings), values, TexelOf(size) * (0.5f * camera.BloomBlurFactor));

        values.SetVector("_TargetResolution", Padded(frame.Camera.PixelSize().ToVector2()));
        values.SetTexture("_BloomTex", glow.Get());
        values.SetFloat("_Intensity", camera.BloomIntensity);
        // Only `glow` and `scratch` have been written so far, so `albedo` is still the unchanged
        // picture.
        Blit(albedo, result, _upsampleMaterial.Get(frame.Settings), {.Properties = &values});
    });
    return TransientRenderPassData{.ResultColorBuffer = result};
}

TonemappingPass::TonemappingPass() {
    // Shader names are built from the enum's names, so a new mode needs a shader named after it.
    // `None` gets no curve.
    for (const TonemappingMode mode : EnumValues<TonemappingMode>())
        if (mode != TonemappingMode::None)
            _curves.emplace_back(mode, fmt::format("Hidden/TRP/Tonemapping/{}", EnumName(mode)));
}

bool TonemappingPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return frame.TrpCamera.tonemapping.mode != TonemappingMode::None;
}

std::optional<TransientRenderPassData> TonemappingPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    const Material* chosen = nullptr;
    // `Get` runs for every curve, and only then is the mode compared. `chosen` would stay null for
    // `None`, but `IsEnabledAndSupported` keeps that mode out.
    for (auto& [mode, curve] : _curves)
        if (const Material* material = curve.Get(frame.Settings); mode == frame.TrpCamera.tonemapping.mode)
            chosen = material;
    const TextureHandle result =
        GraphRTUtils::CreateColorBuffer(frame.Graph, "TonemappingResult", Require(frame.Previous).RenderResolution);
    frame.Graph.AddPass("Tonemapping Pass",
                        [=, color = frame.Previous->ResultColorBuffer] { Blit(color.Get(), result, chosen); });
    return TransientRenderPassData{.ResultColorBuffer = result};
}

bool UpscalingPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    return frame.TrpCamera.upscaling.mode != UpscalingMode::None;
}

std::optional<TransientRenderPassData> UpscalingPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    const Vector2Int size = Require(frame.Previous).PresentationResolution;
    const TextureHandle result = GraphRTUtils::CreateColorBuffer(frame.Graph, "UpscalingResult", size, false, true);
    frame.Graph.AddPass("Upscaling Pass", [=, this] { DoImageUpscaling(frame, result); });
    // Both resolutions become the presentation size, so that passes which size themselves by
    // `RenderResolution` work on the enlarged picture from here on.
    return TransientRenderPassData{
        .PresentationResolution = size, .RenderResolution = size, .ResultColorBuffer = result};
}

void UpscalingPass::DoImageUpscaling(const RenderPassContext& frame, const TextureHandle& result) {
    // The order must follow the values of `imageScalingMode`, which serves as the index; a value
    // past the end falls back to pass 0.
    static constexpr const char* KERNELS[] = {"ResizeNearest", "ResizeBilinear", "ResizeLanczos"};
    const TRPCamera& camera = frame.TrpCamera;
    RenderTexture* color = frame.Previous->ResultColorBuffer;
    if (!_imageScalingShader) _imageScalingShader = frame.Settings.GetComputeShader("ImageScaling");
    // A plain blit fills the result if the shader cannot be had, another mode is chosen or the
    // scale is 1. Something must be written in any case, because the handle has already been
    // passed on as the new picture.
    if (!_imageScalingShader || camera.upscaling.mode != UpscalingMode::ImageScaling ||
        camera.rendering.renderScale == 1)
        return Blit(color, result);

    const auto mode = static_cast<size_t>(camera.upscaling.imageScalingMode);
    const Vector2Int size = result.Size();
    MaterialPropertyBlock values;
    values.SetInt("_SrcWidth", frame.Previous->RenderResolution.x);
    values.SetInt("_SrcHeight", frame.Previous->RenderResolution.y);
    values.SetInt("_DstWidth", size.x);
    values.SetInt("_DstHeight", size.y);
    values.SetTexture("_SrcImage", color);
    values.SetTexture("_PixelValueWrite", result.Get());
    // Group counts round up so that the edges are covered: 1920 by 1080 takes 120 by 68 groups,
    // while rounding down would give 67 and leave the last 8 rows unwritten.
    Graphics::Dispatch(*_imageScalingShader,
                       mode < std::size(KERNELS) ? _imageScalingShader->FindPass(KERNELS[mode]) : 0, values,
                       (size + Vector2Int::One * (THREADS_PER_GROUP_SIDE - 1)) / THREADS_PER_GROUP_SIDE);
}

} // namespace QudaPlatform
