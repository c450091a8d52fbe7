/*
 * Produces a cover either by loading a stored picture or by rendering a view of the model, as the
 * sub-model's image mode decides. For a rendered cover, the request is first narrowed down to a
 * timeline context, a step and a view. That subject sets the picture's shape and camera, and goes
 * to the image service of its context. The services are made in Construct, all on the one host
 * camera, so it has to run before a cover is rendered. Where no view is found, the subject ends as
 * a grey cover.
 */
#include "single-user/cards/CoverImageHandler.h"

#include "cache/DataDiskCache.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "framework/helpers/TextureExtensions.h"
#include "instructions/model/MekExtensions.h"
#include "rendering/TRPCamera.h"
#include "single-user/cards/BaseCardPresentation.h"
#include "snapshots/ImageService.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {
namespace {

constexpr float NARROWEST = 0.8f;
constexpr float WIDEST = 1.8f;
/// A cover narrower than this leaves room at its top.
constexpr float UPRIGHT_BELOW = 1.1f;
constexpr Vector4 UPRIGHT_PADDING{0, 0, 0, 81.2f};

/// Width over height of the view's preferred box, as its camera sees it. The model's transformation moves box and
/// camera alike, and so has no say.
float AspectOf(const ViewInfo& view) {
    // The box's diagonal is turned into the camera's axes, where x runs across the picture and y
    // up it. Its components can come out negative, hence the absolute value below.
    const Fitting box(view.CameraFittings().Preferred);
    const Quaternion camera = Require(view.Camera()).Transformation.Rotation.VexelValue();
    const Vector3 span = camera.Inverse() * (box.max - box.min);
    // Keeps the division below from dividing by zero: a span without width or height counts as
    // square, one with width alone as the widest.
    if (span.y == 0) return span.x == 0 ? 1 : WIDEST;
    // A span of 3 by -2 gives 1.5; one of 1 by 4 gives 0.25 and is raised to 0.8.
    return Math::Clamp(Math::Abs(span.x / span.y), NARROWEST, WIDEST);
}

ViewInfo* FirstEndOnHighView(const BiStep* step) {
    return step && !step->EndOnHighViews.empty() ? step->EndOnHighViews.front().Get() : nullptr;
}

Ref<Texture2D> LoadCover(const std::string& url) { return DataDiskCache::Instance().LoadTexture(url, true); }

} // namespace

CoverImageHandler::CoverImageHandler(BuildingInstructionInfoMap subModelToTimelineContexts, Camera* camera)
    : _subModelToTimelineContexts(std::move(subModelToTimelineContexts)), _camera(camera) {}

CoverImageHandler::~CoverImageHandler() = default;

void CoverImageHandler::Construct() {
    TRPCamera* hostCamera = _camera->RequireComponent<TRPCamera>();
    // One service for each context, under the same pointer that a subject carries, so that the
    // lookup when rendering finds it.
    for (const auto& [subModel, infos] : _subModelToTimelineContexts)
        for (const BuildingInstructionInfo* info : infos)
            for (const TimelineContext* context : info->TimelineContexts)
                _imageServices[context] = Make<ImageService>(hostCamera, context->ExplosionsManager.Get());
}

Ref<Texture2D> CoverImageHandler::GetCoverImageForPath(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    if (subModel->CYPImageMode == ImageMode::Dynamic) return GetImageFromView(GetStartImage(subModel, subBuild));
    const BIPath* path = subModel->GetRecipePath(subBuild);
    return path && !path->ImageUrl.empty() ? LoadCover(path->ImageUrl) : MakeGreyCover();
}

Ref<Texture2D> CoverImageHandler::GetCoverImageForSubModel(SubModelInfo* subModel) const {
    if (subModel->ModelImageMode == ImageMode::Dynamic) return GetImageFromView(GetStepAndView(subModel));
    return LoadCover(subModel->CoverUrl);
}

