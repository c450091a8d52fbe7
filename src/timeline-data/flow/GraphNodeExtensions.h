#pragma once

#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "timeline-data/ModelTypes.h"

// Queries over the instruction graph. All of them accept a null node, ignore an edge that lacks an end, and end on a
// cyclic graph. "EOAH" is the end-on-a-high view, which presents a finished model.

namespace QudaPlatform {

using NodeList = std::vector<MekLib::BaseNode*>;
using BINodeList = std::vector<MekLib::BINode*>;
using DependencyList = std::vector<MekLib::Dependency>;

inline namespace BiNodeExtensions {

/// The steps of the node's instruction in building order; none for a node without an instruction.
std::span<MekLib::Step* const> GetChronologicalSteps(const MekLib::BINode* biNode);
/// Only the instruction's last step counts.
bool HasEOAHView(const MekLib::BINode* biNode);
MekLib::View* GetEOAHView(const MekLib::BINode* biNode);
MekLib::Step* GetEOAHStep(const MekLib::BINode* biNode);

} // namespace BiNodeExtensions

inline namespace GraphNodeExtensions {

/// The node if it is a `T`, else null.
template <class T>
T* NodeAs(MekLib::BaseNode* node) {
    if constexpr (std::is_same_v<T, MekLib::BaseNode>) {
        return node;
    } else {
        return node ? node->As<T>() : nullptr;
    }
}

/// The children of a group or a choice.
std::span<MekLib::BaseNode* const> GetChildren(const MekLib::BaseNode* node);
/// The group's own edges.
DependencyList GetDependencies(const MekLib::GraphNode* graphNode);
/// The edges of every group in and under the node.
DependencyList GetAllDependencies(MekLib::BaseNode* rootNode);
/// The distinct predecessors that are no edge's successor.
NodeList GetStartNodes(const DependencyList& dependencies);

/// In document order, each node before its children, appended to `nodes`.
template <class T>
std::vector<T*> GetAllNodes(MekLib::BaseNode* rootNode, std::vector<T*> nodes = {}) {
    if (auto* match = NodeAs<T>(rootNode)) nodes.push_back(match);
    for (auto* child : GetChildren(rootNode)) nodes = GetAllNodes<T>(child, std::move(nodes));
    return nodes;
}

/// In group order: on each level first what is in groups, then what is in choices, then the level's own nodes.
BINodeList GetAllBINodes(MekLib::BaseNode* baseNode);
void GetAllBINodes(std::span<MekLib::BaseNode* const> nodeChildren, BINodeList& biNodes);
/// Those with two steps or more; a single step is only an add-on module or a finished-model view.
BINodeList GetAllBINodesWithSteps(MekLib::BaseNode* node);

/// The node at which the group's own chain of edges ends; of several such, the first.
MekLib::BaseNode* GetLastDependencyNode(const MekLib::GraphNode* graphNode);
/// The group's end node, if it is an instruction that ends on a high.
MekLib::BINode* GetEOAHBINode(const MekLib::GraphNode* graphNode);
bool HasEOAHView(const MekLib::GraphNode* graphNode);
std::pair<MekLib::Step*, MekLib::EndOnHighView*> GetEOAHViewAndStepInfo(const MekLib::GraphNode* graphNode);

/// The root's only choice, or else its end node if that is a choice. Null for any other group.
MekLib::ChoiceNode* GetRootChoiceNode(const MekLib::GraphNode* graphNode);
bool HasRootChoice(const MekLib::GraphNode* graphNode);

bool EqualsOrContains(const MekLib::BaseNode* baseNode, const MekLib::BINode* biNode);

/// The nearest ancestor that is a `T` and passes `condition(T*)`.
template <class T, class Condition>
T* GetParentNodeWithCondition(const MekLib::BaseNode* node, Condition condition) {
    for (auto* ancestor = node ? node->Parent : nullptr; ancestor; ancestor = ancestor->Parent) {
        if (auto* match = NodeAs<T>(ancestor); match && condition(match)) return match;
    }
    return nullptr;
}

template <class T>
T* GetParentNode(const MekLib::BaseNode* node) {
    return GetParentNodeWithCondition<T>(node, [](const T*) { return true; });
}

MekLib::GraphNode* GetParentGraphNode(const MekLib::BaseNode* node);

/// The node or an ancestor is an end of an edge; or, in a graph without any edge, is a choice.
bool IsConnected(const MekLib::BaseNode* node, const DependencyList& allDependencies);
/// The distinct nodes that a chain of edges relates to the node or to an ancestor, with their descendants.
NodeList GetAllConnectedNodes(MekLib::BaseNode* node, const DependencyList& allDependencies);
/// With descendants and repeats. A node without an incoming edge inherits the predecessors of its parent.
NodeList GetAllPredecessorNodes(MekLib::BaseNode* node, const DependencyList& allDependencies);
NodeList GetAllSuccessorNodes(MekLib::BaseNode* node, const DependencyList& allDependencies);
/// The instructions one edge before the node; a choice contributes none.
BINodeList GetDirectPredecessorBINodes(const MekLib::BaseNode* node, const DependencyList& allDependencies);

} // namespace GraphNodeExtensions

/// From each alternative of a choice to the instruction that ends it on a high, or to null.
using EoahNodeMap = OrderedMap<MekLib::BaseNode*, MekLib::BINode*>;

inline namespace ChoiceNodeExtensions {

using GraphNodeExtensions::GetAllBINodesWithSteps;

/// All or nothing: empty unless every alternative, those of nested choices included, ends on a high.
BINodeList GetEOAHBiNodes(const MekLib::ChoiceNode* choiceNode);
bool HasEOAHViews(const MekLib::ChoiceNode* choiceNode);
EoahNodeMap GetEoahForChoices(const MekLib::ChoiceNode* choiceNode);
/// Does not look into a nested choice.
MekLib::BINode* GetEoahForChoice(MekLib::BaseNode* childNode);

/// Whether the choice is between add-on modules rather than between building paths.
bool IsModulizeChoiceNode(const MekLib::ChoiceNode* choiceNode);
/// Null unless exactly one instruction comes first.
MekLib::BINode* GetFirstBIInDependencyChain(MekLib::BaseNode* node);
/// A single step with a single extra view.
bool CanBeModulizeOptionNode(const MekLib::BINode* biNode);
/// The choices between building paths in and under a node, in document order.
std::vector<MekLib::ChoiceNode*> GetChoiceGroups(MekLib::BaseNode* rootNode);

} // namespace ChoiceNodeExtensions

} // namespace QudaPlatform
