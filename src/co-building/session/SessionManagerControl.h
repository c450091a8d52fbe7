#pragma once

#include <memory>
#include <vector>

#include "co-building/session/ISessionManagerControl.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Control.h"
#include "framework/async/FrameLoopUpdate.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/StepTimeTracker.h"

namespace QudaPlatform {
class DebugSettingsController;
class IAudioManager;
class ITrackingService;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class BuilderIdleTimer;
class Session;
class IBaseVarnelTimelineViewControl;
class IDuzeControl;
class IRestorableVisualizerView;
class ITimelineViewControl;
class ITroubleshooterTimelineViewControl;
class VarnelInstructionsTimeline;
struct HandoverInfo;
struct HistoricalBuildStep;
struct VarnelTrackingEventArgument;

/// A developer asks for the step before at once; the session manager hands it to the step screen in front.
struct InstantBackPressedEventArgument : EventArgument {};

/// The session manager's data: its creation options as they were given, and the services that the factory adds.
class SessionManagerAbstraction final : public Abstraction, public SessionManagerCreateOptions {
public:
    SessionManagerAbstraction(SessionManagerCreateOptions options, Handle<IAudioManager> audioManager,
                              Handle<QudaPlatform::DebugSettingsController> debugSettingsController)
        : SessionManagerCreateOptions(std::move(options)),
          AudioManager(std::move(audioManager)),
          DebugSettingsController(std::move(debugSettingsController)) {}

    Handle<IAudioManager> AudioManager;
    Handle<QudaPlatform::DebugSettingsController> DebugSettingsController;
    /// Null where the experience tracks nothing.
    Handle<ITrackingService> TrackingService;
    /// The session's content has loaded and the first view has been asked for.
    bool LoadingFinished = false;
    /// A no-more-steps state is waiting to be shown.
    bool NoMoreStepsStartedDirty = false;

    QudaPlatform::FranchiseManager* GetFranchiseManager() const { return FranchiseManager; }
    ScreenRefreshRate GetMaxRefreshRate() const;
    SafeZoneSettings* SafeZoneOldScaleSettings() const { return SafeZoneNaturalScaleSettings; }
    /// The build-history handler's, read and written through.
    std::shared_ptr<HistoricalBuildStep> LatestBuildStep() const;
    void SetLatestBuildStep(std::shared_ptr<HistoricalBuildStep> step) const;
};

using ISessionManagerAbstraction = SessionManagerAbstraction;

/// An empty full-screen view that notices every key and touch, which keeps the builder from counting as idle.
class SessionManagerPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> HadTouchInputEvent;
    /// Nothing on screen sets these off; they are there for a developer's shortcut.
    Action<> InstantNextStepAction;
    Action<> InstantBackStepAction;

private:
    void OnUpdate() override;
};

using ISessionManagerPresentation = SessionManagerPresentation;

/// Runs the building phase on one device: it owns the 3D view, hands it between the step view, the troubleshooter and
/// the hub, holds pass hand-overs back while a view changes, and times the builder's steps.
class SessionManagerControl final : public Control<SessionManagerPresentation, SessionManagerAbstraction>,
                                    public virtual ISessionManagerControl,
                                    public virtual IShowHideControl {
public:
    static constexpr float IDLE_TIME_MILLISECONDS = 300000;
    static constexpr float IDLE_TIME_IN_DUZE_MILLISECONDS = 600000;
    static constexpr float IDLE_KICK_TIME_MILLISECONDS = 120000;

    using Control::Control;

    void Notify(EventArgument& event) override;

    void LoadingFinished(bool isNewSession, Action<> onComplete) override;
    QudaPlatform::TimelineContext* GetTimelineContext() const override { return Abstraction->TimelineContext; }
    IStepVisualizerControl* GetStepVisualizerControl() const override { return _stepVisualizerControl; }
    IBagService* GetBagService() const override;
    IBagVisualizerControl* GetBagVisualizerControl() const override;
    IElementOverviewControl* GetEopControl() const override;
    IConnectionManager* GetConnectionManager() const override { return Abstraction->ConnectionManager; }
    void SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) override;
    void SetIdleTimerEnabled(bool enableIdle) override;
    void NotifySessionExit() override;
    IVideoPlayerControl* GetVideoPlayerControl() const override;
    IStepNavigationControl* GetStepNavigationControl() const override;
    ITopPanelControl* GetTopPanelControl() const override;

    void Show(Action<> onComplete) override { Presentation->Show(std::move(onComplete)); }
    void ShowImmediate(Action<> onComplete) override;
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override;

