/*
 * Runs the step screen for one builder on top of the base view. OpenTimeline settles the starting
 * index and writes it into the options, which the navigation setup and the first transition then
 * read. A tap on Next arrives in OnNextClicked after the cursor has moved, and a badge or confetti
 * may delay the transition there. Events from the child agents pass through Notify, which reacts
 * to some before routing them on. Step changes and disposal save progress through events raised to
 * the parent.
 */
#include "single-user/step-view/TimelineViewControl.h"

#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/step-screen/StepKeys.h"
#include "agents/tutorial/ITutorialControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "framework/agents/AgentFactory.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/audio/IAudioManager.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/DebugSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/rewards/IRewardsControl.h"
#include "single-user/step-view/ScreenshotControllerContext.h"
#include "single-user/step-view/StepViewHandlers.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "ui-kit/button/Click.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform {
namespace {

/// The name under which a finished path is resumed.
constexpr auto COMPLETED_STEP_NAME = "CompletedStep";
// Compared with the scene bricks of a whole sub-build, not of its last step: 9 bricks earn
// nothing, 10 earn the small confetti.
constexpr std::size_t FEWEST_BRICKS_FOR_CONFETTI = 10;

const AgentKind<ITimelineViewControl, CreateTimelineViewOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<TimelineViewPresentation>(request);
    return Make<TimelineViewControl>(view, Make<TimelineViewAbstraction>(request.Options, factory), request.Parent);
});

// A null step is not media either, since dynamic_cast of null gives null.
bool IsMedia(const TimelineStep* step) { return dynamic_cast<const MediaStep*>(step); }

// Turns the options into an index in this timeline. A wanted step takes precedence over the plain
// number, and the completed name stands for the last index, so 20 steps give 19.
int ResolveStartingStep(const ExperienceOptions& options, const TimelineSteps& steps) {
    const TimelineStep* wanted = options.StartingStepInfo;
    if (!wanted) return options.StartingStep;
    if (wanted->Name() == COMPLETED_STEP_NAME) return Count(steps) - 1;

    // A start at the very beginning includes the story that comes before the first building step.
    const auto first = std::ranges::find_if(steps, [](const TimelineStep* step) { return step->As<BiStep>(); });
    // With two media steps ahead of the first BiStep, a wanted first BiStep gives 0 if
    // StartingStep is 0, so the media steps play. With any other StartingStep it gives 2, the
    // step's own index.
    if (options.StartingStep == 0 && first != steps.end() && *first == wanted) return 0;
    return IndexOf(steps, wanted);
}

} // namespace

// The base receives a copy of the caller's options, made here, not the caller's own object.
TimelineViewAbstraction::TimelineViewAbstraction(const CreateTimelineViewOptions& options, const AgentFactory& factory)
    : BaseTimelineViewAbstraction(std::make_shared<CreateTimelineViewOptions>(options), factory),
      DebugSettingsController(factory.DebugSettingsController),
      AbTestFramework(factory.AbTestFramework) {}

// The cast is made on each call because a refresh can replace Options. Fetch the options again
// after one instead of keeping the reference.
CreateTimelineViewOptions& TimelineViewAbstraction::ViewOptions() const {
    auto* options = dynamic_cast<CreateTimelineViewOptions*>(Options.get());
    if (!options) throw InvalidCastException("The single-user step view needs CreateTimelineViewOptions.");
    return *options;
}

// The base part comes first, as the handlers bound here use agents such as _stepNavigation and
// _timelinePlayer.
void TimelineViewControl::Construct() {
    BaseTimelineViewControl::Construct();
    const TimelineData& data = *Context().TimelineData;
    Raise(DebugValidateExplodedPartsArgument(ToVector(data.Parts), data.Steps));
    Raise(DebugValidateVumoArgument(data.Steps));
    Presentation->HideNavigation += Bind(this, &TimelineViewControl::HideControls);
    Presentation->ShowNavigation += Bind(this, &TimelineViewControl::ShowControls);
    ListenToKeyboard();
}

