/*
 * Builds and caches one TimelineContext that spans the loaded instructions of a sub-model's graph.
 * GetOrCreateMergedExploreContext first has OrderedAccessors pick the graph's instructions, sort
 * them by the lock implementation's dependency order and map each to its loaded assets. With two
 * or more it returns the cached context if it belongs to the same sub-model, and otherwise cleans
 * that up and builds another. The context and the sub-model it was built for are set and cleared
 * together, so Cleanup must run before either is replaced.
 */
#include "single-user/experience/MergedExploreTimeline.h"

#include "content/loading/GlobalDataLoader.h"
#include "content/loading/SubBuildLoader.h"
#include "instructions/model/BuildingExperience.h"
#include "single-user/progress/ProgressLock.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"

namespace QudaPlatform {
namespace {

// The first info whose front context has timeline data decides, even if its list of loose bricks
// is empty; later infos are then not consulted.
std::vector<BrickInfo> FirstLooseBricks(const MergedExploreTimeline::Infos& infos) {
    for (const BuildingInstructionInfo* info : infos) {
        if (!info->TimelineContexts.empty() && info->TimelineContexts.front()->TimelineData)
            return info->TimelineContexts.front()->TimelineData->LooseBricks;
    }
    return {};
}

} // namespace

MergedExploreTimeline::MergedExploreTimeline(Ref<GlobalDataAccessor> globalData, Ref<IProgressLockImplementation> locks,
                                             bool isFourPlus)
    : _globalData(std::move(globalData)), _locks(std::move(locks)), _isFourPlus(isFourPlus) {}

TimelineContext* MergedExploreTimeline::GetOrCreateMergedExploreContext(SubModelInfo& subModel, const Infos& infos,
                                                                        Vector4 cameraOffsets) {
    const auto accessors = OrderedAccessors(subModel, infos);
    if (accessors.size() < 2) return nullptr;
    // The sub-model alone is the cache key. A hit ignores infos and cameraOffsets, so new values
    // for these take effect only after Cleanup or a change of sub-model.
    if (_mergedExploreContext && _mergedExploreSubModel == &subModel) return _mergedExploreContext;

    Cleanup();
    const std::shared_ptr<MiscDataSubmodel> miscData = subModel.MiscData();
    const std::string& firstId = subModel.FirstBuildingInstruction()->PersistentId;
    _mergedExploreContext = TimelineFactory::CreateTimelineContext(
        accessors, _globalData->AdditionalBrickData,
        miscData ? miscData->GetMiscDataForBuildingInstruction(firstId) : nullptr, subModel.BuildingExperience(),
        std::make_shared<RigidSystems>(subModel.RigidSystems), cameraOffsets, subModel.EnrichmentData(),
        FirstLooseBricks(infos), _isFourPlus);
    _mergedExploreSubModel = &subModel;
    return _mergedExploreContext;
}

std::vector<Ref<SubBuildAssetsAccessor>> MergedExploreTimeline::OrderedAccessors(SubModelInfo& subModel,
                                                                                 const Infos& infos) const {
    if (!subModel.HasBIGraph()) return {};

    const auto order = _locks->GetOrderedByDependency();
    BINodeList nodes = Filter(GetAllBINodes(subModel.BuildingExperience()->Graph), &MekLib::BINode::BI);
    // The sort is stable, so instructions that share a position keep the order in which the graph
    // lists them.
    std::ranges::stable_sort(nodes, {},
                             [&](const MekLib::BINode* node) { return IndexOf(order, node->BI->RootSubBuild->Name); });

    std::vector<Ref<SubBuildAssetsAccessor>> accessors;
    for (const MekLib::BINode* node : nodes) {
        const auto info = std::ranges::find(infos, node->BI, &BuildingInstructionInfo::BuildingInstruction);
        // An instruction without an info or without loaded assets is left out, so the result can
        // be shorter than the graph.
        if (info != infos.end() && (*info)->SubBuildAssetsAccessor)
            accessors.push_back((*info)->SubBuildAssetsAccessor);
    }
    return accessors;
}

void MergedExploreTimeline::Cleanup() {
    // The field is emptied before the context is cleaned up, so a second call does nothing.
    if (const Ref<TimelineContext> context = std::exchange(_mergedExploreContext, nullptr)) context->Cleanup();
    _mergedExploreSubModel = nullptr;
}

} // namespace QudaPlatform
