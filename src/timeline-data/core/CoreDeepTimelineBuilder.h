#pragma once

#include <memory>
#include <vector>

#include "timeline-data/core/CoreTimelineData.h"
#include "timeline-data/side-data/StoryItemData.h"

namespace QudaPlatform {

struct EnrichmentDataModel;
struct StoryData;

/// The entries that are played for one path, in order.
struct CoreInstructionsTimeline {
    std::vector<CoreTimelineStep*> Timeline{};
    /// Holds the closing and media steps, and keeps all other entries alive.
    std::shared_ptr<TimelineArena> Records{};
};

/// Lines up the steps of a path with its closing step and its story's media. Constructing it does the work.
class CoreDeepTimelineBuilder {
public:
    /// Every pointer may be null. Without a sub-build the timeline covers all steps of the data.
    CoreDeepTimelineBuilder(std::shared_ptr<CoreInstructionsTimeline> timeline, CoreSubBuildInfo* subBuildInfo,
                            const CoreTimelineData* timelineData, const EnrichmentDataModel* enrichmentData,
                            bool skipMedia, const StoryItems& prependStoryItems = {},
                            const StoryItems& appendStoryItems = {});

    /// The timeline that was passed in, if one was.
    const std::shared_ptr<CoreInstructionsTimeline> Timeline;

    /// A path is a root, or is mounted in a step of a root.
    static bool SubBuildIsPath(const CoreSubBuildInfo* subBuildInfo);
    /// The story with the sub-build's id, else the one with its name, else null.
    static const StoryData* ResolvePathEnrichment(const EnrichmentDataModel* enrichmentData,
                                                  const CoreSubBuildInfo* subBuildInfo);

private:
    void SetTimeline(CoreSubBuildInfo* subBuildInfo, const CoreTimelineData* timelineData);
    void AddFakeLastStepIfNeeded();
    void ResolveEnrichmentDrivenMediaSteps(const StoryData* story);
    void AddPrependedAndAppendedMediaSteps(const StoryItems& prependStoryItems, const StoryItems& appendStoryItems);
    void RemoveIgnoredSteps();
    void SetTimelineStepsIndices();
    CoreMediaStep* CreateMediaStep(const std::shared_ptr<StoryItemData>& item);
};

} // namespace QudaPlatform
