#pragma once

#include <functional>

#include "single-user/progress/SkuProgressSettings.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace QudaPlatform {

/// Joins each assembly path to one path that it continues, so that the builder sees one hotspot for both.
class AssemblyGrouping {
public:
    /// Null for a path without a record.
    using RecordOf = std::function<PathProgress(const MekLib::BINode*)>;

    AssemblyGrouping(MekLib::GraphNode* graph, BINodeList assemblyNodes, RecordOf recordOf);

    /// The members of each hotspot: first the groups, then the paths that stand alone. An assembly path that has
    /// several open predecessors is in none.
    const std::vector<BINodeList>& Groups() const { return _groups; }

private:
    BINodeList GetFirstLevelAssemblyNodes() const;
    BINodeList GetNextLevelAssemblyNodes(const BINodeList& previousTier, const BINodeList& nested) const;
    void SetupAssemblyNodes(const BINodeList& tier);
    MekLib::BINode* GetContinuedNode(const MekLib::BINode* assemblyNode) const;
    void AddToNodeGrouping(MekLib::BINode* predecessor, MekLib::BINode* continuation);
    bool FollowsAnyOf(const MekLib::BINode* node, const BINodeList& others) const;

    const DependencyList _dependencies;
    const BINodeList _assemblyNodes;
    const RecordOf _recordOf;
    std::vector<BINodeList> _groups;
    BINodeList _visited;
};

} // namespace QudaPlatform
