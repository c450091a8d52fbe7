/*
 * Answers which paths are locked, in what order they come and which options were chosen, from the
 * instruction graph and the saved progress. A path is first matched to its graph node by pointer.
 * AreDependenciesCompleted then climbs from that node through its enclosing groups, while
 * IsCompleted descends into each predecessor. ChoiceMade writes to the same choice progress that
 * IsCompleted and WasChosen read, so a new choice affects the next query; no results are cached
 * here.
 */
#include "single-user/progress/BIFlowProgressImplementation.h"

#include "content/product/SubModelInfo.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/flow/GraphNodeExtensions.h"

namespace QudaPlatform {
namespace {

using MekLib::BaseNode;
using MekLib::BINode;
using MekLib::Dependency;
using Names = IProgressLockImplementation::Names;

// Null when there is no sub-model, no instructions or no graph. Callers pass that null straight on
// to GetAllNodes and GetDependencies.
MekLib::GraphNode* GraphOf(SubModelInfo* subModel) {
    const auto instructions = subModel ? subModel->BuildingExperience() : nullptr;
    return instructions ? instructions->Graph : nullptr;
}

// A path outside the graph gives null, which callers take as not locked, not chosen and without
// neighbours.
const BINode* NodeOf(SubModelInfo* subModel, const MekLib::SubBuild* path) {
    for (const BINode* node : GetAllNodes<BINode>(GraphOf(subModel)))
        if (node->BI && node->BI->RootSubBuild == path) return node;
    return nullptr;
}

Names PathNamesIn(BaseNode* node) {
    Names names;
    for (const BINode* inside : GetAllNodes<BINode>(node))
        if (inside->BI) names.push_back(inside->BI->RootSubBuild->Name.value_or(""));
    // A path without a name still adds an empty entry.
    return names;
}

/// The paths at the far end of the top-level dependencies whose near end holds the path.
Names Neighbours(SubModelInfo* subModel, const MekLib::SubBuild* path, BaseNode* Dependency::* nearEnd,
                 BaseNode* Dependency::* farEnd) {
    // The two member pointers choose the direction, so one search serves both predecessors and
    // successors. A path inside a group also gets the neighbours of that group.
    const BINode* node = NodeOf(subModel, path);
    Names names;
    for (const Dependency& dependency : GetDependencies(GraphOf(subModel)))
        if (node && EqualsOrContains(dependency.*nearEnd, node)) Append(names, PathNamesIn(dependency.*farEnd));
    return names;
}

/// How long the chain of first predecessors is. A cycle ends it at the number of dependencies.
int DepthOf(Dependency dependency, const DependencyList& all) {
    for (int depth = 0;; ++depth) {
        const auto earlier = std::ranges::find(all, dependency.Predecessor, &Dependency::Successor);
        if (earlier == all.end() || depth == Count(all)) return depth;
        dependency = *earlier;
    }
}

Names OrderOf(const MekLib::GraphNode* graph) {
    const DependencyList all = GetDependencies(graph);
    // The sort works on a copy because its key searches the full list, which must not be
    // rearranged meanwhile.
    DependencyList sorted = all;
    // Being stable, the sort leaves dependencies of equal depth in the graph's own order. B to C
    // followed by A to B becomes A to B, B to C, and B is then listed once although it occurs in
    // both.
    std::ranges::stable_sort(sorted, {}, [&all](const Dependency& dependency) { return DepthOf(dependency, all); });
    OrderedSet<std::string> names;
    for (const auto& [predecessor, successor] : sorted)
        for (BaseNode* node : {predecessor, successor})
            for (const std::string& name : PathNamesIn(node)) names.insert(name);
    return ToVector(names);
}

// IsCompleted treats such a path as done even without a progress record, so it does not hold up
// its successors.
bool OnlyShowsTheFinishedModel(const BINode& node) {
    const auto steps = GetChronologicalSteps(&node);
    return steps.size() == 1 && steps.front()->EndOnHighViews.size() == 1;
}

} // namespace

BIFlowProgressImplementation::BIFlowProgressImplementation(std::vector<Ref<SubModelInfo>> subModelInfos,
                                                           Ref<ISkuProgressController> skuProgressController)
    : _subModelInfos(std::move(subModelInfos)), _skuProgressController(std::move(skuProgressController)) {}

bool BIFlowProgressImplementation::IsLocked(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    const BINode* node = NodeOf(subModel, subBuild);
    return node && !AreDependenciesCompleted(subModel, *node);
}

// A node also waits for whatever its enclosing groups wait for. If X leads to group G, a path in G
// stays locked until X is completed, even when nothing inside G comes before it. The climb ends at
// the node that has no parent group.
bool BIFlowProgressImplementation::AreDependenciesCompleted(const SubModelInfo* subModel, const BaseNode& node) const {
    const MekLib::GraphNode* group = GetParentGraphNode(&node);
    if (!group) return true;
    // An alternative waits for what its choice waits for.
    const std::string& key = (node.Parent == group ? node : *node.Parent).PersistentId;
    for (const auto& [predecessor, successor] : GetDependencies(group))
        if (successor && successor->PersistentId == key && !IsCompleted(subModel, predecessor)) return false;
    return AreDependenciesCompleted(subModel, *group);
}

bool BIFlowProgressImplementation::IsCompleted(const SubModelInfo* subModel, const BaseNode* node) const {
    // A dependency without a predecessor holds nothing back.
    if (!node) return true;
    if (const auto* path = node->As<BINode>()) {
        if (OnlyShowsTheFinishedModel(*path)) return true;
        const PathProgress record =
            path->BI ? _skuProgressController->GetPathProgress(subModel, path->BI->RootSubBuild) : nullptr;
        return record && record->IsCompleted();
    }
    const auto children = GetChildren(node);
    // A group needs all its children completed, so an empty group counts as completed.
    if (!node->Is<MekLib::ChoiceNode>())
        return std::ranges::all_of(children, [&](const BaseNode* child) { return IsCompleted(subModel, child); });

    const auto& choices = _skuProgressController->GetChoiceProgress().Choices;
    const auto choice = std::ranges::find(choices, node->PersistentId, &ChoiceProgressSettings::Choice::Identifier);
    // Until an option is recorded, the choice is open and blocks what follows it.
    if (choice == choices.end()) return false;
    const auto chosen = std::ranges::find(children, choice->ChosenOption, &BaseNode::PersistentId);
    // Only the chosen option has to be completed; the others are ignored. A recorded option that
    // is not among the children counts as completed.
    return chosen == children.end() || IsCompleted(subModel, *chosen);
}

Names BIFlowProgressImplementation::GetOrderedByDependency() const {
    Names names;
    // Each sub-model is ordered by itself, and the results follow one another in the order of the
    // sub-models.
    for (SubModelInfo* subModel : _subModelInfos) Append(names, OrderOf(GraphOf(subModel)));
    return names;
}

Names BIFlowProgressImplementation::GetPredecessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    // The path is the waiting side here, so its near end is the successor.
    return Neighbours(subModel, subBuild, &Dependency::Successor, &Dependency::Predecessor);
}

