/*
 * Turns the play order worked out by the core builder into steps for a timeline, and builds the
 * one-step timeline of the finished model. Building steps are looked up among those the data
 * already holds, while media and closing steps are made here. Both builders fill their timeline
 * through the base constructor, which sets and numbers the steps. The deep builder then restyles
 * the steps and gives a closing step in last place new cameras, work that needs the timeline to be
 * filled.
 */
#include "timeline/playback/TimelineBuilder.h"

#include "timeline-data/core/CoreDeepTimelineBuilder.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/cameras/StepPadding.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/EnrichmentProcessor.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform {

namespace {

using Wrappers = std::unordered_map<const CoreTimelineStep*, Ref<ZemoraStep>>;

// Views are matched by the address of their core view. The result is null when the source step has
// no wrapper or none of its main views matches, and the closing view then takes over no camera.
const ViewInfo* SourceViewOf(const CoreCustomBiStep& closing, const Wrappers& wrappers) {
    if (const ZemoraStep* source = ValueOr(wrappers, closing.SourceBiStep))
        for (const ViewInfo* view : source->AllMainViews())
            if (view->CoreViewInfo.get() == closing.SourceView) return view;
    return nullptr;
}

Ref<TimelineStep> Wrap(CoreTimelineStep* core, TimelineArena& records, const Wrappers& wrappers,
                       const TimelineData& data) {
    if (const auto* media = core->As<CoreMediaStep>()) return Make<MediaStep>(media->StoryItem, records.Share(core));

    const auto* closing = core->As<CoreCustomBiStep>();
    // Whatever is neither media nor a closing step must have a wrapper already: `at` throws for a
    // core step that the map lacks.
    if (!closing) return wrappers.at(core);

    const ViewInfo* source = SourceViewOf(*closing, wrappers);
    const auto view = Make<CustomViewInfo>(records.Share(closing->MainView), source ? source->CameraData : nullptr);
    // The closing view lists no parts, so the parts panel is away and the model stands in the room that it leaves,
    // as after any step whose panel makes room; a closing copy that is the last step has both cameras made anew.
    if (source) view->EnlargedCameraData = source->EnlargedCameraData;
    view->SetupSceneBricks(data.BricksMap);
    const auto step = Make<CustomBiStep>(view);
    step->ParentSubBuild = data.GetSubBuildInfoOfCore(closing->ParentSubBuild);
    return step;
}

} // namespace

TimelineBuilder::TimelineBuilder(IInstructionsTimeline* timeline, TimelineSteps steps, ISubBuildInfo* subBuild,
                                 TimelineData* data, IStepCameraProcessor* cameraProcessor)
    : instructionTimeline(timeline), subBuildInfo(subBuild), timelineData(data), stepCameraProcessor(cameraProcessor) {
    // The numbering goes through the list that the timeline holds, so the steps must be handed
    // over first.
    instructionTimeline->SetTimeline(std::move(steps));
    instructionTimeline->AssignStepIndices();
}

DeepTimelineBuilder DeepTimelineBuilder::Create(IInstructionsTimeline* timeline, ISubBuildInfo* subBuild,
                                                TimelineData* data, IStepCameraProcessor* cameraProcessor,
                                                bool skipMedia, const StoryItems& prependStoryItems,
                                                const StoryItems& appendStoryItems) {
    const auto core = CoreDeepTimelineBuilder(Require(timeline).CoreInstructionsTimeline,
                                              subBuild ? subBuild->CoreSubBuildInfo.get() : nullptr,
                                              Require(data).CoreTimelineData.get(), data->EnrichmentData.get(),
                                              skipMedia, prependStoryItems, appendStoryItems)
                          .Timeline;

    // Keyed by core step, so that an entry of the core's list leads back to the existing building
    // step and not to a copy.
    Wrappers wrappers;
    for (ZemoraStep* step : subBuild ? TimelineDataUtils::GetAllSteps(subBuild) : data->Steps)
        wrappers[step->CoreTimelineStep.get()] = step;

    // Story ranges may overlap, and an entry that is played twice is still one step.
    std::unordered_map<const CoreTimelineStep*, Ref<TimelineStep>> wrapped;
    TimelineSteps steps = Map(core->Timeline, [&](CoreTimelineStep* entry) {
        // `step` refers into the map, so assigning it also remembers it: an entry met at positions
        // 3 and 8 is wrapped at 3 and reused at 8.
        Ref<TimelineStep>& step = wrapped[entry];
        if (!step) step = Wrap(entry, *core->Records, wrappers, *data);
        return step;
    });

    DeepTimelineBuilder builder(timeline, std::move(steps), subBuild, data, cameraProcessor);
    // Both calls read the timeline's list, which the constructor above has just filled.
    builder.ApplyThemeOverrides();
    builder.RecomputeLastStepCameraData();
    return builder;
}

