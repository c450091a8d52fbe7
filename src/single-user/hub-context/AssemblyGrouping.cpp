/*
 * Groups a graph's nodes so that an assembly node joins the predecessor it continues. Assembly
 * nodes are handled in tiers, first those that directly follow no other assembly node, then those
 * that follow the tier before, so that a later one can find the group its predecessor has already
 * joined. Afterwards groups made up of assembly nodes alone are dropped, and other nodes with a
 * record that nothing continues get a group to themselves.
 */
#include "single-user/hub-context/AssemblyGrouping.h"

#include <algorithm>

#include "engine/core/Collections.h"

namespace QudaPlatform {

using MekLib::BINode;

AssemblyGrouping::AssemblyGrouping(MekLib::GraphNode* graph, BINodeList assemblyNodes, RecordOf recordOf)
    : _dependencies(GetAllDependencies(graph)),
      _assemblyNodes(std::move(assemblyNodes)),
      _recordOf(std::move(recordOf)) {
    BINodeList nested = _assemblyNodes;
    for (BINodeList tier = GetFirstLevelAssemblyNodes(); !tier.empty();
         tier = GetNextLevelAssemblyNodes(tier, nested)) {
        // Removing the tier before the next one is chosen means that no node is handled twice, and
        // that the loop ends even if nodes follow each other in a circle.
        std::erase_if(nested, [&](BINode* node) { return Contains(tier, node); });
        SetupAssemblyNodes(tier);
    }

    const auto isAssembly = [this](BINode* node) { return Contains(_assemblyNodes, node); };
    // Such a group arises when A2 continues A1 and A1 itself continues nothing: {A1, A2} has no
    // ordinary node to belong to.
    std::erase_if(_groups, [&](const BINodeList& group) { return std::ranges::all_of(group, isAssembly); });
    for (BINode* node : GetAllBINodes(graph))
        if (_recordOf(node) && !isAssembly(node) && !Contains(_visited, node)) _groups.push_back({node});
}

BINodeList AssemblyGrouping::GetFirstLevelAssemblyNodes() const {
    return Filter(_assemblyNodes, [this](const BINode* node) { return !FollowsAnyOf(node, _assemblyNodes); });
}

BINodeList AssemblyGrouping::GetNextLevelAssemblyNodes(const BINodeList& previousTier, const BINodeList& nested) const {
    return Filter(nested, [&](const BINode* node) { return FollowsAnyOf(node, previousTier); });
}

void AssemblyGrouping::SetupAssemblyNodes(const BINodeList& tier) {
    for (BINode* assemblyNode : tier)
        if (BINode* continued = GetContinuedNode(assemblyNode)) AddToNodeGrouping(continued, assemblyNode);
}

/// The only predecessor that is still open or, when all are completed, the one that was worked on last.
BINode* AssemblyGrouping::GetContinuedNode(const BINode* assemblyNode) const {
    const BINodeList predecessors = GetDirectPredecessorBINodes(assemblyNode, _dependencies);
    if (predecessors.empty()) return nullptr;

    const BINodeList open = Filter(predecessors, [this](const BINode* node) {
        const PathProgress record = _recordOf(node);
        // A predecessor without a record counts as open.
        return !record || !record->IsCompleted();
    });
    // With two or more open the choice is ambiguous, and the assembly node joins no group.
    if (!open.empty()) return open.size() == 1 ? open.front() : nullptr;

    // Reads the records without a null check, which holds because each predecessor has a completed
    // record by now. On equal times the first one wins.
    const auto LastAccessedDataComparison = [this](const BINode* x, const BINode* y) {
        return _recordOf(x)->lastActivity < _recordOf(y)->lastActivity;
    };
    return std::ranges::max(predecessors, LastAccessedDataComparison);
}

void AssemblyGrouping::AddToNodeGrouping(BINode* predecessor, BINode* continuation) {
    _visited.push_back(predecessor);
    // If N is continued by A1 and A1 by A2, the second call finds {N, A1} and extends it to {N,
    // A1, A2}.
    for (BINodeList& group : _groups)
        if (Contains(group, predecessor)) return group.push_back(continuation);
    _groups.push_back({predecessor, continuation});
}

bool AssemblyGrouping::FollowsAnyOf(const BINode* node, const BINodeList& others) const {
    return std::ranges::any_of(GetDirectPredecessorBINodes(node, _dependencies),
                               [&](BINode* predecessor) { return Contains(others, predecessor); });
}

} // namespace QudaPlatform
