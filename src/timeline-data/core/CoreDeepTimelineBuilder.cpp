/*
 * Assembles the list of entries to play by passing it through a fixed series of stages, all run by
 * the constructor. The steps are collected first, then a closing entry is added, the story's
 * ranges and media rearrange the list, ignored steps drop out and the positions are numbered. Each
 * stage edits or replaces Timeline->Timeline. The steps themselves belong to the model's arena and
 * are shared, while entries made here go into the timeline's own arena.
 */
#include "timeline-data/core/CoreDeepTimelineBuilder.h"

#include <algorithm>
#include <span>

#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {
namespace {

using Entries = std::vector<CoreTimelineStep*>;

bool IsStepRange(const std::shared_ptr<StoryItemData>& item) { return item && item->As<StepRangesData>(); }

bool IsVideoOrImage(const std::shared_ptr<StoryItemData>& item) {
    return item && (item->As<VideoMediaData>() || item->As<ImageMediaData>());
}

/// Empty when an end is not found, or the range runs backwards.
std::span<CoreTimelineStep* const> EntriesOf(const StepRangesData& range, const Entries& source) {
    const auto startId = range.GetStartStepUuid();
    const auto endId = range.GetEndStepUuid();
    if (!startId || !endId) return {};

    const auto first = std::ranges::find_if(source, [&](const auto* entry) { return MatchesId(*entry, *startId); });
    const auto last =
        std::find_if(source.rbegin(), source.rend(), [&](const auto* entry) { return MatchesId(*entry, *endId); });
    // The base of a reverse iterator lies one past the entry it found, which makes it the
    // exclusive end. If nothing was found it is the beginning of the list, so the next check
    // catches a missing closing id as well as a missing start or a reversed range. Repeats of an
    // id at either end are included, as the searches run from opposite sides.
    auto end = last.base();
    if (end <= first) return {};
    // The closing step stays with the step that it repeats.
    if (end != source.end() && (*end)->As<CoreCustomBiStep>()) ++end;
    return {first, end};
}

} // namespace

CoreDeepTimelineBuilder::CoreDeepTimelineBuilder(std::shared_ptr<CoreInstructionsTimeline> timeline,
                                                 CoreSubBuildInfo* subBuildInfo, const CoreTimelineData* timelineData,
                                                 const EnrichmentDataModel* enrichmentData, bool skipMedia,
                                                 const StoryItems& prependStoryItems,
                                                 const StoryItems& appendStoryItems)
    : Timeline(timeline ? std::move(timeline) : std::make_shared<CoreInstructionsTimeline>()) {
    // The order of these calls matters. The closing entry must exist before story ranges are cut,
    // so that a range can take it along. Prepended and appended media come after the story, which
    // may replace the whole list. Ignored steps go only after that, because they may still mark
    // the end of a range, and numbering has to see the final list.
    SetTimeline(subBuildInfo, timelineData);
    AddFakeLastStepIfNeeded();
    if (!skipMedia) {
        ResolveEnrichmentDrivenMediaSteps(ResolvePathEnrichment(enrichmentData, subBuildInfo));
        AddPrependedAndAppendedMediaSteps(prependStoryItems, appendStoryItems);
    }
    RemoveIgnoredSteps();
    SetTimelineStepsIndices();
}

bool CoreDeepTimelineBuilder::SubBuildIsPath(const CoreSubBuildInfo* subBuildInfo) {
    if (!subBuildInfo) return false;
    if (subBuildInfo->IsRootSubBuild()) return true;
    // Only a root may lack a parent step, and roots have already returned.
    const auto* parent = subBuildInfo->ParentStep->ParentSubBuild;
    return parent && parent->IsRootSubBuild();
}

const StoryData* CoreDeepTimelineBuilder::ResolvePathEnrichment(const EnrichmentDataModel* enrichmentData,
                                                                const CoreSubBuildInfo* subBuildInfo) {
    if (!enrichmentData) return nullptr;
    // This id carries no copy suffix, so every copy of a repeated sub-build finds the same story.
    const auto id = subBuildInfo ? subBuildInfo->ZemoraId : std::string();
    // The ids of all stories are tried before any name, so an id match late in the list beats an
    // earlier name match.
    for (const auto& story : enrichmentData->Paths) {
        if (story.Uuid == id) return &story;
    }

    // A root that the file leaves unnamed is not the path of a story whose name is merely empty.
    const bool hasName = subBuildInfo && (subBuildInfo->SubBuild->Name || !subBuildInfo->IsRootSubBuild());
    const auto name = hasName ? OptionalText(subBuildInfo->Name) : std::nullopt;
    for (const auto& story : enrichmentData->Paths) {
        if (story.Name == name) return &story;
    }
    return nullptr;
}

