/*
 * Answers questions about the instruction graph, a tree of groups, choices and instructions in
 * which each group also holds edges between nodes. Tree queries go down through GetChildren, while
 * edge queries work on a list of edges that the caller gathers first, from one group or from all
 * of them. An edge on a group also holds for what is inside it, so the connection queries climb
 * through Parent when they look for edges. The end-on-a-high queries build on each other, from the
 * last step of an instruction to the end node of a group and then to the alternatives of a choice.
 */
#include "timeline-data/flow/GraphNodeExtensions.h"

#include <algorithm>
#include <unordered_set>

namespace QudaPlatform {
namespace {

using MekLib::BaseNode;
using MekLib::BINode;
using MekLib::ChoiceNode;
using MekLib::Dependency;
using MekLib::GraphNode;

bool IsComplete(const Dependency& edge) { return edge.Predecessor && edge.Successor; }

// The completeness test comes first, so a null node never matches the missing end of an edge.
bool Touches(const Dependency& edge, const BaseNode* node) {
    return IsComplete(edge) && (edge.Predecessor == node || edge.Successor == node);
}

// Children come before their parent, the reverse of GetAllNodes. The node must not be null,
// because it is added unchecked; callers pass the ends of complete edges.
void AddNodeAndChildren(NodeList& list, BaseNode* node) {
    for (auto* child : GetChildren(node)) AddNodeAndChildren(list, child);
    list.push_back(node);
}

/// Follows the edges in one direction, never entering a node that it is already inside of.
class ChainWalk {
public:
    using End = BaseNode* Dependency::*;

    // The edges are kept by reference, so the list must outlive the walk. The two member pointers
    // set the direction.
    ChainWalk(const DependencyList& edges, End from, End to) : _edges(edges), _from(from), _to(to) {}

    // Callable only on a temporary, because it moves the result out and leaves the walk spent.
    NodeList From(BaseNode* node) && {
        Visit(node);
        return std::move(_found);
    }

private:
    void Visit(BaseNode* node) {
        // _path holds only the nodes on the current route, not every node seen. That ends a cycle
        // but lets a node be reached by several routes: for A to B, A to C, B to D and C to D, the
        // successors of A come out as B, D, C, D.
        if (!node || !_path.insert(node).second) return;
        bool hasEdge = false;
        for (const auto& edge : _edges) {
            if (!IsComplete(edge) || edge.*_from != node) continue;
            // Set before the cycle test, so a node whose only edge closes a cycle still counts as
            // having one and does not climb to its parent.
            hasEdge = true;
            if (_path.contains(edge.*_to)) continue;
            AddNodeAndChildren(_found, edge.*_to);
            Visit(edge.*_to);
        }
        // A node without an edge in this direction takes over those of its parent. The parent
        // itself is not added to the result.
        if (!hasEdge) Visit(node->Parent);
        _path.erase(node);
    }

