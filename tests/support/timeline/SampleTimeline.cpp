/*
 * Loads a sample product and turns one of its paths into a playable timeline. `Load` picks the
 * sub-model and path, fills `Info`, then has `BuildContext` join the brick accessors with the side
 * data, and the timeline is made from that context. `LoadInstructions` repeats the context step
 * for each accessor of a sub-model. `BuildContext` takes its inputs from `SubModel`, `Info`,
 * `_looseBricks` and `CameraPadding`, so these must be set before it runs.
 */
#include "support/timeline/SampleTimeline.h"

#include "content/loading/GlobalDataLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "content/product/SubModelInfo.h"
#include "timeline/TimelineFactory.h"

namespace Testing {

using namespace QudaPlatform;

namespace {

// An empty name matches the first path met, while any other must equal a path's name exactly, so a
// path without a name is found only by an empty request.
std::pair<MekLib::BuildingInstruction*, MekLib::SubBuild*> FindPath(const SubModelInfo& subModel,
                                                                    std::string_view name) {
    for (const auto& [instruction, paths] : subModel.PathsForBIs)
        for (MekLib::SubBuild* path : paths)
            if (name.empty() || path->Name == name) return {instruction, path};
    throw KeyNotFoundException("There is no path named " + std::string(name));
}

} // namespace

SampleTimeline::~SampleTimeline() {
    // `Info` is still null when the object was made without a product number and nothing was
    // loaded.
    if (Info) Info->Cleanup();
}

void SampleTimeline::Load(const std::string& productNumber, std::string_view path, int subModel) {
    Product.Load(productNumber);
    SubModel = Product.SubModel(subModel);
    const auto experience = SubModel->BuildingExperience();
    const auto [instruction, subBuild] = FindPath(*SubModel, path);
    Flags = {.TimelineName = subBuild->Name.value_or(""), .SubBuildId = subBuild->PersistentId.value_or("")};
    // This has to come before `BuildContext`, which hands the loose bricks to the factory.
    _looseBricks = Product.LoadLooseBricks(subModel);

    Info = Make<BuildingInstructionInfo>();
    Info->Name = instruction->RootSubBuild->Name.value_or("");
    Info->Id = instruction->RootSubBuild->PersistentId.value_or("");
    Info->BuildingInstruction = instruction;
    // Bricks are loaded by the instruction's position in the sub-model, so the pointer found with
    // the path is turned back into an index.
    Info->SubBuildAssetsAccessor = Product.LoadBricks(subModel, IndexOf(experience->BuildingInstructions, instruction));

    Context = BuildContext({Info->SubBuildAssetsAccessor});
    Data = Context->TimelineData;
    Info->TimelineContexts = {Context};
    Timeline = TimelineFactory::CreateInstructionTimeline(Context, Flags);
}

// Relies on an earlier `Load` for the product itself and does not refresh `_looseBricks`.
// `Context`, `Data` and `Timeline` also keep what they held before the call.
std::vector<Ref<BuildingInstructionInfo>> SampleTimeline::LoadInstructions(int subModel) {
    SubModel = Product.SubModel(subModel);
    const auto accessors = Product.LoadAllBricks(subModel);
    std::vector<Ref<BuildingInstructionInfo>> infos;
    for (size_t at = 0; at < accessors.size(); ++at) {
        // Each context is built over the instruction that `Info` holds.
        Info = Make<BuildingInstructionInfo>();
        // Accessors and instructions are paired by position; `at` throws if there are more
        // accessors than instructions.
        Info->BuildingInstruction = SubModel->BuildingExperience()->BuildingInstructions.at(at);
        Info->SubBuildAssetsAccessor = accessors[at];
        Info->TimelineContexts = {BuildContext({accessors[at]})};
        infos.push_back(Info);
    }
    return infos;
}

Ref<TimelineContext> SampleTimeline::BuildContext(const std::vector<Ref<SubBuildAssetsAccessor>>& accessors) const {
    // A sub-model may have no misc data, in which case the factory gets null instead of a record
    // for the instruction.
    const auto miscData = SubModel->MiscData();
    return TimelineFactory::CreateTimelineContext(
        accessors, Product.GlobalData->AdditionalBrickData,
        miscData ? miscData->GetMiscDataForBuildingInstruction(Info->BuildingInstruction->PersistentId) : nullptr,
        SubModel->BuildingExperience(), std::make_shared<RigidSystems>(SubModel->RigidSystems), CameraPadding,
        SubModel->EnrichmentData(), _looseBricks, false);
}

} // namespace Testing
