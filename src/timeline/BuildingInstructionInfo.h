#pragma once

#include <string>

#include "timeline/TimelineContext.h"

namespace Tavo::MekLib {
struct BuildingInstruction;
}

namespace QudaPlatform {

class SubBuildAssetsAccessor;
class SubModelInfo;

/// One building instruction of a sub-model, with its loaded bricks and its built timelines.
class BuildingInstructionInfo final : public Object {
public:
    std::string Name;
    std::string Id;
    /// The accessor keeps it alive.
    MekLib::BuildingInstruction* BuildingInstruction = nullptr;
    Ref<QudaPlatform::SubBuildAssetsAccessor> SubBuildAssetsAccessor;
    std::vector<Ref<TimelineContext>> TimelineContexts;

    void Cleanup() {
        for (TimelineContext* context : TimelineContexts) context->Cleanup();
        TimelineContexts.clear();
    }

    /// The contexts stay in the list.
    void CleanupForRefresh() {
        for (TimelineContext* context : TimelineContexts) context->CleanupForRefresh();
    }
};

using BuildingInstructionInfoMap = OrderedMap<Ref<SubModelInfo>, std::vector<Ref<BuildingInstructionInfo>>>;

} // namespace QudaPlatform
