/*
 * Turns one view of the model's finishing step into a timeline with a single step.
 * CreateInstructionTimeline takes the source step from the timeline data, lets ChooseView pick the
 * view, has the camera processor compute its camera, and wraps the result in a CustomBiStep for
 * OneStepBuilder. CreateStep runs the same path and keeps just the step, reading an empty timeline
 * as "no step".
 */
#include "co-building/hub/EndOnAHighView.h"

#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/TimelineBuilder.h"

namespace QudaPlatform::CoBuilding::EndOnAHighView {
namespace {

/// Hands a timeline its one step and numbers it.
class OneStepBuilder final : public TimelineBuilder {
public:
    OneStepBuilder(IInstructionsTimeline* timeline, TimelineSteps steps, TimelineData* data,
                   IStepCameraProcessor* cameraProcessor)
        : TimelineBuilder(timeline, std::move(steps), nullptr, data, cameraProcessor) {}
};

// The main view stands in for any other view type and for an empty list. With two extra views,
// extraView gives the first; with none, it gives the main view. The step keeps ownership of the
// result.
ViewInfo* ChooseView(const BiStep& source, EoahViewType viewType) {
    const std::vector<Ref<ViewInfo>>* views = nullptr;
    if (viewType == EoahViewType::extraView)
        views = &source.ExtraViews;
    else if (viewType == EoahViewType::eoahView)
        views = &source.EndOnHighViews;
    return views && !views->empty() ? views->front().Get() : source.MainView.Get();
}

} // namespace

Ref<IInstructionsTimeline> CreateInstructionTimeline(TimelineData* data, IStepCameraProcessor* cameraProcessor,
                                                     EoahViewType viewType) {
    auto timeline = Make<InstructionsTimeline>();
    BiStep* source = Require(data).GetEoahStep();
    // The main view is needed whatever type is asked for, as it is the fallback and the source of
    // the reference depth.
    if (!source || !source->MainView) return timeline;

    ViewInfo* view = ChooseView(*source, viewType);
    const auto& mainCamera = source->MainView->CameraData;
    // This writes into the source step's own view, so a later call for the same view replaces the
    // value.
    view->EnlargedCameraData =
        Require(cameraProcessor)
            .Compute(source, view, 0, 0, true, mainCamera ? std::optional(mainCamera->referenceZ) : std::nullopt);

    // Splits the view's bricks by whether the scene list knows them. With scene bricks a, b, c and
    // view bricks b, d, active becomes b, in scene order, and others becomes d.
    const SceneBrickSet shown(view->ActiveBricks.begin(), view->ActiveBricks.end());
    const SceneBrickSet known(data->SceneBricksList.begin(), data->SceneBricksList.end());
    SceneBrickList active, others;
    for (const Handle<SceneBrick>& brick : data->SceneBricksList)
        if (shown.contains(brick)) active.push_back(brick);
    for (const Handle<SceneBrick>& brick : view->ActiveBricks)
        if (!known.contains(brick)) others.push_back(brick);

    const auto step =
        Make<CustomBiStep>(CustomViewInfo::WithoutArrows(*view, active, others, others, view->EnlargedCameraData));
    step->ParentSubBuild = source->ParentSubBuild;
    OneStepBuilder(timeline, {step}, data, cameraProcessor);
    return timeline;
}

Ref<BiStep> CreateStep(const TimelineContext& context, EoahViewType viewType) {
    // Tested here because CreateInstructionTimeline requires the data.
    if (!context.TimelineData) return nullptr;
    const auto timeline = CreateInstructionTimeline(context.TimelineData, context.StepCameraProcessor, viewType);
    if (timeline->Timeline().empty()) return nullptr;
    return timeline->Timeline().front().As<BiStep>();
}

} // namespace QudaPlatform::CoBuilding::EndOnAHighView
