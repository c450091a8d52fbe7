// How the session manager answers what its views raise, the developer's shortcuts and debug requests, and how it
// times the builder's steps.

#include <fmt/format.h>

#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/protocol/Session.h"
#include "co-building/session/SessionManagerControl.h"
#include "co-building/step-views/ITimelineViewControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterTimelineViewControl.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/SubBuildInfo.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/StepVisualizerEvents.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform::CoBuilding {
namespace {

namespace EventIds = VarnelTrackingEventConstants;

// Tracking identifiers that DecorateTracking looks for, to swap them for the hub's or the
// troubleshooter's own identifier.
constexpr auto ROTATE = "quda-interaction-rotate";
constexpr auto REANIMATE_BRICKS = "quda-interaction-reanimate-bricks";
// Goes out as the sub-build of tracking events decorated while the hub is the current view, in
// place of a name from the timeline.
constexpr auto DUZE_SUB_BUILD = "EOAH";

/// The step that a number names, counted from 1, or that a name names.
CoreBiStep* FindServerStep(const std::vector<CoreBiStep*>& steps, const std::string& stepName) {
    // Text that reads as a number is matched by number alone: "3" finds the step whose
    // ChronologicalIndex is 2, and if there is none the answer is null without a look at the
    // names.
    if (const std::optional<int> number = JsonValue(stepName).TryAs<int>()) {
        for (CoreBiStep* step : steps)
            if (step->ChronologicalIndex + 1 == *number) return step;
        return nullptr;
    }
    // A name matches as given or with "Step " in front, so "intro" also finds "Step intro"; the
    // first match in list order wins.
    for (CoreBiStep* step : steps)
        if (step->Name == stepName || step->Name == "Step " + stepName) return step;
    return nullptr;
}

} // namespace

// A branch that returns keeps its event here. The others do their part and fall through to
// Control::Notify at the end, as does an event that no branch knows. So a new branch has to choose
// between the two.
void SessionManagerControl::Notify(EventArgument& event) {
    // A view hands on upward what it does not consume, so an event handed down comes back here: it goes on to the
    // experience once, below, when the view has had it.
    if (&event == _handedDown) return;
    if (event.Is<DuzeShowEventArgument>()) {
        OnDuzeShow();
    } else if (event.Is<ShowHideControlEventArgument>() || event.Is<CameraPositionChangedByInputEventArgument>() ||
               event.Is<CameraMovedToConfiguredPositionEventArgument>()) {
        // While a switch is under way or no view is set, the event skips the view and only goes on
        // upward.
        if (IsCurrentViewShowing()) HandDown(_currentView.As<IMediator>(), event);
    } else if (auto* tracking = event.As<VarnelTrackingEventArgument>()) {
        // Changes the event in place, so what goes on upward already carries the sub-build and the
        // party.
        DecorateTracking(*tracking);
    } else if (const auto* exited = event.As<ExitTroubleshooterNavigationEventArgument>()) {
        RaiseTimeSpent(EventIds::TROUBLESHOOTER_EXITED, exited->TimeSpent);
    } else if (const auto* resume = event.As<DuzeContinueButtonClickedEventArgument>()) {
        return OnDuzeContinue(resume->TimeSpent);
    } else if (const auto* home = event.As<DuzeHomeExitEventArgument>()) {
        // The time spent is reported before the exit is raised. The exit is a new event with the
        // same time, and the home event itself still goes on upward afterwards.
        RaiseTimeSpent(EventIds::DUZE_HOME_BUTTON_CLICKED, home->TimeSpent);
        DuzeExitEventArgument exit;
        exit.TimeSpent = home->TimeSpent;
        RaiseToParent(std::move(exit));
    } else if (const auto* goToStep = event.As<GoToStepEventArgument>()) {
        // The experience hands the jump down to here; sending it up again would never end.
        return OnGoToStep(goToStep->StepName);
    } else if (event.Is<TroubleShooterButtonClickedEventArgument>()) {
        OnTroubleshooterButtonClicked();
    } else if (event.Is<CloseTroubleshooterEvent>()) {
        OnCloseTroubleshooter();
    } else if (event.Is<BuilderIdleFinalTimerElapsed>()) {
        OnIdleFinalTimerElapsed();
    } else if (event.Is<InstantBackPressedEventArgument>()) {
        return InstantBackPressed();
    } else if (event.Is<InstantNextPressedEventArgument>()) {
        return InstantNextPressed();
    } else if (event.Is<HandoverHideEventArgument>()) {
        // The end of a hand-over display brings up the no-more-steps state only when both hold:
        // the connection has no more steps and loading has finished.
        if (Abstraction->ConnectionManager->HasNoMoreSteps() && Abstraction->LoadingFinished) ShowNoMoreSteps();
    } else if (event.Is<TutorialActionPerformedEventArgument>() || event.Is<TutorialInterruptEventArgument>() ||
               event.Is<HandoverShowEventArgument>()) {
        // These go to the session's timeline view whichever view is current.
        HandDown(_sessionTimelineViewControl.Get(), event);
    } else if (const auto* stepExited = event.As<StepExitedEventArgument>()) {
        return OnStepExited(stepExited->StepName);
    }
    Control::Notify(event);
}