// The base is disposed last: saving and tracking still need the timeline and a parent to report
// to. Without a current step nothing is saved or tracked, but the confetti is still stopped.
void TimelineViewControl::OnDispose() {
    const TimelineStep* step = CurrentStep();
    if (step) SaveProgress();
    Presentation->StopConfetti();
    // Leaving from the last step does not count as a custom exit. The reported position is
    // one-based, so cursor 4 is sent as 5.
    if (step && !step->IsLastInCurrentTimeline()) {
        auto closed = VanillaTrackingEventFactory::TrackCustomExitStep(_timeline->StepCount());
        Notify(closed.SetBuildInfo(Abstraction->SubModelName(), Abstraction->PathName(), _timeline->Cursor() + 1));
    }
    BaseTimelineViewControl::OnDispose();
}

void TimelineViewControl::CreateAgents() {
    BaseTimelineViewControl::CreateAgents();
    const CreateVideoPlayerOptions video{.SettingsController = Abstraction->PlatformAppSettingsController,
                                         .FranchiseManager = Options().FranchiseManager};
    // A second player, apart from the base's _videoPlayer, reserved for the film at the end of the
    // path. IsShowingEndVideo tells the two apart by whether this one is visible.
    _eoahVideoPlayerControl = CreateChild<IVideoPlayerControl>(video, SortOrderArgument::Top());
    PrepareVideoPlayer(*_eoahVideoPlayerControl);
    _rewardsAgent = CreateChild<IRewardsControl>(SortOrderArgument::Top());
    // Starts hidden because Notify takes a visible rewards agent to mean that a badge is up, and
    // then holds back BrickAnimationCompleteEventArgument.
    _rewardsAgent->HideImmediate();
}

void TimelineViewControl::CreateStepVisualizer() {
    BaseTimelineViewControl::CreateStepVisualizer();
    _stepVisualizer->SetOdrSettingProvider(Abstraction->DebugSettingsController);
}

// The navigation is created in explore mode too, since other methods use _stepNavigation without
// checking it. There it is merely kept out of sight.
void TimelineViewControl::CreateStepNavigation() {
    const ExperienceOptions& path = Abstraction->GetExperienceOptions();
    CreateStepNavigationWith(path.ProgressVisuals);
    if (!path.ForceExploreMode) return;
    _stepNavigation->SetSuppressShow(true);
    _stepNavigation->HideImmediate();
}

Ref<IBagService> TimelineViewControl::CreateBagService() {
    return CreateBagServiceWith(Abstraction->GetExperienceOptions().OpenedBags);
}

// Reads the options anew on each call, so a handler matches the options of the moment it was made.
// What must outlast a single handler, namely whether the closing film has played, is in the shared
// _hasPlayedEndVideo.
Ref<ITimelineCompletedHandler> TimelineViewControl::CreateCompletedHandler() {
    const ExperienceOptions& path = Abstraction->GetExperienceOptions();
    return Make<VanillaTimelineCompletedHandler>(
        Parts(), path.StoryChoices, Bind(this, [this] { Raise(PathCompleteEventArgument()); }),
        EndOfPathVideo{_eoahVideoPlayerControl, path.VideoUrl, path.VideoCover, CurrentTheme(), _hasPlayedEndVideo},
        Options().TimelineSelectionFlags.CanBeContinued, Bind(this, [this] { Raise(ContinueTimelineEvent()); }));
}

Ref<INextButtonClickHandler> TimelineViewControl::CreateNextButtonClickHandler() {
    // A completed handler of its own, because that follows the options of a refreshed context.
    return Make<NextButtonClickHandler>(Parts(), CreateCompletedHandler(),
                                        Bind(this, &TimelineViewControl::OnNextClicked));
}

Ref<IBackButtonClickHandler> TimelineViewControl::CreateBackButtonClickHandler() {
    // Copied into the callback below, so the event names the timeline for which this handler was
    // made, even if the options change later.
    const std::string timelineName = Options().TimelineSelectionFlags.TimelineName;
    return Make<VanillaBackButtonClickedHandler>(
        Parts(), Bind(this, &TimelineViewControl::HandleSelectInstantTransition),
        Bind(this, [this] { Raise(BackFromContinuedTimelineEvent()); }),
        Abstraction->GetExperienceOptions().StoryChoices, Bind(this, &TimelineViewControl::HideChoiceMomentControl),
        Bind(this, [this, timelineName] { Raise(GoBackFromChoiceMomentEventArgument(timelineName)); }));
}