Names BIFlowProgressImplementation::GetSuccessors(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    return Neighbours(subModel, subBuild, &Dependency::Predecessor, &Dependency::Successor);
}

bool BIFlowProgressImplementation::HasDependencies() const {
    return std::ranges::any_of(_subModelInfos,
                               [](SubModelInfo* subModel) { return !GetDependencies(GraphOf(subModel)).empty(); });
}

// Takes the identifier of the option, not of the choice; the choice is found as the option's
// parent. An unknown identifier, or a node that is not directly under a choice, changes nothing.
void BIFlowProgressImplementation::ChoiceMade(const std::string& choiceIdentifier) {
    NodeList nodes;
    for (SubModelInfo* subModel : _subModelInfos) nodes = GetAllNodes<BaseNode>(GraphOf(subModel), std::move(nodes));
    const auto chosen = std::ranges::find(nodes, choiceIdentifier, &BaseNode::PersistentId);
    const auto* choiceNode = chosen == nodes.end() ? nullptr : NodeAs<MekLib::ChoiceNode>((*chosen)->Parent);
    if (!choiceNode) return;

    // Must stay a reference, so that the edits below reach the controller's progress and not a
    // copy.
    auto& choices = _skuProgressController->GetChoiceProgress().Choices;
    const auto earlier =
        std::ranges::find(choices, choiceNode->PersistentId, &ChoiceProgressSettings::Choice::Identifier);
    // Keeps one entry per choice. Taking option X of choice C stores C with X, and taking Y later
    // changes that entry to Y.
    if (earlier == choices.end())
        choices.push_back({choiceNode->PersistentId, choiceIdentifier});
    else
        earlier->ChosenOption = choiceIdentifier;
}

// Compares the path's own node with the recorded options, so a path nested inside a chosen group
// is not itself reported as chosen.
bool BIFlowProgressImplementation::WasChosen(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const {
    const BINode* node = NodeOf(subModel, subBuild);
    const auto& choices = _skuProgressController->GetChoiceProgress().Choices;
    return node && Contains(Map(choices, &ChoiceProgressSettings::Choice::ChosenOption), node->PersistentId);
}

} // namespace QudaPlatform
