/*
 * Wraps a core step record for playback, so that ids, names and timeline positions are read from
 * that shared record. Questions about repeated sub-builds go to the attached `ExperienceData`, and
 * a step without any answers null or an empty optional. Media steps also carry a story item and
 * make sure that their record has an id.
 */
#include "timeline/data/TimelineStep.h"

#include "engine/text/Guid.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {

TimelineStep::TimelineStep(std::shared_ptr<QudaPlatform::CoreTimelineStep> coreStep)
    : CoreTimelineStep(std::move(coreStep)) {
    Require(CoreTimelineStep);
}

ISubBuildInfo* TimelineStep::FindParentMultiBuild() const {
    return ExperienceData ? ExperienceData->FindParentMultiBuild() : nullptr;
}

std::optional<MultiBuildStepData> TimelineStep::GetMultiBuildData() const {
    return ExperienceData ? ExperienceData->GetMultiBuildData() : std::nullopt;
}

// The new record has no name yet, so it is filled in after the delegated constructor has stored
// the record and seen to its id.
MediaStep::MediaStep(std::string name, std::shared_ptr<StoryItemData> storyItem)
    : MediaStep(std::move(storyItem), std::make_shared<QudaPlatform::CoreTimelineStep>()) {
    CoreTimelineStep->Name = std::move(name);
}

MediaStep::MediaStep(std::shared_ptr<StoryItemData> storyItem, std::shared_ptr<QudaPlatform::CoreTimelineStep> coreStep)
    : NonBiStep(std::move(coreStep)), StoryItem(std::move(storyItem)) {
    if (Id().empty()) CoreTimelineStep->Id = Guid::NewGuid().ToString();
}

bool StepInfoExtensions::IsCustomStep(const TimelineStep* step) { return step && step->As<CustomBiStep>(); }

bool StepInfoExtensions::MatchesId(const TimelineStep& step, std::string_view id) {
    return StepExtensions::MatchesId(*step.CoreTimelineStep, id);
}

bool StepInfoExtensions::MatchesName(const TimelineStep& step, std::string_view name) {
    return StepExtensions::MatchesName(*step.CoreTimelineStep, name);
}

// A null step fails the custom test and both casts, and so ends at the throw. A media step must
// have a story item, since its type completes the name.
std::string TrackingUtility::GetStepType(const TimelineStep* currentStep) {
    if (IsCustomStep(currentStep)) return currentStep->IsLastInCurrentTimeline() ? "CustomBiStep_Last" : "CustomBiStep";
    if (dynamic_cast<const ZemoraStep*>(currentStep)) return "ZemoraStep";
    if (const auto* media = dynamic_cast<const MediaStep*>(currentStep))
        return "MediaStep_" + std::string(Require(media->StoryItem).Type());
    throw ArgumentOutOfRangeException("currentStep");
}

} // namespace QudaPlatform
