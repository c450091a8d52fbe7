#pragma once

#include "directing/contracts/IElementOverviewControl.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/BuildingInstructionInfo.h"

namespace QudaPlatform {

/// One configuration of a module, in the instructions model.
struct CustomizationOptionData {
    /// Throws for a step without an extra view.
    explicit CustomizationOptionData(MekLib::Step* step);
    CustomizationOptionData(MekLib::Step* step, MekLib::View* mountedView, MekLib::View* explodedView)
        : Step(step), MountedView(mountedView), ExplodedView(explodedView) {}

    MekLib::Step* Step;
    MekLib::View* MountedView;
    MekLib::View* ExplodedView;
};

/// The same in a timeline. The constructors throw when the context lacks the step.
struct CustomizationOptionDataWrapper {
    CustomizationOptionDataWrapper(ZemoraStep* rootStepInfo, const TimelineContext& timelineContext);
    CustomizationOptionDataWrapper(const MekLib::Step* step, const TimelineContext& timelineContext);
    CustomizationOptionDataWrapper(const CustomizationOptionData& pose, const TimelineContext& timelineContext)
        : CustomizationOptionDataWrapper(pose.Step, timelineContext) {}

    CustomizationOptionData BasePose;
    Handle<IExplosionsManager> ExplosionsManager;
    Handle<ZemoraStep> Step;
    /// The module built in place, and pulled apart.
    Handle<ViewInfo> MountedView;
    Handle<ViewInfo> ExplodedView;
};

/// One choice between configurations of a module.
struct WhileBuildingBrowserData {
    using Option = std::shared_ptr<CustomizationOptionDataWrapper>;

    /// The part of the model that the configurations sit on, with its managers and its parts.
    NodeList Predecessors;
    std::vector<Handle<IExplosionsManager>> ExplosionsManagers;
    ElementOverviewGroupEntries BrickGroups;
    std::vector<Option> OptionsConfigurations;
    /// Null for an option that nothing follows.
    OrderedMap<Option, MekLib::BaseNode*> OptionsToSuccessors;
};

namespace WhileBuildingBrowserDataFactory {

using ChoiceNodeExtensions::IsModulizeChoiceNode;

/// Null for a branch that does not start with one instruction.
BINodeList GetCustomizeOptionsBiNodes(const MekLib::ChoiceNode* choiceNode);
/// One for each configuration choice. Throws when an instruction that it needs has no timeline among the infos.
std::vector<std::shared_ptr<WhileBuildingBrowserData>>
GetWhileBuildingBrowserData(SubModelInfo& subModel,
                            const std::vector<Ref<BuildingInstructionInfo>>& buildingInstructionInfos);
/// What follows the node, or else the nearest ancestor that something follows.
MekLib::BaseNode* GetFirstSuccessor(const MekLib::BaseNode* node, const DependencyList& allDependencies);

} // namespace WhileBuildingBrowserDataFactory

} // namespace QudaPlatform
