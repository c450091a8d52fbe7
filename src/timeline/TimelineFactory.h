#pragma once

#include "content/drafts/BrickDraft.h"
#include "engine/math/Vector.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/BuildingInstructionInfo.h"
#include "timeline/TimelineSelectionFlags.h"

namespace Tavo::MekLib {
struct BuildingExperience;
}

namespace QudaPlatform {

struct ElementsData;
struct EnrichmentDataModel;
struct MiscDataBuildingInstruction;
struct RigidSystems;

/// Turns loaded sub-builds into a timeline context, and opens timelines over it.
namespace TimelineFactory {

/// Null when a brick or a variant shape cannot be built. Any of the side data may be null.
Ref<TimelineContext> CreateTimelineContext(const std::vector<Ref<SubBuildAssetsAccessor>>& subBuildAccessors,
                                           std::shared_ptr<ElementsData> additionalBrickData,
                                           std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                                           std::shared_ptr<MekLib::BuildingExperience> buildingExperience,
                                           std::shared_ptr<RigidSystems> rigidSystems, Vector4 cameraProcessorPadding,
                                           std::shared_ptr<EnrichmentDataModel> enrichmentData,
                                           std::vector<BrickInfo> looseBrickInfos, bool isFourPlus);
Ref<TimelineContext>
CreateTimelineContext(SubBuildAssetsAccessor* subBuildAccessor, std::shared_ptr<ElementsData> additionalBrickData,
                      std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                      std::shared_ptr<MekLib::BuildingExperience> buildingExperience, Vector4 cameraProcessorPadding,
                      std::shared_ptr<EnrichmentDataModel> enrichmentData, std::vector<BrickInfo> looseBrickInfos,
                      std::shared_ptr<RigidSystems> rigidSystems, bool isFourPlus);

/// Without a sub-build the timeline has all steps. The infos tell which steps put earlier paths together.
Ref<IInstructionsTimeline> CreateInstructionTimeline(
    ISubBuildInfo* subBuildInfo, const TimelineSelectionFlags& timelineSelectionFlags, TimelineData* timelineData,
    const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos, IStepCameraProcessor* stepCameraProcessor,
    bool skipMedia = false, const StoryItems& prependStoryItems = {}, const StoryItems& appendStoryItems = {});
Ref<IInstructionsTimeline>
CreateInstructionTimeline(const TimelineContext* timelineContext, const TimelineSelectionFlags& timelineSelectionFlags,
                          const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos = {},
                          bool skipMedia = false, const StoryItems& prependStoryItems = {},
                          const StoryItems& appendStoryItems = {});

/// Null when nothing has that id, or that name.
ISubBuildInfo* ResolveTimelineRootSubBuildInfo(const TimelineContext* timelineContext,
                                               const TimelineSelectionFlags& timelineSelectionFlags);

/// All steps of the context, with the story's media except its videos.
Ref<IInstructionsTimeline> CreateMergedExploreTimeline(const TimelineContext* combinedContext);

/// All three are null when the context could not be built.
struct PlayableTimeline {
    Ref<TimelineContext> Context;
    Ref<IInstructionsTimeline> Timeline;
    Ref<TimelinePlayer> Player;
};

PlayableTimeline Create(SubBuildAssetsAccessor* subBuildAccessor, std::shared_ptr<ElementsData> additionalBrickData,
                        std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                        std::shared_ptr<MekLib::BuildingExperience> buildingExperience,
                        const TimelineSelectionFlags& timelineSelectionFlags,
                        const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos,
                        Vector4 cameraProcessorPadding, std::shared_ptr<EnrichmentDataModel> enrichmentData,
                        std::vector<BrickInfo> looseBrickInfos, std::shared_ptr<RigidSystems> rigidSystems);

} // namespace TimelineFactory

} // namespace QudaPlatform