BuildingInstructionInfo* CoverImageHandler::FindInstruction(SubModelInfo* subModel,
                                                            const MekLib::SubBuild* root) const {
    for (BuildingInstructionInfo* info : ValueOr(_subModelToTimelineContexts, Ref<SubModelInfo>(subModel))) {
        // Without a graph the first instruction is taken, whatever its root. The search ends at
        // the first match even when that has no contexts, and then gives null, so callers may take
        // the front context of a result without checking.
        if (!subModel->HasBIGraph() || info->BuildingInstruction->RootSubBuild == root)
            return info->TimelineContexts.empty() ? nullptr : info;
    }
    return nullptr;
}

CoverImageHandler::Subject CoverImageHandler::GetStartImage(SubModelInfo* subModel,
                                                            const MekLib::SubBuild* subBuild) const {
    const BuildingInstructionInfo* info = FindInstruction(subModel, subBuild);
    if (!info) return {};
    TimelineContext* context = info->TimelineContexts.front();
    const ISubBuildInfo* path = context->TimelineData->GetSubBuildInfo(subBuild);
    if (!path || path->StartImageViewInfos.empty()) return {};
    return {context, path->LastBiStep(), path->StartImageViewInfos.front()};
}

CoverImageHandler::Subject CoverImageHandler::GetStepAndView(SubModelInfo* subModel) const {
    if (!subModel->HasBIGraph()) {
        const BuildingInstructionInfo* info = FindInstruction(subModel, nullptr);
        if (!info) return {};
        TimelineContext* context = info->TimelineContexts.front();
        BiStep* step = Require(context->TimelineData->FirstRootSubBuild()).FirstBiStep();
        return {context, step, FirstEndOnHighView(step)};
    }

    const MekLib::Step* finale = subModel->GetEOAHViewAndStepInfo().first;
    const auto* info = finale ? FindInstruction(subModel, subModel->GetEOAHBINode()->BI->RootSubBuild) : nullptr;
    if (!info) return {};
    // The contexts are tried in order, and the first whose step has a view to show wins.
    for (TimelineContext* context : info->TimelineContexts) {
        BiStep* step = context->TimelineData->GetStepById(finale->MainView().PersistentId.value_or(""));
        if (ViewInfo* view = FirstEndOnHighView(step)) return {context, step, view};
    }
    return {};
}

Ref<Texture2D> CoverImageHandler::GetImageFromView(const Subject& subject) const {
    if (!subject.View) return MakeGreyCover();
    const float aspect = AspectOf(*subject.View);
    // The height is fixed and the fraction of a pixel is cut off: an aspect of 1.5 gives 1218 by
    // 812, and 0.8 gives 649 by 812.
    const Vector2Int size{static_cast<int>(aspect * VIEWPORT_HEIGHT), VIEWPORT_HEIGHT};
    const Vector4 padding = aspect < UPRIGHT_BELOW ? UPRIGHT_PADDING : Vector4();

    SnapshotSettings settings{.ClearBackground = true, .OverrideExplosionMask = ExplosionMask::All};
    settings.OverrideTextureSize = size;
    IStepCameraProcessor& processor = *subject.Context->StepCameraProcessor;
    settings.OverrideStepCameraData = processor.Compute(subject.Step, subject.View, padding, size.x, size.y);
    processor.Cleanup();

    // Batch mode still goes through the camera computation above, and skips only the rendering.
    if (Device::Facts().IsBatchMode) {
        Log::Info("CoverImageHandler: Batch mode detected, using placeholder texture");
        return Make<Texture2D>(2, 2);
    }
    const Ref<RenderTexture> target = RenderTexture::GetTemporary({.Size = size, .HasDepthBuffer = true});
    // Gives the temporary target back on every way out from here, after its pixels have gone into
    // the cover.
    const ScopeExit release([&] { RenderTexture::ReleaseTemporary(target); });
    const Ref<Texture2D> cover =
        ToTexture2D(_imageServices.at(subject.Context)->GetViewInfoSnapshot(subject.View, target, settings));
    // Repeating would let filtering blend opposite edges into each other at the border.
    cover->SetWrapMode(TextureWrapMode::Clamp);
    return cover;
}

} // namespace QudaPlatform
