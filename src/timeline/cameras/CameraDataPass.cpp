/*
 * Computes the cameras for the views of all steps and for the start images of the sub-builds.
 * Custom cameras are first collected from the enrichment data, by step and view, and handed to the
 * processor with each view. The processor carries its padding from one call to the next, so the
 * order of calls within a step matters. Once all steps are done, their main views get a common
 * zoom limit and the processor adjusts the distances; the start images follow, and the processor
 * is cleaned up last.
 */
#include "timeline/cameras/CameraDataPass.h"

#include "engine/async/Time.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/cameras/StepPadding.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform::CameraDataPass {
namespace {

const CustomCamera* FindCustomCamera(const AdvancedCameraControls& controls, const std::string& cameraGuid) {
    // An empty id means that no camera was chosen, and must not match a camera whose own id is
    // empty.
    if (cameraGuid.empty()) return nullptr;
    const auto camera = std::ranges::find(controls.CustomCameras, cameraGuid, &CustomCamera::CameraGuid);
    return camera == controls.CustomCameras.end() ? nullptr : &*camera;
}

// The step's own id stands for its main view, next to the ids of the extra views. The cameras are
// pointers into controls, which must therefore outlive the map. Ids without a known camera are
// left out.
CustomCameras CamerasOf(const AdvancedCameraStep& step, const AdvancedCameraControls& controls) {
    CustomCameras cameras;
    const auto add = [&](const std::string& viewGuid, const std::string& cameraGuid) {
        if (const CustomCamera* camera = FindCustomCamera(controls, cameraGuid)) cameras.try_emplace(viewGuid, camera);
    };
    add(step.StepGuid, step.CustomCameraGuid);
    for (const auto& view : step.ExtraViews) add(view.ExtraViewGuid, view.CustomCameraGuid);
    return cameras;
}

void ComputeStepCameras(BiStep* step, const CustomCameras& customCameras, IStepCameraProcessor& processor,
                        Vector2Int viewport) {
    const auto compute = [&](ViewInfo* view, bool ignorePadding = false, std::optional<float> fixedZoom = {}) {
        return processor.Compute(step, view, viewport.x, viewport.y, ignorePadding, fixedZoom,
                                 ValueOr(customCameras, view->PersistentId()));
    };
    const auto computeExtra = [&](ViewInfo* view) {
        view->CameraData = compute(view);
        // The enlarged camera ignores the padding that the normal one keeps.
        view->EnlargedCameraData = compute(view, true);
        view->CameraData->isExtraView = view->EnlargedCameraData->isExtraView = true;
    };

    ViewInfo* main = step->MainView;
    if (step->ParentSubBuild && step->ParentSubBuild->IsMultiBuild()) {
        // In a multi-build the normal camera uses the padding the processor already has, and only
        // the enlarged one gets the adjusted padding. Swapping these lines would change the normal
        // camera.
        main->CameraData = compute(main);
        processor.UpdatePadding(StepPadding::GetStepAdjustedPadding(true, true));
        main->EnlargedCameraData = compute(main);
    } else {
        processor.UpdatePadding(StepPadding::GetStepAdjustedPadding(false, false));
        main->CameraData = compute(main);
        // Takes referenceZ of the normal camera as its fixed zoom, so that camera must be computed
        // first.
        main->EnlargedCameraData = compute(main, true, main->CameraData->referenceZ);
    }
    for (ViewInfo* view : step->ExtraViews) computeExtra(view);
    // The extra views above still use the step's padding. The end-on-high views below do not, and
    // neither does the next step start with it.
    processor.ResetPadding();
    for (ViewInfo* view : step->EndOnHighViews) computeExtra(view);
}

} // namespace

OrderedMap<const ZemoraStep*, CustomCameras> GetCustomCamerasCollections(const EnrichmentDataModel* enrichmentDataModel,
                                                                         const ZemoraSteps& steps) {
    OrderedMap<const ZemoraStep*, CustomCameras> collections;
    if (!enrichmentDataModel) return collections;

    for (const StoryData& path : enrichmentDataModel->Paths) {
        if (!path.AdvancedCameraControls) continue;
        for (const AdvancedCameraStep& cameraStep : path.AdvancedCameraControls->Steps) {
            const CustomCameras cameras = CamerasOf(cameraStep, *path.AdvancedCameraControls);
            // An empty set is not stored, since try_emplace below would then shut out a later
            // path. If the first path names no known camera for a step and the second does, the
            // second one's cameras are used.
            if (cameras.empty()) continue;
            // No stop at the first match: several steps can answer to the same id, and each gets
            // the cameras.
            for (const ZemoraStep* step : steps)
                if (MatchesId(*step, cameraStep.StepGuid)) collections.try_emplace(step, cameras);
        }
    }
    return collections;
}

void ComputeCameraData(const TimelineData& timelineData, IStepCameraProcessor& stepCameraProcessor, int viewportWidth,
                       int viewportHeight) {
    const auto startTime = Time::Real();
    const auto customCameras = GetCustomCamerasCollections(timelineData.EnrichmentData.get(), timelineData.Steps);

    // The limit has to be known before any step can receive it, hence two loops. Limits of 12, 20
    // and 15 all become 20.
    float maxZoomOutDistance = -Math::INFINITE;
    for (ZemoraStep* step : timelineData.Steps) {
        ComputeStepCameras(step, ValueOr(customCameras, step), stepCameraProcessor, {viewportWidth, viewportHeight});
        maxZoomOutDistance = Math::Max(step->MainView->CameraData->maxZoomOutDistance, maxZoomOutDistance);
    }
    for (const ZemoraStep* step : timelineData.Steps)
        step->MainView->CameraData->maxZoomOutDistance = maxZoomOutDistance;
    stepCameraProcessor.FixDistances({timelineData.Steps.begin(), timelineData.Steps.end()});

    for (const SubBuildInfo* subBuild : timelineData.GetAllSubBuilds(true)) {
        // LastBiStep is asked for below, so a sub-build without steps is passed over.
        if (subBuild->Steps.empty()) continue;
        for (BiViewInfo* view : subBuild->StartImageViewInfos)
            view->CameraData = stepCameraProcessor.Compute(subBuild->LastBiStep(), view, 0, 0);
    }
    stepCameraProcessor.Cleanup();

    TavoLogger::LogDebug(QudaPlatformLogCategories::BiPlayer, "[{0}]: Process Time {1}",
                         TypeOf(stepCameraProcessor).Name(), static_cast<float>(Time::Real() - startTime));
}

} // namespace QudaPlatform::CameraDataPass