Ref<ITransitionSequenceSelector> TimelineViewControl::CreateSequenceTransitionSelector() {
    return MakeSelector<VanillaTransitionSequenceBasedSelector>();
}

// The order matters here: the resolved index has to be in the options before the tracking context
// is filled and before the base opens the timeline.
void TimelineViewControl::OpenTimeline(IInstructionsTimeline* timeline) {
    ExperienceOptions& path = Abstraction->GetExperienceOptions();
    path.StartingStep = ResolveStartingStep(path, timeline->Timeline());

    // The context of the timeline opened before is dropped first, so that its name and step counts
    // cannot be mixed with those of this one.
    Abstraction->TrackingService->RemoveContext<TimelineTrackingContext>();
    Abstraction->TrackingService->SetContext(std::make_shared<TimelineTrackingContext>(
        TimelineTrackingContext{.TimelineName = Options().TimelineSelectionFlags.TimelineName,
                                .StartStepIndex = path.StartingStep,
                                .Steps = timeline->StepCount(),
                                .MediaSteps = Count(Filter(timeline->Timeline(), IsMedia))}));

    // Bags are switched off before the base opens the timeline, so that it opens without them.
    // Explore mode itself is set afterwards, on the opened timeline.
    if (path.ForceExploreMode) Context().TimelineData->DisableBags() = true;
    BaseTimelineViewControl::OpenTimeline(timeline);
    if (path.ForceExploreMode) SetExploreMode(true);
}

void TimelineViewControl::SetupStepNavigation() {
    const ExperienceOptions& path = Abstraction->GetExperienceOptions();
    const bool followsChoice = path.StoryChoices && path.StoryChoices->PreviousChoices;
    // The navigation takes the last index, not the count: 20 steps give 19. The final argument is
    // true after a story choice or a continued timeline, the two cases for which the back handler
    // has events that lead out of this timeline.
    _stepNavigation->Setup(path.StartingStep, _timeline->StepCount() - 1, NO_BOOKMARK,
                           followsChoice || Options().TimelineSelectionFlags.WasContinued);
}

// A starting step of 0 or less requests the position where the cursor already stands; 7 requests
// index 7. The current step is read after the request, which can move the cursor. It is passed as
// both ends of the sequence, as no other step is being left.
void TimelineViewControl::DoInitialTransition() {
    const int startingStep = Abstraction->GetExperienceOptions().StartingStep;
    _timelinePlayer->OnStepRequest(startingStep < 1 ? _timeline->Cursor() : startingStep);
    TimelineStep* step = _timeline->GetCurrentStep();
    _transitionSequencePlayer->PlaySequence(_transitionSequenceSelector->BuildSequence(step, step, false));
}

// Branches that do not return end in the Route call at the bottom, so a reaction here comes before
// the event travels on. A branch that returns must route the event itself or mean to stop it.
void TimelineViewControl::Notify(EventArgument& event) {
    if (event.Is<PathCompleteEventArgument>()) {
        // Kept before the exit is raised, because disposal can clear Parent. If the view survives
        // the exit, the event is routed in the usual way.
        const Handle<IMediator> experience = Parent;
        Raise(ExitTimelineEventArgument());
        // The exit usually disposes this view, which then has no parent to pass the news to.
        if (IsDisposed() && experience) return experience->Notify(event);
    } else if (event.Is<SliderReleaseEventArgument>()) {
        // Dragging the slider to the end celebrates like a tap on Next, but passes no follow-up
        // action, so no transition is started when the confetti ends.
        if (_timeline->IsFinished() && !IsMedia(CurrentStep())) PlayConfetti(BrickConfettiSize::BIG);
    } else if (event.Is<VideoClosedEventArgument>() || event.Is<VideoPlaybackCompletedEventArgument>() ||
               event.Is<VideoPlaybackErrorEventArgument>()) {
        // The path's closing film ends the path once it has been seen, closed or cannot be played: the child has
        // pressed the tick already, and the film would otherwise stand on its last frame or at 0:00.
        const bool endsPath = IsShowingEndVideo();
        // endsPath was read before this call because hiding the player changes the answer. A
        // completed or failed video of the other player leaves the closing film's player alone.
        if (endsPath || event.Is<VideoClosedEventArgument>()) {
            if (_eoahVideoPlayerControl) _eoahVideoPlayerControl->Hide();
        }
        FadeMusicIn();
        Route(event);
        // Routing can dispose the view, hence the second check. The return keeps the event from
        // being routed twice.
        if (endsPath && !IsDisposed()) OnEndVideoDone();
        return;
    } else if (event.Is<VideoPlaybackStartedEventArgument>()) {
        FadeMusicOut();
    } else if (event.Is<VideoPlaybackPausedEventArgument>()) {
        FadeMusicIn();
    } else if (auto* reward = event.As<RewardsFinished>()) {
        // Runs before the event is routed, so that receivers find the StepID already filled in.
        OnRewardFinished(*reward);
    } else if (event.Is<BrickAnimationCompleteEventArgument>() && !_rewardsAgent->IsHidden()) {
        // The bricks of the step left have landed under the badge. The next step's tutorial waits for its own
        // bricks, which come once the badge has gone.
        return;
    }
    Route(event);
}

