/*
 * Reports what the builder does in the hub: the screens entered, the time spent in the main and
 * detail views, and the swipes and taps made there. Times come from one timer in the presentation,
 * which the methods read before they start or stop it. Events about a path are raised once for
 * each of its sub-builds.
 */
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "services/tracking/TrackingEventFactory.h"
#include "single-user/hub/HomeOfYourModelControl.h"

namespace QudaPlatform {

// Entering the screen that is already current sends no update.
void HomeOfYourModelControl::EnterScreen(const std::string& name) {
    const auto& current = Abstraction->TrackingService->ScreenState.CurrentScreen;
    if (!current || current->Name != name) Abstraction->TrackingService->UpdateScreen(name);
}

void HomeOfYourModelControl::ReturnToPreviousScreen() {
    if (const auto previous = Abstraction->TrackingService->ScreenState.PreviousScreen)
        Abstraction->TrackingService->UpdateScreen(previous->Name);
}

void HomeOfYourModelControl::TrackTimeInMainView() {
    using enum ProgressType;
    // Completion is tested first, so it wins over any path still in progress.
    const ProgressType status = AreAllNodesCompleted()    ? CompletedProgress
                                : AreAnyPathsInProgress() ? InProgress
                                                          : NoProgress;
    // A time of 0 raises no event, but the timer is started below either way.
    if (const float time = Presentation->GetTrackingTime(); time != 0)
        Raise(HomeOfYourModelTrackingMainViewEventArgument(Abstraction->InitialSubModel->Name, time, status));
    Presentation->StartTrackingTimer();
}

// Each sub-build gets the whole time, not a share: 40 seconds on a path with two sub-builds raises
// two events of 40, so they mustn't be added up. The timer itself is left to the caller.
void HomeOfYourModelControl::TrackTimeInDetailView(const Hoym::Node& path, const std::string& subModelName) {
    const float time = Presentation->GetTrackingTime();
    if (time == 0) return;
    for (const MekLib::SubBuild* subBuild : path.PathSubBuilds)
        Raise(HomeOfYourModelTrackingDetailViewEventArgument(Hoym::NameOf(subBuild), subModelName, time,
                                                             Hoym::ProgressOf(path)));
}

void HomeOfYourModelControl::TrackTimePathView(const Hoym::Node& path) {
    TrackTimeInDetailView(path, path.SubModelName());
    Presentation->StopTrackingTimer();
    for (const MekLib::SubBuild* subBuild : path.PathSubBuilds)
        Raise(HomeOfYourModelTrackingPathViewEventArgument(Hoym::NameOf(subBuild), path.SubModelName()));
}

void HomeOfYourModelControl::TrackReturnToMainView() {
    const std::string& subModelName = Abstraction->InitialSubModel->Name;
    // Coming back from the elements list only reports that it closed. The flag is cleared in the
    // same step, and the timer isn't started on this way out.
    if (std::exchange(_openedElementsList, false))
        return Raise(HomeOfYourModelTrackingElementsListEventArgument(subModelName, false));
    if (_lastSelectedPath) {
        TrackTimeInDetailView(*_lastSelectedPath, subModelName);
        for (const MekLib::SubBuild* subBuild : _lastSelectedPath->PathSubBuilds)
            NotifyTouchTracking(false, Hoym::NameOf(subBuild));
    }
    Presentation->StartTrackingTimer();
}

void HomeOfYourModelControl::NotifyTouchTracking(bool isMainView, std::string pathName) {
    InputWithoutResponseEvent touches(isMainView ? "HOYM_MAIN_VIEW" : "HOYM_DETAIL_VIEW",
                                      _trackingTouchEventsControl->GetNumberOfSwipes(),
                                      _trackingTouchEventsControl->GetNumberOfTaps());
    // Without a swipe or tap nothing is sent and the counters aren't restarted.
    if (touches.SwipeCount <= 0 && touches.TapCount <= 0) return;
    touches.PathName = std::move(pathName);
    Notify(touches);
    _trackingTouchEventsControl->RestartTrackingEvents();
}

void HomeOfYourModelControl::AddTrackingFields(TrackingCustomEventArgument& event) const {
    event.Set("model_name", Abstraction->InitialSubModel->Name);
    if (event.EventIdentifier != TrackingEventConstants::CUSTOM_INTERACTION_ROTATE) return;
    // The selected path alone isn't enough: the details view must be open too, or the rotation is
    // reported as made in the main view, with the path "None".
    const bool isFocused = _hoymDetails && _lastSelectedPath;
    event.Set("path_name", isFocused ? Hoym::NameOf(*_lastSelectedPath) : "None");
    event.Set("step_number", isFocused ? DETAILS_VIEW_SCREEN : MAIN_VIEW_SCREEN);
}

} // namespace QudaPlatform
