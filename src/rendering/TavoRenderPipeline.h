#pragma once

#include <map>

#include "engine/graphics/pipeline/RenderPipeline.h"
#include "rendering/pipeline/RenderPass.h"

namespace QudaPlatform {

/// The settings of the brick pipeline, as the engine installs them.
class TavoRenderPipelineAsset final : public RenderPipelineAsset {
public:
    /// The shipped asset, for `Resources::Load<TavoRenderPipelineAsset>`.
    static constexpr const char* RESOURCE_PATH = "Quda TRP Pipeline";

    PipelineSettings Settings;

    Ref<RenderPipeline> CreatePipeline() override;
};

/// Draws each camera as the list of passes of its type, or shows an idle camera's last image again.
class TavoRenderPipeline final : public RenderPipeline {
public:
    explicit TavoRenderPipeline(Ref<TavoRenderPipelineAsset> pipelineAsset)
        : _pipelineAsset(std::move(pipelineAsset)) {}

    /// The engine's current pipeline, if it is one of these.
    static TavoRenderPipeline* Instance();

    /// Null for a camera without a `TRPCamera`, or of a type without a configuration.
    RenderPassList* GetCameraRenderPasses(const Camera& camera, const TRPCamera* trpCamera);
    /// Frees the targets that outlive a frame; the next frame makes them again.
    void ReleaseRenderData();
    const RenderGraph& Graph() const { return _renderGraph; }

private:
    void Construct() override;
    void OnDestroy() override;
    void Render(const std::vector<Camera*>& cameras) override;
    void RenderCamera(Camera& camera, bool mayReuse);
    PersistentRenderData* PrepareTargets(const Camera& camera, const TRPCamera& trpCamera, const RenderPassList& passes,
                                         Vector2Int resolution);
    bool CanReuse(const TRPCamera& trpCamera) const;
    void RecordAllPasses(RenderPassList& passes, RenderPassContext& frame, Vector2Int resolution);

    Ref<TavoRenderPipelineAsset> _pipelineAsset;
    RenderGraph _renderGraph{"RenderGraphPass"};
    std::map<TRPCameraType, std::optional<RenderPassList>> _renderPassCameraConfiguration;
    PersistentRenderData _persistentRenderData;
    /// Those of the pictures that are not of the view's size.
    PersistentRenderData _pictureRenderData;
    StaticAllocatedRenderData _staticAllocatedRenderData;
};

/// Named figures for a profiler.
namespace TRPProfilerData {
inline std::map<std::string, float> Values;
inline void Set(const std::string& name, float value) { Values[name] = value; }
} // namespace TRPProfilerData

} // namespace QudaPlatform