void DeepTimelineBuilder::ApplyThemeOverrides() const {
    const StoryData* path = CoreDeepTimelineBuilder::ResolvePathEnrichment(
        timelineData->EnrichmentData.get(), subBuildInfo ? subBuildInfo->CoreSubBuildInfo.get() : nullptr);
    // Null items are passed over. A story without any step range leaves the steps' themes as they
    // are.
    const auto isStepRange = [](const auto& item) { return item && item->template As<StepRangesData>(); };
    if (path && std::ranges::any_of(path->Story, isStepRange))
        EnrichmentProcessor::PropagateStyledThemeOverrides(path, instructionTimeline->Timeline());
}

void DeepTimelineBuilder::RecomputeLastStepCameraData() const {
    const TimelineSteps& steps = instructionTimeline->Timeline();
    // A timeline that is empty or ends on another kind of step returns before the camera processor
    // is touched.
    CustomBiStep* last = steps.empty() ? nullptr : steps.back()->As<CustomBiStep>();
    if (!last) return;

    ViewInfo* view = last->MainView;
    // The order matters: the padding is set before either camera is computed, and the ordinary
    // camera comes before the enlarged one, which takes over its `referenceZ`. `Cleanup` waits
    // until both are done.
    stepCameraProcessor->UpdatePadding(StepPadding::GetStepAdjustedPadding(false, false));
    view->CameraData = stepCameraProcessor->Compute(last, view, 0, 0);
    view->EnlargedCameraData = stepCameraProcessor->Compute(last, view, 0, 0, true, view->CameraData->referenceZ);
    stepCameraProcessor->Cleanup();
}

Ref<IInstructionsTimeline> EndOnAHighTimelineBuilder::CreateInstructionTimeline(TimelineData* data,
                                                                                IStepCameraProcessor* cameraProcessor) {
    auto timeline = Make<InstructionsTimeline>();
    BiStep* source = Require(data).GetEoahStep();
    if (!source) return timeline;

    // The first of the end views is shown; a step that has none falls back to its main view.
    ViewInfo* view = source->EndOnHighViews.empty() ? source->MainView : source->EndOnHighViews.front();
    const auto& mainCamera = source->MainView->CameraData;
    // This is stored in the source step's own view, and the step made below takes it as its
    // camera. The `referenceZ` comes from the main view, and is left out when that view has no
    // camera.
    view->EnlargedCameraData =
        Require(cameraProcessor)
            .Compute(source, view, 0, 0, true, mainCamera ? std::optional(mainCamera->referenceZ) : std::nullopt);

    // Splits the shown bricks by whether the data lists them. If the view shows A, B and X and the
    // data lists A, B and C, then `active` holds A and B, and `foreign` holds X.
    const SceneBrickSet shown(view->ActiveBricks.begin(), view->ActiveBricks.end());
    const SceneBrickSet known(data->SceneBricksList.begin(), data->SceneBricksList.end());
    const auto active = Filter(known, [&](const Handle<SceneBrick>& brick) { return shown.contains(brick); });
    const auto foreign = Filter(shown, [&](const Handle<SceneBrick>& brick) { return !known.contains(brick); });

    const auto step =
        Make<CustomBiStep>(CustomViewInfo::WithoutArrows(*view, active, foreign, foreign, view->EnlargedCameraData));
    step->ParentSubBuild = source->ParentSubBuild;
    // The builder is a temporary, made for its constructor, which sets and numbers the single
    // step. What is returned is the timeline created at the top.
    return EndOnAHighTimelineBuilder(timeline, {step}, nullptr, data, cameraProcessor).instructionTimeline;
}

} // namespace QudaPlatform
