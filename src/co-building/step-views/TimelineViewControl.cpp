/*
 * Drives the step view: turns taps, keys and events into moves along the timeline and keeps the
 * buttons in line with the server wait. A next tap goes through the tap guard and the first video
 * to the abstraction, whose callback advances the player and then starts the transition; the end
 * of the transition refreshes the troubleshooter button and the step display. Going back switches
 * on history browsing, which makes next steps instant and holds back confetti until the builder
 * reaches the step where browsing began. The waiting look has its own cancellable delay, apart
 * from the abstraction's response timer.
 */
#include "co-building/step-views/TimelineViewControl.h"

#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/step-screen/StepKeys.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/step-views/TopPanelAvatar.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/launch/QudaAppSettings.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "services/audio/IAudioManager.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/settings/DebugSettingsController.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "ui-kit/button/Click.h"
#include "visualizer/confetti/ConfettiOptions.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto CELEBRATION_SOUND = "vn_celebration";
/// A sub-build of fewer bricks is no occasion for confetti; from the second number on, it is a big one.
constexpr std::size_t FEWEST_BRICKS_FOR_CONFETTI = 4;
constexpr std::size_t FEWEST_BRICKS_FOR_BIG_CONFETTI = 10;

// Ties the interface to its parts: the factory supplies the view, the abstraction gets its own
// options object built from the request's, and the control joins both under the request's parent.
const AgentKind<ITimelineViewControl, VarnelTimelineOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                         auto& request) {
    auto* view = factory.View<TimelineViewPresentation>(request);
    const auto data = Make<TimelineViewAbstraction>(std::make_shared<VarnelTimelineOptions>(request.Options), factory);
    return Make<TimelineViewControl>(view, data, request.Parent);
});

ButtonOptions TroubleshooterButton() {
    return {.appearance = Types::Appearance::Filled,
            .style = Types::ColorStyle::TonalOnDark,
            .icon = Types::Icon::Wrench,
            .iconOnLeft = true,
            .hasPadding = false,
            .autoSizeWithBreakpoints = true};
}

// Averages each channel, alpha included: red values of 0.2 and 0.6 give 0.4.
Color Halfway(Color a, Color b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2}; }

// Compares the item by address, so another item with equal content does not match. A null step, a
// null item or a step of another kind gives false.
bool IsMediaStepOf(const TimelineStep* step, const StoryItemData* item) {
    const auto* media = dynamic_cast<const MediaStep*>(step);
    return media && item && media->StoryItem.get() == item;
}

} // namespace

void TimelineViewControl::Construct() {
    BaseVarnelTimelineViewControl::Construct();
    Abstraction->ToggleWaitingState += Bind(this, &TimelineViewControl::ToggleWaitingState);
    Presentation->ForwardKeyPressed += Bind(this, &TimelineViewControl::OnForwardKey);
    Presentation->BackwardKeyPressed += Bind(this, &TimelineViewControl::OnBackwardKey);
    Presentation->BackKeyPressed += Bind(this, &TimelineViewControl::OnBackKey);
}

void TimelineViewControl::OnDispose() {
    // A pending wait must not reach the navigation once the screen is gone.
    EndWaitingDelay();
    // Detached while the abstraction is still at hand, before the base tears its part down.
    Abstraction->ToggleWaitingState -= Bind(this, &TimelineViewControl::ToggleWaitingState);
    BaseVarnelTimelineViewControl::OnDispose();
}

// Child agents.

void TimelineViewControl::CreateAgents() {
    BaseVarnelTimelineViewControl::CreateAgents();
    _bagNotificationControl = CreateChild<IBagChangeNotificationControl>(SortOrderArgument::Top());
    // The container holds the same instance as this control, so a transition that takes the banner
    // from it shares the one created here.
    _transitionDependencyContainer->Bind<IBagChangeNotificationControl>(_bagNotificationControl);
}

