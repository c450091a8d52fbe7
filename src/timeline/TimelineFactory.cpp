/*
 * Gathers loaded sub-builds and their side data into one configuration, has a builder director
 * turn it into a context, and opens step timelines over that context. The version that takes one
 * accessor wraps it in a list, and the timeline functions all end in the one that takes the
 * timeline data itself. That one builds the steps first and then marks those that bring finished
 * models together, for which it looks up the infos whose contexts hold the very same data.
 */
#include "timeline/TimelineFactory.h"

#include "content/loading/SubBuildLoader.h"
#include "content/product/SubModelInfo.h"
#include "scene/SceneBrick.h"
#include "timeline-data/flow/AssemblyNodeClassificationUtils.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/building/TimelineDataBuilder.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/TimelineBuilder.h"

namespace QudaPlatform::TimelineFactory {
namespace {

using Infos = std::vector<Ref<BuildingInstructionInfo>>;

// Contexts are compared by the address of their data, so one that was built separately from the
// same sub-builds does not count. A null context is skipped, but the infos themselves must not be
// null.
bool Holds(const Infos& infos, const TimelineData* timelineData) {
    for (const BuildingInstructionInfo* info : infos)
        for (const TimelineContext* context : info->TimelineContexts)
            if (context && context->TimelineData.Get() == timelineData) return true;
    return false;
}

/// An instruction that has no timeline is left out.
NodeTimelineMap CoreDataByNode(SubModelInfo& subModel, const Infos& infos) {
    // Each graph node is paired with the info that has the same building instruction, and takes
    // its core data from there.
    NodeTimelineMap coreData;
    const auto experience = subModel.BuildingExperience();
    for (MekLib::BINode* node : GetAllBINodes(experience ? experience->Graph : nullptr)) {
        const auto info = std::ranges::find_if(infos, [node](const BuildingInstructionInfo* candidate) {
            return candidate->BuildingInstruction == node->BI;
        });
        // The test for an empty list has to come before front(), which is undefined on an empty
        // vector. Only the first context counts: if it is null, the node is left out even when
        // later ones are set.
        if (info == infos.end() || (*info)->TimelineContexts.empty()) continue;
        if (const TimelineContext* context = (*info)->TimelineContexts.front())
            coreData.emplace(node, context->TimelineData->CoreTimelineData);
    }
    return coreData;
}

/// The parts panel of an assembly step lists the finished models that it brings in.
void MarkAssemblySteps(const TimelineSteps& steps, const AssemblyNodeClassificationResult& classification) {
    std::unordered_set<std::string> assemblyIds;
    // Steps are matched by id, so the core steps of the classification and the steps of the
    // timeline need not be the same objects.
    for (const auto& [core, bricks] : classification.AssemblySteps) assemblyIds.insert(core->Id);

    for (TimelineStep* entry : steps) {
        auto* step = entry->As<ZemoraStep>();
        // Entries of another kind, and steps whose id is not among the assembly steps, keep their
        // bricks as they were.
        if (!step || !assemblyIds.contains(step->Id())) continue;

        std::unordered_set<OptionalText> brickIds;
        for (const MekLib::Brick* brick :
             AssemblyNodeClassificationUtils::GetEopBricks(*step->CoreBiStep, classification))
            brickIds.insert(brick->PersistentId);
        step->IsAssemblyStep() = true;
        // The override is picked from the step's own scene bricks, with the core bricks only
        // supplying the ids. If the step has bricks a, b and c and the classification names b and
        // c, the override holds the scene bricks of b and c.
        step->OverrideEopBricks(Filter(step->Bricks, [&](const Handle<SceneBrick>& brick) {
            return brickIds.contains(brick->Brick->PersistentId);
        }));
    }
}

} // namespace

Ref<TimelineContext> CreateTimelineContext(const std::vector<Ref<SubBuildAssetsAccessor>>& subBuildAccessors,
                                           std::shared_ptr<ElementsData> additionalBrickData,
                                           std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                                           std::shared_ptr<MekLib::BuildingExperience> buildingExperience,
                                           std::shared_ptr<RigidSystems> rigidSystems, Vector4 cameraProcessorPadding,
                                           std::shared_ptr<EnrichmentDataModel> enrichmentData,
                                           std::vector<BrickInfo> looseBrickInfos, bool isFourPlus) {
    // The first accessor is read below for settings that hold for the whole timeline, so an empty
    // list is refused before anything is built.
    if (subBuildAccessors.empty()) throw ArgumentException("A timeline needs at least one sub-build.");

    TimelineBuilderConfiguration configuration;
    BrickList bricks;
    for (const SubBuildAssetsAccessor* accessor : subBuildAccessors) {
        // The bricks of all the sub-builds are collected first, because a single bag mapping is
        // made for them together further down.
        for (const auto& [brick, bag] : accessor->BagMapping) bricks.push_back(brick);
        // Drafts and sub-builds are added in step, so the same index in both lists, and in the
        // list of accessors, belongs to one accessor.
        configuration.SubBuildDrafts.push_back(accessor->SubBuildDraft);
        configuration.SubBuilds.push_back(accessor->SubBuildDraft->SubBuild);
    }

    // With several sub-builds the first alone decides the version, the preferred fitting and
    // whether bags are disabled; the later ones are not asked.
    const SubBuildAssetsAccessor& first = *subBuildAccessors.front();
    configuration.IsOldVersion = first.IsOldVersion();
    configuration.HasPreferredFitting = first.HasPreferredFitting();
    configuration.DisableBags = first.DisableBags;
    // This reads buildingExperience and so must stay ahead of the next line, which moves the
    // pointer away and leaves it null.
    configuration.BagMapping = GetBrickBagMapping(Require(buildingExperience), bricks);
    configuration.BuildingExperience = std::move(buildingExperience);
    configuration.SubBuildAssetsAccessors = subBuildAccessors;
    configuration.MiscDataBuildingInstruction = std::move(miscDataForBuildingInstruction);
    configuration.AdditionalBrickData = std::move(additionalBrickData);
    configuration.EnrichmentData = std::move(enrichmentData);
    configuration.CameraProcessorPadding = cameraProcessorPadding;
    configuration.IsFourPlus = isFourPlus;
    configuration.LooseBricks = std::move(looseBrickInfos);
    configuration.RigidSystems = std::move(rigidSystems);
    // The core builder is made from the configuration that also holds it. It therefore comes after
    // the other fields are filled in, and before the configuration is moved into the builder.
    configuration.CoreTimelineDataBuilder.emplace(configuration);

    TimelineDataBuilder builder(std::move(configuration));
    return TimelineDataBuilderDirector(builder).CreateTimelineContext();
}

Ref<TimelineContext>
CreateTimelineContext(SubBuildAssetsAccessor* subBuildAccessor, std::shared_ptr<ElementsData> additionalBrickData,
                      std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                      std::shared_ptr<MekLib::BuildingExperience> buildingExperience, Vector4 cameraProcessorPadding,
                      std::shared_ptr<EnrichmentDataModel> enrichmentData, std::vector<BrickInfo> looseBrickInfos,
                      std::shared_ptr<RigidSystems> rigidSystems, bool isFourPlus) {
    // The two versions order their parameters differently: the rigid systems come after the loose
    // bricks here, but ahead of the padding in the list version.
    return CreateTimelineContext(std::vector<Ref<SubBuildAssetsAccessor>>{subBuildAccessor},
                                 std::move(additionalBrickData), std::move(miscDataForBuildingInstruction),
                                 std::move(buildingExperience), std::move(rigidSystems), cameraProcessorPadding,
                                 std::move(enrichmentData), std::move(looseBrickInfos), isFourPlus);
}

Ref<IInstructionsTimeline> CreateInstructionTimeline(
    ISubBuildInfo* subBuildInfo, const TimelineSelectionFlags& timelineSelectionFlags, TimelineData* timelineData,
    const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos, IStepCameraProcessor* stepCameraProcessor,
    bool skipMedia, const StoryItems& prependStoryItems, const StoryItems& appendStoryItems) {
    auto timeline = Make<InstructionsTimeline>();
    // The steps must exist before the loop below, which marks them in place.
    DeepTimelineBuilder::Create(timeline, subBuildInfo, timelineData, stepCameraProcessor, skipMedia, prependStoryItems,
                                appendStoryItems);

    for (const auto& [subModel, infos] : subModelToBuildingInstructionInfos) {
        // The classification needs the infos of the sub-model that this data belongs to. With an
        // empty map, or when no info holds the data, the timeline is returned without assembly
        // marks.
        if (!Holds(infos, timelineData)) continue;
        MarkAssemblySteps(timeline->Timeline(),
                          AssemblyNodeClassificationUtils::ClassifyNodeAndStepsAssembly(
                              timelineData->BuildingExperience(), CoreDataByNode(*subModel, infos),
                              timelineSelectionFlags.SubBuildId, true));
        // One sub-model is enough: the steps are marked at most once, from the first that holds
        // the data.
        break;
    }
    return timeline;
}

Ref<IInstructionsTimeline>
CreateInstructionTimeline(const TimelineContext* timelineContext, const TimelineSelectionFlags& timelineSelectionFlags,
                          const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos, bool skipMedia,
                          const StoryItems& prependStoryItems, const StoryItems& appendStoryItems) {
    // The context passes through Require in this call, before the next statement dereferences it.
    // When the flags match no sub-build the root is null, and the timeline then has all steps.
    ISubBuildInfo* root = ResolveTimelineRootSubBuildInfo(timelineContext, timelineSelectionFlags);
    return CreateInstructionTimeline(root, timelineSelectionFlags, timelineContext->TimelineData,
                                     subModelToBuildingInstructionInfos, timelineContext->StepCameraProcessor,
                                     skipMedia, prependStoryItems, appendStoryItems);
}

ISubBuildInfo* ResolveTimelineRootSubBuildInfo(const TimelineContext* timelineContext,
                                               const TimelineSelectionFlags& timelineSelectionFlags) {
    const TimelineData& data = *Require(timelineContext).TimelineData;
    // An id that is set decides alone. With the id "7" and the name "Wing", an unknown "7" gives
    // null and "Wing" is not tried.
    if (!timelineSelectionFlags.SubBuildId.empty())
        return data.GetSubBuildByIdFromRoot(timelineSelectionFlags.SubBuildId);
    return data.GetSubBuildByNameFromRootBF(timelineSelectionFlags.TimelineName, 0);
}

Ref<IInstructionsTimeline> CreateMergedExploreTimeline(const TimelineContext* combinedContext) {
    // No root gives all the steps, and the empty map means that no assembly steps are marked.
    auto timeline = CreateInstructionTimeline(nullptr, {}, Require(combinedContext).TimelineData, {},
                                              combinedContext->StepCameraProcessor);
    // Steps that are not media stay, and so do media steps whose story item is something other
    // than a video.
    timeline->SetTimeline(Filter(timeline->Timeline(), [](const TimelineStep* step) {
        const auto* media = step->As<MediaStep>();
        return !media || !media->StoryItem->As<VideoMediaData>();
    }));
    // Removing videos shifts the steps behind them, so the indices are assigned after the filter.
    // With a video at place 1 of the places 0 to 2, the last step moves to place 1.
    timeline->AssignStepIndices();
    return timeline;
}

PlayableTimeline Create(SubBuildAssetsAccessor* subBuildAccessor, std::shared_ptr<ElementsData> additionalBrickData,
                        std::shared_ptr<MiscDataBuildingInstruction> miscDataForBuildingInstruction,
                        std::shared_ptr<MekLib::BuildingExperience> buildingExperience,
                        const TimelineSelectionFlags& timelineSelectionFlags,
                        const BuildingInstructionInfoMap& subModelToBuildingInstructionInfos,
                        Vector4 cameraProcessorPadding, std::shared_ptr<EnrichmentDataModel> enrichmentData,
                        std::vector<BrickInfo> looseBrickInfos, std::shared_ptr<RigidSystems> rigidSystems) {
    const auto context = CreateTimelineContext(subBuildAccessor, std::move(additionalBrickData),
                                               std::move(miscDataForBuildingInstruction), std::move(buildingExperience),
                                               cameraProcessorPadding, std::move(enrichmentData),
                                               std::move(looseBrickInfos), std::move(rigidSystems), false);
    // The empty result has three null members, so callers can test any one of them.
    if (!context) return {};

    // A sub-build without a name is looked up by an empty one.
    const std::string name = subBuildAccessor->SubBuildDraft->SubBuild->Name.value_or("");
    // The root is found by the sub-build's own name and not through the flags, whose id only
    // steers the assembly marks here.
    const auto timeline = CreateInstructionTimeline(context->TimelineData->GetSubBuildByNameFromRootBF(name, 0),
                                                    timelineSelectionFlags, context->TimelineData,
                                                    subModelToBuildingInstructionInfos, context->StepCameraProcessor);
    return {context, timeline, Make<TimelinePlayer>(timeline)};
}

} // namespace QudaPlatform::TimelineFactory
