/*
 * Decides whether an instruction joins models built by earlier instructions, and which of its
 * steps bring those models in. The entry points turn timelines into a list of steps per node, and
 * the rule-based work then runs through one shared function. That function collects the ids of the
 * bricks on view at the end of the preceding instructions and looks for them among the bricks that
 * each step introduces. Tags on the nodes can overrule the yes or no, but they leave the step map
 * as the rules made it.
 */
#include "timeline-data/flow/AssemblyNodeClassificationUtils.h"

#include <algorithm>
#include <map>
#include <span>
#include <unordered_map>

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"
#include "timeline-data/core/CoreTimelineData.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform::AssemblyNodeClassificationUtils {
namespace {

using NodeSteps = std::unordered_map<const MekLib::BaseNode*, std::span<CoreBiStep* const>>;

constexpr std::size_t MINIMUM_JOINED_INSTRUCTIONS = 2;
// A longer instruction must consist of assembly steps alone. With two direct predecessors, 5 steps
// of which 1 matches qualify, 6 of which 1 matches do not, and 6 of which 6 match do.
constexpr std::size_t MAXIMUM_STEPS_OF_MIXED_ASSEMBLY = 5;

// The spans only view the vectors inside the timelines, so the result must not outlive them. A
// null timeline gets no entry.
NodeSteps StepsByNode(const NodeTimelineMap& timelines) {
    NodeSteps steps;
    for (const auto& [node, timeline] : timelines) {
        if (timeline) steps[node] = timeline->Steps;
    }
    return steps;
}

// Gives the first match, or null if no node has the id. Nodes without an instruction are passed
// over.
MekLib::BINode* FindNode(const MekLib::BuildingExperience& experience, std::string_view instructionId) {
    for (auto* node : GetAllBINodes(experience.Graph)) {
        if (node->BI && node->BI->PersistentId == instructionId) return node;
    }
    return nullptr;
}

/// Bricks are matched by id, because each instruction may have its own copy of one.
OrderedSet<OptionalText> PredecessorBrickIds(MekLib::BINode* node, const DependencyList& edges,
                                             const NodeSteps& steps) {
    OrderedSet<OptionalText> ids;
    for (const auto* predecessor : GetAllPredecessorNodes(node, edges)) {
        const auto built = ValueOr(steps, predecessor);
        // Only the last step counts, since its active bricks stand for the finished model. A
        // predecessor without steps, or without a main view on that step, adds nothing.
        if (built.empty() || !built.back()->MainView) continue;
        for (const auto* brick : built.back()->MainView->ActiveBricks) ids.insert(brick->PersistentId);
    }
    return ids;
}

/// The step's bricks that have one of the ids, in the order of the ids.
BrickList BricksWithIds(const CoreBiStep& step, const OrderedSet<OptionalText>& ids) {
    BrickSet introduced;
    step.AddIntroducedBricksTo(introduced);
    // Keyed by the id's position, so the sorted map restores the order of the ids. With ids a, b,
    // c and introduced bricks c, a, the keys are 2 and 0 and the result is a, c. If two bricks
    // share an id, the first one met is kept.
    std::map<std::ptrdiff_t, MekLib::Brick*> byPosition;
    for (auto* brick : introduced) {
        if (const auto id = ids.find(brick->PersistentId); id != ids.end())
            byPosition.try_emplace(id - ids.begin(), brick);
    }
    return Map(byPosition, [](const auto& entry) { return entry.second; });
}

// The step map is filled even when the answer is no, because some callers use it regardless of the
// answer.
AssemblyNodeClassificationResult ClassifyByRules(MekLib::GraphNode* graph, MekLib::BINode* node,
                                                 const NodeSteps& steps) {
    const auto edges = GetAllDependencies(graph);
    const auto finishedIds = PredecessorBrickIds(node, edges, steps);
    const auto ownSteps = ValueOr(steps, node);
    AssemblyStepMap assemblySteps;
    for (const auto* step : ownSteps) {
        if (auto bricks = BricksWithIds(*step, finishedIds); !bricks.empty()) assemblySteps[step] = std::move(bricks);
    }

    // Direct predecessors are counted here, although the finished bricks come from the wider set
    // of predecessors. An instruction in a plain chain can therefore have assembly steps and still
    // not be an assembly node.
    const bool isAssembly =
        GetDirectPredecessorBINodes(node, edges).size() >= MINIMUM_JOINED_INSTRUCTIONS && !assemblySteps.empty() &&
        (ownSteps.size() <= MAXIMUM_STEPS_OF_MIXED_ASSEMBLY || assemblySteps.size() == ownSteps.size());
    return {isAssembly, std::move(assemblySteps)};
}

} // namespace

