/*
 * Turns moments of the single-user experience into analytics events. Entering and leaving a path
 * each store a clock reading, and each reading starts the interval that the other call reports, so
 * the two calls have to alternate. Steps are timed separately by a step timer that pauses while
 * the application has no focus. Step times go directly to the tracking service with their
 * additional contexts; the other reports are built by the event factory and raised through the
 * mediator.
 */
#include "single-user/tracking/VanillaExperienceTracking.h"

#include "engine/async/Time.h"
#include "engine/scene/SceneObject.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "single-user/vocabulary/ModeEvents.h"

namespace QudaPlatform {

namespace Events = VanillaTrackingEventFactory;

// The focus handler gets a scene object of its own, so Dispose has to destroy that object and not
// only the component.
void VanillaExperienceTracking::Construct() {
    _appFocusHandler = SceneObject::Create("ApplicationFocusHandler")->AddComponent<ApplicationFocusHandler>();
    _appFocusHandler->OnFocusChanged += Bind(this, &VanillaExperienceTracking::OnFocusChanged);
}

void VanillaExperienceTracking::Dispose() {
    // The exchange empties the field first, so a second Dispose finds null and does nothing.
    if (ApplicationFocusHandler* handler = std::exchange(_appFocusHandler, nullptr))
        handler->GetSceneObject()->Destroy();
}

// Only the step timer follows the focus; the mission times are plain differences of clock
// readings.
void VanillaExperienceTracking::OnFocusChanged(bool hasFocus) {
    if (hasFocus)
        _stepTimeTracker.Resume();
    else
        _stepTimeTracker.Pause();
}

void VanillaExperienceTracking::TrackTimeSpentBetweenMissions(const std::string& subModelName,
                                                              const std::string& missionId) {
    _timeEnteredMission = Time::Real();
    if (_timeExitedMission) {
        // An exit at 100.0 and an entry at 112.5 give 12.5 seconds. The subtraction is done in
        // double and only its result is narrowed.
        const auto seconds = static_cast<float>(_timeEnteredMission - *_timeExitedMission);
        _mediator->Raise(Events::TrackTimeSpentInBetweenMissions(_skuId, subModelName, missionId, seconds));
    }
    // Times the first step of the path from its entry, so the gap before it is not counted.
    _stepTimeTracker.Start();
}

void VanillaExperienceTracking::TrackTimeSpentInMission(const std::string& subModelName, const std::string& missionId) {
    // This reading ends the path and also begins the gap that the next entry measures.
    _timeExitedMission = Time::Real();
    const auto seconds = static_cast<float>(*_timeExitedMission - _timeEnteredMission);
    _mediator->Raise(Events::TrackTimeSpentPerMission(_skuId, subModelName, missionId, seconds));
}

void VanillaExperienceTracking::TrackTimeSpentInStep(const std::string& subModelName, const std::string& missionId,
                                                     const std::string& stepName,
                                                     const std::vector<TrackingContext>& additionalContexts,
                                                     bool isAutoplay) {
    // Returns before the timer is restarted, which is what lets the time run on into the next
    // named step.
    if (stepName.empty()) return;

    const StepTime time =
        StepTime::Measure(_skuId, subModelName, missionId, stepName, _stepTimeTracker.ElapsedSeconds());
    // Both branches are wrapped because the conditional needs one common type for two different
    // structs.
    _trackingService->TrackEvent(isAutoplay ? TrackingContext(TimeSpentInStepAutoplay{{time}})
                                            : TrackingContext(TimeSpentInStep{{time}}),
                                 additionalContexts);
    _stepTimeTracker.Start();
}

void VanillaExperienceTracking::TrackScreenEvent(EventArgument& event) const {
    // Accepts the null of an event of another type, so each branch can test its pointer in one go.
    const auto inSubModel = [](const auto* report) { return report && !report->SubModelName.empty(); };

    // The only event here that is reported without a sub-model too: an empty name selects the
    // sub-model cards' event.
    if (const auto* cards = event.As<ChooseYourPathTrackingEventArgument>()) {
        const std::string progress = EnumName(cards->ProgressStatus);
        _mediator->Raise(
            inSubModel(cards)
                ? Events::TrackTimePathChooseYourPath(_skuId, cards->SubModelName, progress, cards->TimeSpent)
                : Events::TrackTimeSubmodelChooseYourPath(_skuId, progress, cards->TimeSpent));
    } else if (const auto* main = event.As<HomeOfYourModelTrackingMainViewEventArgument>(); inSubModel(main)) {
        _mediator->Raise(Events::TrackTimeSpentInHoymMainView(_skuId, main->SubModelName,
                                                              EnumName(main->SubModelProgressStatus), main->TimeSpent));
    } else if (const auto* detail = event.As<HomeOfYourModelTrackingDetailViewEventArgument>(); inSubModel(detail)) {
        _mediator->Raise(Events::TrackTimeSpentInHoymDetailView(
            _skuId, detail->SubModelName, detail->PathName, EnumName(detail->PathProgressStatus), detail->TimeSpent));
    } else if (const auto* path = event.As<HomeOfYourModelTrackingPathViewEventArgument>(); inSubModel(path)) {
        _mediator->Raise(Events::TrackHoymPathEntered(_skuId, path->SubModelName, path->PathName));
    } else if (const auto* end = event.As<HomeOfYourModelTrackingClosingMomentEventArgument>(); inSubModel(end)) {
        _mediator->Raise(Events::TrackHoymClosingMoment(_skuId, end->SubModelName, end->Opened));
    } else if (const auto* list = event.As<HomeOfYourModelTrackingElementsListEventArgument>(); inSubModel(list)) {
        _mediator->Raise(Events::TrackHoymElementsList(_skuId, list->SubModelName, list->Opened));
    }
}

void VanillaExperienceTracking::TrackExperienceExit() const { _mediator->Raise(Events::TrackExperienceExit(_skuId)); }

} // namespace QudaPlatform
