/*
 * Judges the instruction graph of a building experience in stages, each of which runs only if the
 * one before it passed. The constructor asks whether there is a graph, applies the base rules,
 * then picks an archetype from the choice groups and lets it check its own rules. A stage that is
 * not reached leaves its member at the default, so the lists then read as noGraph or invalid. The
 * additional findings stand apart from this chain: they are worked out on first request and kept,
 * whatever the stages found.
 */
#include "timeline-data/flow/BiFlowHelper.h"

#include <algorithm>
#include <unordered_map>

#include "timeline-data/flow/AssemblyNodeClassificationUtils.h"
#include "timeline-data/flow/BiDependencyHelper.h"
#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform {

// HasBIGraph is declared before _buildingExperience and so is initialised first, while the
// parameter still holds the pointer. With the two members swapped, the move would come first and
// the check would see null.
BiFlowHelper::BiFlowHelper(std::shared_ptr<MekLib::BuildingExperience> buildingExperience)
    : HasBIGraph(CheckHasBIGraph(buildingExperience.get())), _buildingExperience(std::move(buildingExperience)) {
    if (!HasBIGraph) return;
    BaseGraphValidityList = CheckBaseGraphValidity(_buildingExperience.get());
    // Past this point the experience is not null, since a null one has no children and fails the
    // graph check above.
    if (!IsBaseGraphValid()) return;
    Archetype = CreateBiFlowArchetype(_buildingExperience->Graph);
    DerivedGraphValidityList = Archetype->CheckDerivedGraphValidity();
}

bool BiFlowHelper::IsBaseGraphValid() const { return BaseGraphValidityList == std::vector{BaseGraphValidity::valid}; }

bool BiFlowHelper::IsDerivedGraphValid() const {
    return DerivedGraphValidityList == std::vector{DerivedGraphValidity::valid};
}

// The findings are computed once per helper, so a later change to the experience does not show up.
// The reference stays good only as long as the helper lives.
const std::vector<AdditionalFinding>& BiFlowHelper::AdditionalValidityListWithExtraInfo() const {
    if (!_additionalFindings) _additionalFindings = CheckAdditionalValidity(_buildingExperience);
    return *_additionalFindings;
}

std::vector<AdditionalValidity> BiFlowHelper::AdditionalValidityList() const {
    return Map(AdditionalValidityListWithExtraInfo(), &AdditionalFinding::first);
}

bool BiFlowHelper::CheckHasBIGraph(const MekLib::BuildingExperience* buildingExperience) {
    const auto children = GetChildren(buildingExperience ? buildingExperience->Graph : nullptr);
    // A lone group or choice still counts as a graph, because it may hold several instructions.
    return children.size() > 1 || (children.size() == 1 && !children.front()->Is<MekLib::BINode>());
}

bool BiFlowHelper::CheckHasAnyChoiceNodes(const MekLib::BuildingExperience* buildingExperience) {
    return buildingExperience && !GetAllNodes<MekLib::ChoiceNode>(buildingExperience->Graph).empty();
}

std::vector<BaseGraphValidity>
BiFlowHelper::CheckBaseGraphValidity(const MekLib::BuildingExperience* buildingExperience) {
    using enum BaseGraphValidity;
    if (!buildingExperience) return {valid};

    const auto nodes = GetAllNodes<MekLib::BINode>(buildingExperience->Graph);
    const auto edges = GetAllDependencies(buildingExperience->Graph);
    std::vector<BaseGraphValidity> findings;
    // Findings add up rather than stop at the first. With no instruction at all the result is
    // notEnoughBiNodes and missingEOAHView but not disconnected, since all_of holds for an empty
    // list.
    if (nodes.size() < 2) findings.push_back(notEnoughBiNodes);
    if (std::ranges::none_of(nodes, [](auto* node) { return HasEOAHView(node); })) findings.push_back(missingEOAHView);
    if (!std::ranges::all_of(nodes, [&](auto* node) { return IsConnected(node, edges); })) {
        findings.push_back(disconnected);
    }
    if (findings.empty()) findings.push_back(valid);
    return findings;
}

