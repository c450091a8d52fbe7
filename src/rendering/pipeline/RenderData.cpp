/*
 * Allocates the render targets that outlive a frame and hands them to the render graph. For both
 * classes the order is CreateOrUpdate, then ImportToGraph in each frame that uses the handles, and
 * Cleanup at the end. The private references own the textures, while the public handles only name
 * them within a graph. Passes report their results as TransientRenderPassData, which Merge folds
 * into the frame's running state.
 */
#include "rendering/pipeline/RenderData.h"

#include "rendering/TRPCamera.h"
#include "rendering/pipeline/RTUtils.h"

namespace QudaPlatform {
namespace {

struct StaticTarget {
    TextureHandle StaticAllocatedRenderData::* Handle;
    const char* Name;
    bool IsDepth;
};

using Static = StaticAllocatedRenderData;
// Row i describes element i of _targets, and the loops run over the length of _targets. A new row
// therefore needs that array enlarged too: a surplus row would be skipped, and a missing one read
// past the end.
constexpr StaticTarget STATIC_TARGETS[] = {
    {&Static::TransparentColorBuffer, "PersistentTransparentColor", false},
    {&Static::TransparentDepthBuffer, "PersistentTransparentDepth", true},
    {&Static::DPReflections, "PersistentDPReflections", false},
    {&Static::DPColor0, "PersistentDPColor0", false},
    {&Static::DPColor1, "PersistentDPColor1", false},
    {&Static::DPColor2, "PersistentDPColor2", false},
    {&Static::DPDepth0, "PersistentDPDepth0", true},
    {&Static::DPDepth1, "PersistentDPDepth1", true},
    {&Static::DPDepth2, "PersistentDPDepth2", true},
    {&Static::GhostColorBuffer, "PersistentGhostColor", false},
    {&Static::GhostDepthBuffer, "PersistentGhostDepth", true},
};

void Release(Ref<RenderTexture>& target) {
    if (target) target->DestroyImmediate();
    target = nullptr;
}

} // namespace

void TransientRenderPassData::Merge(const TransientRenderPassData& newData) {
    using Data = TransientRenderPassData;
    // A pass that returns only a colour buffer leaves the other five handles in place. Resolutions
    // and the ghosting flag are not merged, and a new handle field must be added to this list to
    // take part.
    for (const auto slot :
         {&Data::ResultColorBuffer, &Data::ResultDepthBuffer, &Data::ResultAuxiliaryBuffer,
          &Data::ResultAuxiliaryColorBuffer, &Data::ResultAuxiliaryDepthBuffer, &Data::ResultShadowMap})
        if ((newData.*slot).IsValid()) this->*slot = newData.*slot;
}

bool PersistentRenderData::CreateOrUpdate(Vector2Int renderResolution, ShadowAtlasSize shadowAtlasSize) {
    if (IsSetup && renderResolution == RenderResolution) return false;
    _colorBuffer = UnsafeRTUtils::CreateSharedColorBuffer("PersistentColor", renderResolution, _colorBuffer);
    _markTex = UnsafeRTUtils::CreateSharedColorBuffer("PersistentMarkTex", renderResolution, _markTex);
    _depthBuffer = UnsafeRTUtils::CreateSharedDepthBuffer("PersistentMainDepth", renderResolution, _depthBuffer);
    // The atlas is square, with the enum's number as its edge. It does not depend on the render
    // resolution, so a change of resolution alone keeps the same shadow map.
    _shadowMap = UnsafeRTUtils::CreateSharedShadowBuffer(
        "PersistentShadowMap", Vector2Int::One * static_cast<int>(shadowAtlasSize), _shadowMap);
    RenderResolution = renderResolution;
    // The colour target may just have been replaced, so no camera's finished image can be assumed
    // in it.
    StoredImageOwner = nullptr;
    IsSetup = true;
    return true;
}

void PersistentRenderData::ImportToGraph(RenderGraph& graph) {
    ColorBuffer = graph.Import(_colorBuffer);
    MarkTex = graph.Import(_markTex);
    DepthBuffer = graph.Import(_depthBuffer);
    ShadowMap = graph.Import(_shadowMap);
}

TransientRenderPassData PersistentRenderData::AsTransientData() const {
    // Call this after ImportToGraph, which sets the handles. Depth and shadow map are left out,
    // and PresentationResolution must be filled in before GetRenderScale is used.
    return {.RenderResolution = RenderResolution, .ResultColorBuffer = ColorBuffer, .ResultAuxiliaryBuffer = MarkTex};
}

void PersistentRenderData::Cleanup() {
    for (Ref<RenderTexture>* target : {&_colorBuffer, &_markTex, &_depthBuffer, &_shadowMap}) Release(*target);
    StoredImageOwner = nullptr;
}

bool StaticAllocatedRenderData::CreateOrUpdate(const TRPCamera* camera, Vector2Int renderResolution) {
    // Runs before the early return, so that the background follows the current camera even when
    // the resolution is unchanged.
    GetCameraTextureHandle(camera);
    if (IsSetup && renderResolution == RenderResolution) return false;
    for (size_t i = 0; i < _targets.size(); ++i) {
        const StaticTarget& target = STATIC_TARGETS[i];
        _targets[i] = target.IsDepth
                          ? UnsafeRTUtils::CreateSharedDepthBuffer(target.Name, renderResolution, _targets[i])
                          : UnsafeRTUtils::CreateSharedColorBuffer(target.Name, renderResolution, _targets[i]);
    }
    RenderResolution = renderResolution;
    IsSetup = true;
    return true;
}

Texture* StaticAllocatedRenderData::GetCameraTextureHandle(const TRPCamera* camera) {
    // No camera clears the background, a live texture replaces it, and a camera without one leaves
    // the previous texture in place.
    if (!camera)
        CameraBackgroundTexture = nullptr;
    else if (camera->BackgroundTexture.IsAlive())
        CameraBackgroundTexture = camera->BackgroundTexture;
    return CameraBackgroundTexture;
}

void StaticAllocatedRenderData::ImportToGraph(RenderGraph& graph) {
    for (size_t i = 0; i < _targets.size(); ++i) this->*STATIC_TARGETS[i].Handle = graph.Import(_targets[i]);
}

void StaticAllocatedRenderData::Cleanup() {
    // The background is only forgotten, not destroyed, because it comes from the camera and is not
    // one of the targets allocated here.
    CameraBackgroundTexture = nullptr;
    std::ranges::for_each(_targets, Release);
}

} // namespace QudaPlatform