bool TimelineViewControl::IsShowingEndVideo() const {
    return _eoahVideoPlayerControl && !_eoahVideoPlayerControl->IsHidden();
}

// A film that ends while the timeline is not at its end completes nothing. Otherwise a new handler
// goes through the completion again, and the shared _hasPlayedEndVideo tells it that the film has
// been shown.
void TimelineViewControl::OnEndVideoDone() {
    if (!_timeline->IsFinished()) return;
    CreateCompletedHandler()->HandleCompletedTimeline();
}

// The step query and the jump are answered here. The two toggles change their setting and then
// return nullptr, the same result as for a request this view does not know.
DebugAnswer TimelineViewControl::OnHandleDebugRequest(const DebugRequest& request) {
    if (request.As<DebugRequestCurrentStepInfo>()) return DebugRequestResult<Handle<BiStep>>::Of(CurrentBiStep());
    if (const auto* jump = request.As<DebugRequestGoToStep>()) {
        GoToStep(jump->StepName);
        return Handled();
    }
    if (const auto* confetti = request.As<DebugRequestToggleSkipConfetti>())
        Abstraction->DebugSettingsController->SetSkipConfetti(confetti->SkipConfetti);
    if (const auto* transitions = request.As<DebugRequestToggleSkipTransitions>())
        Abstraction->DebugSettingsController->SetSkipTransitions(transitions->SkipTransitions);
    return nullptr;
}

void TimelineViewControl::ListenToKeyboard() {
    // A key presses the step's own back button, as a tap would: it steps back in the same way and in the same states.
    // The story's cards keep the step's back button beside them, but not its arrow key, which moves their highlight.
    Presentation->GoToPreviousStep += Bind(this, [this] {
        if (!_choiceMomentControl || !_choiceMomentControl->TakesTheArrowKeys())
            StepKeys::AskForPrevious(*_stepNavigation);
    });
    // Moves the player directly and shows the step at once. This bypasses OnNextClicked, so the
    // key brings neither badge nor confetti.
    Presentation->GoToNextStep += Bind(this, [this] {
        _timelinePlayer->OnNextStep();
        HandleSelectInstantTransition();
    });
    Presentation->TriggerProceedWithTransition += Bind(this, &TimelineViewControl::ProceedWithTransition);
}

// One press does one thing, in this order: shrink a fullscreen element panel, continue past a
// shown bag, or press Next.
void TimelineViewControl::ProceedWithTransition() {
    // Not held back while the panel moves, as a tap on Next is not: the hand that shows how to open the parts swipes
    // it to and fro for as long as its hint plays.
    if (_elementOverview->State() == ElementOverviewState::Fullscreen)
        return Keys::Ask(StepKeys::ON, nullptr,
                         Bind(this, [this] { _elementOverview->Show(ElementOverviewState::Open); }));
    if (_bagVisualizer->IsShowingBag())
        return Keys::Ask(StepKeys::ON, nullptr, Bind(this, [this] { _bagVisualizer->SignalContinueInput(); }));

    // Otherwise the key is a tap on Next: past a step only once it is shown, and to the story choice at the end, where
    // moving the timeline here would save steps that the child never saw.
    StepKeys::AskForNext(*_stepNavigation);
}