void TimelineViewControl::CreateTopPanel() {
    _topPanel = CreateChild<ITopPanelControl>(CreateTopPanelOptions{.UseNaturalScale = true},
                                              SortOrderArgument::Above(Presentation));
    _topPanel->SetButtons(
        {TopPanelConfigurableButtonData{{.Id = TroubleshooterButtonId},
                                        Bind(this, &TimelineViewControl::OnTroubleshooterButtonClicked),
                                        TroubleshooterButton()}});
    // Starts hidden; the end of a transition decides whether the current step calls for it.
    ToggleTroubleshooterButton(false);

    auto* avatar = ObjectTemplate::Get(TopPanelAvatar::TEMPLATE_PATH).Instantiate<TopPanelAvatar>();
    const IConnectionManager* connection = Abstraction->ConnectionManager;
    const std::shared_ptr<Builder> me = connection ? connection->GetMyBuilder() : nullptr;
    // Without a known builder or a theme the avatar keeps its template look, but it is still added
    // and can still be tapped.
    if (const VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData; me && theme) {
        avatar->SetAvatarsData(theme->GetAvatarsData());
        avatar->SetUserIcon(me->AvatarIndex);
    }
    _topPanel->AddElement(avatar, TopPanelElementOptions{.AlignLeft = false, .InsertFromLeft = false});
    avatar->OnClick += Bind(this, &TimelineViewControl::OnAvatarClicked);
    // Kept because the back key is tied to this element's scene object.
    _topPanelAvatar = avatar;
}

void TimelineViewControl::OnForwardKey() {
    if (_stepNavigation) StepKeys::AskForNext(*_stepNavigation);
}

void TimelineViewControl::OnBackwardKey() {
    if (_stepNavigation) StepKeys::AskForPrevious(*_stepNavigation);
}

void TimelineViewControl::OnBackKey() {
    // Not while a popup, a hand-over or the troubleshooter stands over the step: they answer it, or nothing does.
    if (!_topPanelAvatar) return;
    TakeBackKey(_topPanelAvatar->GetSceneObject(), Bind(this, [this] {
                    const IConnectionManager* connection = Abstraction->ConnectionManager;
                    // The back key only opens the leaving popup; the screen is left when the popup
                    // runs the action passed to it. A missing connection gives the popup a null
                    // session.
                    Raise(PopupEventArgument(LeavingParty::Popup(
                        connection ? connection->Session().get() : nullptr, Presentation->GetLocalizationService(),
                        Bind(this, [this] { Raise(ExitTimelineEventArgument()); }))));
                }));
}

void TimelineViewControl::CreateMultiBuildPreview() {
    CreateMultiBuildPreviewOptions options;
    options.ImageService = _imageService;
    options.UseNaturalScalingCanvas = true;
    options.FranchiseData = CurrentTheme();
    // Placed under the top panel, so the panel stays in front of the preview; without a panel
    // there is no order to refer to.
    _multiBuildPreviewControl = CreateChild<IMultiBuildPreviewControl>(
        options, SortOrderArgument::Bellow(_topPanel ? _topPanel->GetUIPresentationSortOrder() : nullptr));
    _transitionDependencyContainer->Bind<IMultiBuildPreviewControl>(_multiBuildPreviewControl);
}

Ref<InputLocker> TimelineViewControl::CreateInputLocker() {
    // One locker covers the 3D view, the navigation and this screen, so they are locked and
    // released together.
    return Make<InputLocker>(std::vector<Handle<IInputLockable>>{_stepVisualizer, _stepNavigation, this});
}

void TimelineViewControl::OnTroubleshooterButtonClicked() {
    Raise(TroubleShooterButtonClickedEventArgument());
    Raise(TroubleshooterButtonClickedTrackingEventArgument());
}

void TimelineViewControl::OnAvatarClicked() {
    Log::Info("Clicking the avatar! Wanna go to DuZE!");
    // While the panel's input is off, a tap raises neither the request for the hub nor its
    // tracking event.
    if (!_enableTopPanelInput) return;
    Raise(DuzeShowEventArgument());
    Raise(DuzeButtonClickedTrackingEventArgument());
}

// Does nothing when the panel or the button does not exist, so it can be called at any point in
// the screen's life.
void TimelineViewControl::ToggleTroubleshooterButton(bool active) {
    SceneObject* button = _topPanel ? _topPanel->GetButton(TroubleshooterButtonId) : nullptr;
    if (button) button->SetActive(active);
}

bool TimelineViewControl::IsTroubleshooterButtonActive() const {
    const SceneObject* button = _topPanel ? _topPanel->GetButton(TroubleshooterButtonId) : nullptr;
    return button && button->ActiveSelf();
}

