#pragma once

#include "timeline/playback/EnrichmentProcessor.h"

namespace QudaPlatform {
class TimelineContext;
}

namespace QudaPlatform::CoBuilding {

/// Builds the short sequence that one server step brings into the co-building timeline: the story media around the
/// step and, where the step closes its sub-build, a generated step that shows the finished sub-build.
class VarnelEnrichmentProcessor final : public Object {
public:
    explicit VarnelEnrichmentProcessor(TimelineContext* timelineContext);

    /// Marks the end of the current timeline in it, and gives every step without experience data some.
    TimelineSteps GetEnrichedSequence(TimelineStep* step, bool generateLastStep);
    Ref<CustomBiStep> GenerateFakeLastStep(BiStep* lastStep);
    void RecomputeLastStepCameraData(BiStep* step);
    /// Whether the step is the last of its sub-build.
    static bool IsLastStep(const TimelineStep* step);

private:
    Handle<TimelineContext> _timelineContext;
    EnrichmentProcessor::MediaStepMap _mediaStepsProcessingData;
};

} // namespace QudaPlatform::CoBuilding
