/*
 * Takes the services of a step screen out of the agent factory and names the sub-build that the
 * timeline belongs to. Both names come from a lookup made anew at each call, so they follow the
 * options when these are replaced.
 */
#include "agents/step-screen/BaseTimelineViewAbstraction.h"

#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingService.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/figure/TokkelinResourceProvider.h"

namespace QudaPlatform {

BaseTimelineViewAbstraction::BaseTimelineViewAbstraction(std::shared_ptr<TimelineOptions> options,
                                                         const AgentFactory& factory)
    : Options(std::move(options)),
      PlatformAppSettingsController(factory.PlatformAppSettingsController),
      TrackingService(factory.Get<ITrackingService>()),
      TokkelinResourceProvider(factory.Get<ITokkelinResourceProvider>()) {}

std::string BaseTimelineViewAbstraction::PathName() const {
    const ISubBuildInfo* path = FindPath();
    return path ? path->Name() : "";
}

std::string BaseTimelineViewAbstraction::SubModelName() const {
    const ISubBuildInfo* path = FindPath();
    return path ? path->RootSubBuildName() : "";
}

// Needs options with a timeline context and timeline data. The result is null when no sub-build
// has the timeline's name, and both callers test for that.
ISubBuildInfo* BaseTimelineViewAbstraction::FindPath() const {
    const TimelineData& data = *Options->TimelineContext->TimelineData;
    return data.GetSubBuildByNameFromRootBF(Options->TimelineSelectionFlags.TimelineName, 0);
}

} // namespace QudaPlatform