/// Whether an earlier step of the current sub-build came from another builder or mounts a sub-build: then the
/// troubleshooter has something to show.
bool TimelineViewControl::ShouldShowTroubleshooterButton() const {
    const TimelineStep* current = CurrentStep();
    // No button while browsing, whatever the earlier steps hold.
    if (_historyNavigation || !current) return false;
    const ISubBuildInfo* parent = TimelineStepExtensions::GetParentSubBuild(current);
    if (!parent) return false;
    const VnExperienceData* data = TimelineStepExtensions::GetVnExperienceData(current);
    const std::string source = data ? data->SourceStepId() : std::string();

    const TimelineSteps& ownSteps = _timeline->Timeline();
    // Walks the parent sub-build from its first step. Take steps A, B and C with C as the source
    // of the current one: if A was built here and B was not, B gives true. If both were built here
    // and mount nothing, the walk reaches C and gives false.
    for (const Ref<ZemoraStep>& step : TimelineDataUtils::GetAllSteps(parent)) {
        if (!step) continue;
        // Must come before the other tests, because the current step's own sub-builds or origin do
        // not count as earlier ones.
        if (step->Id() == source) return false;
        if (!step->SubBuilds.empty()) return true;
        // A step counts as built here when its id is found in this device's own timeline.
        const bool builtHere =
            std::ranges::any_of(ownSteps, [&](const Ref<TimelineStep>& own) { return own->Id() == step->Id(); });
        if (!builtHere) return true;
    }
    return false;
}

// Events.

void TimelineViewControl::Notify(EventArgument& event) {
    if (event.Is<SkipMultibuildProgressionEventArgument>()) {
        // A skip is ignored while browsing or during a transition, since it would act on a step
        // that is not the settled live one.
        if (_historyNavigation || IsTransitionPlaying()) return;
        return ShowMultiBuildPopUp(Bind(this, &TimelineViewControl::ProcessMultiBuildOverview));
    }
    if (event.Is<NextButtonRepeatEventArgument>()) {
        // Holding the button down runs through steps only while browsing; at the live end a repeat
        // would send requests to the server.
        if (_historyNavigation) OnNextButtonClicked(true);
        return;
    }
    if (event.Is<NextButtonClickedEventArgument>()) {
        if (!IsNextButtonClickAllowed()) return;
        Presentation->HideConfettiIfNotPlaying();
    } else if (event.Is<BuilderIdleFinalTimerElapsed>()) {
        Raise(ExitTimelineEventArgument());
        Raise(SetScreenRefreshEventArgument(Options().AppSettings->MaxRefreshRate));
    } else if (const auto* performed = event.As<TutorialActionPerformedEventArgument>()) {
        if (_tutorialControl) _tutorialControl->HandleTutorialActionPerformed(performed->TutorialAnimationKey);
        return;
    } else if (const auto* interrupt = event.As<TutorialInterruptEventArgument>()) {
        if (_tutorialControl) _tutorialControl->HandleTutorialAborted(interrupt->TutorialAnimationKey, false);
        return;
    } else if (event.Is<DuzeShowEventArgument>()) {
        // The tutorial is stopped before the base deals with the hub's opening.
        if (_tutorialControl) _tutorialControl->StopCurrentTutorial(true);
    } else if (event.Is<HandoverShowEventArgument>()) {
        if (_tutorialControl) _tutorialControl->StopCurrentTutorial(true);
        return;
    }
    BaseVarnelTimelineViewControl::Notify(event);
}

// The time is measured from the last accepted tap, and refused taps do not move it, so steady
// tapping cannot keep the button blocked. The first tap passes because no time is stored yet.
bool TimelineViewControl::IsNextButtonClickAllowed() {
    const double now = Time::Real();
    if (_lastAcceptedNextTap && now - *_lastAcceptedNextTap < NEXT_TAP_GUARD) {
        Log::Info("Next button processing disabled");
        return false;
    }
    _lastAcceptedNextTap = now;
    return true;
}