// Packs the transition as a callback for PlayConfetti and the rewards agent, which run it once
// their show is over.
Action<> TimelineViewControl::PlayTransitionAction() {
    return Bind(this, [this] { HandleSelectTransition(false); });
}

// The cursor already stands on the new step, so the step just finished is the previous one. One of
// three ways follows: a badge, confetti, or the plain transition. The first two start the
// transition themselves when they end.
void TimelineViewControl::OnNextClicked() {
    TimelineStep* previous = _timeline->GetPreviousStep();
    BadgeMappingManager* badges = Abstraction->ViewOptions().BadgeMappingManager;
    const RewardBadgeType badge = badges ? badges->GetBadgeType(previous->Name()) : RewardBadgeType::None;
    if (badge != RewardBadgeType::None) {
        // Removed before the badge is shown, so going back and finishing the same step again does
        // not earn it twice.
        badges->RemoveMapping(previous->Name());
        // A step change stops the hands when its transition starts; under the badge they would go on teaching.
        if (_tutorialControl) _tutorialControl->StopCurrentTutorial(false);
        // The transition is left to OnRewardFinished, once the agent reports RewardsFinished.
        return _rewardsAgent->Show(badge);
    }

    const auto* stepLeft = previous->As<BiStep>();
    // Media on either side of the move rules out confetti: stepLeft is null when a media step was
    // left, and IsMedia covers the one being entered.
    if (stepLeft && !IsMedia(CurrentStep()) && !Abstraction->DebugSettingsController->GetSkipConfetti()) {
        // The old step's animations are halted even if no confetti is earned.
        _stepVisualizer->ToggleStickerAnimations(ToVector(stepLeft->Bricks), false, 0, 0);
        _stepVisualizer->StopBrickAnimations();
        if (const auto size = EarnedConfetti(*stepLeft)) return PlayConfetti(*size, PlayTransitionAction());
    }
    HandleSelectTransition(false);
}

// The end of the timeline takes precedence over the end of a sub-build, so a step that ends both
// earns the big confetti.
std::optional<BrickConfettiSize> TimelineViewControl::EarnedConfetti(const BiStep& stepLeft) const {
    if (_timeline->IsFinished()) return BrickConfettiSize::BIG;

    const ISubBuildInfo* subBuild = stepLeft.ParentSubBuild;
    const bool endsSubBuild = subBuild && subBuild->LastBiStep() == &stepLeft;
    // With 20 steps this holds at cursor 18: the next tap reaches 19 and earns the big confetti,
    // so the small one is skipped. If the last step is media, no big one follows on that tap and
    // the small one may play.
    const bool bigRunIsNext =
        _timeline->Cursor() == _timeline->StepCount() - 2 && !IsMedia(_timeline->Timeline().back());
    if (endsSubBuild && !bigRunIsNext && subBuild->GetSceneBricks().size() >= FEWEST_BRICKS_FOR_CONFETTI)
        return BrickConfettiSize::SMALL;
    return std::nullopt;
}

// Buttons and input are off for as long as the particles run. They return in onStopped, which must
// therefore be called for every run.
void TimelineViewControl::PlayConfetti(BrickConfettiSize size, Action<> onComplete) {
    ToggleUI(false, false);
    ToggleInput(false);
    // The buttons go for the celebration, and the hands with them: a zoom's would take the camera into the model.
    if (_tutorialControl) _tutorialControl->StopCurrentTutorial(false);
    const Action<bool> onStopped = Bind(this, [this, onComplete](bool isCancelled) {
        ToggleUI(true, false);
        ToggleInput(true);
        // A cancelled run still gives back the buttons and input, but must not start the
        // transition it was holding.
        if (!isCancelled) onComplete();
    });
    Presentation->PlayConfetti(size, CurrentTheme()->PrimaryColor(), CurrentTheme()->SecondaryColor(), onStopped);
    Abstraction->GetAudioManager()->PlaySfxForId("id_small_celebration");
}