AssemblyNodeClassificationResult
ClassifyNodeAndStepsAssembly(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                             const NodeTimelineMap& nodeToCoreTimelineData, std::string_view selectedSubBuildId,
                             bool useFallbackAlgorithm) {
    if (!BiFlowHelper(buildingExperience).HasBIGraph) return {};
    auto* node = FindNode(*buildingExperience, selectedSubBuildId);
    if (!node) return {};

    auto result = ClassifyByRules(buildingExperience->Graph, node, StepsByNode(nodeToCoreTimelineData));
    // One tagged node among the map's keys switches the fallback off for every untagged node.
    const bool usesTags = std::ranges::any_of(nodeToCoreTimelineData,
                                              [](const auto& entry) { return NodeHasAssemblyBehaviour(*entry.first); });
    // A tag wins even if the rules matched no step, so the answer can be true while the step map
    // is empty.
    result.IsAssemblyNode =
        NodeHasAssemblyBehaviour(*node) || (useFallbackAlgorithm && !usesTags && result.IsAssemblyNode);
    return result;
}

AssemblyNodeClassificationResult
ClassifyNodeAndStepsAssemblyRules(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                                  const NodeTimelineMap& nodeToCoreTimelineData, std::string_view selectedSubBuildId) {
    if (!BiFlowHelper(buildingExperience).HasBIGraph) return {};
    auto* node = FindNode(*buildingExperience, selectedSubBuildId);
    return ClassifyByRules(buildingExperience->Graph, node, StepsByNode(nodeToCoreTimelineData));
}

AssemblyNodeClassificationResult
ClassifyAllNodesFromMergedTimeline(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience,
                                   const NodeTimelineMap& nodeToCoreTimelineData) {
    if (!BiFlowHelper(buildingExperience).HasBIGraph || nodeToCoreTimelineData.empty()) return {};

    // These lists must stay alive and unchanged while the spans below point into them. Adding
    // further keys does no harm, as an unordered_map keeps its elements in place when it grows.
    std::unordered_map<OptionalText, std::vector<CoreBiStep*>> stepsByRoot;
    for (auto* step : Require(nodeToCoreTimelineData.front().second).Steps) {
        stepsByRoot[GetRootSubBuildZemoraId(*step)].push_back(step);
    }
    const auto nodes = GetAllBINodes(buildingExperience->Graph);
    NodeSteps steps;
    for (const auto* node : nodes) {
        // An instruction without steps in the merged data gets an empty list here, and so cannot
        // pass the rules.
        if (node->BI) steps[node] = stepsByRoot[node->BI->PersistentId];
    }

    AssemblyNodeClassificationResult combined;
    for (auto* node : nodes) {
        const auto result = ClassifyByRules(buildingExperience->Graph, node, steps);
        // Matching steps of a node that fails the rules are dropped here, unlike in the functions
        // for a single node.
        if (!result.IsAssemblyNode) continue;
        combined.IsAssemblyNode = true;
        combined.AssemblySteps.insert(result.AssemblySteps.begin(), result.AssemblySteps.end());
    }
    return combined;
}

AssemblyStepMap ConstructAssemblySteps(const NodeTimelineMap& nodeToCoreTimelineData,
                                       const MekLib::BuildingExperience& buildingExperience,
                                       std::string_view selectedSubBuildId) {
    auto* node = FindNode(buildingExperience, selectedSubBuildId);
    return ClassifyByRules(buildingExperience.Graph, node, StepsByNode(nodeToCoreTimelineData)).AssemblySteps;
}

BrickList GetEopBricks(const CoreBiStep& step, const AssemblyNodeClassificationResult& assemblyClassificationResult) {
    // The lookup goes by the step's address, so the classification must have been made from the
    // same step objects.
    const auto* assembled = Find(assemblyClassificationResult.AssemblySteps, &step);
    return assembled ? *assembled : step.EopBricks();
}

OptionalText GetRootSubBuildZemoraId(const CoreBiStep& step) {
    const auto* subBuild = step.ParentSubBuild;
    if (!subBuild) return std::nullopt;
    // Climbs through the mounting steps until no enclosing sub-build is left. For a step in C,
    // which is mounted in B, which is mounted in A, the id of A is given.
    while (subBuild->ParentStep && subBuild->ParentStep->ParentSubBuild)
        subBuild = subBuild->ParentStep->ParentSubBuild;
    return subBuild->ZemoraId;
}

// Compares the whole name without regard to case, so "Assembly" matches and "assembly step" does
// not.
bool NodeHasAssemblyBehaviour(const MekLib::BaseNode& node) {
    return std::ranges::any_of(node.Behaviors,
                               [](const auto& behavior) { return Strings::ToLower(behavior.Name) == "assembly"; });
}

} // namespace QudaPlatform::AssemblyNodeClassificationUtils