    const DependencyList& _edges;
    End _from;
    End _to;
    std::unordered_set<const BaseNode*> _path;
    NodeList _found;
};

} // namespace

std::span<MekLib::Step* const> BiNodeExtensions::GetChronologicalSteps(const BINode* biNode) {
    if (!biNode || !biNode->BI) return {};
    return biNode->BI->ChronologicalSteps;
}

bool BiNodeExtensions::HasEOAHView(const BINode* biNode) { return GetEOAHStep(biNode) != nullptr; }

MekLib::View* BiNodeExtensions::GetEOAHView(const BINode* biNode) {
    const auto* step = GetEOAHStep(biNode);
    // GetEOAHStep returns only a step that has such views, so back() is valid here. With several
    // views the last one is used.
    return step ? step->EndOnHighViews.back()->View : nullptr;
}

MekLib::Step* BiNodeExtensions::GetEOAHStep(const BINode* biNode) {
    const auto steps = GetChronologicalSteps(biNode);
    return steps.empty() || steps.back()->EndOnHighViews.empty() ? nullptr : steps.back();
}

std::span<BaseNode* const> GraphNodeExtensions::GetChildren(const BaseNode* node) {
    if (!node) return {};
    if (const auto* group = node->As<GraphNode>()) return group->Children;
    if (const auto* choice = node->As<ChoiceNode>()) return choice->Children;
    return {};
}

DependencyList GraphNodeExtensions::GetDependencies(const GraphNode* graphNode) {
    return graphNode ? Filter(graphNode->Dependencies, IsComplete) : DependencyList();
}

DependencyList GraphNodeExtensions::GetAllDependencies(BaseNode* rootNode) {
    DependencyList edges;
    for (const auto* group : GetAllNodes<GraphNode>(rootNode)) Append(edges, GetDependencies(group));
    return edges;
}

NodeList GraphNodeExtensions::GetStartNodes(const DependencyList& dependencies) {
    const auto edges = Filter(dependencies, IsComplete);
    // The set starts with all successors and then also takes each predecessor that is accepted, so
    // one insert rejects both non-starts and repeats. Edges A to B, A to C and B to D give just A;
    // a pure cycle gives nothing.
    std::unordered_set<const BaseNode*> excluded;
    for (const auto& edge : edges) excluded.insert(edge.Successor);
    return Filter(Map(edges, &Dependency::Predecessor), [&](auto* node) { return excluded.insert(node).second; });
}

BINodeList GraphNodeExtensions::GetAllBINodes(BaseNode* baseNode) {
    BINodeList biNodes;
    if (baseNode) GetAllBINodes({&baseNode, 1}, biNodes);
    return biNodes;
}

void GraphNodeExtensions::GetAllBINodes(std::span<BaseNode* const> nodeChildren, BINodeList& biNodes) {
    // For the children a, a choice of b and c, and a group of d, the order is d, b, c, a.
    for (const auto type : {MekLib::NodeType::GraphNode, MekLib::NodeType::ChoiceNode}) {
        for (const auto* node : nodeChildren) {
            if (node->Type == type) GetAllBINodes(GetChildren(node), biNodes);
        }
    }
    for (auto* node : nodeChildren) {
        if (auto* biNode = node->As<BINode>()) biNodes.push_back(biNode);
    }
}

BINodeList GraphNodeExtensions::GetAllBINodesWithSteps(BaseNode* node) {
    return Filter(GetAllBINodes(node), [](const auto* biNode) { return GetChronologicalSteps(biNode).size() > 1; });
}

BaseNode* GraphNodeExtensions::GetLastDependencyNode(const GraphNode* graphNode) {
    const auto edges = GetDependencies(graphNode);
    for (const auto& edge : edges) {
        const auto continuesIt = [&](const auto& other) {
            // Comparing addresses keeps an edge from a node to itself from counting as its own
            // continuation.
            return &other != &edge && other.Predecessor == edge.Successor;
        };
        // For A to B and B to C, B is passed over because the second edge continues it, and C is
        // returned. A group without edges, or with only a cycle, has no end node, even if it holds
        // a single instruction.
        if (edge.Successor->Parent && std::ranges::none_of(edges, continuesIt)) return edge.Successor;
    }
    return nullptr;
}

BINode* GraphNodeExtensions::GetEOAHBINode(const GraphNode* graphNode) {
    // An end node that is itself a group or a choice gives null; the search does not go into it.
    auto* end = NodeAs<BINode>(GetLastDependencyNode(graphNode));
    return BiNodeExtensions::HasEOAHView(end) ? end : nullptr;
}

bool GraphNodeExtensions::HasEOAHView(const GraphNode* graphNode) { return GetEOAHBINode(graphNode) != nullptr; }

std::pair<MekLib::Step*, MekLib::EndOnHighView*>
GraphNodeExtensions::GetEOAHViewAndStepInfo(const GraphNode* graphNode) {
    auto* step = GetEOAHStep(GetEOAHBINode(graphNode));
    return {step, step ? step->EndOnHighViews.back() : nullptr};
}

ChoiceNode* GraphNodeExtensions::GetRootChoiceNode(const GraphNode* graphNode) {
    // Only a node without a parent is a root.
    if (!graphNode || graphNode->Parent) return nullptr;
    const auto choices = Filter(graphNode->Children, &BaseNode::Is<ChoiceNode>);
    return NodeAs<ChoiceNode>(choices.size() == 1 ? choices.front() : GetLastDependencyNode(graphNode));
}

bool GraphNodeExtensions::HasRootChoice(const GraphNode* graphNode) { return GetRootChoiceNode(graphNode) != nullptr; }

bool GraphNodeExtensions::EqualsOrContains(const BaseNode* baseNode, const BINode* biNode) {
    if (!baseNode || !biNode) return false;
    // Instructions match by id and not by address. Groups and choices are never compared
    // themselves, only the instructions inside them.
    if (baseNode->Is<BINode>()) return baseNode->PersistentId == biNode->PersistentId;
    return std::ranges::any_of(GetChildren(baseNode), [&](auto* child) { return EqualsOrContains(child, biNode); });
}

GraphNode* GraphNodeExtensions::GetParentGraphNode(const BaseNode* node) { return GetParentNode<GraphNode>(node); }

bool GraphNodeExtensions::IsConnected(const BaseNode* node, const DependencyList& allDependencies) {
    // Taken over the whole list before the climb, because the exception for choices applies only
    // when no complete edge exists at all.
    const bool hasEdges = std::ranges::any_of(allDependencies, IsComplete);
    for (; node; node = node->Parent) {
        if (!hasEdges && node->Is<ChoiceNode>()) return true;
        if (std::ranges::any_of(allDependencies, [&](const auto& edge) { return Touches(edge, node); })) return true;
    }
    return false;
}

NodeList GraphNodeExtensions::GetAllConnectedNodes(BaseNode* node, const DependencyList& allDependencies) {
    if (!node) return {};
    // The ancestors' relations are gathered first, since an edge on a group also relates the nodes
    // inside it.
    auto nodes = GetAllConnectedNodes(node->Parent, allDependencies);
    for (const auto& edge : allDependencies) {
        if (!Touches(edge, node)) continue;
        // From here each walk keeps its direction, so two nodes that merely share a predecessor do
        // not become related.
        if (edge.Successor == node) {
            AddNodeAndChildren(nodes, edge.Predecessor);
            Append(nodes, GetAllPredecessorNodes(edge.Predecessor, allDependencies));
        } else {
            AddNodeAndChildren(nodes, edge.Successor);
            Append(nodes, GetAllSuccessorNodes(edge.Successor, allDependencies));
        }
    }
    // Walks from different edges and levels can find the same node, so the repeats are removed at
    // the end.
    return OrderedSet<BaseNode*>(nodes.begin(), nodes.end()).values_container();
}

NodeList GraphNodeExtensions::GetAllPredecessorNodes(BaseNode* node, const DependencyList& allDependencies) {
    return ChainWalk(allDependencies, &Dependency::Successor, &Dependency::Predecessor).From(node);
}

NodeList GraphNodeExtensions::GetAllSuccessorNodes(BaseNode* node, const DependencyList& allDependencies) {
    return ChainWalk(allDependencies, &Dependency::Predecessor, &Dependency::Successor).From(node);
}

BINodeList GraphNodeExtensions::GetDirectPredecessorBINodes(const BaseNode* node,
                                                            const DependencyList& allDependencies) {
    if (!node) return {};
    const auto incoming =
        Filter(allDependencies, [&](const auto& edge) { return IsComplete(edge) && edge.Successor == node; });
    // The nearest level that has incoming edges decides, and levels above it are not added.
    if (incoming.empty()) return GetDirectPredecessorBINodes(node->Parent, allDependencies);

    BINodeList predecessors;
    for (const auto& edge : incoming) {
        // Only a choice that is itself the predecessor is skipped. One nested in a predecessor
        // group still contributes, as do all the other instructions of that group.
        if (!edge.Predecessor->Is<ChoiceNode>()) Append(predecessors, GetAllBINodes(edge.Predecessor));
    }
    return predecessors;
}

BINodeList ChoiceNodeExtensions::GetEOAHBiNodes(const ChoiceNode* choiceNode) {
    BINodeList endings;
    for (auto* child : GetChildren(choiceNode)) {
        const auto countBefore = endings.size();
        if (const auto* nested = child->As<ChoiceNode>()) {
            Append(endings, GetEOAHBiNodes(nested));
        } else if (auto* ending = GetEoahForChoice(child)) {
            endings.push_back(ending);
        }
        // An alternative that added nothing voids the whole result. If the first of two
        // alternatives has an ending and the second has none, the one already found is dropped. An
        // empty result from a nested choice spreads upwards in the same way.
        if (endings.size() == countBefore) return {};
    }
    return endings;
}

bool ChoiceNodeExtensions::HasEOAHViews(const ChoiceNode* choiceNode) { return !GetEOAHBiNodes(choiceNode).empty(); }

EoahNodeMap ChoiceNodeExtensions::GetEoahForChoices(const ChoiceNode* choiceNode) {
    EoahNodeMap endings;
    // Unlike GetEOAHBiNodes, this keeps partial results: every alternative gets an entry, null if
    // it has no ending.
    for (auto* child : GetChildren(choiceNode)) endings[child] = GetEoahForChoice(child);
    return endings;
}

BINode* ChoiceNodeExtensions::GetEoahForChoice(BaseNode* childNode) {
    if (auto* biNode = NodeAs<BINode>(childNode)) return HasEOAHView(biNode) ? biNode : nullptr;
    return GetEOAHBINode(NodeAs<GraphNode>(childNode));
}

bool ChoiceNodeExtensions::IsModulizeChoiceNode(const ChoiceNode* choiceNode) {
    // One alternative that does not qualify makes this a choice between building paths, and so
    // does a null first instruction. A choice without alternatives passes.
    return std::ranges::all_of(GetChildren(choiceNode),
                               [](auto* child) { return CanBeModulizeOptionNode(GetFirstBIInDependencyChain(child)); });
}

BINode* ChoiceNodeExtensions::GetFirstBIInDependencyChain(BaseNode* node) {
    if (auto* biNode = NodeAs<BINode>(node)) return biNode;
    // Edges of nested groups count too. If group G leads to c and inside G a leads to b, both G
    // and a are starts, so the result is null.
    const auto startNodes = GetStartNodes(GetAllDependencies(node));
    if (startNodes.size() != 1) return nullptr;
    const auto biNodes = GetAllNodes<BINode>(startNodes.front());
    return biNodes.size() == 1 ? biNodes.front() : nullptr;
}

bool ChoiceNodeExtensions::CanBeModulizeOptionNode(const BINode* biNode) {
    const auto steps = GetChronologicalSteps(biNode);
    // The size test must come first, as front() needs a step.
    return steps.size() == 1 && steps.front()->ExtraViews.size() == 1;
}

std::vector<ChoiceNode*> ChoiceNodeExtensions::GetChoiceGroups(BaseNode* rootNode) {
    return Filter(GetAllNodes<ChoiceNode>(rootNode), [](const auto* choice) { return !IsModulizeChoiceNode(choice); });
}

} // namespace QudaPlatform
