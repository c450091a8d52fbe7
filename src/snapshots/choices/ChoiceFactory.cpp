/*
 * Works out which pictures to offer where building paths part: those of the choice ahead, those of
 * the choice already made, or neither. Create hands a sub-model that has its own instruction graph
 * to CreateBiFlowChoiceImplementation, which finds the selected node and looks for a choice above
 * it or, failing that, one after it. For other sub-models the first entry of the product's
 * dependency graph is taken as the one that offers the choice. The functions keep no state between
 * calls.
 */
#include "snapshots/choices/ChoiceFactory.h"

#include <algorithm>

#include "content/loading/SkuAssetAccessor.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/TimelineSelectionFlags.h"

namespace QudaPlatform {

namespace {

// A null sub-model, absent enrichment and an empty list all end in nullopt, so callers need a
// single test.
std::optional<StoryChoices> FirstStoryChoices(SubModelInfo* subModel) {
    const auto enrichment = subModel ? subModel->EnrichmentData() : nullptr;
    if (!enrichment || enrichment->StoryChoices.empty()) return std::nullopt;
    return enrichment->StoryChoices.front();
}

const MekLib::BINode* FindSelectedNode(MekLib::GraphNode* graph, const TimelineSelectionFlags& flags) {
    // Nodes without a BI are dropped first, because both loops below dereference it.
    const BINodeList nodes = Filter(GetAllBINodes(graph), &MekLib::BINode::BI);
    // Two passes, so that an identifier match on the last node still beats a name match on the
    // first.
    for (const MekLib::BINode* node : nodes)
        if (node->BI->RootSubBuild->PersistentId == flags.SubBuildId) return node;
    for (const MekLib::BINode* node : nodes)
        if (node->BI->RootSubBuild->Name == flags.TimelineName) return node;
    return nullptr;
}

/// False for a choice that is made before anything is built.
bool HasWayInto(const MekLib::ChoiceNode& choice, const MekLib::BINode* branch) {
    // A choice contains its branches, so an edge into the choice counts as an edge into the
    // branch. A choice that no edge leads to gives false.
    return std::ranges::any_of(GetDependencies(GetParentGraphNode(&choice)), [&](const MekLib::Dependency& edge) {
        return EqualsOrContains(edge.Successor, branch);
    });
}

bool OnlyPresentsModel(const MekLib::BINode* node) {
    return GetChronologicalSteps(node).size() == 1 && HasEOAHView(node);
}

/// The choice that follows the path, either at once or after a look at the finished model.
const MekLib::ChoiceNode* FindUpcomingChoice(const MekLib::BINode* path) {
    const auto hasEdges = [](const MekLib::GraphNode* group) { return !group->Dependencies.empty(); };
    // The edges come from the nearest enclosing group that has some; groups without edges are
    // passed over.
    const DependencyList edges = GetDependencies(GetParentNodeWithCondition<MekLib::GraphNode>(path, hasEdges));

    // A walk that is longer than this has come round in a circle.
    for (std::size_t walked = 0; walked < edges.size(); ++walked) {
        // Edges may start at a group, so one whose predecessor merely contains the path counts
        // too. With A to V and V to C, where V just presents the model and C is a choice, the
        // first round moves the path to V and the second returns C.
        const auto edge =
            std::ranges::find_if(edges, [&](const auto& each) { return EqualsOrContains(each.Predecessor, path); });
        if (edge == edges.end()) return nullptr;
        if (const auto* choice = NodeAs<MekLib::ChoiceNode>(edge->Successor)) return choice;
        path = NodeAs<MekLib::BINode>(edge->Successor);
        // A successor with real building steps ends the search: the choice behind it belongs to
        // that path, not to this one.
        if (!OnlyPresentsModel(path)) return nullptr;
    }
    return nullptr;
}

std::shared_ptr<IChoiceData> ChoiceDataOf(const MekLib::ChoiceNode& choice, SubModelInfo& subModel,
                                          const ChoiceFactory::Infos& infos) {
    // Authored pictures win over rendered ones, and the first entry with the choice's identifier
    // is used.
    if (const auto enrichment = subModel.EnrichmentData())
        for (const StoryChoices& authored : enrichment->StoryChoices)
            if (authored.ChoiceNodeUuid == choice.PersistentId) return std::make_shared<EnrichmentChoiceData>(authored);
    return FallbackChoiceData::Create(choice, infos);
}

} // namespace

GravoV1ChoiceImplementation::GravoV1ChoiceImplementation(const SkuAssetAccessor& skuAssetAccessor,
                                                         const SubModelInfo* currentSelectedSubModel) {
    // Create has already ruled out an empty BuildGraph, which at(0) would answer with an
    // exception.
    const std::string& chooserId = Require(skuAssetAccessor.DependencyGraph()).BuildGraph.at(0).Id;
    SubModelInfo* chooser = skuAssetAccessor.SkuInfo->FindSubModel(chooserId);
    (currentSelectedSubModel == chooser ? UpcomingChoices : PreviousChoices) =
        std::make_shared<EnrichmentChoiceData>(FirstStoryChoices(chooser));
}

std::shared_ptr<IChoiceImplementation>
ChoiceFactory::Create(const SkuAssetAccessor* skuAssetAccessor, SubModelInfo* currentSelectedSubModel,
                      const TimelineSelectionFlags& flags,
                      const OrderedMap<Ref<SubModelInfo>, Infos>& buildingInstructionInfos) {
    // The accessor is not touched on this branch, so it may be null for a sub-model with its own
    // graph.
    if (Require(currentSelectedSubModel).HasBIGraph()) {
        const Infos& infos = Require(Find(buildingInstructionInfos, Ref<SubModelInfo>(currentSelectedSubModel)));
        return CreateBiFlowChoiceImplementation(currentSelectedSubModel, flags, infos);
    }

    const DependencyGraph* graph = Require(skuAssetAccessor).DependencyGraph();
    if (!graph || graph->BuildGraph.empty()) return nullptr;
    const BuildGraph& first = graph->BuildGraph.front();
    for (const auto& [subModel, infos] : buildingInstructionInfos) {
        // Name and identifier must both fit. The first sub-model that fits settles the answer,
        // even when that answer is null.
        if (subModel->Name != first.Name || subModel->VxId != first.Id) continue;
        const std::optional<StoryChoices> offered = FirstStoryChoices(subModel);
        // One option is no choice: it takes at least two.
        if (!offered || offered->Choices.size() < 2) return nullptr;
        return std::make_shared<GravoV1ChoiceImplementation>(*skuAssetAccessor, currentSelectedSubModel);
    }
    return nullptr;
}

std::shared_ptr<IChoiceImplementation> ChoiceFactory::CreateBiFlowChoiceImplementation(
    SubModelInfo* currentSelectedSubModel, const TimelineSelectionFlags& flags, const Infos& buildingInstructionInfos) {
    SubModelInfo& subModel = Require(currentSelectedSubModel);
    MekLib::GraphNode* graph = Require(subModel.BuildingExperience()).Graph;
    const MekLib::ChoiceNode* rootChoice = GetRootChoiceNode(graph);
    if (!rootChoice || IsModulizeChoiceNode(rootChoice)) return nullptr;

    const auto choices = std::make_shared<ChoiceNodeImplementation>();
    const MekLib::BINode* selected = FindSelectedNode(graph, flags);
    // Inside a branch the way ahead is not searched, so at most one of the two pointers gets set.
    // With neither set, the caller still receives an object, not null.
    if (const auto* made = GetParentNode<MekLib::ChoiceNode>(selected)) {
        if (HasWayInto(*made, selected))
            choices->PreviousChoices = ChoiceDataOf(*made, subModel, buildingInstructionInfos);
    } else if (const auto* upcoming = FindUpcomingChoice(selected)) {
        choices->UpcomingChoices = ChoiceDataOf(*upcoming, subModel, buildingInstructionInfos);
    }
    return choices;
}

} // namespace QudaPlatform
