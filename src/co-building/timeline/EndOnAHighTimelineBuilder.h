#pragma once

#include "engine/core/Describe.h"
#include "timeline/playback/TimelineBuilder.h"

namespace QudaPlatform {
class TimelineContext;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

/// Which view of the model's finishing step shows the whole model.
enum class EoahViewType {
    /// Its first end-on-a-high view, or its main view when it has none.
    eoahView = 0,
    mainView = 1,
    /// Its first extra view, or its main view when it has none.
    extraView = 2,
};
DESCRIBE_ENUM(EoahViewType, eoahView, mainView, extraView)

/// Makes the finished model's pose into a timeline of one generated step, for the hub, its whole-model view and the
/// sub-models' cards.
///
/// Every call builds a new timeline and a new step, and computes the chosen view's enlarged camera anew.
class EndOnAHighTimelineBuilder final : public TimelineBuilder {
public:
    /// Gives `timeline` the steps and numbers them; there is no sub-build.
    EndOnAHighTimelineBuilder(IInstructionsTimeline* timeline, TimelineSteps steps, TimelineData* timelineData,
                              IStepCameraProcessor* stepCameraProcessor);

    /// A timeline whose only step is the end-on-a-high step; empty when the model has no step to make it from.
    static Ref<IInstructionsTimeline> CreateInstructionTimeline(TimelineData* timelineData,
                                                                IStepCameraProcessor* stepCameraProcessor,
                                                                EoahViewType viewType);
    /// The generated step; null when the model has no step to make it from.
    static Ref<TimelineStep> BuildEoaHStep(TimelineData* timelineData, IStepCameraProcessor* stepCameraProcessor,
                                           EoahViewType eoahViewType);
    /// A step over `source`'s camera, fittings and model pose with other bricks, without the explosions that have
    /// guide arrows, in `parentSubBuild`.
    static Ref<TimelineStep> CreateCustomStep(const ViewInfo& source, SceneBrickList activeBricks,
                                              SceneBrickList inactiveBricks, SceneBrickList ghostableBricks,
                                              std::shared_ptr<StepCameraData> cameraData,
                                              Handle<ISubBuildInfo> parentSubBuild);

    /// The first step of a new end-on-a-high timeline over `context`, as a brick step; null when there is none.
    static Ref<BiStep> StepOf(const TimelineContext& context, EoahViewType viewType);
};

} // namespace QudaPlatform::CoBuilding
