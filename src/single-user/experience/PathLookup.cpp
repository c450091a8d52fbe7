/*
 * Resolves stored names, ids and graph nodes to a sub-model and one of its paths, and picks the
 * stories that go with a path. Look-ups by id come before those by name, so renamed content is
 * still found and content with a new id can be found by its name. Where a sub-model has an
 * instruction graph, choices are resolved inside it; otherwise they are resolved between
 * sub-models. The functions keep no state of their own, but the two that give out opening and
 * closing stories write their claim into the progress record passed in.
 */
#include "single-user/experience/PathLookup.h"

#include "content/providers/QudaAssetProvider.h"
#include "engine/text/Strings.h"
#include "instructions/model/BuildingExperience.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform::PathLookup {
namespace {

using MekLib::BaseNode;
using MekLib::BINode;
using MekLib::GraphNode;
using MekLib::SubBuild;

/// The first of some pointers that passes the test, or null.
template <class Pointers, class Test>
auto* FirstWhere(const Pointers& pointers, Test test) {
    // Dereferencing the element and taking its address again gives a plain pointer for raw
    // pointers and Refs alike. It owns nothing, so the object must be kept alive by something
    // other than a temporary list.
    const auto match = std::ranges::find_if(pointers, test);
    return match == pointers.end() ? nullptr : &**match;
}

GraphNode* GraphOf(SubModelInfo& subModel) {
    return subModel.HasBIGraph() ? subModel.BuildingExperience()->Graph : nullptr;
}

SubBuild* PathOf(const BINode* node) { return node && node->BI ? node->BI->RootSubBuild : nullptr; }

/// The path with which an instruction, or a group of them, begins.
SubBuild* FirstPathOf(BaseNode* node) {
    const GraphNode* group = NodeAs<GraphNode>(node);
    if (!group) return PathOf(NodeAs<BINode>(node));

    // A group with dependencies begins at the start nodes of those; without them its children
    // stand in no order and all are candidates. Only a candidate that is itself an instruction
    // counts: nested groups are not searched.
    const NodeList candidates = group->Dependencies.empty() ? group->Children : GetStartNodes(group->Dependencies);
    return PathOf(NodeAs<BINode>(FirstWhere(candidates, [](BaseNode* start) { return NodeAs<BINode>(start); })));
}

// A sub-model without paths is still returned, with a null path, so the location tests as false.
PathLocation FirstPathIn(SubModelInfo* subModel) {
    const auto paths = subModel ? PathsOf(*subModel) : std::vector<SubBuild*>();
    return {subModel, paths.empty() ? nullptr : paths.front()};
}

BaseNode* PredecessorOf(const BaseNode* node, const GraphNode& graph) {
    // If several edges lead to the node, the first one listed decides. The test for null below
    // keeps an edge without a successor from matching a null node, which FindWayBackFromChoice
    // passes when no choice was found.
    const auto edge = std::ranges::find(graph.Dependencies, node, &MekLib::Dependency::Successor);
    return node && edge != graph.Dependencies.end() ? edge->Predecessor : nullptr;
}

// True for an instruction with exactly one step, when that step has high-end views: there is
// nothing to build in it.
bool OnlyPresentsTheModel(BaseNode* node) {
    const auto steps = GetChronologicalSteps(NodeAs<BINode>(node));
    return steps.size() == 1 && !steps.front()->EndOnHighViews.empty();
}

BINode* FindNodeOfTimeline(GraphNode* graph, const std::string& identifier) {
    // Nodes without a path are dropped here, which is why the tests below can read BI and the path
    // unchecked. The ids of all nodes are tried before the first name, so a name early in the
    // graph cannot hide an id further on.
    const BINodeList nodes = Filter(GetAllNodes<BINode>(graph), PathOf);
    if (BINode* byId = FirstWhere(nodes, [&](BINode* node) { return node->BI->PersistentId == identifier; }))
        return byId;
    return FirstWhere(nodes, [&](BINode* node) { return PathOf(node)->Name == identifier; });
}

SubModelInfo* FindLastSubModel(const SkuInfo& sku, const LastEntered& last) {
    // The name decides whether anything was remembered at all; an id without a name is ignored.
    // The id counts only together with its revision: a record of revision 2 does not match
    // revision 3 by id and is then looked up by name.
    if (last.SubModelName.empty()) return nullptr;
    SubModelInfo* byId = FirstWhere(sku.SubModels, [&](const SubModelInfo* subModel) {
        return subModel->VxId == last.SubModelId && subModel->Revision == last.SubModelRevision;
    });
    return byId ? byId : SubModelNamed(sku, last.SubModelName);
}

/// The host hands back an absent name as an empty one.
bool IsUnclaimed(const std::optional<std::string>& assignee) { return !assignee || assignee->empty(); }

} // namespace

