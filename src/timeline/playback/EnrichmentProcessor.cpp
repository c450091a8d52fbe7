/*
 * Adds what a story brings to the timeline steps: images and videos linked to step ranges, an
 * extra closing step, and themes. `BuildMediaStepMap` files the media under step ids, and the two
 * getters read them back by side. Whether a closing step is wanted is one call, and creating it
 * another. Themes are written straight into the given steps, in story order, so media steps must
 * be in that list by then to receive theirs.
 */
#include "timeline/playback/EnrichmentProcessor.h"

#include "services/theming/FranchiseData.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::EnrichmentProcessor {
namespace {

/// Null for an item that is neither an image nor a video.
const std::optional<std::string>* LinkTypeOf(const StoryItemData* item) {
    if (const auto* image = dynamic_cast<const ImageMediaData*>(item)) return &image->LinkType;
    if (const auto* video = dynamic_cast<const VideoMediaData*>(item)) return &video->LinkType;
    return nullptr;
}

/// Walks away from a step range, for as long as there are images and videos.
std::vector<MediaStepProcessingData> LinkedMedia(const StoryItems& items, int rangeIndex, bool isBefore) {
    const int direction = isBefore ? -1 : 1;
    std::vector<MediaStepProcessingData> media;
    for (int index = rangeIndex + direction; index >= 0 && index < Count(items); index += direction) {
        const auto* linkType = LinkTypeOf(items[index].get());
        // Null ends the walk, whereas an empty or different link type is merely passed over. Given
        // a range, an image linked after, an image linked before and another range, the first
        // range takes the first image and the second range the other.
        if (!linkType) break;
        if (*linkType == (isBefore ? StoryLinkType::Before : StoryLinkType::After))
            media.push_back({Make<MediaStep>(items[index]->GetTrackingId(), items[index]), isBefore});
    }
    // The nearest comes first, so media before the range are in reverse story order.
    return media;
}

std::vector<Ref<MediaStep>> MediaStepsOf(const MediaStepMap& map, const TimelineStep& step, bool isBefore) {
    std::vector<Ref<MediaStep>> steps;
    for (const auto& [stepId, entries] : map) {
        if (!MatchesId(step, stepId)) continue;
        for (const MediaStepProcessingData& entry : entries)
            if (entry.IsBefore == isBefore) steps.push_back(entry.MediaStep);
    }
    return steps;
}

bool IsAnchorOf(const StoryItemData& item, const TimelineStep& step) {
    // A range with an empty start id anchors nowhere.
    if (const auto* range = item.As<StepRangesData>())
        return !range->StartStepUuid.empty() && MatchesId(step, range->StartStepUuid);
    return step.As<MediaStep>() && MatchesName(step, item.GetTrackingId());
}

} // namespace

MediaStepMap BuildMediaStepMap(const EnrichmentDataModel* enrichment) {
    MediaStepMap map;
    if (!enrichment) return map;

    StoryItems items;
    // The paths are joined, so a walk can pass from one path into the next.
    for (const StoryData& path : enrichment->Paths) Append(items, path.Story);

    for (int index = 0; index < Count(items); ++index) {
        const auto* range = dynamic_cast<const StepRangesData*>(items[index].get());
        if (!range) continue;

        const auto before = LinkedMedia(items, index, true);
        if (const auto start = range->GetStartStepUuid(); start && !before.empty()) {
            auto& entries = map[*start];
            // Put in front, while media after a range are appended: a range of a single step with
            // one of each yields the one before, then the one after.
            entries.insert(entries.begin(), before.begin(), before.end());
        }
        const auto after = LinkedMedia(items, index, false);
        if (const auto end = range->GetEndStepUuid(); end && !after.empty()) Append(map[*end], after);
    }
    return map;
}

std::vector<Ref<MediaStep>> GetBeforeMediaSteps(const MediaStepMap& map, const TimelineStep* step) {
    return MediaStepsOf(map, Require(step), true);
}

std::vector<Ref<MediaStep>> GetAfterMediaSteps(const MediaStepMap& map, const TimelineStep* step) {
    return MediaStepsOf(map, Require(step), false);
}

bool ShouldGenerateFakeLastStep(const TimelineStep* step) {
    // A null step fails the cast and gets false, like one that is not the last of its sub-build.
    const auto* biStep = dynamic_cast<const BiStep*>(step);
    const ZemoraStep* last = biStep && biStep->ParentSubBuild ? biStep->ParentSubBuild->LastBiStep() : nullptr;
    if (!last || last->Id() != step->Id()) return false;

    const auto hasArrows = [](const MekLib::Explode* explode) { return HasArrows(*explode); };
    return !biStep->Bricks.empty() || !biStep->SubBuilds.empty() ||
           std::ranges::any_of(biStep->CurrentView->Explosions(), hasArrows);
}

Ref<CustomBiStep> CreateFakeLastStep(const BiStep* sourceStep, const ViewInfo* view) {
    const ViewInfo& source = Require(view);
    auto step = Make<CustomBiStep>(CustomViewInfo::WithoutArrows(source, source.ActiveBricks, source.InactiveBricks,
                                                                 source.GhostableBricks, source.CameraData));
    step->ParentSubBuild = Require(sourceStep).ParentSubBuild;
    return step;
}

void PropagateStyledThemeOverrides(const StoryData* path, const TimelineSteps& steps) {
    if (!path) return;
    for (const auto& item : path->Story) {
        if (!item || !item->FranchiseData) continue;
        auto step = std::ranges::find_if(steps, [&](const TimelineStep* other) { return IsAnchorOf(*item, *other); });
        if (step == steps.end()) continue;

        const auto theme = Make<FranchiseData>(*item->FranchiseData);
        // A picture or a film is themed for itself alone: the steps after it look as they did before it.
        if (!item->As<StepRangesData>()) {
            (*step)->StyledThemeOverride = theme;
            continue;
        }
        // The theme runs to the end of the list, past the range's own end, until a later themed
        // range overwrites it. With five steps and themed ranges starting at 1 and 4, steps 1 to 3
        // keep the first theme while 4 and 5 take the second.
        for (; step != steps.end(); ++step) (*step)->StyledThemeOverride = theme;
    }
}

} // namespace QudaPlatform::EnrichmentProcessor
