/*
 * Finds the building instruction that a sub-build id or a timeline name refers to, and from it the
 * first timeline context.
 */
#include "timeline/SubModelToBuildingInstructionUtility.h"

#include "content/product/SubModelInfo.h"

namespace QudaPlatform::SubModelToBuildingInstructionUtility {

namespace {

template <class T>
T* First(const std::vector<Ref<T>>& list) {
    // Calling front() on an empty list is undefined, so that case throws. This serves lists of
    // instructions as well as lists of contexts.
    if (list.empty()) throw InvalidOperationException("The sub-model has no built instruction.");
    return list.front();
}

} // namespace

BuildingInstructionInfo* GetBuildingInstructionInfo(SubModelInfo* subModel, const Infos& infos,
                                                    std::string_view subBuildId, std::string_view timelineName) {
    // Without a graph the id and the name are ignored.
    if (!Require(subModel).HasBIGraph()) return First(infos);
    // Ids are tried on the whole list before any name: if the first info matches by name and the
    // second by id, the second is returned.
    for (BuildingInstructionInfo* info : infos)
        if (info->BuildingInstruction->RootSubBuild->PersistentId == subBuildId) return info;
    for (BuildingInstructionInfo* info : infos)
        if (info->BuildingInstruction->RootSubBuild->Name == timelineName) return info;
    return nullptr;
}

BuildingInstructionInfo* GetBuildingInstructionInfo(SubModelInfo* subModel, const Infos& infos,
                                                    const TimelineSelectionFlags& flags) {
    return GetBuildingInstructionInfo(subModel, infos, flags.SubBuildId, flags.TimelineName);
}

TimelineContext* GetRelevantTimelineContext(SubModelInfo* subModel, const Infos& infos, std::string_view subBuildId,
                                            std::string_view timelineName) {
    // With a graph the lookup gives null when nothing matches, so its result goes through Require
    // before the contexts are read.
    return First(Require(GetBuildingInstructionInfo(subModel, infos, subBuildId, timelineName)).TimelineContexts);
}

TimelineContext* GetRelevantTimelineContext(SubModelInfo* subModel, const Infos& infos,
                                            const TimelineSelectionFlags& flags) {
    return GetRelevantTimelineContext(subModel, infos, flags.SubBuildId, flags.TimelineName);
}

} // namespace QudaPlatform::SubModelToBuildingInstructionUtility
