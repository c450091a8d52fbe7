#pragma once

#include <string>
#include <vector>

#include "timeline-data/ModelTypes.h"

/// The order in which a graph's instructions are built, and what later ones take from earlier ones.
namespace QudaPlatform::BiDependencyHelper {

/// An instruction and its place in the building order; 0 for one that the builder can start with.
struct BuildingInstructionWithBiFlowDependencyLevel {
    MekLib::BuildingInstruction* Current = nullptr;
    int Level = 0;
};

/// A sub-build and the id of its instruction.
struct SubBuildWithBiPersistentId {
    std::string BiPersistentId;
    MekLib::SubBuild* SubBuild = nullptr;
};

/// A sub-build, built earlier, that an assembly step needs.
struct SubBuildDependency {
    SubBuildWithBiPersistentId SubBuild;
    std::vector<std::string> DependantBrickPersistentIds;
};

using BuildingOrder = std::vector<BuildingInstructionWithBiFlowDependencyLevel>;
using AssemblyDependencies = OrderedMap<MekLib::Step*, std::vector<SubBuildDependency>>;

/// Follows the root group's own edges. Instructions that they do not reach, or that lie in a choice, are left out.
BuildingOrder GetBuildingInstructionByDependencyInOrder(const MekLib::BuildingExperience& buildingExperience);

/// The steps that bring in bricks which an earlier instruction has placed, with the sub-builds that they take.
AssemblyDependencies CalculateSubBuildDependenciesAcrossBiNodes(const BuildingOrder& orderedBis);

} // namespace QudaPlatform::BiDependencyHelper