void CoreDeepTimelineBuilder::SetTimeline(CoreSubBuildInfo* subBuildInfo, const CoreTimelineData* timelineData) {
    // A sub-build takes precedence over the data; with neither, the timeline starts out empty.
    std::vector<CoreBiStep*> steps;
    std::shared_ptr<TimelineArena> source;
    if (subBuildInfo) {
        steps = CoreTimelineDataUtils::GetAllSteps(*subBuildInfo);
        source = subBuildInfo->Records.shared_from_this();
    } else if (timelineData) {
        steps = timelineData->Steps;
        source = timelineData->Records;
    }
    Timeline->Timeline.assign(steps.begin(), steps.end());
    // The new arena is given the model's arena to hold, so the shared steps live as long as the
    // timeline does, while closing and media entries do not pile up in the model.
    Timeline->Records = std::make_shared<TimelineArena>(std::move(source));
}

// Adds an entry that shows the last step's result without its arrowed explosions. That applies
// only to a path, and only if the last step adds bricks, mounts sub-builds or has arrows;
// otherwise the closing picture would bring nothing new.
void CoreDeepTimelineBuilder::AddFakeLastStepIfNeeded() {
    auto& entries = Timeline->Timeline;
    auto* last = entries.empty() ? nullptr : entries.back()->As<CoreBiStep>();
    if (!last || !SubBuildIsPath(last->ParentSubBuild)) return;

    const auto& view = *last->MainView;
    auto explosions = Filter(view.Explosions, [](const auto* explode) { return !HasArrows(*explode); });
    // Filter can only drop items, so a shorter list proves that arrows were there: three
    // explosions of which one has arrows leave two. This must be read before `explosions` is moved
    // into the new view.
    const bool hasArrows = explosions.size() < view.Explosions.size();
    if (last->Bricks.empty() && last->SubBuilds.empty() && !hasArrows) return;

    auto& arena = *Timeline->Records;
    auto* finished =
        arena.New<CoreViewInfo>(view.ActiveBricks, view.InactiveBricks, view.GhostableBricks, std::move(explosions),
                                view.CameraInfo, view.CameraFittings, view.ModelTransformation);
    entries.push_back(arena.New<CoreCustomBiStep>(finished, last->ParentSubBuild, last, last->MainView));
}

// A story without any step range leaves the timeline alone, and its media are not used. Otherwise
// the story dictates the whole list: steps outside its ranges disappear, and overlapping ranges
// repeat entries. For steps 1 to 3, a video followed by the range 1 to 2 gives video, 1, 2.
void CoreDeepTimelineBuilder::ResolveEnrichmentDrivenMediaSteps(const StoryData* story) {
    if (!story || std::ranges::none_of(story->Story, IsStepRange)) return;

    // Collected separately because EntriesOf returns spans into the current timeline, which must
    // stay unchanged until the last range has been copied.
    Entries entries;
    for (const auto& item : story->Story) {
        if (IsStepRange(item)) {
            Append(entries, EntriesOf(*item->As<StepRangesData>(), Timeline->Timeline));
        } else if (item) {
            entries.push_back(CreateMediaStep(item));
        }
    }
    Timeline->Timeline = std::move(entries);
}

void CoreDeepTimelineBuilder::AddPrependedAndAppendedMediaSteps(const StoryItems& prependStoryItems,
                                                                const StoryItems& appendStoryItems) {
    Entries entries;
    for (const auto& item : Filter(prependStoryItems, IsVideoOrImage)) entries.push_back(CreateMediaStep(item));
    Append(entries, Timeline->Timeline);
    for (const auto& item : Filter(appendStoryItems, IsVideoOrImage)) entries.push_back(CreateMediaStep(item));
    Timeline->Timeline = std::move(entries);
}

void CoreDeepTimelineBuilder::RemoveIgnoredSteps() {
    std::erase_if(Timeline->Timeline, [](const CoreTimelineStep* entry) {
        const auto* step = entry->As<CoreBiStep>();
        // Media entries fail the cast and stay, as do steps without side data.
        return step && step->MiscData && step->MiscData->shouldIgnoreStep;
    });
}

void CoreDeepTimelineBuilder::SetTimelineStepsIndices() {
    const auto& entries = Timeline->Timeline;
    for (int index = 0; index < Count(entries); ++index) {
        // An entry that occurs twice keeps the index of its last occurrence.
        entries[index]->IndexInCurrentTimeline = index;
        entries[index]->IsLastInCurrentTimeline = index == Count(entries) - 1;
    }
}

// The item must not be null. Its tracking id becomes both the id and the name of the entry.
CoreMediaStep* CoreDeepTimelineBuilder::CreateMediaStep(const std::shared_ptr<StoryItemData>& item) {
    return Timeline->Records->New<CoreMediaStep>(item->GetTrackingId(), item);
}

} // namespace QudaPlatform
