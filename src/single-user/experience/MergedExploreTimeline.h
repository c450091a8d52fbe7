#pragma once

#include "engine/math/Vector.h"
#include "timeline/BuildingInstructionInfo.h"

namespace QudaPlatform {

class GlobalDataAccessor;
class IProgressLockImplementation;

/// The context in which explore mode plays all paths of a sub-model as one. It is costly, so the last one is kept.
class MergedExploreTimeline final : public Object {
public:
    using Infos = std::vector<Ref<BuildingInstructionInfo>>;

    MergedExploreTimeline(Ref<GlobalDataAccessor> globalData, Ref<IProgressLockImplementation> locks, bool isFourPlus);

    /// Null without an instruction graph, or with fewer than two loaded instructions in it.
    TimelineContext* GetOrCreateMergedExploreContext(SubModelInfo& subModel, const Infos& infos, Vector4 cameraOffsets);
    void Cleanup();

private:
    std::vector<Ref<SubBuildAssetsAccessor>> OrderedAccessors(SubModelInfo& subModel, const Infos& infos) const;

    Ref<GlobalDataAccessor> _globalData;
    Ref<IProgressLockImplementation> _locks;
    bool _isFourPlus;
    Ref<TimelineContext> _mergedExploreContext;
    Handle<SubModelInfo> _mergedExploreSubModel;
};

} // namespace QudaPlatform