SubModelInfo* SubModelNamed(const SkuInfo& sku, std::string_view name) {
    return FirstWhere(sku.SubModels, [&](const SubModelInfo* subModel) { return subModel->Name == name; });
}

SubModelInfo* GetSubModel(const SkuInfo& sku) {
    SubModelInfo* withGraph = FirstWhere(sku.SubModels, [](SubModelInfo* subModel) { return subModel->HasBIGraph(); });
    return withGraph || sku.SubModels.empty() ? withGraph : sku.SubModels.front().Get();
}

PathLocation FindLastEntered(const SkuInfo& sku, const LastEntered& last) {
    SubModelInfo* subModel = FindLastSubModel(sku, last);
    // Without a path name the result is empty even if the sub-model was found. If only the path is
    // missing, the sub-model is returned with a null path.
    if (!subModel || last.SubBuildName.empty()) return {};

    const auto paths = PathsOf(*subModel);
    SubBuild* path = nullptr;
    // A blank id is not compared, since it would match a path whose own id is blank; the name
    // decides instead.
    if (!Strings::Trim(last.SubBuildId).empty())
        path = FirstWhere(paths, [&](SubBuild* each) { return each->PersistentId == last.SubBuildId; });
    if (!path) path = FirstWhere(paths, [&](SubBuild* each) { return each->Name == last.SubBuildName; });
    return {subModel, path};
}

SubModelInfo* GetInitialSubmodel(const SkuInfo& sku, const LastEntered& lastEntered) {
    // Null unless the product has more than one sub-model and the remembered one has more than one
    // path.
    SubModelInfo* subModel = sku.SubModels.size() > 1 ? FindLastSubModel(sku, lastEntered) : nullptr;
    return subModel && PathsOf(*subModel).size() > 1 ? subModel : nullptr;
}

SubBuild* GetFirstUnlockedPath(SubModelInfo& subModel, const IProgressLockImplementation& locks) {
    const auto order = locks.GetOrderedByDependency();
    auto paths = PathsOf(subModel);
    std::ranges::stable_sort(paths, {}, [&](const SubBuild* path) { return IndexOf(order, path->Name); });
    SubBuild* open = FirstWhere(paths, [&](const SubBuild* path) { return !locks.IsLocked(&subModel, path); });
    return open ? open : FirstPathIn(&subModel).Path;
}

PathLocation GetChoicePathArgs(const SkuInfo& sku, SubModelInfo& current, const std::string& choiceIdentifier) {
    GraphNode* graph = GraphOf(current);
    if (!graph) return FirstPathIn(SubModelNamed(sku, choiceIdentifier));

    const auto isChosen = [&](const BaseNode* node) { return node->PersistentId == choiceIdentifier; };
    // An identifier that no node carries gives the current sub-model with a null path, so callers
    // must test the location, not just its sub-model.
    return {&current, FirstPathOf(FirstWhere(GetAllNodes<BaseNode>(graph), isChosen))};
}

WayBack FindWayBackFromChoice(SkuInfo& sku, SubModelInfo& current, const std::string& timelineIdentifier) {
    GraphNode* graph = GraphOf(current);
    if (!graph) {
        const DependencyGraph* subModels = sku.DependencyGraph();
        if (!subModels || subModels->BuildGraph.empty()) return {};
        return {FirstPathIn(sku.FindSubModel(subModels->BuildGraph.front().Id))};
    }

    const BINode* chosen = FindNodeOfTimeline(graph, timelineIdentifier);
    if (!chosen) return {};
    // The chosen path may sit inside a group, so the choice is matched when it contains the
    // instruction as well as when it equals it. If no choice does, the predecessor is null and
    // Target tests as false.
    const MekLib::ChoiceNode* choice = FirstWhere(GetAllNodes<MekLib::ChoiceNode>(graph),
                                                  [&](BaseNode* node) { return EqualsOrContains(node, chosen); });
    BaseNode* before = PredecessorOf(choice, *graph);
    // A node that only shows the finished model is skipped: in A, then a one-step presentation,
    // then the choice, the way back leads to A.
    if (OnlyPresentsTheModel(before)) before = PredecessorOf(before, *graph);
    return {{&current, FirstPathOf(before)}, choice};
}

