// What the context factory offers when a product has several models to choose from.

#include <algorithm>

#include "engine/graphics/Texture.h"
#include "instructions/model/BuildingExperience.h"
#include "rendering/TRPCamera.h"
#include "single-user/cards/CoverImageHandler.h"
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"
#include "timeline-data/flow/BiFlowHelper.h"

namespace QudaPlatform {
namespace {

/// The choice between whole models with which the graph begins, if it has one.
const MekLib::ChoiceNode* FindUpfrontChoice(SubModelInfo& subModel) {
    const BiFlowHelper flow(subModel.BuildingExperience());
    // An invalid graph simply counts as having no choice here, whereas CreateGraphNodeContext
    // throws for it.
    if (!flow.IsDerivedGraphValid() || !flow.ArchetypeAs<UpfrontChoiceArchetype>()) return nullptr;
    const MekLib::ChoiceNode* choice = GetRootChoiceNode(subModel.BuildingExperience()->Graph);
    if (!choice) return nullptr;

    const DependencyList edges = GetDependencies(GetParentGraphNode(choice));
    // The argument says which end of a dependency to look at, so one search serves both ends.
    const auto isAt = [&](auto end) { return std::ranges::find(edges, choice, end) != edges.end(); };
    // The choice must come before something and after nothing. With the one edge from the choice
    // to A it comes first; add an edge from B to the choice and it no longer does. A graph without
    // edges passes, but one whose edges leave the choice out does not.
    const bool comesFirst =
        edges.empty() || (isAt(&MekLib::Dependency::Predecessor) && !isAt(&MekLib::Dependency::Successor));
    return comesFirst ? choice : nullptr;
}

} // namespace

std::optional<std::vector<ModelSelectionEntryInfo>> HomeOfYourModelContextFactory::TryGetModelSelectionData() const {
    const BuildingInstructionInfoMap& subModels = _options.SubModelToBuildingInstructionInfos;
    // As long as the base model is still to be opened by force, no selection is offered.
    // CreateGraphNodeContext clears that flag when it acts on it.
    if (_options.IsForceOpeningBaseModel || subModels.empty()) return std::nullopt;
    // Several sub-models are themselves the choice, so a choice inside one of them is not looked
    // for.
    if (subModels.size() > 1) return CreateModelSelectionBasedOnSubModels();

    SubModelInfo* subModel = subModels.begin()->first;
    const MekLib::ChoiceNode* choice = FindUpfrontChoice(*subModel);
    if (!choice) return std::nullopt;
    return CreateModelSelectionBasedOnChoice(subModel, *choice);
}

Ref<CoverImageHandler> HomeOfYourModelContextFactory::MakeCoverImageHandler() const {
    // The camera is asked for at this point, so it must exist once a selection is built, though
    // not when the factory is created.
    return Make<CoverImageHandler>(_options.SubModelToBuildingInstructionInfos,
                                   Require(_options.CameraAccessor()).LocalCamera());
}

std::vector<std::string> HomeOfYourModelContextFactory::OpenersOf(SubModelInfo* subModel) const {
    const std::vector<MekLib::SubBuild*> paths = PathsOf(*subModel);
    const IProgressLockImplementation* locks = _options.ProgressLockImplementation.Get();
    if (!locks || paths.empty()) return {};
    std::vector<std::string> openers;
    // Only the first path is asked, and it stands for the whole sub-model. The locks give names
    // while entries are known by VxId, so each name is translated. A name that no loaded sub-model
    // bears is dropped, and one that two of them share adds both.
    for (const std::string& name : locks->GetPredecessors(subModel, paths.front()))
        for (const auto& [other, infos] : _options.SubModelToBuildingInstructionInfos)
            if (other->Name == name) openers.push_back(other->VxId);
    return openers;
}

std::vector<ModelSelectionEntryInfo> HomeOfYourModelContextFactory::CreateModelSelectionBasedOnSubModels() const {
    const Ref<CoverImageHandler> covers = MakeCoverImageHandler();
    std::vector<ModelSelectionEntryInfo> entries;
    for (const auto& [subModel, infos] : _options.SubModelToBuildingInstructionInfos) {
        // The callbacks below stay in the entry after this method returns, so they capture the
        // store and the sub-model by value and not the factory.
        const Ref<SkuProgressController> store = _options.SkuProgressController;
        // Looks the record up at each call, so an entry kept on screen reports the progress of the
        // moment, also after a reset.
        const auto record = [store, subModel] { return store->GetSubModelProgress(subModel.Get()); };
        const auto progress = [record] { return record() ? record()->GetProgress() : 0; };
        // Shut as the hub shows it: every path locked, and none begun.
        const auto isLocked = [locks = _options.ProgressLockImplementation, subModel, progress] {
            // The test for no paths is needed because all_of is true for an empty list, which
            // would lock a sub-model without paths. Any progress above 0 opens the entry, even if
            // each path is still locked.
            const std::vector<MekLib::SubBuild*> paths = PathsOf(*subModel);
            return locks && !paths.empty() && progress() <= 0 &&
                   std::ranges::all_of(
                       paths, [&](const MekLib::SubBuild* path) { return locks->IsLocked(subModel.Get(), path); });
        };
        entries.push_back({.Identifier = subModel->VxId,
                           .Image = covers->GetCoverImageForSubModel(subModel),
                           .Obj = subModel,
                           .DebugLabel = subModel->Name + "_" + subModel->VxId,
                           .GetProgress = progress,
                           // The host hears of the reset at once, not with the next step.
                           .DeleteProgress =
                               [record, store] {
                                   if (!record()) return;
                                   // The reset has to come before the save, or the old progress
                                   // would be written.
                                   record()->ResetSubmodelProgress();
                                   store->Save();
                               },
                           .IsLocked = isLocked,
                           .OpenedBy = OpenersOf(subModel.Get())});
    }
    return entries;
}

std::vector<ModelSelectionEntryInfo>
HomeOfYourModelContextFactory::CreateModelSelectionBasedOnChoice(SubModelInfo* subModel,
                                                                 const MekLib::ChoiceNode& choice) const {
    const Ref<CoverImageHandler> covers = MakeCoverImageHandler();
    std::vector<ModelSelectionEntryInfo> entries;
    for (MekLib::BaseNode* option : choice.Children) {
        // One option that is a graph stops the whole list, even when the options before it were
        // paths.
        if (option->Is<MekLib::GraphNode>())
            throw NotImplementedException(
                "Choice nodes with Graph node children are not supported in model selection... yet.");
        // An option of another kind is passed over. These entries set no callbacks for progress,
        // reset or lock, unlike those for sub-models.
        if (const auto* path = option->As<MekLib::BINode>())
            entries.push_back({.Identifier = path->PersistentId,
                               .Image = covers->GetCoverImageForPath(subModel, Require(path->BI).RootSubBuild),
                               .Obj = option,
                               .DebugLabel = path->Name.value_or("") + "_" + path->PersistentId});
    }
    return entries;
}

} // namespace QudaPlatform