// Without a hub, leaving the steps means leaving the timeline, so an exit event goes through
// Notify instead.
void SessionManagerControl::OnDuzeShow() {
    if (!_duzeControl) {
        ExitTimelineEventArgument exit;
        return Notify(exit);
    }
    // Comes before the switch: with the flag cleared, a focus change or a step exit that arrives
    // while the hub is up cannot set the step clock going again.
    LeaveTimeline();
    // The callback runs once the switch is done, so it looks the hub up again instead of relying
    // on the check above.
    SetView(_duzeControl.Get(), Bind(this, [this] {
                if (IDuzeControl* duze = _duzeControl.Get()) duze->ShowHome(false);
            }));
}

void SessionManagerControl::OnDuzeContinue(double timeSpent) {
    Log::Info("[SessionManagerControl] DuzeContinueButtonClicked - Returning to timeline. " + DescribeCursor());
    RaiseTimeSpent(EventIds::DUZE_BUILD_BUTTON_CLICKED, timeSpent);
    _isInTimeline = true;
    // Resume is the counterpart of the Pause in LeaveTimeline: the builder returns to a step
    // already begun. Start is used where a new step begins.
    _stepTimeTracker.Resume();
    // The cursor has to be right before the view is switched, since the timeline view comes up on
    // the step under it.
    MoveOnToTheStepInHand();
    SetView(_sessionTimelineViewControl.Get(), Bind(this, [this] {
                const TimelineStep* step = _vnTimeline->GetCurrentStep();
                Log::Info(fmt::format(
                    "[SessionManagerControl] DuzeContinueButtonClicked - SetView callback. Cursor after SetView: {}, "
                    "Current step: {}",
                    _vnTimeline->Cursor(), step ? step->Name() : "null"));
            }));
}

// A step that came while the hub showed, after the wait of the step view for it had ended, joined the timeline
// behind the step that the builder had finished: that one was played again as new, its confetti and all.
void SessionManagerControl::MoveOnToTheStepInHand() {
    // Nothing moves when no step is in hand, when the cursor is on no step, or when it is on the
    // right one already.
    const std::shared_ptr<BuildStep> inHand = Abstraction->ConnectionManager->CurrentBuildStep;
    const TimelineStep* current = _vnTimeline->GetCurrentStep();
    if (!inHand || !current || TimelineStepExtensions::GetId(*current) == inHand->StepId) return;
    // Searches ahead of the cursor only, so the builder is never moved back. With the cursor at 4
    // of 7 steps and the step in hand at 6, indexes 5 and 6 are tried and the cursor goes to 6;
    // were it at 2, the cursor would stay at 4.
    for (int index = _vnTimeline->Cursor() + 1; index < _vnTimeline->StepCount(); ++index) {
        const TimelineStep* step = _vnTimeline->Timeline()[index].Get();
        if (step && TimelineStepExtensions::GetId(*step) == inHand->StepId) return _vnTimeline->SetCursor(index);
    }
}

// Jumps by making the local server give out the wanted step next and then pressing Next on the
// builder's behalf. Without a local server or a matching step the request is dropped.
void SessionManagerControl::OnGoToStep(const std::string& stepName) {
    ILocalServerController* localServer = Abstraction->LocalServerController.Get();
    if (!localServer) return;
    const CoreBiStep* target = FindServerStep(localServer->GetAllSteps(), stepName);
    if (!target) return;
    // Must precede the Next event, which is what asks for the step that is forced here.
    localServer->SetForceNextStep(target->Name, 0);
    NextButtonClickedEventArgument next;
    HandDown(_sessionTimelineViewControl.Get(), next);
}

void SessionManagerControl::HandDown(IMediator* view, EventArgument& event) {
    if (!view) return;
    // Notify knows a returning event by its address, so a copy would not be recognised. The former
    // pointer is kept because a view may cause another hand-down while it handles this one;
    // putting it back also avoids keeping the address of an event that has gone out of scope.
    const EventArgument* outer = std::exchange(_handedDown, &event);
    view->Notify(event);
    _handedDown = outer;
}

