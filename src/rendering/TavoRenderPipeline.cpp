#include "rendering/TavoRenderPipeline.h"

#include "content/quality/QualityManager.h"
#include "engine/async/Time.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Graphics.h"
#include "rendering/GlobalShaderUniforms.h"
#include "rendering/passes/PostProcessingPasses.h"
#include "rendering/pipeline/LightingUtils.h"

namespace QudaPlatform {
namespace {

Vector2Int RenderResolution(const Camera& camera, const TRPCamera& trpCamera) {
    if (const RenderTexture* target = camera.LiveTargetTexture()) return target->Size();
    const float qualityFactor = trpCamera.SupportsResolutionReduction() ? RenderPassUtils::ResolutionFactor() : 1;
    const float scale = Math::Min(qualityFactor, UpscalingUtility::GetRenderScaleForCamera(&trpCamera));
    const Vector2Int size = Vector2Int::Round(camera.PixelSize().ToVector2() * scale);
    return {std::max(size.x, 1), std::max(size.y, 1)};
}

bool IsTransparentPass(const std::unique_ptr<IRenderPass>& pass) {
    const RenderPassType type = pass->GetPassType();
    return type == RenderPassType::Transparent || type == RenderPassType::GhostingTransparent;
}

} // namespace

Ref<RenderPipeline> TavoRenderPipelineAsset::CreatePipeline() { return Make<TavoRenderPipeline>(this); }

TavoRenderPipeline* TavoRenderPipeline::Instance() { return dynamic_cast<TavoRenderPipeline*>(Current()); }

void TavoRenderPipeline::Construct() {
    RenderPipeline::Construct();
    QualityManager::MakeInstance();
    BrickShadingValues().Publish();
}

void TavoRenderPipeline::OnDestroy() {
    ReleaseRenderData();
    _renderPassCameraConfiguration.clear();
}

void TavoRenderPipeline::ReleaseRenderData() {
    _persistentRenderData.Cleanup();
    _pictureRenderData.Cleanup();
    _staticAllocatedRenderData.Cleanup();
    _persistentRenderData = {};
    _pictureRenderData = {};
    _staticAllocatedRenderData = {};
}

RenderPassList* TavoRenderPipeline::GetCameraRenderPasses(const Camera& camera, const TRPCamera* trpCamera) {
    if (!trpCamera) {
        Log::Warning("No TRPCamera found on camera " + camera.ObjectName());
        return nullptr;
    }
    const TRPCameraType type = trpCamera->CameraType;
    if (!_renderPassCameraConfiguration.contains(type))
        _renderPassCameraConfiguration.emplace(
            type, RenderPassUtils::CreateRenderPassList(_pipelineAsset->Settings.FindConfiguration(type)));
    auto& passes = _renderPassCameraConfiguration[type];
    return passes ? &*passes : nullptr;
}

void TavoRenderPipeline::Render(const std::vector<Camera*>& cameras) {
    RenderingStarted()();
    Guarded([&] {
        const bool mayReuse = std::ranges::none_of(cameras, &Camera::LiveTargetTexture);
        for (Camera* camera : cameras) RenderCamera(*camera, mayReuse);
    });
    RenderingEnded()();
}

void TavoRenderPipeline::RenderCamera(Camera& camera, bool mayReuse) {
    TRPCamera* trpCamera = camera.GetComponent<TRPCamera>();
    RenderPassList* passes = GetCameraRenderPasses(camera, trpCamera);
    if (!passes) return;
    const Rect viewport = camera.Viewport;
    const Vector2Int resolution = RenderResolution(camera, *trpCamera);
    trpCamera->SetViewport();
    CameraStarted()(&camera);
    if (!CanCull(camera)) return;

    Graphics::SetupCamera(camera);
    if (trpCamera->HandleOnlyChildLights)
        LightingUtils::SetupCameraLights(*trpCamera);
    else
        LightingUtils::SetupRealtimeLighting(CullLights(camera));

    RenderPassContext frame{camera, *trpCamera, _renderGraph, _pipelineAsset->Settings, _staticAllocatedRenderData};
    try {
        if (PersistentRenderData* targets = PrepareTargets(camera, *trpCamera, *passes, resolution))
            frame.Persistent = targets;
        if (frame.Persistent && mayReuse && CanReuse(*trpCamera) && !passes->empty()) {
            frame.IsLast = true;
            passes->back()->AddUnsafeRenderPass(frame);
        } else {
            RecordAllPasses(*passes, frame, resolution);
        }
    } catch (...) {
        _renderGraph.Execute();
        throw;
    }
    _renderGraph.Execute();
    CameraEnded()(&camera);
    camera.Viewport = viewport;
}

/// The persistent targets that the frame renders into, if any.
PersistentRenderData* TavoRenderPipeline::PrepareTargets(const Camera& camera, const TRPCamera& trpCamera,
                                                         const RenderPassList& passes, Vector2Int resolution) {
    const bool isMainCamera = trpCamera.CameraType == TRPCameraType::MainSceneCameraDP;
    // A picture of another size than the view, such as the parts' picture at the factored size on a screen taller
    // than the tier's height, has targets of its own: made again at its size, the view's would be made again in its
    // next frame, and that frame would go without shadows, ghosts and outlines.
    const bool isPictureOfItsOwnSize = isMainCamera && camera.LiveTargetTexture() && _persistentRenderData.IsSetup &&
                                       _persistentRenderData.RenderResolution != resolution;
    PersistentRenderData& persistent = isPictureOfItsOwnSize ? _pictureRenderData : _persistentRenderData;
    const bool recreated =
        isMainCamera && persistent.CreateOrUpdate(resolution, _pipelineAsset->Settings.ShadowParameters.AtlasSize);
    // Only the transparent passes draw into the static targets. Sized for a camera without them, such as the
    // confetti's, they would be made again at its size in each of its frames, and at the main camera's in the next.
    if (std::ranges::any_of(passes, &IsTransparentPass))
        _staticAllocatedRenderData.CreateOrUpdate(&trpCamera, resolution);
    else
        _staticAllocatedRenderData.GetCameraTextureHandle(&trpCamera);
    persistent.ImportToGraph(_renderGraph);
    _staticAllocatedRenderData.ImportToGraph(_renderGraph);
    // New targets sit out one frame, which then lacks shadows, ghosts and outlines. A screen that is drawn only when it
    // is captured has skipped the frame that would have made them, so there they serve at once.
    return isMainCamera && !(recreated && Display::DrawsEveryFrame()) ? &persistent : nullptr;
}

bool TavoRenderPipeline::CanReuse(const TRPCamera& trpCamera) const {
    // After a frame that was not drawn, nothing says that the camera stayed idle through it.
    return trpCamera.RenderMode() == TRPCameraRenderMode::Reuse &&
           trpCamera.PreviousRenderMode() == TRPCameraRenderMode::Reuse &&
           _persistentRenderData.StoredImageOwner.Get() == &trpCamera &&
           Time::FrameCount() - _persistentRenderData.StoredImageFrame <= 1;
}

void TavoRenderPipeline::RecordAllPasses(RenderPassList& passes, RenderPassContext& frame, Vector2Int resolution) {
    if (frame.Persistent) frame.Persistent->StoredImageOwner = nullptr;
    frame.Previous = TransientRenderPassData{.PresentationResolution = resolution, .RenderResolution = resolution};
    for (const auto& pass : passes) {
        frame.IsLast = pass == passes.back();
        const bool isEnabled = pass->IsEnabledAndSupported(frame);
        if (const std::string_view keyword = pass->GetPassShaderKeywordToggle(); !keyword.empty())
            Shader::SetGlobalKeyword(keyword, isEnabled);
        if (!isEnabled) continue;
        frame.TrpCamera.SetViewport();
        if (const auto result = pass->AddUnsafeRenderPass(frame)) frame.Previous->Merge(*result);
    }
}

} // namespace QudaPlatform
