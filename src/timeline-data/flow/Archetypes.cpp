/*
 * Sorts instruction graphs into archetypes and checks that a graph has the shape its archetype
 * needs. The constructors look up the nodes of interest once, and the checks then report every
 * departure they find instead of stopping at the first. For graphs without a choice group, the
 * factory picks the archetype from the edges between the root's children.
 */
#include "timeline-data/flow/Archetypes.h"

#include <algorithm>

#include "engine/core/Exception.h"

namespace QudaPlatform {
namespace {

using enum DerivedGraphValidity;
using Findings = std::vector<DerivedGraphValidity>;

// Keeps the rule that the result is never empty and that "valid" stands alone in it.
Findings OrValid(Findings findings) { return findings.empty() ? Findings{valid} : findings; }

// Throws when there is no group, so an archetype built on a choice group cannot be constructed for
// a graph without one.
MekLib::ChoiceNode* FirstChoiceGroup(MekLib::GraphNode* graph) {
    const auto choices = GetChoiceGroups(graph);
    if (choices.empty()) throw ArgumentException("The graph has no choice group.");
    return choices.front();
}

// One entry for each edge, so two edges from the same node count as two predecessors.
NodeList PredecessorsInRoot(const MekLib::GraphNode* root, const MekLib::BaseNode* node) {
    const auto incoming = Filter(GetDependencies(root), [&](const auto& edge) { return edge.Successor == node; });
    return Map(incoming, &MekLib::Dependency::Predecessor);
}

bool IsModuleChoice(MekLib::BaseNode* node) {
    const auto* choice = node->As<MekLib::ChoiceNode>();
    return choice && IsModulizeChoiceNode(choice);
}

} // namespace

StandardProgressionArchetype::StandardProgressionArchetype(MekLib::GraphNode* graph)
    : EoahNode(GetEOAHBINode(graph)), _graph(graph) {}

Findings StandardProgressionArchetype::CheckDerivedGraphValidity() const {
    Findings findings;
    if (!NodeAs<MekLib::BINode>(GetLastDependencyNode(_graph))) findings.push_back(finalNodeIsNotBiNode);
    if (!EoahNode) findings.push_back(missingEoahViewInFinalNode);
    return OrValid(findings);
}

// Members are initialised in the order of their declaration, so the choice node has to be declared
// ahead of the two that are worked out from it.
MixedProgressionWithSingleChoiceGroupArchetype::MixedProgressionWithSingleChoiceGroupArchetype(MekLib::GraphNode* graph)
    : ChoiceNode(FirstChoiceGroup(graph)),
      BaseModelEoahNode(GetBaseModelEOAHView(graph, ChoiceNode)),
      EoahForChoices(GetEoahForChoices(ChoiceNode)),
      _graph(graph) {}

MekLib::BINode*
MixedProgressionWithSingleChoiceGroupArchetype::GetBaseModelEOAHView(const MekLib::GraphNode* rootGraph,
                                                                     const MekLib::ChoiceNode* choiceNode) {
    // Only the first predecessor is considered. The result is null when there is none, when it is
    // another kind of node, or when it lacks the view.
    const auto predecessors = PredecessorsInRoot(rootGraph, choiceNode);
    auto* base = predecessors.empty() ? nullptr : predecessors.front()->As<MekLib::BINode>();
    return HasEOAHView(base) ? base : nullptr;
}

Findings MixedProgressionWithSingleChoiceGroupArchetype::CheckDerivedGraphValidity() const {
    Findings findings;
    if (ChoiceNode->Children.size() < 2) findings.push_back(choiceNodeDoesntHaveEnoughNodes);
    for (auto* child : ChoiceNode->Children) {
        // Reported once for each child without such a view, so the same finding can appear several
        // times.
        if (!ValueOr(EoahForChoices, child)) findings.push_back(missingEoahViewInFinalNodeForSpecificArchetypes);
    }

    const auto predecessors = PredecessorsInRoot(_graph, ChoiceNode);
    // A group without any predecessor fails here too, and also gets the next two findings, since
    // there is no node to carry the base model's view.
    if (predecessors.size() != 1) findings.push_back(choiceNodeHasMultiplePredecessors);
    if (predecessors.empty() || !predecessors.front()->Is<MekLib::BINode>()) {
        findings.push_back(choiceNodeHasPredecessorNotBiNode);
    }
    if (!BaseModelEoahNode) findings.push_back(choiceNodePredecessorMissingEOAHView);

    const auto leadsOn = [&](const auto& edge) {
        // An edge from the group to itself does not count as leading on.
        return edge.Predecessor == ChoiceNode && edge.Successor != ChoiceNode;
    };
    if (std::ranges::any_of(GetDependencies(_graph), leadsOn)) findings.push_back(choiceNodeHasSuccessors);
    return OrValid(findings);
}

UpfrontChoiceArchetype::UpfrontChoiceArchetype(MekLib::GraphNode* graph)
    : ChoiceNode(FirstChoiceGroup(graph)), EoahForChoices(GetEoahForChoices(ChoiceNode)), _graph(graph) {}

Findings UpfrontChoiceArchetype::CheckDerivedGraphValidity() const {
    Findings findings;
    // The choice group has to be the root's only child.
    if (_graph->Children.size() > 1) findings.push_back(tooManyNodesInRoot);
    if (ChoiceNode->Children.size() < 2) findings.push_back(choiceNodeDoesntHaveEnoughNodes);
    // A choice group is never empty: an empty choice counts as one of modules.
    if (!HasEOAHViews(ChoiceNode)) findings.push_back(missingEoahViewInFinalNodeForSpecificArchetypes);
    return OrValid(findings);
}

// Throws instead of returning a finding, so a caller cannot treat this archetype like the others.
Findings MixedProgressionWithMultipleChoiceGroupArchetype::CheckDerivedGraphValidity() const {
    throw NotImplementedException("An instruction graph with more than one choice group is not supported.");
}

std::shared_ptr<StandardProgressionArchetype> StandardProgressionArchetypeFactory::Create() const {
    // Tested first because the two tests overlap: two plain nodes joined by a single edge pass
    // both and count as non-linear.
    if (CheckIfGraphIsNonLinear()) return std::make_shared<NonLinearProgressionArchetype>(_graph);
    if (CheckIfGraphIsLinear()) return std::make_shared<LinearProgressionArchetype>(_graph);
    return std::make_shared<MixedProgressionWithoutChoiceGroupArchetype>(_graph);
}

bool StandardProgressionArchetypeFactory::CheckIfGraphIsNonLinear() const {
    const auto edges = GetDependencies(_graph);
    // True when all edges end in the same node. With A to C and B to C, C has 2 of 2 edges; with A
    // to B and B to C, B has only 1 of 2. A graph without edges fails.
    return !edges.empty() && PredecessorsInRoot(_graph, edges.front().Successor).size() == edges.size();
}

// Linear means that no child has more than one edge in or out. Nothing asks for the children to be
// connected, so a graph without edges can pass.
bool StandardProgressionArchetypeFactory::CheckIfGraphIsLinear() const {
    const auto children = GetChildren(_graph);
    NodeList modulesAndFeeders;
    for (auto* choice : Filter(children, IsModuleChoice)) {
        modulesAndFeeders.push_back(choice);
        // The nodes that lead into a module choice are accepted whatever their kind; other
        // children must be BI nodes.
        Append(modulesAndFeeders, PredecessorsInRoot(_graph, choice));
    }

    const auto edges = GetDependencies(_graph);
    return std::ranges::all_of(children, [&](MekLib::BaseNode* child) {
        return (child->Is<MekLib::BINode>() || Contains(modulesAndFeeders, child)) &&
               std::ranges::count(edges, child, &MekLib::Dependency::Successor) < 2 &&
               std::ranges::count(edges, child, &MekLib::Dependency::Predecessor) < 2;
    });
}

} // namespace QudaPlatform