void SessionManagerControl::OnTroubleshooterButtonClicked() {
    if (!IsCurrentViewShowing()) return;
    // Stays in force until OnCloseTroubleshooter lifts it.
    if (_duzeControl) _duzeControl->SetDisableBrickAnimation(true);
    SetView(dynamic_cast<IRestorableVisualizerView*>(_troubleshooterTimelineViewControl.Get()), Bind(this, [this] {
                if (ITroubleshooterTimelineViewControl* troubleshooter = _troubleshooterTimelineViewControl.Get())
                    troubleshooter->ShowSubBuilds(_vnTimeline->GetCurrentStep());
            }));
}

void SessionManagerControl::OnCloseTroubleshooter() {
    // The order matters: a finished model wins over a lack of steps, so when both hold the hub
    // shows the completed state. Only when neither holds does the builder return to the steps.
    if (IsFinished()) {
        SetView(_duzeControl.Get(), Bind(this, [this] {
                    if (IDuzeControl* duze = _duzeControl.Get()) duze->ShowCompleted();
                }));
    } else if (Abstraction->ConnectionManager->HasNoMoreSteps()) {
        SetView(_duzeControl.Get(), Bind(this, [this] {
                    if (IDuzeControl* duze = _duzeControl.Get()) duze->ShowNoMoreSteps();
                }));
    } else {
        SetView(_sessionTimelineViewControl.Get());
    }
    // Runs after each of the three cases, to undo what opening the troubleshooter set.
    if (_duzeControl) _duzeControl->SetDisableBrickAnimation(false);
}

void SessionManagerControl::OnIdleFinalTimerElapsed() {
    // The final idle comes every frame until somebody acts: the first one ends the phase.
    _idleTimer->SetEnabled(false);
    // Notify has no branch for the exit or for the refresh rate below, so both pass straight to
    // Control::Notify, the exit first.
    ExitTimelineEventArgument exit;
    Notify(exit);
    SetScreenRefreshEventArgument refresh(Abstraction->GetMaxRefreshRate());
    Notify(refresh);
}

void SessionManagerControl::InstantNextPressed() {
    // Closing a popup does not use up the press: the same press still goes on to the hub or the
    // step screen.
    if (IPopupManagerControl* popups = Abstraction->PopupManager.Get(); popups && popups->HasActivePopup())
        popups->ClosePopup();
    if (Abstraction->ConnectionManager->IsComplete()) return;
    // A hub that is showing takes the press; otherwise it goes to the current step screen, if
    // there is one.
    if (_duzeControl && _duzeControl->IsShowing()) return _duzeControl->InstantNextPressed();
    if (IBaseVarnelTimelineViewControl* view = CurrentTimelineView()) view->InstantNextPressed();
}

void SessionManagerControl::InstantBackPressed() {
    // With the hub as current view there is no step screen to ask, and the press does nothing.
    if (IBaseVarnelTimelineViewControl* view = CurrentTimelineView()) view->InstantBackPressed();
}

// Tries the handlers from the most specific to the least: the base class, the control addressed by
// type, two particular requests, then the current view. Null means that nobody answered.
DebugAnswer SessionManagerControl::OnHandleDebugRequest(const DebugRequest& request) {
    if (DebugAnswer answer = Control::OnHandleDebugRequest(request)) return answer;
    if (const auto* addressed = request.As<DebugRequestControl>()) {
        if (_duzeControl && TypeOf(*_duzeControl).Is(addressed->Type)) return _duzeControl->HandleDebugRequest(request);
        if (_sessionTimelineViewControl && TypeOf(*_sessionTimelineViewControl).Is(addressed->Type)) {
            IRestorableVisualizerView* current = _currentView.Get();
            // A request addressed to the session's timeline view is answered by the troubleshooter
            // while that is the current view.
            if (current &&
                current == dynamic_cast<IRestorableVisualizerView*>(_troubleshooterTimelineViewControl.Get()))
                return _troubleshooterTimelineViewControl->HandleDebugRequest(request);
            // With no current view the request falls through to the checks below.
            if (current) return _sessionTimelineViewControl->HandleDebugRequest(request);
        }
    }
    // Asked of the timeline view even when another view is current.
    if (request.As<DebugRequestIsWaitingForStepCompletedResponse>() && _sessionTimelineViewControl)
        return _sessionTimelineViewControl->HandleDebugRequest(request);
    if (request.As<ExitTimelineDebugRequest>()) {
        // The request counts as handled either way, but the exit is raised only when there is a
        // view to leave.
        if (_currentView) {
            ExitTimelineEventArgument exit;
            Notify(exit);
        }
        return Handled();
    }
    if (auto* current = _currentView.As<IDebugRequestHandler>()) return current->HandleDebugRequest(request);
    return nullptr;
}

// Time spent in each step.

void SessionManagerControl::EnterTimeline() {
    _isInTimeline = true;
    _stepTimeTracker.Start();
}

void SessionManagerControl::LeaveTimeline() {
    _stepTimeTracker.Pause();
    _isInTimeline = false;
}

