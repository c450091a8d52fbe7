#pragma once

#include <optional>

#include "co-building/step-views/ITimelineViewControl.h"
#include "co-building/step-views/TimelineViewAbstraction.h"
#include "co-building/step-views/TimelineViewPresentation.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "timeline/playback/InputLocker.h"

namespace QudaPlatform::CoBuilding {

class IBagChangeNotificationControl;
class TopPanelAvatar;

/// The developer tools' question that the step view answers beside those of the co-building requests.
struct DebugRequestIsTroubleshooterButtonActive : DebugRequest {};

/// The step screen on which a builder builds during the building phase. The server hands out the steps one at a time:
/// next on the last step received reports it done and waits for the next, which then joins the timeline and plays in.
/// Back browses the steps already built, and forward returns to the live one.
class TimelineViewControl final : public BaseVarnelTimelineViewControl,
                                  public virtual ITimelineViewControl,
                                  public virtual IInputLockable {
public:
    static constexpr auto TroubleshooterButtonId = "MediumTonalTroubleshooterButton";
    /// The first part of a wait, in which the next button is locked; then it shows that the builder waits.
    static constexpr auto WAITING_LOCK_TIME = 0.5s;
    /// Taps closer together than this are one tap.
    static constexpr double NEXT_TAP_GUARD = 0.5;

    TimelineViewControl(TimelineViewPresentation* presentation, TimelineViewAbstraction* abstraction, IMediator* parent)
        : BaseVarnelTimelineViewControl(presentation, abstraction, parent),
          Presentation(presentation),
          Abstraction(abstraction) {}

    const Ref<TimelineViewPresentation> Presentation;
    const Ref<TimelineViewAbstraction> Abstraction;

    void Notify(EventArgument& event) override;

    void ToggleWaitingState(bool isWaiting) override;
    void EnableBackButton(bool enabled) override;
    IElementOverviewControl* GetEopControl() const override { return _elementOverview; }
    IBagService* GetBagService() const override { return _bagService; }
    IBagVisualizerControl* GetBagVisualizerControl() const override { return _bagVisualizer; }
    IVideoPlayerControl* GetVideoPlayerControl() const override { return _videoPlayer; }
    IStepNavigationControl* GetStepNavigationControl() const override { return _stepNavigation; }
    ITopPanelControl* GetTopPanelControl() const override { return _topPanel; }
    void HandleSelectTransition(bool instant) override;

    void EnableInput() override { _enableTopPanelInput = true; }
    void DisableInput() override { _enableTopPanelInput = false; }

    void InstantNextPressed() override;
    void TransitionOut(Action<> onComplete, bool immediate) override;
    void Show(Action<> onComplete = {}) override;

    bool IsTroubleshooterButtonActive() const;
    bool IsHistoryNavigation() const { return _historyNavigation; }

protected:
    void Construct() override;
    void OnDispose() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

    void CreateAgents() override;
    void CreateTopPanel() override;
    void CreateMultiBuildPreview() override;
    Ref<InputLocker> CreateInputLocker() override;

    void OnTransitionComplete(ITransitionSequence* transitionSequence) override;
    void OnTutorialStarted(std::shared_ptr<TutorialAnimation> tutorialAnimation) override;
    void OnStepChanged(TimelineStep* currentStep) override;
    void HandleNextButtonLook(TimelineStep* from, TimelineStep* to) override;
    void OnNextButtonClicked(bool repeat) override;
    void HandleNextStepRequest(bool instant) override;
    void PrevStep() override;

private:
    bool IsNextButtonClickAllowed();
    void OnAvatarClicked();
    /// The keys press the step's own buttons, where a touch could reach them.
    void OnForwardKey();
    void OnBackwardKey();
    /// The device's back key asks whether to leave the party, as the hub's back button does.
    void OnBackKey();
    void OnTroubleshooterButtonClicked();
    void ToggleTroubleshooterButton(bool active);
    bool ShouldShowTroubleshooterButton() const;

    Task<> ToggleWaitingStateAsync(bool isWaiting, Seconds delay, CancellationToken token);
    void EndWaitingDelay();

    bool ShouldEndHistoryNavigation() const;
    void EnableHistoryNavigation(bool enable);
    void SetProgressVisuals(ProgressVisuals visuals);
    void Track(const char* label) const;

    void ProcessMultiBuildOverview();
    void CheckPlayConfetti();
    void PlayFirstStepVideo(const std::string& url, const std::string& cover);

    bool _enableTopPanelInput = true;
    Handle<TopPanelAvatar> _topPanelAvatar;
    bool _isFirstStepVideoPlaying = false;
    /// Present from the start of a wait until its delay ends or is cancelled.
    std::optional<CancellationTokenSource> _waitingStateCancellationTokenSource;
    Handle<IBagChangeNotificationControl> _bagNotificationControl;
    /// The real-clock time of the last tap let through.
    std::optional<double> _lastAcceptedNextTap;
    bool _historyNavigation = false;
    Ref<TimelineStep> _historyReturnStep;
};

} // namespace QudaPlatform::CoBuilding