// The transition held back by OnNextClicked starts when the badge has been hidden. The event gets
// the Id of the step that earned it, or stays as it was if there is no previous step.
void TimelineViewControl::OnRewardFinished(RewardsFinished& event) {
    _rewardsAgent->Hide(PlayTransitionAction());
    if (const TimelineStep* previous = _timeline->GetPreviousStep()) event.StepID = previous->Id();
}

void TimelineViewControl::FadeMusic(float volume, float duration) const {
    IAudioManager& audio = Require(Abstraction->GetAudioManager());
    // Acts on whichever music is current at the time of the call. FadeMusicIn goes to volume 1
    // over 4.5, FadeMusicOut to 0 over 1.
    audio.FadeAudioTo(audio.GetCurrentMusicId(), volume, duration);
}

void TimelineViewControl::OnBeforeStepChange(TimelineStep* currentStep) {
    Raise(ChangeStepNotificationEventArgument(_timeline->GetPreviousStep(), currentStep));
}

void TimelineViewControl::OnStepChanged(TimelineStep* currentStep) {
    BaseTimelineViewControl::OnStepChanged(currentStep);
    FadeMusicIn();
    // Each step change is saved at once, so progress does not depend on the view being closed in
    // an orderly way.
    SaveProgress();
    LogStepChange(currentStep);
}

// Needs a current step, which it reads without a check; OnDispose tests for one before calling.
void TimelineViewControl::SaveProgress() {
    TimelineStep* step = _timeline->GetCurrentStep();
    Log::Info(Format("Saving step {0}, {1}, {2}, totalSteps = {3}", step->IndexInCurrentTimeline(), step->Name(),
                     step->Id(), _timeline->StepCount()));
    Raise(SkuProgressEventArgument(step, _timeline->StepCount()));
}

// For a BiStep at index 4 with chronological index 2 and the name A, the text is "5 / 3 / A".
// Another kind of step at that index gives "5 / A".
void TimelineViewControl::LogStepChange(TimelineStep* step) {
    const int number = step->IndexInCurrentTimeline() + 1;
    const auto* biStep = step->As<BiStep>();
    const std::string text = biStep ? Format("{0} / {1} / {2}", number, biStep->ChronologicalIndex() + 1, step->Name())
                                    : Format("{0} / {1}", number, step->Name());
    Abstraction->DebugSettingsController->SetCurrentStepId(text);
    Raise(DebugStepChangedEventArgument(step));
    TavoLogger::LogInfo(QudaPlatformLogCategories::BiPlayer, "To step {0}", text);
}

// Expects the choice control to exist. The back handler receives this method as a callback, to
// bring Next back when the choice is left.
void TimelineViewControl::HideChoiceMomentControl() {
    _stepNavigation->SetNextButtonVisibility(true);
    _choiceMomentControl->Hide();
}

int TimelineViewControl::GetTotalStepCount() const { return _timeline->StepCount(); }

// Built anew on each call, so it holds the agents and options of that moment.
ScreenshotControllerContext TimelineViewControl::GetScreenshotControllerContext() {
    return {.ClickIconControl = _clickIconControl,
            .TimelineContext = Options().TimelineContext,
            .StepNavigation = _stepNavigation,
            .StepVisualizer = _stepVisualizer,
            .BagVisualizer = _bagVisualizer,
            .ElementOverview = _elementOverview,
            .HideableControls = _showHideControls,
            .AttentionPanel = _attentionPanel,
            .BasicCustomizationControl = _basicCustomizationControl,
            .MultiBuildPreviewControl = _multiBuildPreviewControl,
            .BagService = _bagService,
            .ImageService = _imageService,
            .RightVsWrongControl = _rightVsWrongControl,
            .Timeline = _timeline,
            .ConflictingElementsControl = _conflictingElementsControl,
            .TopPanel = _topPanel,
            .VideoPlayer = _videoPlayer,
            .TimelineView = this,
            .FranchiseManager = Options().FranchiseManager,
            .PlatformAppSettingsController = Abstraction->PlatformAppSettingsController};
}

} // namespace QudaPlatform
