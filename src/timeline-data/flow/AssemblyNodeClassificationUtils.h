#pragma once

#include <memory>
#include <string_view>

#include "timeline-data/queries/BuildingExperienceExtensions.h"

namespace QudaPlatform {

class CoreBiStep;

/// From each assembly step to the bricks of earlier models that it brings in.
using AssemblyStepMap = OrderedMap<const CoreBiStep*, BrickList>;

/// Whether an instruction puts earlier models together, and in which steps.
struct AssemblyNodeClassificationResult {
    bool IsAssemblyNode = false;
    AssemblyStepMap AssemblySteps{};
};

/// `selectedSubBuildId` is the id of an instruction. A node without timeline data has no steps.
namespace AssemblyNodeClassificationUtils {

/// By the node's tag; by the rules if the fallback is allowed and no node is tagged. The steps are given either way.
AssemblyNodeClassificationResult
ClassifyNodeAndStepsAssembly(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                             const NodeTimelineMap& nodeToCoreTimelineData, std::string_view selectedSubBuildId,
                             bool useFallbackAlgorithm);

/// An assembly node joins two instructions or more, and either is short or does nothing else.
AssemblyNodeClassificationResult
ClassifyNodeAndStepsAssemblyRules(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                                  const NodeTimelineMap& nodeToCoreTimelineData, std::string_view selectedSubBuildId);

/// Applies the rules to every node at once; the first data of the map holds the steps of all instructions.
AssemblyNodeClassificationResult
ClassifyAllNodesFromMergedTimeline(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                                   const NodeTimelineMap& nodeToCoreTimelineData);

AssemblyStepMap ConstructAssemblySteps(const NodeTimelineMap& nodeToCoreTimelineData,
                                       const MekLib::BuildingExperience& buildingExperience,
                                       std::string_view selectedSubBuildId);

/// For an assembly step the finished bricks that it brings in, for any other its own.
BrickList GetEopBricks(const CoreBiStep& step, const AssemblyNodeClassificationResult& assemblyClassificationResult);
OptionalText GetRootSubBuildZemoraId(const CoreBiStep& step);
bool NodeHasAssemblyBehaviour(const MekLib::BaseNode& node);

} // namespace AssemblyNodeClassificationUtils

} // namespace QudaPlatform
