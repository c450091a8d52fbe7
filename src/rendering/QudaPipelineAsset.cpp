#include "engine/storage/Resources.h"
#include "rendering/TavoRenderPipeline.h"

namespace QudaPlatform {
namespace {

using enum RenderPassType;

/// Sixteen turns and reaches in an ordered-dither pattern, which a blur over four texels evens out completely.
Ref<Texture2D> MakeOcclusionNoise() {
    constexpr int ORDER[] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    Bitmap noise{4, 4};
    for (const int rank : ORDER) noise.Pixels.emplace_back(rank * 16, rank * 7 % 16 * 16, 0);
    auto texture = Make<Texture2D>(noise, false, true);
    texture->Name = "OcclusionNoise";
    texture->Filter = FilterMode::Point;
    return texture;
}

ComputeShaderCollection PipelineShaders() {
    ComputeShaderCollection collection{.computeShaders = {Shader::Get("ImageScaling")}};
    for (const std::string& name : Shader::AllNames())
        if (name.starts_with("Hidden/TRP/")) collection.shaders.push_back(Shader::Get(name));
    return collection;
}

/// Every list starts with the shadow pass, which also takes another camera's shadows away. Occlusion comes before
/// transparency, which leaves no depth behind.
std::vector<ConfigurableRenderPassList> PassLists() {
    return {
        {TRPCameraType::MainSceneCameraDP,
         {Shadows, Opaque, AmbientOcclusion, Transparent, GhostingGeometry, GhostingAmbientOcclusion,
          GhostingTransparent, GhostingBlend, SilhouetteGeometry, Bloom, Tonemapping, Upscaling, Final}},
        {TRPCameraType::MainSceneCameraSimple, {Shadows, Opaque, Transparent, Tonemapping, Upscaling, Final}},
        {TRPCameraType::EOPCamera, {Shadows, Opaque, Transparent, Final}},
        {TRPCameraType::SnapshotCamera, {Shadows, Opaque, AmbientOcclusion, Transparent, Final}},
        {TRPCameraType::SimpleBypassCamera, {Shadows, Opaque, Transparent, Final}},
        {TRPCameraType::EOPCameraSimple, {Shadows, Opaque, Final}},
    };
}

Ref<TavoRenderPipelineAsset> MakePipelineAsset() {
    using namespace RenderConstants;
    auto asset = Make<TavoRenderPipelineAsset>();
    PipelineSettings& settings = asset->Settings;
    settings.ShaderCollections = {PipelineShaders()};
    settings.RenderPassCameraConfigurations = PassLists();
    const LayerMask shown = ~(INVISIBLE_LAYER.Bit() | SILHOUETTE_LAYER.Bit());
    settings.RenderPassSettings = {{Opaque, shown}, {Transparent, shown}};
    settings.SSAOParameters.Radius = 0.025f;
    settings.SSAOParameters.RandomTexture = MakeOcclusionNoise();
    // One model seen through a long lens: a single map that fits it beats cascades along the view.
    settings.ShadowParameters.MaxDistance = 1000;
    settings.ShadowParameters.CascadeCount = 1;
    settings.OnValidate();
    return asset;
}

const Resource<TavoRenderPipelineAsset> PIPELINE_ASSET(TavoRenderPipelineAsset::RESOURCE_PATH, MakePipelineAsset);

} // namespace
} // namespace QudaPlatform
