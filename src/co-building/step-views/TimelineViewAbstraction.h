#pragma once

#include "co-building/step-views/BaseVarnelTimelineViewControl.h"
#include "co-building/step-views/ITimelineViewControl.h"

namespace QudaPlatform::CoBuilding {

struct BuildHistoryResponse;
struct BuildStep;
enum class ReconnectionState;
class VexelSyncedTimer;

/// The step view's side of the exchange with the server: a next tap on the last step received reports it done and
/// waits, one request at a time, for the server's next step; a wait without an answer ends after 15 s.
class TimelineViewAbstraction final : public BaseVarnelTimelineViewAbstraction {
public:
    static constexpr float RESPONSE_TIMEOUT = 15;

    TimelineViewAbstraction(std::shared_ptr<VarnelTimelineOptions> options, const AgentFactory& factory);

    /// True while an answer of the server is awaited.
    Event<bool> ToggleWaitingState;

    bool IsWaitingForStepRequest() const;
    /// `success` moves the view on: at once when the next step is in the timeline already, else when the server
    /// sends it. A request while one waits fails; one during a reconnection is dropped without a word.
    void RequestNextStep(Action<> success, Action<> failed);
    /// Finishes the remaining copies of a multi-build. Behind the live step, `skipToStep` jumps ahead locally.
    void RequestCompleteMultiBuild(Action<> success, Action<> failed, Action<ZemoraStep*> skipToStep);
    /// Drops the pending request and ends the wait.
    void CancelCurrentStepRequest() { ClearRequest(); }

    /// Remembered for each session.
    void SetFirstStepVideoPlayed();
    bool WasFirstStepVideoPlayed() const;

    void Dispose() override;

private:
    void Construct() override;

    void BeginWait();
    void ResetWait();
    void ClearRequest();
    void AddStep(std::shared_ptr<BuildStep> step);
    std::string CurrentSessionId() const;

    void OnBuildMessage(const std::string& operation, const std::shared_ptr<BuildStep>& step);
    void OnHistory(std::shared_ptr<BuildHistoryResponse> history);
    void OnHistoryFailed(std::string error);
    void OnReconnectEvent(ReconnectionState state);
    void OnErrorEvent(const std::string& errorType);
    void OnResponseTimeout();

    Ref<VexelSyncedTimer> _waitForStepCompletedResponseTimer;
    Action<> _cachedNextStepCallback;
    bool _multiBuildRequestActive = false;
};
using ITimelineViewAbstraction = TimelineViewAbstraction;

} // namespace QudaPlatform::CoBuilding