std::shared_ptr<IBiFlowArchetype> BiFlowHelper::CreateBiFlowArchetype(MekLib::GraphNode* graph) {
    const auto choices = GetChoiceGroups(graph);
    // Choices between add-on modules are already filtered out, so a graph that has only those is a
    // standard progression.
    if (choices.empty()) return StandardProgressionArchetypeFactory(graph).Create();
    if (choices.size() > 1) return std::make_shared<MixedProgressionWithMultipleChoiceGroupArchetype>();

    // Only an edge that ends at the choice itself counts. If the edge ends at a group around the
    // choice, the archetype is still the upfront one.
    const bool followsBase = Contains(Map(GetAllDependencies(graph), &MekLib::Dependency::Successor), choices.front());
    if (followsBase) return std::make_shared<MixedProgressionWithSingleChoiceGroupArchetype>(graph);
    return std::make_shared<UpfrontChoiceArchetype>(graph);
}

std::vector<AdditionalFinding>
BiFlowHelper::CheckAdditionalValidity(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience) {
    using enum AdditionalValidity;
    std::vector<AdditionalFinding> findings;
    if (buildingExperience) {
        // A choice anywhere, even between add-on modules, turns the parallel check off.
        if (!CheckHasAnyChoiceNodes(buildingExperience.get()) && HasParallelReuseOfBricks(*buildingExperience)) {
            findings.emplace_back(parallelBricksWithoutChoice, "");
        }
        if (HasNestedAssemblySteps(*buildingExperience)) findings.emplace_back(nestedAssemblySteps, "");
        if (auto finding = HasInvalidAssemblyNodes(buildingExperience); finding.first != valid) {
            findings.push_back(std::move(finding));
        }
    }
    if (findings.empty()) findings.emplace_back(valid, "");
    return findings;
}

bool BiFlowHelper::HasParallelReuseOfBricks(const MekLib::BuildingExperience& buildingExperience) {
    const auto nodes = GetAllNodes<MekLib::BINode>(buildingExperience.Graph);
    std::unordered_map<OptionalText, BINodeList> usersByBrickId;
    for (auto* node : nodes) {
        for (const auto* step : GetChronologicalSteps(node)) {
            // A node is listed once per use of the brick. The repeats do not matter, as the test
            // below only asks whether some unrelated user exists.
            for (const auto* brick : GetBricksFromInBricks(*step)) usersByBrickId[brick->PersistentId].push_back(node);
        }
    }

    const auto edges = GetDependencies(buildingExperience.Graph);
    return std::ranges::any_of(nodes, [&](auto* node) {
        const auto related = GetAllConnectedNodes(node, edges);
        // With root edges A to B and A to C, B is related to A but not to C. A brick used in B and
        // C is therefore a parallel reuse, while one used in A and B is not.
        const auto isParallel = [&](const auto* other) { return other != node && !Contains(related, other); };
        return std::ranges::any_of(usersByBrickId, [&](const auto& entry) {
            return Contains(entry.second, node) && std::ranges::any_of(entry.second, isParallel);
        });
    });
}

bool BiFlowHelper::HasNestedAssemblySteps(const MekLib::BuildingExperience& buildingExperience) {
    const auto order = BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(buildingExperience);
    return std::ranges::any_of(BiDependencyHelper::CalculateSubBuildDependenciesAcrossBiNodes(order),
                               [](const auto& assembly) { return GetDepth(*assembly.first) > 0; });
}

AdditionalFinding
BiFlowHelper::HasInvalidAssemblyNodes(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience) {
    using namespace AssemblyNodeClassificationUtils;
    using enum AdditionalValidity;
    // Both classifications below need the timelines of all nodes, so the map is built once, before
    // the loop.
    const auto timelines = BuildNodeToTimelineData(buildingExperience);
    for (const auto& [node, timeline] : timelines) {
        const auto& id = node->BI->PersistentId;
        const bool tagged = ClassifyNodeAndStepsAssembly(buildingExperience, timelines, id, false).IsAssemblyNode;
        const bool ruled = ClassifyNodeAndStepsAssemblyRules(buildingExperience, timelines, id).IsAssemblyNode;
        if (tagged == ruled) continue;
        // The two verdicts differ here, so a tagged node is one that the rules reject, and an
        // untagged node is one that they accept.
        return {tagged ? assemblyNodeIsNotFollowingAutomaticLogic : assemblyNodeIsMissingTag, node->Name.value_or("")};
    }
    return {valid, ""};
}

} // namespace QudaPlatform
