/*
 * Walks a tree of sub-builds depth first, from each sub-build through its steps to the ones those
 * steps mount, and stops at the first that fits. The lookups by id and by name share that walk and
 * differ only in the test they pass in. The timeline helpers ask the timeline data itself, and
 * list the ids used for hand-overs.
 */
#include "co-building/connection/SubBuildExtensions.h"

#include "timeline-data/core/CoreTimelineData.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform::CoBuilding {

namespace {

// Both the test and the copy index must hold. A root with the right id but index 0, when index 1
// is asked for, is passed over and its steps are searched.
template <class Matches>
ISubBuildInfo* FindDepthFirst(ISubBuildInfo* root, int multiBuildIndex, const Matches& matches) {
    if (!root) return nullptr;
    if (matches(*root) && root->MultibuildIndex() == multiBuildIndex) return root;
    for (const Ref<ZemoraStep>& step : root->Steps)
        for (const Ref<SubBuildInfo>& mounted : step->SubBuilds)
            if (ISubBuildInfo* found = FindDepthFirst(mounted.Get(), multiBuildIndex, matches)) return found;
    return nullptr;
}

} // namespace

ISubBuildInfo* SubBuildExtensions::GetSubBuildById(ISubBuildInfo* root, std::string_view subBuildId,
                                                   int multiBuildIndex) {
    return FindDepthFirst(root, multiBuildIndex, [&](const ISubBuildInfo& each) { return each.Id() == subBuildId; });
}

ISubBuildInfo* SubBuildExtensions::GetSubBuildByName(ISubBuildInfo* root, std::string_view subBuildName,
                                                     int multiBuildIndex) {
    return FindDepthFirst(root, multiBuildIndex,
                          [&](const ISubBuildInfo& each) { return each.Name() == subBuildName; });
}

ISubBuildInfo* TimelineDataExtensions::GetSubBuildInfo(const TimelineData& timelineData, std::string_view subBuildId) {
    return timelineData.GetSubBuildByIdFromRoot(subBuildId, -1);
}

std::vector<std::string> TimelineDataExtensions::HandedOverSubBuildIds(const CoreTimelineData& timelineData) {
    std::vector<std::string> ids;
    // An entry is made for each sub-build, in the order given and without removing duplicates.
    for (const CoreSubBuildInfo* subBuild : timelineData.GetAllSubBuilds(true))
        ids.push_back(subBuild->Id.empty() ? subBuild->Name : subBuild->Id);
    return ids;
}

} // namespace QudaPlatform::CoBuilding
