/*
 * Surrounds one step with its media and, where wanted, a generated closing step.
 * GetEnrichedSequence puts these in order, marks the end of the timeline and links the added steps
 * back to the source step through their experience data. GenerateFakeLastStep makes the closing
 * step, and RecomputeLastStepCameraData then fits the cameras to it. The media map is built once,
 * in the constructor, so the timeline data has to be in the context by then.
 */
#include "co-building/timeline/VarnelEnrichmentProcessor.h"

#include "co-building/timeline/VnExperienceData.h"
#include "rendering/cameras/StepCameraData.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform::CoBuilding {

VarnelEnrichmentProcessor::VarnelEnrichmentProcessor(TimelineContext* timelineContext)
    : _timelineContext(timelineContext),
      _mediaStepsProcessingData(EnrichmentProcessor::BuildMediaStepMap(
          timelineContext->TimelineData ? timelineContext->TimelineData->EnrichmentData.get() : nullptr)) {}

TimelineSteps VarnelEnrichmentProcessor::GetEnrichedSequence(TimelineStep* step, bool generateLastStep) {
    TimelineSteps sequence;
    for (const Ref<MediaStep>& media : EnrichmentProcessor::GetBeforeMediaSteps(_mediaStepsProcessingData, step))
        sequence.push_back(media);
    sequence.push_back(step);

    // Read from the step itself, so the caller has to set the step's experience data before asking
    // for the sequence, as VarnelInstructionsTimeline::Append does.
    const auto* data = dynamic_cast<const VnExperienceData*>(step->ExperienceData.get());
    const bool hasMultiBuildProgress = data && data->HasMultBuildProgress();
    auto* biStep = dynamic_cast<BiStep*>(step);
    Ref<CustomBiStep> closing;
    if (!hasMultiBuildProgress && generateLastStep && biStep && EnrichmentProcessor::ShouldGenerateFakeLastStep(step)) {
        closing = GenerateFakeLastStep(biStep);
        sequence.push_back(closing);
    }
    for (const Ref<MediaStep>& media : EnrichmentProcessor::GetAfterMediaSteps(_mediaStepsProcessingData, step))
        sequence.push_back(media);

    // With a closing step, the mark goes to the final entry, which may be a media step after it.
    // Multi-build progress rules a closing step out, so there the source step carries the mark,
    // even when media follow it.
    if (closing)
        sequence.back()->IsLastInCurrentTimeline() = true;
    else if (biStep && IsLastStep(step) && hasMultiBuildProgress)
        step->IsLastInCurrentTimeline() = true;

    // Data that is already there is kept, so the server's build step on the source step is not
    // lost.
    for (const Ref<TimelineStep>& entry : sequence)
        if (!entry->ExperienceData) entry->ExperienceData = std::make_shared<VnExperienceData>(nullptr, step);
    return sequence;
}

Ref<CustomBiStep> VarnelEnrichmentProcessor::GenerateFakeLastStep(BiStep* lastStep) {
    // Without an extra view to show, a special step is treated like an ordinary one.
    const bool special = lastStep->HasSpecialEop() && !lastStep->ExtraViews.empty();
    const ViewInfo* view = special ? lastStep->ExtraViews.front().Get() : lastStep->CurrentView.Get();
    Ref<CustomBiStep> closing = EnrichmentProcessor::CreateFakeLastStep(lastStep, view);
    closing->Bags() = lastStep->Bags();
    closing->ExperienceData = std::make_shared<VnExperienceData>(nullptr, lastStep);
    if (special) {
        closing->HasSpecialEop() = true;
        closing->ExtraViews = lastStep->ExtraViews;
    }
    RecomputeLastStepCameraData(closing);
    return closing;
}

void VarnelEnrichmentProcessor::RecomputeLastStepCameraData(BiStep* step) {
    TimelineContext* context = _timelineContext.Get();
    IStepCameraProcessor* cameras = context ? context->StepCameraProcessor.Get() : nullptr;
    ViewInfo* view = step->CurrentView.Get();
    if (!cameras || !view) return;
    // The first result has to exist before the padding changes: its reference depth is the fixed
    // zoom of the enlarged camera below.
    view->CameraData = cameras->Compute(step, view, 0, 0);
    Vector4 padding = cameras->GetPadding();
    // A padding of 40 by 20 becomes 0 by 20, or 0 by 0 inside a multi-build.
    padding.x = 0;
    if (!step->ParentMultiBuilds.empty()) padding.y = 0;
    cameras->UpdatePadding(padding);
    const std::optional<float> fixedZoom =
        view->CameraData ? std::optional<float>(view->CameraData->referenceZ) : std::nullopt;
    view->EnlargedCameraData = cameras->Compute(step, view, 0, 0, false, fixedZoom);
    // The padding belongs to the shared processor, so it is reset before anyone else computes a
    // camera with it.
    cameras->ResetPadding();
    cameras->Cleanup();
}

bool VarnelEnrichmentProcessor::IsLastStep(const TimelineStep* step) {
    const auto* biStep = dynamic_cast<const BiStep*>(step);
    const SubBuildInfo* parent = biStep ? biStep->ParentSubBuild.Get() : nullptr;
    // Compares ids, so any copy of the sub-build's last step counts as the last.
    return parent && !parent->Steps.empty() && parent->Steps.back()->Id() == step->Id();
}

} // namespace QudaPlatform::CoBuilding