void SessionManagerControl::OnFocusChanged(bool focused) {
    // Outside the timeline the clock is paused already, and regaining focus in the hub must not
    // resume it.
    if (!_isInTimeline) return;
    if (focused)
        _stepTimeTracker.Resume();
    else
        _stepTimeTracker.Pause();
}

void SessionManagerControl::OnStepExited(const std::string& stepName) {
    if (!_isInTimeline) return;
    // The elapsed time is read before Start begins the next step. A step without a name is not
    // reported, yet the clock still restarts, so its time is not added to the step that follows.
    if (!stepName.empty()) TrackTimeSpentInStep(stepName);
    _stepTimeTracker.Start();
}

void SessionManagerControl::NotifySessionExit() {
    // Unlike OnStepExited, this does not look at _isInTimeline, so leaving from the hub still
    // reports the step under the cursor.
    if (const TimelineStep* step = _vnTimeline ? _vnTimeline->GetCurrentStep() : nullptr)
        TrackTimeSpentInStep(step->Name());
    _isInTimeline = false;
}

void SessionManagerControl::TrackTimeSpentInStep(const std::string& stepName) {
    ITrackingService* tracking = Abstraction->TrackingService.Get();
    if (!tracking) return;
    // A missing product or sub-model is reported as an empty text; only a missing tracking service
    // stops the report.
    const SkuInfo* product = Abstraction->SkuInfo.Get();
    const SubModelInfo* subModel = Abstraction->SubModelInfo.Get();
    tracking->TrackEvent(TimeSpentInStep::Create(product ? product->Id : "", subModel ? subModel->Name : "",
                                                 CurrentSubBuildName(), stepName, _stepTimeTracker.ElapsedSeconds()));
}

void SessionManagerControl::RaiseTimeSpent(const std::string& eventIdentifier, double timeSpent) {
    TimeSpentTrackingEventArgument event(eventIdentifier, timeSpent);
    // Decorated here because RaiseToParent bypasses the branch of Notify that would do it.
    DecorateTracking(event);
    RaiseToParent(std::move(event));
}

void SessionManagerControl::DecorateTracking(VarnelTrackingEventArgument& event) const {
    IRestorableVisualizerView* current = _currentView.Get();
    ITroubleshooterTimelineViewControl* troubleshooter = _troubleshooterTimelineViewControl.Get();
    // The check for a current view is needed: with neither a view nor a hub, both sides would be
    // null and compare equal.
    if (current && current == dynamic_cast<IRestorableVisualizerView*>(_duzeControl.Get())) {
        if (event.EventIdentifier == ROTATE) event.EventIdentifier = EventIds::DUZE_INTERACTION_ROTATE;
        event.SetSubBuild(DUZE_SUB_BUILD);
    } else if (current && current == dynamic_cast<IRestorableVisualizerView*>(troubleshooter)) {
        if (event.EventIdentifier == ROTATE) event.EventIdentifier = EventIds::TROUBLESHOOTER_MODEL_ROTATED;
        if (event.EventIdentifier == REANIMATE_BRICKS) event.EventIdentifier = EventIds::TROUBLESHOOTER_MODEL_CLICKED;
        // With no sub-build chosen in the troubleshooter, the event's own sub-build is left as it
        // is.
        if (!troubleshooter->CurrentSubBuildId().empty())
            event.Set(VarnelTrackingArgumentConstants::SubBuildId, troubleshooter->CurrentSubBuildId());
    } else {
        const std::string subBuild = CurrentSubBuildName();
        // The steps, and also the time when no view is current, report the timeline's sub-build or
        // "N/A".
        event.SetSubBuild(subBuild.empty() ? "N/A" : subBuild);
    }
    event.SetPartyInfo(Abstraction->ConnectionManager->Session().get());
}

IBaseVarnelTimelineViewControl* SessionManagerControl::CurrentTimelineView() const {
    return _currentView.As<IBaseVarnelTimelineViewControl>();
}

bool SessionManagerControl::IsCurrentViewShowing() const {
    // False as well when there is no current view or when it is not a control.
    const auto* control = _currentView.As<IControl>();
    return control && control->IsShowing();
}

std::string SessionManagerControl::CurrentSubBuildName() const {
    const ISubBuildInfo* parent =
        _vnTimeline ? InstructionsTimelineExtensions::GetCurrentStepParent(*_vnTimeline) : nullptr;
    return parent ? parent->Name() : "";
}

std::string SessionManagerControl::DescribeCursor() const {
    // Needs the timeline to exist, whereas CurrentSubBuildName copes without one.
    return fmt::format("Cursor: {}, Timeline count: {}", _vnTimeline->Cursor(), _vnTimeline->StepCount());
}

} // namespace QudaPlatform::CoBuilding
