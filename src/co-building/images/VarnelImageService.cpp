/*
 * Takes the two snapshots that the co-building screens add to the platform's image service. Each
 * picks a view, builds its settings on BaseSettings, has an inherited method render the picture
 * and then refreshes the live view's arrows.
 */
#include "co-building/images/VarnelImageService.h"

#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {

// The manager goes to the base class and is also kept here for RefreshArrows, which does nothing
// when it is null.
VarnelImageService::VarnelImageService(TRPCamera* referenceCamera, IExplosionsManager* explosionsService)
    : ImageService(referenceCamera, explosionsService), _explosionsManager(explosionsService) {}

SnapshotSettings VarnelImageService::BaseSettings(OptionalSize targetTextureSize) {
    return SnapshotSettings::Default().WithTextureSize(targetTextureSize).WithClearBackground(true).WithUIRender(false);
}

void VarnelImageService::RefreshArrows() {
    // The picture moved the scene's explosions about; the live view's arrows follow them again.
    if (_explosionsManager) _explosionsManager->RefreshArrows();
}

Ref<RenderTexture> VarnelImageService::GetTroubleshooterButtonSnapshot(ISubBuildInfo* subBuildInfo,
                                                                       RenderTexture* texture,
                                                                       OptionalSize targetTextureSize) {
    const SubBuildInfo& subBuild = Require(subBuildInfo);
    // The cast gives both branches of the conditional the type BiStep*.
    BiStep* reference = subBuild.ParentStep ? static_cast<BiStep*>(subBuild.ParentStep.Get()) : subBuild.LastBiStep();
    ViewInfo* view = SelectViewForStep(reference);
    auto settings = BaseSettings(targetTextureSize)
                        .WithStepCameraData(Require(view).CameraData)
                        .WithExplosionMask(ExplosionMask::NoArrows);
    Ref<RenderTexture> picture = GetSubBuildSnapshot(subBuildInfo, texture, settings);
    // The refresh must follow the rendering, which is what moves the explosions.
    RefreshArrows();
    return picture;
}

ViewInfo* VarnelImageService::SelectHandoverView(TimelineStep* timelineStep) {
    auto* step = timelineStep ? timelineStep->As<BiStep>() : nullptr;
    if (!step) return nullptr;
    // The last step of a sub-build is pictured as the sub-build's start picture shows it, when it has one.
    auto* zemoraStep = step->As<ZemoraStep>();
    SubBuildInfo* parent = step->ParentSubBuild;
    // In a sub-build of three ZemoraSteps with start images, the third gets the first start view,
    // while the first two keep their own. A last step of another type keeps its own view as well.
    if (zemoraStep && parent && parent->LastBiStep() == zemoraStep && !parent->StartImageViewInfos.empty())
        return parent->StartImageViewInfos.front();
    return SelectViewForStep(step);
}

Ref<RenderTexture> VarnelImageService::GetHandoverSnapshot(TimelineStep* timelineStep, RenderTexture* texture,
                                                           OptionalSize targetTextureSize) {
    // A null step, or one that is no building step, ends here before anything is drawn into the
    // texture. The texture is left to the caller; VarnelImageLoader::Render destroys it in that
    // case.
    ViewInfo* view = SelectHandoverView(timelineStep);
    if (!view) return {};
    auto settings = BaseSettings(targetTextureSize)
                        .WithStepCameraData(view->CameraData)
                        .WithExplosionMask(ExplosionMask::NoArrows)
                        .WithScalingOptions(8, 0.4f)
                        .WithRecalculateFitting(true);
    Ref<RenderTexture> picture = GetViewInfoSnapshot(view, texture, settings);
    RefreshArrows();
    return picture;
}

} // namespace QudaPlatform::CoBuilding
