/*
 * Keeps the one open request to the server and the callback that moves the view on once it is
 * answered. A request stores its success callback, starts the response timer and sends the step's
 * id; the server's build message then adds the step to the timeline and runs the callback. While a
 * multi-build request is open, a build message leads to a read of the history first. A timeout, a
 * bad request or a finished reconnection drops the callback, so that a late answer cannot move the
 * view by itself.
 */
#include "co-building/step-views/TimelineViewAbstraction.h"

#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketConnectionEventArg.h"
#include "engine/core/Log.h"
#include "framework/logging/TavoLogger.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// Empty without a step.
std::string IdOf(const TimelineStep* step) { return step ? TimelineStepExtensions::GetId(*step) : std::string(); }

} // namespace

TimelineViewAbstraction::TimelineViewAbstraction(std::shared_ptr<VarnelTimelineOptions> options,
                                                 const AgentFactory& factory)
    : BaseVarnelTimelineViewAbstraction(std::move(options), factory) {}

void TimelineViewAbstraction::Construct() {
    BaseVarnelTimelineViewAbstraction::Construct();
    // Made before the connection's events are attached, because their handlers stop this timer.
    _waitForStepCompletedResponseTimer =
        Make<VexelSyncedTimer>(RESPONSE_TIMEOUT, Bind(this, &TimelineViewAbstraction::OnResponseTimeout), false);
    if (IConnectionManager* connection = ConnectionManager) {
        connection->OnReconnectEvent += Bind(this, &TimelineViewAbstraction::OnReconnectEvent);
        connection->OnErrorEvent += Bind(this, &TimelineViewAbstraction::OnErrorEvent);
        connection->OnBuildMessage += Bind(this, &TimelineViewAbstraction::OnBuildMessage);
    }
}

void TimelineViewAbstraction::Dispose() {
    BaseVarnelTimelineViewAbstraction::Dispose();
    if (IConnectionManager* connection = ConnectionManager) {
        connection->OnReconnectEvent -= Bind(this, &TimelineViewAbstraction::OnReconnectEvent);
        connection->OnErrorEvent -= Bind(this, &TimelineViewAbstraction::OnErrorEvent);
        connection->OnBuildMessage -= Bind(this, &TimelineViewAbstraction::OnBuildMessage);
    }
    if (_waitForStepCompletedResponseTimer) _waitForStepCompletedResponseTimer->Dispose();
}

// The running timer is what marks a wait; the stored callback is a separate sign that a request is
// open.
bool TimelineViewAbstraction::IsWaitingForStepRequest() const {
    return _waitForStepCompletedResponseTimer && _waitForStepCompletedResponseTimer->IsRunning();
}

void TimelineViewAbstraction::BeginWait() {
    _waitForStepCompletedResponseTimer->Start();
    ToggleWaitingState(true);
}

void TimelineViewAbstraction::ResetWait() {
    _waitForStepCompletedResponseTimer->Stop();
    ToggleWaitingState(false);
}

// Ends the wait and forgets the callback, so neither success nor failure is reported to whoever
// asked.
void TimelineViewAbstraction::ClearRequest() {
    ResetWait();
    _cachedNextStepCallback = {};
}

void TimelineViewAbstraction::RequestNextStep(Action<> success, Action<> failed) {
    VarnelInstructionsTimeline& timeline = *VarnelTimeline();
    const std::string id = IdOf(timeline.GetCurrentStep());
    if (_cachedNextStepCallback) {
        Log::Warning("RequestNextStep called while a request is already in progress");
        return failed();
    }
    // Returns before anything is stored, so the same request can be made again once the connection
    // is back.
    if (ConnectionManager && ConnectionManager->IsReconnecting()) return;

    _cachedNextStepCallback = std::move(success);
    // Steps already in the timeline need no server: the callback runs now and nothing is sent.
    if (!timeline.IsCursorAtEnd()) {
        // The slot is emptied before the call, so a request made from inside the callback is not
        // refused as a second one.
        const Action<> next = std::exchange(_cachedNextStepCallback, {});
        next();
        return ResetWait();
    }

    const ZemoraStep* step = timeline.GetStepById(id, -1);
    BeginWait();
    // An unknown step is not reported: the wait runs until it times out.
    if (!step || step->Id().empty() || !ConnectionManager) return;
    TavoLogger::LogDebug(VarnelExperienceLogCategories::Generic,
                         "SendCompleteStepRequest Name:" + step->Name() + " Id: " + step->Id() + " ");
    ConnectionManager->ActionsHandler().SendCompleteStep(step->Id()).Forget();
}

