/*
 * Walks the tree in which sub-builds hold steps and steps hold the sub-build copies mounted on
 * them. The look-ups differ in the field they compare, where they start and which of two recursive
 * searches they use; both searches return the first match. The flattening functions turn the same
 * tree into lists, with steps listed after what is mounted on them and sub-builds before. The
 * pointers handed out refer to records of the arena, so they last no longer than it does.
 */
#include "timeline-data/core/CoreTimelineData.h"

namespace QudaPlatform {
namespace {

using SubBuildList = std::vector<CoreSubBuildInfo*>;

/// What a look-up asks for.
struct Wanted {
    // A pointer to member, so that one search serves both ids and names.
    std::string CoreSubBuildInfo::* Key;
    std::string_view Text;
    int CopyIndex;

    bool Matches(const CoreSubBuildInfo& subBuild) const {
        return subBuild.*Key == Text &&
               (CopyIndex == CoreTimelineData::ANY_COPY || CopyIndex == subBuild.MultibuildIndex);
    }
};

SubBuildList ChildrenOf(const CoreSubBuildInfo& subBuild) {
    SubBuildList children;
    for (const auto* step : subBuild.Steps) Append(children, step->SubBuilds);
    return children;
}

// Finishes everything below one candidate before it tries the next. With A holding B and C, and B
// holding D, the order is A, B, D, C.
CoreSubBuildInfo* FindDepthFirst(const SubBuildList& candidates, const Wanted& wanted) {
    for (auto* candidate : candidates) {
        if (!candidate) continue;
        if (wanted.Matches(*candidate)) return candidate;
        if (auto* match = FindDepthFirst(ChildrenOf(*candidate), wanted)) return match;
    }
    return nullptr;
}

// Looks ahead one level only, so this is not a search level by level. With A holding B and C, B
// holding D and C holding E, the order is A, B, C, D, E; but anything below D still comes before
// E.
CoreSubBuildInfo* FindChildrenFirst(const SubBuildList& candidates, const Wanted& wanted) {
    for (auto* candidate : candidates) {
        if (!candidate) continue;
        if (wanted.Matches(*candidate)) return candidate;
        const auto children = ChildrenOf(*candidate);
        for (auto* child : children) {
            if (wanted.Matches(*child)) return child;
        }
        // The recursion tests each child a second time, which changes nothing, since they have all
        // just failed.
        if (auto* match = FindChildrenFirst(children, wanted)) return match;
    }
    return nullptr;
}

} // namespace

CoreSubBuildInfo* CoreTimelineData::GetSubBuildByIdFromRoot(std::string_view subBuildId, int multiBuildIndex) const {
    return FindDepthFirst(RootSubBuilds, {&CoreSubBuildInfo::Id, subBuildId, multiBuildIndex});
}

CoreSubBuildInfo* CoreTimelineData::GetSubBuildById(CoreSubBuildInfo* rootSubBuild, std::string_view subBuildId,
                                                    int multiBuildIndex) {
    // A null root gives null, because the search skips null candidates.
    return FindDepthFirst({rootSubBuild}, {&CoreSubBuildInfo::Id, subBuildId, multiBuildIndex});
}

CoreSubBuildInfo* CoreTimelineData::GetSubBuildByNameFromRootDF(std::string_view subBuildName,
                                                                int multiBuildIndex) const {
    return FindDepthFirst(RootSubBuilds, {&CoreSubBuildInfo::Name, subBuildName, multiBuildIndex});
}

CoreSubBuildInfo* CoreTimelineData::GetSubBuildByNameDF(CoreSubBuildInfo* rootSubBuild, std::string_view subBuildName,
                                                        int multiBuildIndex) {
    return FindDepthFirst({rootSubBuild}, {&CoreSubBuildInfo::Name, subBuildName, multiBuildIndex});
}

CoreSubBuildInfo* CoreTimelineData::GetSubBuildByNameFromRootBF(std::string_view subBuildName,
                                                                int multiBuildIndex) const {
    return FindChildrenFirst(RootSubBuilds, {&CoreSubBuildInfo::Name, subBuildName, multiBuildIndex});
}

CoreSubBuildInfo* CoreTimelineData::GetSubBuildByNameFromRootBF(CoreSubBuildInfo* rootSubBuild,
                                                                std::string_view subBuildName, int multiBuildIndex) {
    return FindChildrenFirst({rootSubBuild}, {&CoreSubBuildInfo::Name, subBuildName, multiBuildIndex});
}

std::vector<CoreSubBuildInfo*> CoreTimelineData::GetAllSubBuilds(bool includeRootSubBuilds) const {
    SubBuildList subBuilds;
    for (auto* root : RootSubBuilds) {
        if (includeRootSubBuilds) subBuilds.push_back(root);
        Append(subBuilds, CoreTimelineDataUtils::GetAllSubBuilds(*root));
    }
    return subBuilds;
}

// If the second of two steps mounts two copies of a one-step sub-build, the result is step 1, the
// step of copy 0, the step of copy 1, step 2.
std::vector<CoreBiStep*> CoreTimelineDataUtils::GetAllSteps(const CoreSubBuildInfo& parentSubBuildInfo) {
    std::vector<CoreBiStep*> steps;
    for (auto* step : parentSubBuildInfo.Steps) {
        for (const auto* copy : step->SubBuilds) Append(steps, GetAllSteps(*copy));
        steps.push_back(step);
    }
    return steps;
}

std::vector<CoreSubBuildInfo*> CoreTimelineDataUtils::GetAllSubBuilds(const CoreSubBuildInfo& subBuildInfo) {
    SubBuildList subBuilds;
    for (auto* child : ChildrenOf(subBuildInfo)) {
        subBuilds.push_back(child);
        Append(subBuilds, GetAllSubBuilds(*child));
    }
    return subBuilds;
}

} // namespace QudaPlatform
