#pragma once

#include <string_view>
#include <vector>

#include "timeline/BuildingInstructionInfo.h"
#include "timeline/TimelineSelectionFlags.h"

/// Picks, among a sub-model's building instructions, the one that holds a path.
namespace QudaPlatform::SubModelToBuildingInstructionUtility {

using Infos = std::vector<Ref<BuildingInstructionInfo>>;

/// Without a graph, the first. Otherwise by the id of its root sub-build, else by its name, else null.
BuildingInstructionInfo* GetBuildingInstructionInfo(SubModelInfo* subModel, const Infos& infos,
                                                    std::string_view subBuildId, std::string_view timelineName);
BuildingInstructionInfo* GetBuildingInstructionInfo(SubModelInfo* subModel, const Infos& infos,
                                                    const TimelineSelectionFlags& flags);

/// The first context of that instruction; it throws when there is none.
TimelineContext* GetRelevantTimelineContext(SubModelInfo* subModel, const Infos& infos, std::string_view subBuildId,
                                            std::string_view timelineName);
TimelineContext* GetRelevantTimelineContext(SubModelInfo* subModel, const Infos& infos,
                                            const TimelineSelectionFlags& flags);

} // namespace QudaPlatform::SubModelToBuildingInstructionUtility