// Queries answer with a result; the two toggles change a setting and return null, as does a
// request not known here.
DebugAnswer TimelineViewControl::OnHandleDebugRequest(const DebugRequest& request) {
    if (request.As<DebugRequestIsTroubleshooterButtonActive>())
        return DebugRequestResult<bool>::Of(IsTroubleshooterButtonActive());
    if (request.As<DebugRequestIsWaitingForStepCompletedResponse>())
        return DebugRequestResult<bool>::Of(Abstraction->IsWaitingForStepRequest());
    if (request.As<DebugRequestCurrentTransition>())
        return DebugRequestResult<bool>::Of(_timeline && IsTransitionPlaying());
    if (request.As<DebugRequestCurrentStepInfo>()) return DebugRequestResult<Handle<BiStep>>::Of(CurrentBiStep());
    if (request.As<VarnelSessionFinishedStateRequest>()) {
        const IConnectionManager* connection = Abstraction->ConnectionManager;
        return DebugRequestResult<bool>::Of(connection && connection->IsComplete());
    }
    QudaPlatform::DebugSettingsController* settings = Abstraction->DebugSettingsController;
    if (const auto* confetti = request.As<DebugRequestToggleSkipConfetti>()) {
        if (settings) settings->SetSkipConfetti(confetti->SkipConfetti);
        return nullptr;
    }
    if (const auto* transitions = request.As<DebugRequestToggleSkipTransitions>()) {
        if (settings) settings->SetSkipTransitions(transitions->SkipTransitions);
        return nullptr;
    }
    return nullptr;
}

// The next tap, and the wait for the server.

void TimelineViewControl::OnNextButtonClicked(bool repeat) {
    // A tap during the first video closes the video and does not move the step. The flag is
    // cleared first, so the next tap goes on; if the player is no longer showing, this same tap
    // already counts as a normal one.
    if (_isFirstStepVideoPlaying) {
        _isFirstStepVideoPlaying = false;
        if (_videoPlayer && _videoPlayer->IsShowing()) {
            _videoPlayer->Stop();
            return _videoPlayer->Hide();
        }
    }
    BaseVarnelTimelineViewControl::OnNextButtonClicked(repeat);
}

void TimelineViewControl::HandleNextStepRequest(bool instant) {
    // The kind of request is settled before browsing may end.
    const bool isInstant = instant || _historyNavigation;
    if (_historyNavigation) Track("vn-history-next-event");
    if (ShouldEndHistoryNavigation()) EnableHistoryNavigation(false);
    // Raised before the request, because the callback may run at once and change the current step.
    if (const TimelineStep* step = CurrentStep()) Raise(StepExitedEventArgument(step->Name()));

    Abstraction->RequestNextStep(Bind(this,
                                      [this, isInstant] {
                                          // The player moves before the transition starts, since
                                          // the transition reads the previous and the current step
                                          // from the timeline. This runs at once for a step
                                          // already there, otherwise when the server sends it.
                                          _timelinePlayer->OnNextStep();
                                          isInstant ? HandleSelectInstantTransition() : HandleSelectTransition(false);
                                      }),
                                 {});
}

// Turning the wait off cancels a running delay and clears both the lock and the waiting look.
// Turning it on starts the delay that leads from the one to the other.
void TimelineViewControl::ToggleWaitingState(bool isWaiting) {
    if (!isWaiting) {
        EndWaitingDelay();
        if (!_stepNavigation) return;
        _stepNavigation->SetNextButtonLocked(false);
        _stepNavigation->SetWaitOnNextButton(false);
        return;
    }
    // A source still in place means a wait is already under way; a second one would lock the
    // button again.
    if (_waitingStateCancellationTokenSource) return;
    _waitingStateCancellationTokenSource.emplace();
    ToggleWaitingStateAsync(true, WAITING_LOCK_TIME, _waitingStateCancellationTokenSource->Token()).Forget();
}

void TimelineViewControl::EndWaitingDelay() {
    // The member is emptied before the cancel, so code resumed by the cancellation finds no
    // source, and a second call does nothing.
    if (auto source = std::exchange(_waitingStateCancellationTokenSource, std::nullopt)) source->Cancel();
}

