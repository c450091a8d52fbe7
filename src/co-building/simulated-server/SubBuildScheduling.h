#pragma once

#include <memory>
#include <vector>

#include "timeline-data/core/CoreSubBuildInfo.h"

namespace Tavo::MekLib {
struct BuildingExperience;
}

namespace QudaPlatform::CoBuilding {

/// The sub-builds of one sub-model in the order in which a server deals them out, and the records they live in.
/// Needs nothing of a client, so that any server, in the app or beside it, schedules alike.
struct SubBuildOrder {
    std::shared_ptr<TimelineArena> Records;
    std::vector<CoreSubBuildInfo*> SubBuilds;
};

using SubBuildList = std::vector<CoreSubBuildInfo*>;

namespace SubBuildScheduling {

/// For each instruction in order: every sub-build mounted below its root, each before those mounted in it, then the
/// root itself, but only when it has two steps or more and the experience has an instruction-flow graph.
SubBuildOrder CreateAllSubBuilds(std::shared_ptr<MekLib::BuildingExperience> experience);

/// Whether the two belong to one multi-build: their ids agree up to the first "_".
bool IsSameMultiBuild(const CoreSubBuildInfo& a, const CoreSubBuildInfo& b);
/// Whether `other` is a copy of the same multi-build as `copy`, mounted at the same step.
bool IsSiblingCopy(const CoreSubBuildInfo& copy, const CoreSubBuildInfo& other);
/// The sibling copies of `copy` in `unfinished` (itself included when it is there), by copy index.
SubBuildList UnfinishedCopies(const SubBuildList& unfinished, const CoreSubBuildInfo& copy);

/// The sub-build to deal next, other than `current` and those `taken` by other builders, or null.
/// By default the last unfinished one, or for a multi-build its unfinished copy of the lowest index. With
/// `unblockedFirst`, the last unfinished one that waits for nothing mounted below it; a taken one still counts as
/// unfinished for those that wait for it.
CoreSubBuildInfo* GetUnblockedSubBuild(const SubBuildList& unfinished, const CoreSubBuildInfo* current,
                                       bool unblockedFirst, const SubBuildList& taken = {});

/// The numbered bags, in bag order, that hold a brick of the step (of its copy, inside a multi-build). None for an
/// assembly step or a step of more than 10 bricks, where opening a bag would not help.
std::vector<int> FindBagsForStep(const MekLib::BuildingExperience& experience, const CoreBiStep& step);

/// The copy of the nearest multi-build that encloses the step (the step's own sub-build included), or null.
CoreSubBuildInfo* FindParentMultiBuild(const CoreBiStep& step);

} // namespace SubBuildScheduling
} // namespace QudaPlatform::CoBuilding
