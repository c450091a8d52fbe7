#pragma once

#include "engine/graphics/pipeline/Culling.h"
#include "rendering/TRPCamera.h"
#include "rendering/pipeline/RenderData.h"

namespace QudaPlatform {

/// What a pass is told about the camera's frame. All that it points to lasts until the graph has run.
struct RenderPassContext {
    Engine::Camera& Camera;
    TRPCamera& TrpCamera;
    RenderGraph& Graph;
    const PipelineSettings& Settings;
    StaticAllocatedRenderData& StaticData;
    /// Null when the frame does not render into the persistent targets.
    PersistentRenderData* Persistent = nullptr;
    /// What the passes so far have made; absent when the last image is shown again.
    std::optional<TransientRenderPassData> Previous;
    /// Whether the pass is the last of its list.
    bool IsLast = false;

    /// Sets the camera's culling mask, and culls with it; a pass tag leaves out what no list of that tag draws.
    CullingResults CullLayers(LayerMask layers, std::optional<PropertyId> passTag = {}) const;
    /// The list of one tag in the opaque, or in the transparent, queues with the sorting that suits them.
    RendererList OpaqueList(const CullingResults& visible, PropertyId tag, LayerMask layers = Layers::EVERYTHING) const;
    RendererList TransparentList(const CullingResults& visible, PropertyId tag,
                                 LayerMask layers = Layers::EVERYTHING) const;
    /// The layers that the camera wants of a pass that draws the main image.
    LayerMask MainLayers(RenderPassType type, std::optional<LayerMask> replacement) const;
    TextureHandle CameraTarget() const { return Graph.Import(&Camera.Target()); }
};

/// One step of a camera's frame. It lives as long as the pipeline, and keeps its materials.
class IRenderPass {
public:
    virtual ~IRenderPass() = default;

    /// Adds the pass's work to the graph, and gives the targets that will hold its results, if there are any.
    virtual std::optional<TransientRenderPassData> AddUnsafeRenderPass(const RenderPassContext& frame) = 0;
    virtual RenderPassType GetPassType() const = 0;
    virtual bool IsEnabledAndSupported(const RenderPassContext& frame) = 0;
    /// A global keyword that is on exactly while the pass is enabled; empty for none.
    virtual std::string_view GetPassShaderKeywordToggle() const { return {}; }
};

/// A pass's material, made on first use from a shader of the settings' collections.
class PassMaterial {
public:
    explicit PassMaterial(std::string shaderName) : _shaderName(std::move(shaderName)) {}

    /// Null while the shader is missing; a blit then makes a plain copy.
    Material* Get(const PipelineSettings& settings);

private:
    std::string _shaderName;
    Ref<Material> _material;
};

using RenderPassList = std::vector<std::unique_ptr<IRenderPass>>;

namespace RenderPassUtils {

/// Logs an error and gives nothing without a configuration.
std::optional<RenderPassList> CreateRenderPassList(const ConfigurableRenderPassList* passList);
/// Throws for a value that names no pass.
std::unique_ptr<IRenderPass> CreateRenderPass(RenderPassType type);

/// Whether the quality tier allows shadows, ambient occlusion and bloom.
bool IsMediumTierOrAbove();
/// That of the quality tier.
float ResolutionFactor();
bool SupportsFloatTargets();

} // namespace RenderPassUtils

namespace TRPConstants {
inline constexpr const char* DefaultPassName = Shader::DEFAULT_PASS;
}

} // namespace QudaPlatform
