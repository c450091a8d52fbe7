/*
 * Flattens an experience into one list of sub-builds and picks from its unfinished part what a
 * builder gets next. List order is the schedule: CreateAllSubBuilds lays it down and
 * GetUnblockedSubBuild searches it from the back, so reordering the list changes what is dealt.
 * The list holds bare pointers to records in the arena, which has to be kept as long as they are
 * used. The remaining functions match copies of multi-builds and relate a step to its bags and its
 * enclosing multi-build.
 */
#include "co-building/simulated-server/SubBuildScheduling.h"

#include <algorithm>
#include <ranges>
#include <string_view>

#include "instructions/model/BuildingExperience.h"
#include "timeline-data/core/CoreTimelineData.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform::CoBuilding::SubBuildScheduling {

namespace {

std::string_view MultiBuildKey(const CoreSubBuildInfo& subBuild) {
    // The result is a view into the record's id, not a copy. "12_3" gives "12"; without an
    // underscore find returns npos and substr keeps the whole id.
    const std::string_view id = subBuild.Id;
    return id.substr(0, id.find('_'));
}

bool Contains(const SubBuildList& list, const CoreSubBuildInfo* subBuild) {
    return std::ranges::find(list, subBuild) != list.end();
}

// A sub-build with nothing nested in it passes at once, since none_of holds for an empty range.
bool WaitsForNothing(const CoreSubBuildInfo& subBuild, const SubBuildList& unfinished) {
    return std::ranges::none_of(CoreTimelineDataUtils::GetAllSubBuilds(subBuild),
                                [&](const CoreSubBuildInfo* nested) { return Contains(unfinished, nested); });
}

} // namespace

SubBuildOrder CreateAllSubBuilds(std::shared_ptr<MekLib::BuildingExperience> experience) {
    SubBuildOrder order{.Records = std::make_shared<TimelineArena>(experience)};
    // Callers still get a valid, empty arena and an empty list.
    if (!experience) return order;
    // Without a graph nothing ever schedules a root's own steps.
    const bool hasGraph = BiFlowHelper::CheckHasBIGraph(experience.get());
    for (auto* instruction : experience->BuildingInstructions) {
        // The root record is made even when it is not listed below, because its nested sub-builds
        // are collected through it.
        auto* root = order.Records->New<CoreSubBuildInfo>(*order.Records, nullptr, instruction->RootSubBuild, 0);
        std::ranges::copy(CoreTimelineDataUtils::GetAllSubBuilds(*root), std::back_inserter(order.SubBuilds));
        if (root->Steps.size() >= 2 && hasGraph) order.SubBuilds.push_back(root);
    }
    return order;
}

bool IsSameMultiBuild(const CoreSubBuildInfo& a, const CoreSubBuildInfo& b) {
    return MultiBuildKey(a) == MultiBuildKey(b);
}

bool IsSiblingCopy(const CoreSubBuildInfo& copy, const CoreSubBuildInfo& other) {
    // Comparing the parent step keeps apart copies that share an id prefix but are mounted at
    // different steps.
    return other.ParentStep == copy.ParentStep && other.IsMultiBuild() && IsSameMultiBuild(copy, other);
}

SubBuildList UnfinishedCopies(const SubBuildList& unfinished, const CoreSubBuildInfo& copy) {
    SubBuildList copies;
    std::ranges::copy_if(unfinished, std::back_inserter(copies),
                         [&](const CoreSubBuildInfo* other) { return IsSiblingCopy(copy, *other); });
    // Copies with equal indices keep their order from the list.
    std::ranges::stable_sort(copies, {}, &CoreSubBuildInfo::MultibuildIndex);
    return copies;
}

CoreSubBuildInfo* GetUnblockedSubBuild(const SubBuildList& unfinished, const CoreSubBuildInfo* current,
                                       bool unblockedFirst, const SubBuildList& taken) {
    const auto isFree = [&](const CoreSubBuildInfo* subBuild) {
        return subBuild != current && !Contains(taken, subBuild);
    };
    if (unblockedFirst) {
        // This can end in null although free sub-builds remain, when each of them still waits for
        // a nested one.
        for (auto* subBuild : unfinished | std::views::reverse) {
            if (isFree(subBuild) && WaitsForNothing(*subBuild, unfinished)) return subBuild;
        }
        return nullptr;
    }
    const auto last = std::ranges::find_if(unfinished | std::views::reverse, isFree);
    if (last == (unfinished | std::views::reverse).end()) return nullptr;
    CoreSubBuildInfo* candidate = *last;
    if (!candidate->IsMultiBuild()) return candidate;
    // With copies 0, 1 and 2 unfinished and 0 taken, the search from the back finds 2, but copy 1
    // is dealt.
    for (auto* copy : UnfinishedCopies(unfinished, *candidate)) {
        if (isFree(copy)) return copy;
    }
    return candidate;
}

std::vector<int> FindBagsForStep(const MekLib::BuildingExperience& experience, const CoreBiStep& step) {
    static constexpr std::size_t MAXIMUM_BRICKS = 10;
    std::vector<int> numbers;
    // A copy of a multi-build shows its own bricks, which may come from other bags than the master's.
    const BrickSet& bricks = step.ParentMultiBuilds.empty() ? step.Bricks : step.ActualBricksInMultiBuilds;
    // A step of exactly 10 bricks is still looked up.
    if (step.IsAssemblyStep || bricks.size() > MAXIMUM_BRICKS) return numbers;
    const auto sharesBrick = [&](const MekLib::Bag& bag) {
        return std::ranges::any_of(bag.Bricks, [&](const MekLib::Brick* bagBrick) {
            // A bag brick without a persistent id matches nothing; otherwise two bricks that both
            // lack one would count as the same.
            return bagBrick->PersistentId && std::ranges::any_of(bricks, [&](const MekLib::Brick* brick) {
                       return brick->PersistentId == bagBrick->PersistentId;
                   });
        });
    };
    for (const auto& bag : experience.Bags.Numbered) {
        if (sharesBrick(bag)) numbers.push_back(static_cast<int>(bag.Number));
    }
    return numbers;
}

CoreSubBuildInfo* FindParentMultiBuild(const CoreBiStep& step) {
    return step.ParentMultiBuilds.empty() ? nullptr : step.ParentMultiBuilds.front()->Master;
}

} // namespace QudaPlatform::CoBuilding::SubBuildScheduling