// A wait has two phases: the button is locked for the length of the delay, then unlocked and shown
// as waiting. Cancelling in the first phase means the waiting look never appears.
Task<> TimelineViewControl::ToggleWaitingStateAsync(bool isWaiting, Seconds delay, CancellationToken token) {
    if (delay < 1ms) {
        _waitingStateCancellationTokenSource.reset();
        co_return;
    }
    if (isWaiting && _stepNavigation) _stepNavigation->SetNextButtonLocked(true);
    try {
        co_await Delay(delay, token);
    } catch (const OperationCanceledException&) {
        // A disposed screen has nothing left to unlock.
        if (IsDisposed() || !_stepNavigation) co_return;
        _stepNavigation->SetNextButtonLocked(false);
        _stepNavigation->SetWaitOnNextButton(false);
        co_return;
    }
    // The screen may have been disposed while the delay ran, so this is checked before its members
    // are used.
    if (IsDisposed()) co_return;
    if (_stepNavigation) {
        _stepNavigation->SetNextButtonLocked(false);
        _stepNavigation->SetWaitOnNextButton(true);
    }
    // The delay is over; with the source gone, a later wait can start afresh.
    _waitingStateCancellationTokenSource.reset();
}

void TimelineViewControl::EnableBackButton(bool enabled) {
    if (_stepNavigation) _stepNavigation->SetPreviousButtonEnabled(enabled);
}

// Transitions.

void TimelineViewControl::HandleSelectTransition(bool instant) {
    // Two building steps in a row need no check for the video. The base is called by its qualified
    // name, so the call does not come back to this override.
    TimelineStep* current = _timeline->GetCurrentStep();
    if (dynamic_cast<BiStep*>(_timeline->GetPreviousStep()) && dynamic_cast<BiStep*>(current))
        return BaseTimelineViewControl::HandleSelectTransition(instant);

    // The video before the first step has been seen when the view was shown; its own step is passed over.
    const EnrichmentDataModel* enrichment = Context().TimelineData->EnrichmentData.get();
    if (enrichment && enrichment->DisableBags && Abstraction->WasFirstStepVideoPlayed() &&
        IsMediaStepOf(current, _vnTimeline->GetBeforeVideoMediaDataForFirstStep().get())) {
        _timelinePlayer->OnNextStep();
        // Runs the choice again for the step now current. The move is instant because the
        // passed-over video step was never on screen to animate from.
        return HandleSelectTransition(true);
    }
    BaseTimelineViewControl::HandleSelectTransition(instant);
}

void TimelineViewControl::OnTransitionComplete(ITransitionSequence* transitionSequence) {
    BaseVarnelTimelineViewControl::OnTransitionComplete(transitionSequence);
    // A sequence without a target step changes neither the button nor the step display.
    if (!transitionSequence || !transitionSequence->Context || !transitionSequence->Context->ToStep) return;
    // A step that arrived while the button was still locked shows no wait.
    if (_waitingStateCancellationTokenSource) _waitingStateCancellationTokenSource->Cancel();
    ToggleTroubleshooterButton(ShouldShowTroubleshooterButton());
    OnStepChanged(transitionSequence->Context->ToStep);
}

void TimelineViewControl::OnStepChanged(TimelineStep* currentStep) {
    BaseVarnelTimelineViewControl::OnStepChanged(currentStep);
    // A new step always gives the next button back, whatever lock the wait had put on it.
    if (_stepNavigation) _stepNavigation->SetNextButtonLocked(false);
    const TimelineStep* step = CurrentStep();
    if (!step) return;
    // The index counts from 0 and the text from 1: index 4 shows as 5, followed by the step's
    // name.
    const std::string text = std::to_string(step->IndexInCurrentTimeline() + 1) + " / " + step->Name();
    if (QudaPlatform::DebugSettingsController* settings = Abstraction->DebugSettingsController)
        settings->SetCurrentStepId(text);
    Raise(DebugStepChangedEventArgument(CurrentStep()));
}

void TimelineViewControl::HandleNextButtonLook(TimelineStep* from, TimelineStep* to) {
    BaseVarnelTimelineViewControl::HandleNextButtonLook(from, to);
    // Confetti belongs to arriving at the last step of the current timeline; the other conditions
    // are tested in the call.
    if (to && to->IsLastInCurrentTimeline()) CheckPlayConfetti();
}

