/*
 * Walks a graph of instruction nodes and builds one WhileBuildingBrowserData for each choice node
 * that passes IsModulizeChoiceNode. The options come from the nodes that start the branches of the
 * choice; the dependency edges give what leads into the choice and what follows each option. Model
 * steps are matched with their timeline counterparts through the contexts of the given infos, and
 * a failed match ends the whole build with an exception.
 */
#include "agents/while-building-browser/WhileBuildingBrowserData.h"

#include "agents/parts-panel/BrickGroupExtractor.h"
#include "content/product/SubModelInfo.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {
namespace {

using Infos = std::vector<Ref<BuildingInstructionInfo>>;

// Supplies the exploded view of a configuration. The check comes first because back() on an empty
// list is undefined.
MekLib::View* LastExtraView(const MekLib::Step& step) {
    if (step.ExtraViews.empty()) throw InvalidOperationException("A configuration needs an extra view.");
    return step.ExtraViews.back()->View;
}

// Matches by identity, so the step must be the very object that the timeline step refers to; an
// equal copy is not found.
ZemoraStep* FindStep(const MekLib::Step* step, const TimelineContext& context) {
    for (ZemoraStep* candidate : context.TimelineData->GetAllSteps())
        if (candidate->BiStep() == step) return candidate;
    throw InvalidOperationException("The timeline lacks the step of a configuration.");
}

// Uses only the first context of the matching info. The result refers to that context rather than
// copying it, so it must not outlive it.
const TimelineContext& ContextOf(const MekLib::BINode& node, const Infos& infos) {
    const auto info = std::ranges::find(infos, node.BI, &BuildingInstructionInfo::BuildingInstruction);
    if (info == infos.end() || (*info)->TimelineContexts.empty())
        throw InvalidOperationException("The instruction of node " + node.PersistentId + " has no timeline.");
    return *(*info)->TimelineContexts.front();
}

// A predecessor may contain several instruction nodes. Each adds one manager and the bricks
// extracted from its first step, so two nodes add two managers, even if both are the same one.
void AddPredecessor(WhileBuildingBrowserData& data, MekLib::BaseNode* predecessor, const Infos& infos) {
    data.Predecessors.push_back(predecessor);
    for (const MekLib::BINode* node : GetAllNodes<MekLib::BINode>(predecessor)) {
        const TimelineContext& context = ContextOf(*node, infos);
        data.ExplosionsManagers.push_back(context.ExplosionsManager);
        ZemoraStep* firstStep = Require(context.TimelineData->FirstRootSubBuild()).FirstBiStep();
        Append(data.BrickGroups, BrickGroupExtractor::ExtractBrickGroups(firstStep, true));
    }
}

} // namespace

// The order in which these arguments are evaluated is not fixed, so each one that dereferences the
// step guards it with its own Require.
CustomizationOptionData::CustomizationOptionData(MekLib::Step* step)
    : CustomizationOptionData(step, Require(step).View, LastExtraView(Require(step))) {}

// BasePose is declared first and so initialised first, which puts Require ahead of the plain uses
// of rootStepInfo below it. A timeline step without extra views gives a null ExplodedView, whereas
// a model step without them makes BasePose throw.
CustomizationOptionDataWrapper::CustomizationOptionDataWrapper(ZemoraStep* rootStepInfo,
                                                               const TimelineContext& timelineContext)
    : BasePose(Require(rootStepInfo).BiStep()),
      ExplosionsManager(timelineContext.ExplosionsManager),
      Step(rootStepInfo),
      MountedView(rootStepInfo->MainView),
      ExplodedView(rootStepInfo->ExtraViews.empty() ? nullptr : rootStepInfo->ExtraViews.back().Get()) {}

CustomizationOptionDataWrapper::CustomizationOptionDataWrapper(const MekLib::Step* step,
                                                               const TimelineContext& timelineContext)
    : CustomizationOptionDataWrapper(FindStep(step, timelineContext), timelineContext) {}

namespace WhileBuildingBrowserDataFactory {

BINodeList GetCustomizeOptionsBiNodes(const MekLib::ChoiceNode* choiceNode) {
    return Map(Require(choiceNode).Children, GetFirstBIInDependencyChain);
}

std::vector<std::shared_ptr<WhileBuildingBrowserData>>
GetWhileBuildingBrowserData(SubModelInfo& subModel, const Infos& buildingInstructionInfos) {
    MekLib::GraphNode* root = Require(subModel.BuildingExperience()).Graph;
    const DependencyList dependencies = GetAllDependencies(root);
    return Map(
        Filter(GetAllNodes<MekLib::ChoiceNode>(root), IsModulizeChoiceNode), [&](const MekLib::ChoiceNode* choice) {
            const auto data = std::make_shared<WhileBuildingBrowserData>();
            for (const MekLib::BINode* node : GetCustomizeOptionsBiNodes(choice)) {
                const TimelineContext& context = ContextOf(*node, buildingInstructionInfos);
                const auto option =
                    std::make_shared<CustomizationOptionDataWrapper>(node->BI->RootSubBuild->Steps.back(), context);
                data->OptionsConfigurations.push_back(option);
                // The key is the same shared object as the entry in OptionsConfigurations, so an
                // entry of that list can be used to look up its successor.
                data->OptionsToSuccessors[option] = GetFirstSuccessor(node, dependencies);
            }
            // Only edges that end at the choice itself count here; an edge into one of its
            // ancestors adds no predecessor.
            for (const auto& [predecessor, successor] : dependencies)
                if (successor == choice) AddPredecessor(*data, predecessor, buildingInstructionInfos);
            return data;
        });
}

// Climbs from the node through its parents. If option A sits in choice C and the only edge is C to
// D, A has no edge of its own, so the search moves up to C and returns D. Only the first edge
// found for a node is looked at, and a null node gives null.
MekLib::BaseNode* GetFirstSuccessor(const MekLib::BaseNode* node, const DependencyList& allDependencies) {
    for (; node; node = node->Parent) {
        const auto outgoing = std::ranges::find(allDependencies, node, &MekLib::Dependency::Predecessor);
        if (outgoing != allDependencies.end() && outgoing->Successor) return outgoing->Successor;
    }
    return nullptr;
}

} // namespace WhileBuildingBrowserDataFactory
} // namespace QudaPlatform
