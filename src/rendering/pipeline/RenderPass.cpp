/*
 * Turns a configured list of pass types into pass objects, and gives those passes their shared
 * means of drawing: culling, renderer lists, layer masks and materials made on demand. A pass
 * first culls through its context, then hands the culling results to one of the list helpers. The
 * quality questions at the end ask the quality manager or the device on each call, so no tier is
 * remembered here.
 */
#include "rendering/pipeline/RenderPass.h"

#include "content/quality/QualityManager.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "rendering/passes/FinalRenderPass.h"
#include "rendering/passes/GhostBlendRenderPass.h"
#include "rendering/passes/OpaqueRenderPass.h"
#include "rendering/passes/PostProcessingPasses.h"
#include "rendering/passes/ShadowPass.h"
#include "rendering/passes/TransparentRenderPass.h"

namespace QudaPlatform {

CullingResults RenderPassContext::CullLayers(LayerMask layers, std::optional<PropertyId> passTag) const {
    // The method is const, but the camera is held by reference: the new mask stays on it after the
    // call and replaces that of an earlier cull.
    Camera.CullingMask = layers;
    return Cull(Camera, layers, passTag);
}

RendererList RenderPassContext::OpaqueList(const CullingResults& visible, PropertyId tag, LayerMask layers) const {
    // Without the SRP batcher the nearest objects are drawn first, so that the depth test can
    // reject hidden pixels before they are shaded.
    return {visible,
            {tag, Settings.UseSRPBatcher ? DrawSorting::Opaque : DrawSorting::FrontToBack, RenderQueueRange::Opaque,
             layers}};
}

RendererList RenderPassContext::TransparentList(const CullingResults& visible, PropertyId tag, LayerMask layers) const {
    return {visible, {tag, DrawSorting::Transparent, RenderQueueRange::Transparent, layers}};
}

LayerMask RenderPassContext::MainLayers(RenderPassType type, std::optional<LayerMask> replacement) const {
    const LayerMask ghosts = RenderConstants::GHOST_LAYER.Bit() | RenderConstants::GHOST_TRANSPARENT_LAYER.Bit();
    // Ghost layers are taken out of the camera's own mask only. A replacement is used exactly as
    // given, so a pass can ask for ghosts through it.
    return replacement.value_or(TrpCamera.GetLayerMaskOverride(Settings, type) & ~ghosts);
}

Material* PassMaterial::Get(const PipelineSettings& settings) {
    if (_material) return _material;
    // A missing shader leaves the field null, so the next call looks for it again.
    if (const Shader* shader = settings.GetShader(_shaderName)) _material = Make<Material>(shader);
    return _material;
}

namespace RenderPassUtils {

std::optional<RenderPassList> CreateRenderPassList(const ConfigurableRenderPassList* passList) {
    // An empty configuration gives an empty list, which differs from the nullopt of a missing one.
    // One type without a case below makes the whole call throw.
    if (passList) return Map(passList->RenderPasses, CreateRenderPass);
    Log::Error("No camera configuration found!");
    return std::nullopt;
}

std::unique_ptr<IRenderPass> CreateRenderPass(RenderPassType type) {
    switch (type) {
    case RenderPassType::Opaque: return std::make_unique<OpaqueRenderPass>();
    case RenderPassType::AmbientOcclusion: return std::make_unique<SSAOPass>();
    case RenderPassType::Transparent: return std::make_unique<TransparentRenderPass>();
    case RenderPassType::Final: return std::make_unique<FinalRenderPass>();
    case RenderPassType::Tonemapping: return std::make_unique<TonemappingPass>();
    case RenderPassType::Upscaling: return std::make_unique<UpscalingPass>();
    case RenderPassType::GhostingGeometry: return std::make_unique<GhostingOpaqueRenderPass>();
    case RenderPassType::GhostingTransparent: return std::make_unique<GhostTransparentRenderPass>();
    case RenderPassType::GhostingAmbientOcclusion: return std::make_unique<GhostSSAOPass>();
    case RenderPassType::GhostingBlend: return std::make_unique<GhostBlendRenderPass>();
    case RenderPassType::Shadows: return std::make_unique<ShadowPass>();
    case RenderPassType::Bloom: return std::make_unique<BloomRenderPass>();
    case RenderPassType::SilhouetteGeometry: return std::make_unique<SilhouetteRenderPass>();
    }
    throw NotSupportedException(fmt::format("Unable to create render pass {}", static_cast<int>(type)));
}

bool IsMediumTierOrAbove() { return QualityManager::MakeInstance().TargetQualityTier() >= SrpGraphicsTier::Medium; }

float ResolutionFactor() {
    return QualityManager::GetResolutionFactorForTier(QualityManager::MakeInstance().TargetQualityTier());
}

bool SupportsFloatTargets() { return Device::Facts().Graphics.SupportsFloatRenderTextures; }

} // namespace RenderPassUtils
} // namespace QudaPlatform