void TimelineViewControl::OnTutorialStarted(std::shared_ptr<TutorialAnimation> tutorialAnimation) {
    // Both parts are asked, even if the first one declines, and a part that does not exist counts
    // as able. One refusal or an open hand-over is enough to abort the tutorial.
    const bool visualizerCan = !_stepVisualizer || _stepVisualizer->HandleTutorialAnimation(tutorialAnimation);
    const bool panelCan = !_elementOverview || _elementOverview->HandleTutorialAnimation(tutorialAnimation);
    const bool handoverShows = _handoverControl && _handoverControl->IsShowing();
    if ((handoverShows || !visualizerCan || !panelCan) && _tutorialControl)
        _tutorialControl->HandleTutorialAborted(tutorialAnimation->Name, true);
}

void TimelineViewControl::InstantNextPressed() {
    BaseVarnelTimelineViewControl::InstantNextPressed();
    Presentation->HideConfettiIfNotPlaying();
}

void TimelineViewControl::TransitionOut(Action<> onComplete, bool immediate) {
    // Cancelled first, so a server answer that arrives after the screen has given way finds no
    // callback to start a transition with.
    Abstraction->CancelCurrentStepRequest();
    BaseVarnelTimelineViewControl::TransitionOut(std::move(onComplete), immediate);
}

// Confetti.

void TimelineViewControl::CheckPlayConfetti() {
    QudaPlatform::DebugSettingsController* settings = Abstraction->DebugSettingsController;
    if (settings && settings->GetSkipConfetti()) return;
    // Going through old steps again is no new achievement, so browsing plays nothing.
    if (!_timeline || _historyNavigation) return;
    const ISubBuildInfo* parent = TimelineStepExtensions::GetParentSubBuild(CurrentStep());
    if (!parent) return;
    const std::size_t bricks = parent->GetSceneBricks().size();
    if (bricks < FEWEST_BRICKS_FOR_CONFETTI) return;

    const VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData;
    BrickConfettiOptions options;
    GenerateGradientFromColorArray(
        options.ConfettiGradient,
        {theme ? theme->PrimaryColor() : Color::White, theme ? theme->SecondaryColor() : Color::White, Color::White},
        GradientMode::Fixed);
    options.UseCustomColors = true;
    // By count: 3 bricks have already returned above, 4 to 9 give the small confetti, 10 and more
    // the big one.
    options.Size = bricks >= FEWEST_BRICKS_FOR_BIG_CONFETTI ? BrickConfettiSize::BIG : BrickConfettiSize::SMALL;
    options.Scale = {5, 5, 5};
    Presentation->PlayConfetti(std::move(options));
    if (IAudioManager* audio = Abstraction->AudioManager) audio->PlaySfxForId(CELEBRATION_SOUND, 0, false);
}

// Browsing the steps already built.

void TimelineViewControl::PrevStep() {
    // Comes before the move back, because it records the step the builder is leaving as the point
    // where browsing ends.
    EnableHistoryNavigation(true);
    Track("vn-history-back-event");
    if (const TimelineStep* step = CurrentStep()) Raise(StepExitedEventArgument(step->Name()));
    BaseVarnelTimelineViewControl::PrevStep();
}

// Browsing ends on the next tap that leads to the step where it began, or when nothing follows.
// Started at step 7 and gone back to 5, the tap to 6 keeps browsing on and the tap from 6 to 7
// ends it.
bool TimelineViewControl::ShouldEndHistoryNavigation() const {
    const TimelineStep* next = _vnTimeline->GetNextStep();
    if (!next) return true;
    return _historyReturnStep &&
           TimelineStepExtensions::GetId(*next) == TimelineStepExtensions::GetId(*_historyReturnStep);
}

void TimelineViewControl::EnableHistoryNavigation(bool enable) {
    ITrackingService* tracking = Abstraction->TrackingService;
    if (enable) {
        // Only the first step back sets the return point; further ones must not move it, or
        // browsing would end too early.
        if (!_historyNavigation) {
            if (tracking) tracking->UpdateScreen("Session Histroy Screen");
            _historyReturnStep = _vnTimeline->GetCurrentStep();
            _vnTimeline->RemoveLastStepMarkers(false);
            const int cursor = _vnTimeline->Cursor();
            // The range is taken from the cursor: a cursor of 6 passes 4 and 5.
            if (_stepNavigation) _stepNavigation->Setup(cursor - 2, cursor - 1, NO_BOOKMARK, false);
            SetProgressVisuals(ProgressVisuals::ProgressSlider);
        }
        _historyNavigation = true;
        return;
    }
    // Without browsing there is nothing to undo, so the session screen is not reported again.
    if (!_historyNavigation) return;
    if (tracking) tracking->UpdateScreen("Session Screen");
    _historyNavigation = false;
    SetProgressVisuals(ProgressVisuals::None);
}

