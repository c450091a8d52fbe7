/*
 * Renders the main light's shadow casters into one depth atlas, a tile for each cascade, and
 * publishes the global shader values for sampling it. `AddUnsafeRenderPass` computes the cascades
 * up front and records the drawing. When the graph runs, `DrawCascades` fills the atlas and the
 * persistent `ShadowSampleData`, which `PublishAtlas` then hands to the shaders, so the two must
 * keep this order. Where there is nothing to draw, a pass that turns shadows off is recorded
 * instead, since globals keep their values until they are written again.
 */
#include "rendering/passes/ShadowPass.h"

#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Device.h"
#include "engine/graphics/Graphics.h"
#include "rendering/pipeline/LightingUtils.h"

namespace QudaPlatform {
namespace {

constexpr const char* DIRECTIONAL_FILTER_KEYWORD = "_DIRECTIONAL_PCF3";

struct ShadowRenderPassData {
    RendererList Casters;
    std::vector<ShadowCascade> Cascades;
};

// The 0 in the first component is the shadow strength; `PublishAtlas` puts the real strength in
// the same place.
void TurnShadowsOff() { Shader::Globals().SetVector("_ShadowParams", {0, 0, 0.01f, 0.05f}); }

void ClearAtlas(const TextureHandle& atlas) {
    Graphics::SetRenderTarget({.Depth = atlas});
    Graphics::ClearDepth();
}

void DrawCascades(const ShadowRenderPassData& data, const Light& light, PersistentRenderData& persistent) {
    // Both guards act on every way out, the bias reset first and the camera state after it, since
    // locals are destroyed in reverse order.
    const Graphics::StateScope cameraState;
    const ScopeExit resetBias([] { Graphics::SetDepthBias(0, 0); });
    // Cleared once for all tiles, as a clear inside the loop could wipe those already drawn.
    ClearAtlas(persistent.ShadowMap);
    Graphics::SetDepthBias(0, light.ShadowBias);
    Shader::SetGlobalKeyword(DIRECTIONAL_FILTER_KEYWORD, light.Shadows != LightShadows::None);

    // A single cascade gets the whole atlas, more share a 2 by 2 grid. With three cascades in an
    // atlas of 2048, tiles are 1024 wide, index 2 has the offset (0, 1) and a viewport starting at
    // (0, 1024), and the fourth tile stays empty.
    const int split = data.Cascades.size() > 1 ? 2 : 1;
    const int tileSize = persistent.ShadowMap.Size().x / split;
    for (int index = 0; index < Count(data.Cascades); ++index) {
        const ShadowCascade& cascade = data.Cascades[index];
        const Vector2Int offset = ShadowPass::GetTileOffset(index, split);
        ShadowPass::SetCascadeData(persistent.ShadowSampleData, index, cascade.CullingSphere, tileSize);
        persistent.ShadowSampleData.ShadowMatrices[index] = ShadowPass::ConvertToAtlasMatrix(
            cascade.Projection, cascade.View, offset.ToVector2(), 1.0f / static_cast<float>(split));
        Graphics::SetViewport({offset.x * tileSize, offset.y * tileSize, tileSize, tileSize});
        Graphics::SetViewProjection(cascade.View, cascade.Projection);
        data.Casters.Draw();
    }
}

void PublishAtlas(const RenderPassContext& frame, const Light& light, int cascadeCount) {
    const ShadowParameters& parameters = frame.Settings.ShadowParameters;
    const ShadowSampleData& sampling = frame.Persistent->ShadowSampleData;
    const float atlasSize = frame.Persistent->ShadowMap.Size().ToVector2().x;
    const float unfaded = 1 - parameters.CascadeFade;
    PropertyStore& globals = Shader::Globals();
    globals.SetVector("_ShadowAtlasSize", {atlasSize, 1 / atlasSize, 0, 0});
    globals.SetFloat("_ShadowDistance", parameters.MaxDistance);
    // Hands over reciprocals, so `MaxDistance`, `DistanceFade` and `CascadeFade` must not be 0. A
    // cascade fade of 0.1 leaves 0.9 unfaded and gives 1 / (1 - 0.81), about 5.26.
    globals.SetVector("_ShadowDistanceFade",
                      {1 / parameters.MaxDistance, 1 / parameters.DistanceFade, 1 / (1 - unfaded * unfaded), 0});
    globals.SetMatrixArray("_ShadowMatrices", sampling.ShadowMatrices);
    globals.SetInt("_CascadeCount", cascadeCount);
    globals.SetVectorArray("_CascadeData", sampling.CascadeData);
    globals.SetVectorArray("_CascadeCullingSpheres", sampling.CascadeCullingSpheres);
    globals.SetVector("_ShadowParams", {light.ShadowStrength * frame.TrpCamera.ShadowStrength, 0, light.ShadowBias,
                                        light.ShadowNormalBias});
    globals.SetTexture("_ShadowMap", frame.Persistent->ShadowMap.Get());
}

} // namespace

bool ShadowPass::IsEnabledAndSupported(const RenderPassContext& frame) {
    const Light* light = frame.TrpCamera.MainLight;
    return RenderPassUtils::IsMediumTierOrAbove() && frame.TrpCamera.ShadowStrength > Math::EPSILON &&
           Device::Facts().Graphics.SupportsDepthTextures && RenderPassUtils::SupportsFloatTargets() &&
           LightingUtils::IsLightVisible(light) && light->Shadows != LightShadows::None &&
           light->ShadowStrength > Math::EPSILON;
}

std::optional<TransientRenderPassData> ShadowPass::AddUnsafeRenderPass(const RenderPassContext& frame) {
    using namespace RenderConstants;
    const Light* light = frame.TrpCamera.MainLight;
    Camera& camera = frame.Camera;
    // Has to be in place before the caster search and the light culling below, which both work
    // from this camera.
    camera.CullingMask =
        OPAQUE_LAYER.Bit() | TRANSPARENT_LAYER.Bit() | OPAQUE_SELECTION_LAYER.Bit() | TRANSPARENT_SELECTION_LAYER.Bit();
    // Without persistent data there is no atlas to clear, so only the strength is reset.
    if (!light || !frame.Persistent) {
        frame.Graph.AddPass("Shadows", TurnShadowsOff);
        return frame.Previous;
    }

    ShadowCasters casters = ShadowCasters::Find(camera, camera.CullingMask);
    // Here the atlas exists and may still hold earlier shadows, so it is cleared as well.
    if (!LightingUtils::GetLightVisibilityData(CullLights(camera), light).first || !casters.WorldBounds) {
        frame.Graph.AddPass("Shadows", [atlas = frame.Persistent->ShadowMap] {
            Shader::SetGlobalKeyword(DIRECTIONAL_FILTER_KEYWORD, false);
            ClearAtlas(atlas);
            TurnShadowsOff();
        });
        return frame.Previous;
    }

    const ShadowParameters& parameters = frame.Settings.ShadowParameters;
    const int count = Math::Clamp(parameters.CascadeCount, 1, ShadowSampleData::MaxCascades);
    // Shadows past the far plane would fall on nothing the camera shows, and would only coarsen
    // the cascades.
    const float distance = Math::Min(parameters.MaxDistance, camera.FarClipPlane);
    // Moves out the draws alone; `WorldBounds` is still read in the loop below.
    ShadowRenderPassData data{std::move(casters.Draws)};
    for (int index = 0; index < count; ++index)
        data.Cascades.push_back(ShadowCascade::Compute(camera, *light, *casters.WorldBounds, distance, index, count,
                                                       parameters.CascadeRatios()));
    // The light is captured as a bare pointer and must live until the graph has run.
    frame.Graph.AddPass("Shadows", [frame, light, data = std::move(data)] {
        DrawCascades(data, *light, *frame.Persistent);
        PublishAtlas(frame, *light, Count(data.Cascades));
    });
    return TransientRenderPassData{.ResultShadowMap = frame.Persistent->ShadowMap};
}

void ShadowPass::SetCascadeData(ShadowSampleData& data, int index, Vector4 cullingSphere, int tileSize) {
    const float texel = 1 / static_cast<float>(tileSize);
    const float radius = cullingSphere.w - texel;
    // Squares let a shader compare squared distances without taking a root: a radius of 10 gives
    // 100 here and a factor of 0.01 below.
    data.CascadeCullingSpheres.at(index) = Vector4(cullingSphere.XYZ(), radius * radius);
    data.CascadeData.at(index) = {1 / (radius * radius), texel * 1.4142136f, 0, 0};
}

Matrix4x4 ShadowPass::ConvertToAtlasMatrix(const Matrix4x4& projection, const Matrix4x4& view, Vector2 offset,
                                           float scale) {
    // Brings clip coordinates from -1..1 into the tile. For offset (1, 0) and scale 0.5, x is
    // scaled by 0.25 and moved by 0.75, giving 0.5 to 1, while y gives 0 to 0.5 and depth 0 to 1.
    // The product below applies from the right: view, projection, tile.
    const Matrix4x4 clipToTile =
        Matrix4x4::TRS(Vector3((offset + Vector2::Half) * scale, 0.5f), {}, {scale / 2, scale / 2, 0.5f});
    return clipToTile * projection * view;
}

} // namespace QudaPlatform
