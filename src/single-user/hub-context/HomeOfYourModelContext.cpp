/*
 * Answers two questions for the hub: which timeline holds a given step, and whether a video or an
 * image comes before the first building step. The second answer draws on two sources, the items
 * put before the whole sub-model and the story of the one path, and either is enough.
 */
#include "single-user/hub-context/HomeOfYourModelContext.h"

#include "engine/text/Strings.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/data/TimelineData.h"

#include <algorithm>

namespace QudaPlatform {
namespace {

bool IsMedia(const std::shared_ptr<StoryItemData>& item) {
    return item && (item->As<VideoMediaData>() || item->As<ImageMediaData>());
}

// Tries every path by id before it tries a name, so a match by name can't win over a later match
// by id.
const StoryData* FindStory(const EnrichmentDataModel& enrichment, const std::string& id, const std::string& name) {
    for (const StoryData& path : enrichment.Paths)
        if (!Strings::IsBlank(id) && path.Uuid == id) return &path;
    for (const StoryData& path : enrichment.Paths)
        if (!Strings::IsBlank(name) && path.Name == name) return &path;
    return nullptr;
}

bool HasPrependMediaSteps(const EnrichmentDataModel& enrichment) {
    return std::ranges::any_of(enrichment.PrependStoryItems, IsMedia);
}

bool HasPathInitialMediaSteps(const EnrichmentDataModel& enrichment, const std::string& id, const std::string& name) {
    const StoryData* path = FindStory(enrichment, id, name);
    if (!path) return false;
    for (const auto& item : path->Story) {
        // The first step range ends the search: image, steps gives true, but steps, image gives
        // false.
        if (item && item->As<StepRangesData>()) return false;
        if (IsMedia(item)) return true;
    }
    return false;
}

} // namespace

TimelineContext* Hoym::Node::GetTimelineContextForStep(const BiStep* step) const {
    for (const BuildingInstructionInfo* info : BuildingInstructionInfos) {
        if (!info) continue;
        for (TimelineContext* context : info->TimelineContexts)
            if (context->TimelineData->GetStepById(Require(step).Id())) return context;
    }
    return nullptr;
}

bool InitialMediaStepsHelper::HasInitialMediaSteps(SubModelInfo* subModel, const std::string& pathId,
                                                   const std::string& pathName) {
    // Without a sub-model or its enrichment data the answer is false.
    const auto enrichment = subModel ? subModel->EnrichmentData() : nullptr;
    return enrichment && (HasPrependMediaSteps(*enrichment) || HasPathInitialMediaSteps(*enrichment, pathId, pathName));
}

} // namespace QudaPlatform