// The location must have a sub-model. If A and B come before the choice, opening A makes it wait
// while B is incomplete; when A is the only such path, nothing is waited for.
bool MustChoiceWait(const PathLocation& location, const SkuProgressController& progress) {
    GraphNode* graph = GraphOf(*location.SubModel);
    std::vector<SubBuild*> pathsBefore;
    for (BaseNode* node : GetAllPredecessorNodes(GetRootChoiceNode(graph), GetAllDependencies(graph))) {
        const BINode* instruction = NodeAs<BINode>(node);
        if (GetChronologicalSteps(instruction).size() > 1) pathsBefore.push_back(PathOf(instruction));
    }

    return Contains(pathsBefore, location.Path) && std::ranges::any_of(pathsBefore, [&](const SubBuild* other) {
               // A path that has no record yet counts as incomplete.
               const PathProgress record = progress.GetPathProgress(location.SubModel, other);
               return other != location.Path && !(record && record->IsCompleted());
           });
}

// The result points into the model's own list, so it is valid only while the model lives and its
// stories stay unchanged.
const StoryData* FindStory(const EnrichmentDataModel* enrichment, const SubBuild* path) {
    if (!enrichment) return nullptr;
    const std::vector<StoryData>& stories = enrichment->Paths;
    const OptionalText id = path ? path->PersistentId : std::nullopt;

    // A path without an id matches a story without one; the empty id of an old file says nothing.
    auto story = id == "" ? stories.end() : std::ranges::find(stories, id.value_or(""), &StoryData::Uuid);
    if (story == stories.end()) story = std::ranges::find(stories, path ? path->Name : std::nullopt, &StoryData::Name);
    return story == stories.end() ? nullptr : &*story;
}

StoryItems GetPrependStoryItems(const EnrichmentDataModel* enrichment, SubmodelProgressSettings* progress,
                                const std::string& pathName) {
    if (!enrichment || enrichment->PrependStoryItems.empty() || !progress) return {};

    // A reference, so that the claim lands in the record. If "Wing" is entered first it gets the
    // story now and on each later entry, while "Tail" gets none. A model without opening items
    // returns above and leaves the story unclaimed.
    std::optional<std::string>& assignee = progress->prependStoryItemsAsignee;
    if (IsUnclaimed(assignee)) assignee = pathName;
    return assignee == pathName ? enrichment->PrependStoryItems : StoryItems();
}

StoryItems GetAppendStoryItems(const EnrichmentDataModel* enrichment, SubmodelProgressSettings* progress,
                               const std::string& pathName) {
    if (!enrichment || enrichment->AppendStoryItems.empty() || !progress) return {};

    std::optional<std::string>& assignee = progress->appendStoryItemsAsignee;
    if (IsUnclaimed(assignee)) {
        const auto left =
            Filter(progress->pathsProgressList, [](const PathProgress& path) { return !path->IsCompleted(); });
        // With three paths of which two are complete, the third claims the story; with two still
        // open, nobody does yet. Once claimed, this count is skipped, so the path keeps its story
        // after it is completed too.
        if (left.size() != 1 || left.front()->pathName != pathName) return {};
        assignee = pathName;
    }
    return assignee == pathName ? enrichment->AppendStoryItems : StoryItems();
}

bool CanEditBrickAnimations(const QudaAssetProvider* provider, SubModelInfo& subModel,
                            const MekLib::BuildingInstruction* instruction) {
    // The instruction may be null, as it is when the step view finds no info for its path.
    if (!provider || !provider->IsOnProtectedEnvironment() || !instruction) return false;
    const std::shared_ptr<MiscDataSubmodel> miscData = subModel.MiscData();
    if (!miscData) return false;
    const auto entry = miscData->GetMiscDataForBuildingInstruction(instruction->PersistentId);
    return entry && entry->paths && subModel.HasBricksAnimationsData();
}

} // namespace QudaPlatform::PathLookup
