/*
 * Turns one view of the model's finishing step into a generated step and wraps it in a timeline.
 * CreateInstructionTimeline asks BuildEoaHStep for the step; that picks the view, computes its
 * enlarged camera, sorts its bricks and hands the lot to CreateCustomStep. StepOf runs the same
 * path and takes the step out of the timeline again. A model without a finishing step travels
 * along it as a null step, then an empty timeline, then a null result.
 */
#include "co-building/timeline/EndOnAHighTimelineBuilder.h"

#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// The asked-for view of the finishing step, or its main view when the step has none of that kind.
ViewInfo* ChooseView(const BiStep& source, EoahViewType viewType) {
    // Stays null for mainView, which therefore takes the same fallback as an empty list.
    const std::vector<Ref<ViewInfo>>* views = nullptr;
    if (viewType == EoahViewType::extraView)
        views = &source.ExtraViews;
    else if (viewType == EoahViewType::eoahView)
        views = &source.EndOnHighViews;
    return views && !views->empty() ? views->front().Get() : source.MainView.Get();
}

} // namespace

EndOnAHighTimelineBuilder::EndOnAHighTimelineBuilder(IInstructionsTimeline* timeline, TimelineSteps steps,
                                                     TimelineData* timelineData,
                                                     IStepCameraProcessor* stepCameraProcessor)
    : TimelineBuilder(timeline, std::move(steps), nullptr, timelineData, stepCameraProcessor) {}

Ref<IInstructionsTimeline>
EndOnAHighTimelineBuilder::CreateInstructionTimeline(TimelineData* timelineData,
                                                     IStepCameraProcessor* stepCameraProcessor, EoahViewType viewType) {
    auto timeline = Make<InstructionsTimeline>();
    // The temporary builder is made for its constructor alone, which fills `timeline`; nothing
    // else of it is used.
    if (Ref<TimelineStep> step = BuildEoaHStep(timelineData, stepCameraProcessor, viewType))
        EndOnAHighTimelineBuilder(timeline, {std::move(step)}, timelineData, stepCameraProcessor);
    return timeline;
}

Ref<TimelineStep> EndOnAHighTimelineBuilder::BuildEoaHStep(TimelineData* timelineData,
                                                           IStepCameraProcessor* stepCameraProcessor,
                                                           EoahViewType eoahViewType) {
    BiStep* source = Require(timelineData).GetEoahStep();
    // The main view is required whichever view was asked for: ChooseView falls back on it, and the
    // reference depth below is read from it.
    if (!source || !source->MainView) return nullptr;

    ViewInfo* view = ChooseView(*source, eoahViewType);
    const auto& mainCamera = source->MainView->CameraData;
    // The result is stored in the model's own view, not in a copy, so a later call for the same
    // view replaces it.
    view->EnlargedCameraData =
        Require(stepCameraProcessor)
            .Compute(source, view, 0, 0, true, mainCamera ? std::optional(mainCamera->referenceZ) : std::nullopt);

    // The model's own bricks in the scene's order; whatever else the view shows stands inactive and ghostable.
    const SceneBrickSet shown(view->ActiveBricks.begin(), view->ActiveBricks.end());
    const SceneBrickSet known(timelineData->SceneBricksList.begin(), timelineData->SceneBricksList.end());
    SceneBrickList active, others;
    // With scene bricks A, B, C and a view that shows C, A, X, `active` becomes A, C and `others`
    // becomes X. B, which the view does not show, ends up in neither.
    for (const Handle<SceneBrick>& brick : timelineData->SceneBricksList)
        if (shown.contains(brick)) active.push_back(brick);
    for (const Handle<SceneBrick>& brick : view->ActiveBricks)
        if (!known.contains(brick)) others.push_back(brick);
    return CreateCustomStep(*view, std::move(active), others, others, view->EnlargedCameraData, source->ParentSubBuild);
}

Ref<TimelineStep> EndOnAHighTimelineBuilder::CreateCustomStep(const ViewInfo& source, SceneBrickList activeBricks,
                                                              SceneBrickList inactiveBricks,
                                                              SceneBrickList ghostableBricks,
                                                              std::shared_ptr<StepCameraData> cameraData,
                                                              Handle<ISubBuildInfo> parentSubBuild) {
    auto step = Make<CustomBiStep>(CustomViewInfo::WithoutArrows(
        source, std::move(activeBricks), std::move(inactiveBricks), std::move(ghostableBricks), std::move(cameraData)));
    // GetParentSubBuild reads this field for brick steps, so a step without it would count as
    // belonging to no sub-build.
    step->ParentSubBuild = std::move(parentSubBuild);
    return step;
}

Ref<BiStep> EndOnAHighTimelineBuilder::StepOf(const TimelineContext& context, EoahViewType viewType) {
    if (!context.TimelineData) return nullptr;
    const auto timeline = CreateInstructionTimeline(context.TimelineData, context.StepCameraProcessor, viewType);
    // Must come before front(), which is undefined on an empty list.
    if (timeline->Timeline().empty()) return nullptr;
    return timeline->Timeline().front().As<BiStep>();
}

} // namespace QudaPlatform::CoBuilding