void TimelineViewControl::SetProgressVisuals(ProgressVisuals visuals) {
    // Sets the look only when it differs, so repeated calls leave the navigation alone.
    if (_stepNavigation && _stepNavigation->GetProgressVisuals() != visuals)
        _stepNavigation->SetProgressVisuals(visuals);
}

void TimelineViewControl::Track(const char* label) const {
    if (ITrackingService* tracking = Abstraction->TrackingService) tracking->TrackEvent(ButtonClick{.Label = label});
}

// Multi-builds.

void TimelineViewControl::ProcessMultiBuildOverview() {
    Track("vn-multibuild-overview");
    Log::Info("GoToMultiBuildOverview button clicked");
    // The first callback serves the server's answer and moves one step on. The last one serves
    // steps already in the timeline and jumps straight to the given step's index. Both move the
    // player before they start the transition.
    Abstraction->RequestCompleteMultiBuild(Bind(this,
                                                [this] {
                                                    _timelinePlayer->OnNextStep();
                                                    HandleSelectTransition(false);
                                                }),
                                           {}, Bind(this, [this](ZemoraStep* step) {
                                               if (!step) return;
                                               _timelinePlayer->OnStepRequest(step->IndexInCurrentTimeline());
                                               HandleSelectTransition(false);
                                           }));
}

// The video before the first step.

void TimelineViewControl::Show(Action<> onComplete) {
    BaseVarnelTimelineViewControl::Show(std::move(onComplete));
    const EnrichmentDataModel* enrichment = Context().TimelineData->EnrichmentData.get();
    // Considered only where bags are disabled or there is no enrichment data, and only until the
    // video has been marked as played for the session.
    if (_timeline && (!enrichment || enrichment->DisableBags) && !Abstraction->WasFirstStepVideoPlayed()) {
        const std::shared_ptr<VideoMediaData> video = _vnTimeline->GetBeforeVideoMediaDataForFirstStep();
        const TimelineStep* step = CurrentStep();
        const auto* media = dynamic_cast<const MediaStep*>(step);
        // True when the timeline itself opens with a video and stands on it; that step then shows
        // the video.
        const bool atVideoStep =
            media && std::dynamic_pointer_cast<VideoMediaData>(media->StoryItem) && step->IndexInCurrentTimeline() == 0;
        // Played over the step only if the timeline does not show it itself, which would bring it
        // up twice. Either way it is marked as played; with no video at all, nothing is marked.
        if (video && !atVideoStep) {
            PlayFirstStepVideo(video->Url, video->Cover);
            Abstraction->SetFirstStepVideoPlayed();
        } else if (video || atVideoStep) {
            Abstraction->SetFirstStepVideoPlayed();
        }
    }
    ShowControls(false);
}

void TimelineViewControl::PlayFirstStepVideo(const std::string& url, const std::string& cover) {
    // Lets the next tap close the video before it may move the step.
    _isFirstStepVideoPlaying = true;
    const VarnelFranchiseData* theme = Abstraction->VarnelFranchiseData;
    const Color primary = theme ? theme->PrimaryColor() : VideoPlayerConfiguration().ProgressBarColor;
    // Falls back to the primary colour, so without a theme the spinner's three colours are all the
    // player's default one.
    const Color secondary = theme ? theme->SecondaryColor() : primary;
    VideoPlayerConfiguration configuration;
    configuration.Loop = false;
    configuration.AspectFill = true;
    configuration.ShowProgressBar = true;
    configuration.MediaPathType = VideoMediaPathType::AbsolutePathOrURL;
    configuration.ContentPath = url;
    configuration.CoverUrl = cover;
    configuration.ProgressBarColor = primary;
    configuration.InStep = true;
    configuration.LoadingSpinnerColors = {primary, secondary, Halfway(primary, secondary)};
    Route(PlayVideoEventArgument(std::move(configuration)));
}

} // namespace QudaPlatform::CoBuilding
