#pragma once

#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// The base of whatever fills a timeline. Constructing it hands the timeline its steps and numbers them.
class TimelineBuilder {
protected:
    TimelineBuilder(IInstructionsTimeline* timeline, TimelineSteps steps, ISubBuildInfo* subBuild, TimelineData* data,
                    IStepCameraProcessor* cameraProcessor);

    const Ref<IInstructionsTimeline> instructionTimeline;
    /// Null for a timeline over the whole model.
    const Ref<ISubBuildInfo> subBuildInfo;
    const Ref<TimelineData> timelineData;
    const Ref<IStepCameraProcessor> stepCameraProcessor;
};

/// Fills a timeline with the steps of a path, its closing step and its story's media.
class DeepTimelineBuilder final : public TimelineBuilder {
public:
    static DeepTimelineBuilder Create(IInstructionsTimeline* timeline, ISubBuildInfo* subBuild, TimelineData* data,
                                      IStepCameraProcessor* cameraProcessor, bool skipMedia,
                                      const StoryItems& prependStoryItems = {},
                                      const StoryItems& appendStoryItems = {});

private:
    using TimelineBuilder::TimelineBuilder;

    void ApplyThemeOverrides() const;
    void RecomputeLastStepCameraData() const;
};

/// Makes the timeline of a single step that shows the finished model.
class EndOnAHighTimelineBuilder final : public TimelineBuilder {
public:
    /// The timeline is empty when the data has no step.
    static Ref<IInstructionsTimeline> CreateInstructionTimeline(TimelineData* data,
                                                                IStepCameraProcessor* cameraProcessor);

private:
    using TimelineBuilder::TimelineBuilder;
};

} // namespace QudaPlatform