private:
    void Construct() override;
    void OnDispose() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

    void CreateStepVisualizer();
    void CreateTimelineView();
    void CreateTroubleshooter();
    void CreateDuze();
    void LinkDebugPanel();
    /// A co-building view of a kind that this build lacks is left out, and the phase runs without it.
    template <class TControl, class TOptions>
    Ref<TControl> CreateView(TOptions options, std::string_view name);
    void SetHistory();

    void SetView(IRestorableVisualizerView* view, Action<> onComplete = {});
    void SetIdleTimeFor(const IRestorableVisualizerView* view);
    void RestoreView(IRestorableVisualizerView* view, Action<> onComplete);
    void SetProcessingHandovers(bool processing);
    void OnHandoverAdded(const std::shared_ptr<HandoverInfo>& info);
    void OnHandoverRemoved(const std::shared_ptr<HandoverInfo>& info);
    void OnNoMoreStepsStarted(const std::shared_ptr<Session>& session);
    bool CanShowNoMoreSteps() const;
    void CheckNoMoreSteps();
    void ShowNoMoreSteps();
    /// "No steps are free right now"; hand-overs wait until it closes, and one that comes closes it.
    void AskForNoMoreStepsPopup();
    void GiveWayToHandovers();
    /// The session is complete: the model is finished, whether its end was heard or the session opened so.
    bool IsFinished() const;
    void OnSessionCompleted(const std::shared_ptr<Session>& session);
    /// The celebration that is owed, once the hub has taken the 3D view over and shown what it came for.
    void CelebrateOnceTheHubIsIn();

    // Routing and tracking.
    /// Gives a view an event as if it had been raised beside it.
    void HandDown(IMediator* view, EventArgument& event);
    void OnDuzeShow();
    void OnDuzeContinue(double timeSpent);
    /// Puts the cursor on the step in hand when it follows the step under the cursor, which is then one that the
    /// builder has finished.
    void MoveOnToTheStepInHand();
    void OnGoToStep(const std::string& stepName);
    void OnTroubleshooterButtonClicked();
    void OnCloseTroubleshooter();
    void OnIdleFinalTimerElapsed();
    void InstantNextPressed();
    void InstantBackPressed();
    void OnStepExited(const std::string& stepName);
    void EnterTimeline();
    void LeaveTimeline();
    void TrackTimeSpentInStep(const std::string& stepName);
    void RaiseTimeSpent(const std::string& eventIdentifier, double timeSpent);
    void DecorateTracking(VarnelTrackingEventArgument& event) const;
    void OnFocusChanged(bool focused);
    /// The current view, when it is one of the two step screens.
    IBaseVarnelTimelineViewControl* CurrentTimelineView() const;
    bool IsCurrentViewShowing() const;
    /// The name of the sub-build that the timeline's current step belongs to; empty when there is none.
    std::string CurrentSubBuildName() const;
    std::string DescribeCursor() const;

    Handle<IStepVisualizerControl> _stepVisualizerControl;
    Handle<IDuzeControl> _duzeControl;
    Handle<ITimelineViewControl> _sessionTimelineViewControl;
    Handle<ITroubleshooterTimelineViewControl> _troubleshooterTimelineViewControl;
    Ref<BuilderIdleTimer> _idleTimer;
    Handle<IRestorableVisualizerView> _currentView;
    Handle<IRestorableVisualizerView> _previousView;
    /// While the leaving view hands the 3D view over: what each switch asked for meanwhile runs once it has ended.
    std::optional<std::vector<Action<>>> _pendingSwitch;
    /// The view that is taking the 3D view over, until it has.
    Handle<IRestorableVisualizerView> _restoring;
    /// The celebration of the finished model, owed from the end of the build or from the first view of a session that
    /// opened finished until the hub is in. It comes once.
    enum class Celebration { NotYet, Owed, Come };
    Celebration _celebration = Celebration::NotYet;
    /// A session that opened finished shows its model still; the end heard while building turns it.
    bool _celebrationTurnsTheModel = true;
    Ref<VarnelInstructionsTimeline> _vnTimeline;
    bool _processingHandovers = true;
    std::vector<std::shared_ptr<HandoverInfo>> _unprocessedHandoverQueue;
    StepTimeTracker _stepTimeTracker;
    Handle<ApplicationFocusHandler> _appFocusHandler;
    bool _isInTimeline = false;
    FrameLoopUpdate _updateNoMoreStepsCheck;
    const EventArgument* _handedDown = nullptr;
};

} // namespace QudaPlatform::CoBuilding
