#pragma once

#include <string>

#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

struct EnrichmentDataModel;
struct StoryData;

/// Weaves a story around steps: its media, its themes and the closing step.
namespace EnrichmentProcessor {

struct MediaStepProcessingData {
    Ref<QudaPlatform::MediaStep> MediaStep;
    bool IsBefore = false;
};

/// By the id of the step that the media are linked to.
using MediaStepMap = OrderedMap<std::string, std::vector<MediaStepProcessingData>>;

MediaStepMap BuildMediaStepMap(const EnrichmentDataModel* enrichment);
/// The item nearest to the step comes first.
std::vector<Ref<MediaStep>> GetBeforeMediaSteps(const MediaStepMap& map, const TimelineStep* step);
std::vector<Ref<MediaStep>> GetAfterMediaSteps(const MediaStepMap& map, const TimelineStep* step);

/// Whether the step ends its sub-build, and still adds something or shows arrows.
bool ShouldGenerateFakeLastStep(const TimelineStep* step);
/// A step that shows the view without its arrows.
Ref<CustomBiStep> CreateFakeLastStep(const BiStep* sourceStep, const ViewInfo* view);

/// Each story item with a theme restyles the steps from its own to the end.
void PropagateStyledThemeOverrides(const StoryData* path, const TimelineSteps& steps);

} // namespace EnrichmentProcessor

} // namespace QudaPlatform