// Ends in one of three ways: refusal while another request is open, a local jump when later steps
// are already in the timeline, or a report of the last step to the server.
void TimelineViewAbstraction::RequestCompleteMultiBuild(Action<> success, Action<> failed,
                                                        Action<ZemoraStep*> skipToStep) {
    VarnelInstructionsTimeline& timeline = *VarnelTimeline();
    const std::string last = IdOf(timeline.GetLastStep());
    const std::string current = IdOf(timeline.GetCurrentStep());
    if (_multiBuildRequestActive || IsWaitingForStepRequest()) return failed();

    if (last != current) {
        ZemoraStep* target = nullptr;
        const TimelineSteps& steps = timeline.Timeline();
        // Keeps the last build step from the cursor onwards and passes over other kinds. With a
        // cursor of 3 and 6 steps, indices 3 to 5 are looked at; if 5 is a media step and 4 a
        // build step, the target is 4.
        for (int index = timeline.Cursor(); index < timeline.StepCount(); ++index)
            if (auto* step = steps[index].As<ZemoraStep>()) target = step;
        return target ? skipToStep(target) : failed();
    }

    if (_cachedNextStepCallback) {
        Log::Warning("RequestCompleteMultiBuild called while a request is already in progress");
        return failed();
    }
    if (ConnectionManager && ConnectionManager->IsReconnecting()) return;

    _cachedNextStepCallback = std::move(success);
    const ZemoraStep* step = timeline.GetStepById(last, -1);
    // Set before the report is sent, because OnBuildMessage reads it to choose between adding the
    // step directly and fetching the history.
    _multiBuildRequestActive = true;
    BeginWait();
    if (!step || step->Id().empty() || !ConnectionManager) return;
    TavoLogger::LogDebug(VarnelExperienceLogCategories::Generic,
                         "SendCompleteMultiBuildStep Name:" + step->Name() + " Id: " + step->Id() + " ");
    ConnectionManager->ActionsHandler().SendCompleteMultiBuildStep(step->Id()).Forget();
}

void TimelineViewAbstraction::OnBuildMessage(const std::string&, const std::shared_ptr<BuildStep>& step) {
    if (_multiBuildRequestActive) {
        // The copies that the server skipped are only in its history.
        ConnectionManager->BuildHistoryRequestHandler().RequestAsync(
            Bind(this, &TimelineViewAbstraction::OnHistory), Bind(this, &TimelineViewAbstraction::OnHistoryFailed),
            false);
        return;
    }
    ResetWait();
    AddStep(step);
}

// Adds the step first and calls the waiting callback second, since the callback advances to what
// was just added. A null step adds nothing, yet the callback still runs.
void TimelineViewAbstraction::AddStep(std::shared_ptr<BuildStep> step) {
    if (step) VarnelTimeline()->AddNewBuildStep(std::move(step));
    if (const Action<> next = std::exchange(_cachedNextStepCallback, {})) next();
    ResetWait();
}

void TimelineViewAbstraction::OnHistory(std::shared_ptr<BuildHistoryResponse> history) {
    ResetWait();
    VarnelInstructionsTimeline& timeline = *VarnelTimeline();
    // An empty or missing history leaves the timeline as it was; the connection's current step is
    // still added below.
    if (history && !history->StepHistory.empty()) {
        timeline.SetHistory(history->StepHistory);
        // The live cursor goes to the last live step: with 8 live steps it becomes 7.
        timeline.SetLiveCursor(timeline.LiveStepCount() - 1);
    }
    // Cleared once the history is in, so that the next build message takes the direct path again.
    _multiBuildRequestActive = false;
    AddStep(ConnectionManager->CurrentBuildStep);
}

void TimelineViewAbstraction::OnHistoryFailed(std::string error) {
    Log::Warning("The step history could not be read: " + error);
    ClearRequest();
}

void TimelineViewAbstraction::OnReconnectEvent(ReconnectionState state) {
    IConnectionManager* connection = ConnectionManager;
    // The pending request is dropped only when the state is back to default with a session and a
    // live connection; states in between leave it waiting.
    if (connection && connection->Session() && state == ReconnectionState::Default && connection->IsConnected())
        ClearRequest();
}

void TimelineViewAbstraction::OnErrorEvent(const std::string& errorType) {
    // Other errors do not end the wait; it goes on until an answer comes or the timer runs out.
    if (errorType == ResponseMessage::BadRequest) ClearRequest();
}

// Gives the request up, so the builder can tap next again and a new one is accepted.
void TimelineViewAbstraction::OnResponseTimeout() {
    ClearRequest();
    _multiBuildRequestActive = false;
}

std::string TimelineViewAbstraction::CurrentSessionId() const {
    const auto session = ConnectionManager ? ConnectionManager->Session() : nullptr;
    return session ? session->Id : std::string();
}

void TimelineViewAbstraction::SetFirstStepVideoPlayed() {
    const std::string session = CurrentSessionId();
    // Without a session there is nothing to remember this under, so the call has no effect.
    if (!session.empty() && VarnelSettingsController)
        VarnelSettingsController->SetFirstStepVideoPlayedForSession(session);
}

// Answers false without a session or settings, so the video then counts as not yet played.
bool TimelineViewAbstraction::WasFirstStepVideoPlayed() const {
    const std::string session = CurrentSessionId();
    return !session.empty() && VarnelSettingsController &&
           VarnelSettingsController->WasFirstStepVideoPlayedForSession(session);
}

} // namespace QudaPlatform::CoBuilding
