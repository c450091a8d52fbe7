// The part of the base experience that turns a loaded product into timelines.

#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "content/assets/AssetSizeMonitor.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/GlobalDataLoader.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SubBuildLoader.h"
#include "content/quality/AssetRuntimeProcessor.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Wait.h"
#include "engine/storage/Resources.h"
#include "experience/BaseQudaExperience.h"
#include "timeline-data/flow/BiDependencyHelper.h"
#include "timeline-data/flow/BiFlowHelper.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace QudaPlatform {
namespace {

using Accessors = std::vector<Ref<SubBuildAssetsAccessor>>;

/// What all timelines of one sub-model are built from.
struct TimelineSource {
    Ref<SubModelInfo> SubModel;
    std::vector<BrickInfo> LooseBricks;
    bool IsFourPlus = false;

    /// The instruction chooses the misc data. Null when the timeline cannot be built.
    Ref<TimelineContext> Build(const Accessors& accessors, const MekLib::BuildingInstruction& instruction,
                               const GlobalDataAccessor& globalData, Vector4 cameraOffsets) const {
        // The misc data is looked up by the instruction's persistent id; a sub-model without misc
        // data passes null instead. The call also gets a new RigidSystems object built from the
        // sub-model's, so no two contexts share that object.
        const std::shared_ptr<MiscDataSubmodel> miscData = SubModel->MiscData();
        return TimelineFactory::CreateTimelineContext(
            accessors, globalData.AdditionalBrickData,
            miscData ? miscData->GetMiscDataForBuildingInstruction(instruction.PersistentId) : nullptr,
            SubModel->BuildingExperience(), std::make_shared<RigidSystems>(SubModel->RigidSystems), cameraOffsets,
            SubModel->EnrichmentData(), LooseBricks, IsFourPlus);
    }
};

// Turns the null that Build gives for a timeline it cannot make into the load failure exception,
// so callers that need a context never carry a null further.
Ref<TimelineContext> OrLoadFailure(Ref<TimelineContext> context) {
    if (!context) throw PlatformLoadingException::SkuLoadFailedException();
    return context;
}

} // namespace

// Returns the instructions in the order in which their dependencies let them be built. The model's
// own order is kept when there are fewer than two instructions, or when the flow has no graph or
// an invalid base graph. Only the returned vector is sorted, never the model's list.
std::vector<MekLib::BuildingInstruction*> BaseQudaExperience::GetSortedBuildingInstructions(
    const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience) {
    std::vector<MekLib::BuildingInstruction*> instructions = Require(buildingExperience).BuildingInstructions;
    if (instructions.size() <= 1) return instructions;
    const BiFlowHelper flow(buildingExperience);
    if (!flow.HasBIGraph || !flow.IsBaseGraphValid()) return instructions;

    // Maps each persistent id to its place in the dependency order. An id that occurs twice keeps
    // its later place: A, B, A gives B 1 and A 2.
    std::unordered_map<std::string, int> positions;
    int position = 0;
    for (const auto& entry : BiDependencyHelper::GetBuildingInstructionByDependencyInOrder(*buildingExperience))
        positions[entry.Current->PersistentId] = position++;
    // Instructions without an id would all share this one entry. Without it they count as unplaced
    // and go to the end.
    positions.erase("");
    // Unplaced instructions get the largest int and so come last, and the stable sort keeps their
    // order among themselves. With A at 0 and C at 1, the list C, X, A becomes A, C, X.
    std::ranges::stable_sort(instructions, {}, [&](const MekLib::BuildingInstruction* instruction) {
        return ValueOr(positions, instruction->PersistentId, std::numeric_limits<int>::max());
    });
    return instructions;
}

// Builds a single timeline that runs through all instructions of the sub-model. A null result
// means that the user chose to exit at the device popup; a timeline that cannot be built throws
// instead, so callers can tell the two apart.
Task<Ref<TimelineContext>> BaseQudaExperience::GetMergedTimelineContext(Progress<> progress,
                                                                        Ref<GlobalDataAccessor> globalData,
                                                                        Ref<SubModelInfo> subModel,
                                                                        CancellationToken token) {
    // The local reference keeps one accessor in use across all the awaits below, even if the
    // member changes meanwhile.
    const Ref<QudaPlatform::SkuAssetAccessor> product = SkuAssetAccessor;
    const Ref<SubBuildLoader> loader = product->GetSubBuildLoader(subModel);
    const TimelineSource source{subModel, co_await product->GetLooseBricks(subModel, token),
                                product->SkuInfo->IsFourPlus};
    Accessors accessors;
    // Each load is awaited before the next one starts, so the accessors end up in the sorted build
    // order that the merged timeline relies on.
    for (MekLib::BuildingInstruction* instruction : GetSortedBuildingInstructions(subModel->BuildingExperience()))
        accessors.push_back(co_await loader->LoadSubBuild(instruction->RootSubBuild, token, progress));

    if (!co_await CheckDeviceSupportAndShowPopup()) co_return nullptr;
    // The merged timeline has room for one set of misc data, and the first instruction decides
    // which.
    co_return OrLoadFailure(
        source.Build(accessors, Require(subModel->FirstBuildingInstruction()), *globalData, GetCameraOffsets()));
}

// Builds a separate timeline for each instruction, in two passes: the first loads all sub-builds
// and counts their content, the second makes the contexts. The device check sits between them
// because it needs the loaded assets, and its popup can still stop the work before any timeline is
// built.
Task<BuildingInstructionInfoMap>
BaseQudaExperience::GetSubModelToBuildingInstructionInfos(Progress<> progress, Ref<GlobalDataAccessor> globalData,
                                                          Engine::CancellationTokenSource source) {
    const Ref<QudaPlatform::SkuAssetAccessor> product = SkuAssetAccessor;
    const std::vector<Ref<SubModelInfo>> subModels = product->SkuInfo->SubModels;
    BuildingInstructionInfoMap infos;
    std::vector<TimelineSource> timelineSources;
    // Carries the loaded assets from the first pass to the second, keyed by the address of the
    // instruction, which the model must therefore keep in place across the awaits.
    std::unordered_map<MekLib::BuildingInstruction*, Ref<SubBuildAssetsAccessor>> loaded;
    int brickCount = 0;
    int stepCount = 0;

    for (const Ref<SubModelInfo>& subModel : subModels) {
        // Gives every sub-model an entry at once, so one without instructions, or a run that stops
        // at the popup, still yields an empty list for it.
        infos[subModel] = {};
        const Ref<SubBuildLoader> loader = product->GetSubBuildLoader(subModel);
        std::vector<BrickInfo> looseBricks = co_await product->GetLooseBricks(subModel, source.Token());
        timelineSources.push_back({subModel, std::move(looseBricks), product->SkuInfo->IsFourPlus});
        const auto model = subModel->BuildingExperience();
        for (MekLib::BuildingInstruction* instruction : Require(model).BuildingInstructions) {
            const auto accessor = co_await loader->LoadSubBuild(instruction->RootSubBuild, source.Token(), progress);
            loaded[instruction] = accessor;
            brickCount += Count(accessor->SubBuildDraft->BricksMap);
            stepCount += Count(instruction->ChronologicalSteps);
        }
    }
    AssetSizeMonitor::RegisterSkuParams(brickCount, stepCount);

    if (!co_await CheckDeviceSupportAndShowPopup()) {
        // The map returned here holds only empty lists; the cancelled source marks it as a user's
        // exit rather than a finished load.
        source.Cancel();
        co_return infos;
    }

    for (const TimelineSource& timelines : timelineSources) {
        for (MekLib::BuildingInstruction* instruction :
             timelines.SubModel->BuildingExperience()->BuildingInstructions) {
            const Ref<BuildingInstructionInfo> info = Make<BuildingInstructionInfo>();
            info->Name = instruction->RootSubBuild->Name.value_or("");
            info->Id = instruction->RootSubBuild->PersistentId.value_or("");
            info->BuildingInstruction = instruction;
            // The first pass went through the same lists, so each instruction is found; at()
            // throws if one was added in between.
            info->SubBuildAssetsAccessor = loaded.at(instruction);
            info->TimelineContexts = {OrLoadFailure(
                timelines.Build({info->SubBuildAssetsAccessor}, *instruction, *globalData, GetCameraOffsets()))};
            infos[timelines.SubModel].push_back(info);
        }
    }
    co_return infos;
}

// Rebuilds the timelines in place from sub-builds that are already loaded, for instance with other
// camera offsets. The info objects stay the same, so whoever holds one sees the new contexts.
void BaseQudaExperience::RefreshBuildingInstructionInfos(const BuildingInstructionInfoMap& infos,
                                                         const GlobalDataAccessor& globalData, Vector4 cameraOffsets) {
    for (const auto& [subModel, ofSubModel] : infos) {
        for (const Ref<BuildingInstructionInfo>& info : ofSubModel) {
            // The loose bricks and the flag are copied out of the old contexts first, because the
            // cleanup below comes before the new ones are built.
            const auto sources = Map(info->TimelineContexts, [&](const Ref<TimelineContext>& old) {
                return TimelineSource{subModel, old->TimelineData->LooseBricks, old->TimelineData->IsFourPlus()};
            });
            info->CleanupForRefresh();
            info->TimelineContexts = Map(sources, [&](const TimelineSource& source) {
                return source.Build({info->SubBuildAssetsAccessor}, *info->BuildingInstruction, globalData,
                                    cameraOffsets);
            });
        }
    }
}

// Settles the quality tier, fits the assets to it and, on a poor verdict, asks the user. Returns
// false only when the user chooses to exit.
Task<bool> BaseQudaExperience::CheckDeviceSupportAndShowPopup() {
    QualityManager& quality = QualityManager::MakeInstance();
    const SrpGraphicsTier tierBefore = quality.TargetQualityTier();
    const QualityVerdict verdict = quality.EvaluateTargetQualityTier();
    // Runs after the evaluation, which may have changed the target tier, and also when the tier
    // stayed the same.
    _assetRuntimeProcessor->ProcessAssets(quality.TargetQualityTier());
    // A new tier can leave assets behind that nothing uses any more. They are released, and a
    // frame passes before the popup or the timelines follow.
    if (quality.TargetQualityTier() != tierBefore) {
        Resources::ReleaseUnused();
        co_await NextFrame();
    }
    if (!verdict.IsError && !verdict.IsWarning) co_return true;

    const Ref<IDeviceSupportPopupProvider> popups = AppSettings->DeviceSupportPopupProvider;
    // An error outranks a warning when the verdict carries both.
    const DSPopupResult answer =
        co_await (verdict.IsError ? popups->ShowDeviceUnsupportedPopup() : popups->ShowDeviceBarelySupportedPopup());
    // Any answer but Exit goes on, even on a device reported as unsupported.
    co_return answer.UserEvent != DSPopupUserEvent::Exit;
}

// The order of the components matters, as the vector goes unchanged into the timeline context:
// element overview, step navigation with the progress slider, a fixed zero, multi-build preview.
Vector4 BaseQudaExperience::GetCameraOffsets() const {
    return {ElementOverviewPresentation::GetCameraPadding(),
            StepNavigationPresentation::GetCameraPadding(ProgressVisuals::ProgressSlider), 0,
            MultiBuildPreviewPresentation::GetCameraPadding()};
}

} // namespace QudaPlatform
