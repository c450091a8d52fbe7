/*
 * Drives a step screen whose timeline, 3D view and connection come in through the options instead
 * of being made here. Input reaches Notify, which turns it into a next or back request; the
 * timeline player then moves the cursor, and a transition is selected for the step it lands on.
 * Hooks at the start and end of a transition keep the navigation buttons in line with that step.
 * Because the 3D view is shared, hiding or leaving the screen also has to stop the transition
 * being played, and Restore plays the current step again.
 */
#include "co-building/step-views/BaseVarnelTimelineViewControl.h"

#include "agents/step-screen/ButtonHandlers.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/step-views/VarnelBagService.h"
#include "co-building/step-views/VarnelInstructionsTransitionSelector.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "engine/core/Log.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/TRPCamera.h"
#include "services/settings/DebugSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEventFactory.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InputLocker.h"
#include "ui-kit/Kit.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Gives a child the control's own sort order, placed above it. The control is dereferenced and
// must not be null.
SortOrderArgument OnTopOf(const IControl* control) {
    return {.Target = control->GetUIPresentationSortOrder(), .Insert = SortOrderArgument::InsertType::Top};
}

} // namespace

// The options are dereferenced and must not be null, but the franchise manager may be missing.
// VarnelFranchiseData is then null, as it is when the current data has another type. The cast
// spells out CoBuilding:: because the member has the same name as the type.
BaseVarnelTimelineViewAbstraction::BaseVarnelTimelineViewAbstraction(
    std::shared_ptr<BaseVarnelTimelineCreateOptions> options, const AgentFactory& factory)
    : BaseTimelineViewAbstraction(options, factory),
      ConnectionManager(options->ConnectionManager),
      AudioManager(options->AudioManager),
      StepVisualizer(options->StepVisualizer),
      DebugSettingsController(options->DebugSettingsController),
      VarnelSettingsController(options->VarnelSettingsController),
      DebugPanel(options->DebugPanel),
      LocalServerController(options->LocalServerController),
      VarnelFranchiseData(options->FranchiseManager ? dynamic_cast<CoBuilding::VarnelFranchiseData*>(
                                                          options->FranchiseManager->CurrentFranchiseData())
                                                    : nullptr) {
    PopupManagerControl = options->PopupManagerControl;
}

// Null when the timeline is missing or of another type. Construct checks this once, which lets
// CreateTimeline use the result untested.
VarnelInstructionsTimeline* BaseVarnelTimelineViewAbstraction::VarnelTimeline() const {
    return dynamic_cast<VarnelInstructionsTimeline*>(Timeline());
}

Ui::Node BaseVarnelTimelineViewPresentation::Template() {
    using Self = BaseVarnelTimelineViewPresentation;
    return Ui::Node().Screen().Children({Ui::Node("SafeArea").Stretch().Into(&Self::_safeAreaRect)});
}

/// The look of the next button after each step change, for a timeline that the server lengthens as it goes.
class BaseVarnelTimelineViewControl::LookHandler final : public NextButtonLookHandler {
public:
    // The navigation is read from the view at this moment, so one created later would not reach
    // the base class.
    explicit LookHandler(BaseVarnelTimelineViewControl* view)
        : NextButtonLookHandler(view->_stepNavigation, nullptr, false), _view(view) {}

    // Replaces the base class's choice of look altogether and leaves it to the view. With an empty
    // handle the step change is ignored.
    void HandleNextButtonLook(TimelineStep* from, TimelineStep* to) override {
        if (_view) _view->HandleNextButtonLook(from, to);
    }

private:
    Handle<BaseVarnelTimelineViewControl> _view;
};

// Construction.

void BaseVarnelTimelineViewControl::Construct() {
    // Both tests come before the base class constructs anything, because CreateTimeline and
    // CreateStepVisualizer take these two over without checking them again.
    if (!Abstraction->VarnelTimeline()) throw InvalidOperationException("A co-building step view needs its timeline");
    if (!Abstraction->StepVisualizer) throw InvalidOperationException("A co-building step view needs the 3D view");
    BaseTimelineViewControl::Construct();
}

void BaseVarnelTimelineViewControl::OnConstructorDone() {
    BaseTimelineViewControl::OnConstructorDone();
    // The selector receives _timeline and the dependency container as they are now, so it is made
    // after the base class has finished its own part.
    _transitionSequenceSelector = CreateTransitionSelector();
}

// The selector gets callbacks into this view and its presentation. The second argument of ToggleUI
// is fixed to false here, leaving the selector to choose just between showing and hiding.
Ref<ITransitionSequenceSelector> BaseVarnelTimelineViewControl::CreateTransitionSelector() {
    return Make<VarnelInstructionsTransitionSelector>(_timeline, Options().TimelineContext,
                                                      _transitionDependencyContainer,
                                                      Bind(this, [this](bool show) { ToggleUI(show, false); }),
                                                      Bind(this, &BaseVarnelTimelineViewControl::ToggleInput),
                                                      Bind(Presentation, &Presentation::TriggerHighRefreshRate));
}

void BaseVarnelTimelineViewControl::CreateAgents() {
    BaseTimelineViewControl::CreateAgents();
    // Building this screen reads the camera of _stepVisualizer, so CreateStepVisualizer has to
    // have run before this call.
    CreateHandoverScreen();
}

void BaseVarnelTimelineViewControl::AddShowHideControls() {
    BaseTimelineViewControl::AddShowHideControls();
    // The navigation stands in the list twice, and is shown and hidden twice over.
    _showHideControls.insert(_showHideControls.begin(), Handle<IShowHideControl>(_stepNavigation));
}

void BaseVarnelTimelineViewControl::CreateStepVisualizer() {
    // This is the shared view from the options, not a new one. It has to be set before the camera
    // lookup below and before the hand-over screen is made, which reads the same camera.
    _stepVisualizer = Abstraction->StepVisualizer;
    auto* camera = _stepVisualizer->GetStepCamera()->GetComponent<TRPCamera>();
    _imageService = CreateImageService(camera, Context().ExplosionsManager);
    // Bound under their interfaces, so that whatever resolves from the container gets these same
    // instances. The container itself must exist by now.
    _transitionDependencyContainer->Bind<IStepVisualizerControl>(_stepVisualizer);
    _transitionDependencyContainer->Bind<IImageService>(_imageService);
    CreateAlignmentValidation();
}

void BaseVarnelTimelineViewControl::CreateStepNavigation() {
    CreateStepNavigationWith(ProgressVisuals::None);
    _stepNavigation->ToggleCompleteCheckmarkAtEnd(false);
    SetupStepNavigation();
    _stepNavigation->SetSliderVisibility(false);
}

void BaseVarnelTimelineViewControl::CreateHandoverScreen() {
    HandoverScreenCreateOptions options{.ConnectionManager = Abstraction->ConnectionManager,
                                        .Timeline = Abstraction->VarnelTimeline(),
                                        .VarnelFranchiseData = Abstraction->VarnelFranchiseData,
                                        .ExplosionManager = Context().ExplosionsManager,
                                        .Camera = _stepVisualizer->GetStepCamera()->GetComponent<TRPCamera>(),
                                        .PopupManager = Abstraction->PopupManagerControl};
    _handoverControl = CreateChild<IHandoverControl>(std::move(options), OnTopOf(this));
    _transitionDependencyContainer->Bind<IHandoverControl>(_handoverControl);
    // Hidden without animation straight after creation, so the screen is not seen before a
    // hand-over calls for it.
    _handoverControl->HideImmediate();
}

Ref<IImageService> BaseVarnelTimelineViewControl::CreateImageService(TRPCamera*, IExplosionsManager*) {
    // The arguments carry the same two, taken here where they come from.
    return Make<VarnelImageService>(_stepVisualizer->GetStepCamera()->GetComponent<TRPCamera>(),
                                    Context().ExplosionsManager);
}

// Registers one instance under both interfaces, so that users of either share the same bag state;
// two instances would drift apart. Init is given _timeline, so CreateTimeline has to come first.
Ref<IBagService> BaseVarnelTimelineViewControl::CreateBagService() {
    const TimelineData& data = *Context().TimelineData;
    const auto service = Make<VarnelBagService>();
    service->Init(data.BagBricksInfoMap, data.LooseBricks, _timeline);
    _vnBagService = service;
    _transitionDependencyContainer->Bind<IVarnelBagService>(service);
    _transitionDependencyContainer->Bind<IBagService>(service);
    return service;
}

Ref<INextButtonLookHandler> BaseVarnelTimelineViewControl::CreateNextButtonLookHandler() {
    return Make<LookHandler>(this);
}

void BaseVarnelTimelineViewControl::CreateTimeline() {
    // Both members point to the same object, one with its full type and one for the base class.
    // Set them together, or stepping and transitions would work on different timelines.
    _vnTimeline = Abstraction->VarnelTimeline();
    _timeline = _vnTimeline;
}

// Takes the first root as that of the timeline, and gives null when there is none.
ISubBuildInfo* BaseVarnelTimelineViewControl::GetTimelineRootSubBuildInfo() const {
    const auto& roots = Context().TimelineData->RootSubBuilds;
    return roots.empty() ? nullptr : roots.front().Get();
}

void BaseVarnelTimelineViewControl::SetupStepNavigation() {
    if (_stepNavigation) _stepNavigation->Setup(0, 2, NO_BOOKMARK, false);
}

void BaseVarnelTimelineViewControl::OnDispose() {
    // The image service of the building phase outlives this screen: the platform must not clean it up.
    _imageService = nullptr;
    _timelinePlayer = nullptr;
    _vnBagService = nullptr;
    // Runs last, so that the base class finds the references above already empty and leaves what
    // they pointed to alone.
    BaseTimelineViewControl::OnDispose();
}

// Queries.

bool BaseVarnelTimelineViewControl::GetSkipTransitions() const {
    // The type is qualified because the member used beside it has the same name. Without settings,
    // transitions are played.
    const QudaPlatform::DebugSettingsController* settings = Abstraction->DebugSettingsController;
    return settings && settings->GetSkipTransitions();
}

// With a connection the cursor does not count: the last step received so far need not be the last
// one. With 8 steps received and the cursor on the eighth, this stays false until the connection
// reports completion or no more steps.
bool BaseVarnelTimelineViewControl::IsAtEndOfTimeline() const {
    const IConnectionManager* connection = Abstraction->ConnectionManager;
    if (!connection) return BaseTimelineViewControl::IsAtEndOfTimeline();
    return connection->IsComplete() || connection->HasNoMoreSteps();
}

bool BaseVarnelTimelineViewControl::IsMultiBuildActive() const {
    return _multiBuildPreviewControl && !_multiBuildPreviewControl->IsHidden();
}

// Next, back and both instant presses test this. When it holds, the press is spent on shrinking
// the overview to Open and no step is taken.
bool BaseVarnelTimelineViewControl::IsEopFullscreen() const {
    return _elementOverview && _elementOverview->State() == ElementOverviewState::Fullscreen;
}

// Null when the selector does not offer this interface; TransitionOut then completes without an
// animation.
IVarnelTransitionSelector* BaseVarnelTimelineViewControl::VnTransitionSelector() const {
    return _transitionSequenceSelector.As<IVarnelTransitionSelector>();
}

// A step named "Wheel" at index 3 reads "3 - Wheel".
std::string BaseVarnelTimelineViewControl::GetDebugStepName(const BiStep& step) {
    return std::to_string(step.IndexInCurrentTimeline()) + " - " + step.Name();
}

// Events.

void BaseVarnelTimelineViewControl::Notify(EventArgument& event) {
    // The qualified call runs ControlBase's own handling, so these two events never reach Route
    // below.
    if (event.Is<SkipMultibuildProgressionEventArgument>() || event.Is<TrackingCustomEventArgument>())
        return ControlBase::Notify(event);
    // Held and single presses differ just in this flag. For next it travels through
    // OnNextButtonClicked to HandleNextStepRequest and makes the transition instant; for back it
    // is ignored, as going back is instant in either case.
    if (event.Is<BackButtonRepeatEventArgument>()) return OnBackButtonClicked(true);
    if (event.Is<BackButtonClickedEventArgument>()) return OnBackButtonClicked(false);
    if (event.Is<NextButtonRepeatEventArgument>()) return OnNextButtonClicked(true);
    if (event.Is<NextButtonClickedEventArgument>()) return OnNextButtonClicked(false);
    // At its configured position the camera has nothing to reset, so the button goes and the
    // callout is unlocked. The next event type is the counterpart, which brings the button back
    // once input moves the camera.
    if (event.Is<CameraMovedToConfiguredPositionEventArgument>()) {
        if (!_cameraActions) return;
        _cameraActions->Hide(CameraActionButton::ResetCamera);
        return _cameraActions->SetLocked(CameraActionButton::Callout, false);
    }
    if (event.Is<CameraPositionChangedByInputEventArgument>()) {
        if (_cameraActions) _cameraActions->Show(CameraActionButton::ResetCamera);
        return;
    }
    if (event.Is<ResetCameraButtonClickedEventArgument>()) {
        if (_stepVisualizer) _stepVisualizer->ResetCameraPosition(RESET_CAMERA_POSITION_ANIMATION_DURATION);
        // Hidden as the reset begins, without waiting for the camera to arrive.
        if (_cameraActions) _cameraActions->Hide(CameraActionButton::ResetCamera);
        return;
    }
    if (const auto* showHide = event.As<ShowHideControlEventArgument>()) {
        if (!showHide->Show) return HideControls(false, {});
        // A screen that is away does not bring its controls back.
        if (IsShowing()) ShowControls(false);
        return;
    }
    // Whatever was not dealt with above is left to the general routing.
    Route(event);
}

// Stepping.

void BaseVarnelTimelineViewControl::OnNextButtonClicked(bool repeat) {
    // Cleared on each press, even one that then merely shrinks the overview.
    if (_stepVisualizer) _stepVisualizer->ClearResetCameraPositionFlag();
    if (IsEopFullscreen()) return _elementOverview->Show(ElementOverviewState::Open);
    // Read before Proceed, which may end the playback. Read afterwards, one press could both
    // finish a transition and take the next step.
    const bool wasPlaying = IsTransitionPlaying();
    _transitionSequencePlayer->Proceed();
    if (!wasPlaying) HandleNextStepRequest(repeat);
}

void BaseVarnelTimelineViewControl::HandleNextStepRequest(bool instant) {
    // The end meant here is that of the steps received so far, unlike in IsAtEndOfTimeline. A
    // press there does nothing, even if the server is still going to add steps.
    if (_vnTimeline->IsCursorAtEnd()) return;
    // The cursor moves first, because the transition is then selected for the step it has reached.
    _timelinePlayer->OnNextStep();
    HandleSelectTransition(instant);
}

void BaseVarnelTimelineViewControl::OnBackButtonClicked(bool) {
    if (_stepVisualizer) _stepVisualizer->ClearResetCameraPositionFlag();
    if (IsEopFullscreen()) return _elementOverview->Show(ElementOverviewState::Open);
    PrevStep();
}

void BaseVarnelTimelineViewControl::PrevStep() {
    // The running transition belongs to the step being left, so it is stopped before the cursor
    // moves. The instant transition is selected afterwards, for the step the cursor has gone back
    // to.
    _transitionSequencePlayer->CancelPlayback();
    _timelinePlayer->OnPreviousStep();
    HandleSelectInstantTransition();
    Log::Info("BACK to step " + std::to_string(_timeline->Cursor()));
}

void BaseVarnelTimelineViewControl::InstantNextPressed() {
    // Each press deals with one layer, in this order: hand-over, fullscreen overview, bag, step.
    // With just a bag showing, the first press dismisses it and the second one asks for the next
    // step.
    if (IsHandoverActive()) return _handoverControl->CloseCurrentHandover();
    if (IsEopFullscreen()) return _elementOverview->Show(ElementOverviewState::Open);
    if (_bagVisualizer && _bagVisualizer->IsShowingBag()) {
        // The signal lets the step that waits for the bag go on, and the bag is then taken away.
        // InstantBackPressed sends the signal alone.
        _bagVisualizer->SignalContinueInput();
        return _bagVisualizer->Hide();
    }
    HandleNextStepRequest(true);
}

void BaseVarnelTimelineViewControl::InstantBackPressed() {
    // The press goes to the hand-over as a click on its next button, whereas InstantNextPressed
    // closes the hand-over outright. In neither case does the timeline move.
    if (IsHandoverActive()) return _handoverControl->OnNextClicked();
    if (IsEopFullscreen()) return _elementOverview->Show(ElementOverviewState::Open);
    // The bag stays on screen; only its own step goes on.
    if (_bagVisualizer && _bagVisualizer->IsShowingBag()) return _bagVisualizer->SignalContinueInput();
    PrevStep();
}

void BaseVarnelTimelineViewControl::OnTransitionInitialize(ITransitionSequence* transitionSequence) {
    // Hand-overs are paused before the base class starts on the sequence, not once it is under
    // way.
    if (_handoverControl) _handoverControl->PauseHandovers(true, true);
    BaseTimelineViewControl::OnTransitionInitialize(transitionSequence);
    // The tick belongs to the step that ends a sub-build: a step that ends nothing, the first of the next sub-build
    // among them, shows the arrow from the start of its transition, the bag banner that opens it included.
    const TimelineStep* to =
        transitionSequence && transitionSequence->Context ? transitionSequence->Context->ToStep : nullptr;
    // Nothing is set for a step that is last at this point; its Complete look comes from
    // HandleNextButtonLook.
    if (_stepNavigation && to && !to->IsLastInCurrentTimeline())
        _stepNavigation->SetNextButtonLook(NextButtonLook::Classic);
}

void BaseVarnelTimelineViewControl::OnTransitionComplete(ITransitionSequence* transitionSequence) {
    BaseTimelineViewControl::OnTransitionComplete(transitionSequence);
    // A sequence without a target step leaves the navigation buttons as they are.
    if (!transitionSequence || !transitionSequence->Context || !transitionSequence->Context->ToStep) return;
    if (!_stepNavigation) return;
    // At cursor 0 there is no step to go back to; from 1 on the button is enabled.
    _stepNavigation->SetPreviousButtonEnabled(_vnTimeline->Cursor() != 0);
    _stepNavigation->SetNextButtonLocked(false);
}

// The step being left plays no part. The look is worked out anew on each change because a step
// that is last now stops being so when the server adds more: of 8 steps the eighth shows Complete,
// and once a ninth has arrived it shows Classic when reached again.
void BaseVarnelTimelineViewControl::HandleNextButtonLook(TimelineStep*, TimelineStep* to) {
    if (!_stepNavigation || !to) return;
    const bool isLast = to->IsLastInCurrentTimeline();
    _stepNavigation->SetNextButtonLook(isLast ? NextButtonLook::Complete : NextButtonLook::Classic);
    // The button is forced into view for the last step, but it is not hidden again here for the
    // others.
    if (isLast) _stepNavigation->SetNextButtonVisibility(true);
}

void BaseVarnelTimelineViewControl::UpdateStepTrackingContext(StepTrackingContext& context) const {
    // The base class fills the context first; called after the lines below, it could overwrite
    // them.
    BaseTimelineViewControl::UpdateStepTrackingContext(context);
    // The building phase does not describe these.
    context.HasTokkelAnimation = false;
    context.HasAnimatedBuilding = false;
    context.IsSubbuildMounting = false;
}

// Hand-overs.

void BaseVarnelTimelineViewControl::HandlePassHandover(std::shared_ptr<HandoverInfo> handoverInfo) {
    // Without a hand-over control the message is dropped.
    if (_handoverControl) _handoverControl->OnPassHandover(std::move(handoverInfo));
}

void BaseVarnelTimelineViewControl::HandleHandoverAcknowledged(std::shared_ptr<HandoverInfo> data) {
    if (_handoverControl) _handoverControl->OnHandoverAcknowledged(std::move(data));
}

// True implies that _handoverControl exists, which is why callers use it without a further test.
bool BaseVarnelTimelineViewControl::IsHandoverActive() const {
    return _handoverControl && _handoverControl->IsHandoverActive();
}

// Showing, hiding and the shared 3D view.

void BaseVarnelTimelineViewControl::ShowControls(bool immediate) {
    const BiStep* step = CurrentBiStep();
    // A step without overview content keeps the element overview away. When there is no current
    // step, the overview is not held back.
    const bool hidesPanel = step && !step->HasEopContent();
    for (IShowHideControl* control : _showHideControls) {
        if (!control) continue;
        if (hidesPanel && dynamic_cast<IElementOverviewControl*>(control) == _elementOverview.Get()) continue;
        immediate ? control->ShowImmediate() : control->Show();
    }
}

void BaseVarnelTimelineViewControl::HideControls(bool immediate, Action<> onComplete) {
    // With no controls nobody would report back, so the callback is called right here.
    if (_showHideControls.empty()) return onComplete();
    for (IShowHideControl* control : _showHideControls) {
        if (!control) continue;
        immediate ? control->HideImmediate(onComplete) : control->Hide(onComplete);
    }
}

void BaseVarnelTimelineViewControl::StopTutorial() {
    if (_tutorialControl) _tutorialControl->StopCurrentTutorial(true);
}

void BaseVarnelTimelineViewControl::Show(Action<> onComplete) {
    // Hide and HideImmediate switch this object off, so both ways of showing switch it on again
    // first. Show leaves the controls alone; Restore brings them back once the screen is up.
    if (_oldScalingCanvasParentRect) _oldScalingCanvasParentRect->GetSceneObject()->SetActive(true);
    Presentation->Show(std::move(onComplete));
}

void BaseVarnelTimelineViewControl::ShowImmediate(Action<> onComplete) {
    if (_oldScalingCanvasParentRect) _oldScalingCanvasParentRect->GetSceneObject()->SetActive(true);
    if (_topPanel) _topPanel->ShowImmediate();
    ShowControls(true);
    Presentation->ShowImmediate();
    // The presentation's immediate call takes no callback, so completion is reported here, when
    // all of it has been shown.
    onComplete();
}

void BaseVarnelTimelineViewControl::Hide(Action<> onComplete) {
    Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
    HideControls(false, {});
    // Completion follows the presentation; the controls were given an empty callback and do not
    // report.
    Presentation->Hide(std::move(onComplete));
    if (_oldScalingCanvasParentRect) _oldScalingCanvasParentRect->GetSceneObject()->SetActive(false);
    StopTutorial();
    // Cancelled so that the transition does not go on driving the shared 3D view behind a hidden
    // screen.
    if (IsTransitionPlaying()) _transitionSequencePlayer->CancelPlayback();
}

void BaseVarnelTimelineViewControl::HideImmediate(Action<> onComplete) {
    HideControls(true, {});
    Presentation->HideImmediate();
    if (_oldScalingCanvasParentRect) _oldScalingCanvasParentRect->GetSceneObject()->SetActive(false);
    StopTutorial();
    if (IsTransitionPlaying()) _transitionSequencePlayer->CancelPlayback();
    // Called last, so that the caller finds the transition already cancelled and the tutorial
    // stopped.
    onComplete();
}

void BaseVarnelTimelineViewControl::TransitionOut(Action<> onComplete, bool immediate) {
    if (IsEopFullscreen())
        immediate ? _elementOverview->ShowImmediate(ElementOverviewState::Open)
                  : _elementOverview->Show(ElementOverviewState::Open);
    if (IsHandoverActive()) {
        // The queue is emptied before the current hand-over is closed, so that no waiting one is
        // left to follow it.
        _handoverControl->ClearHandoverQueue({});
        _handoverControl->CloseCurrentHandover();
        _handoverControl->HideImmediate();
    }
    IVarnelTransitionSelector* selector = VnTransitionSelector();
    // Without a player or a fitting selector there is nothing to animate, but the caller still
    // waits for its callback and gets it at once.
    if (!_transitionSequencePlayer || !selector) return onComplete();
    const Ref<ITransitionSequence> sequence = selector->SelectBasicOutTransition(CurrentStep(), false, immediate);
    // The player refuses a sequence while another plays: a step change still under way (a bag waiting to be opened)
    // is ended first, or the view would be handed away with that change still driving the 3D view and its end
    // bringing the controls back over the next view.
    if (IsTransitionPlaying()) _transitionSequencePlayer->CancelPlayback();
    // The callback runs when the out sequence has ended, not when it starts.
    _transitionSequencePlayer->PlaySequence(sequence).OnCompleted(std::move(onComplete));
}

void BaseVarnelTimelineViewControl::Restore(Action<> onComplete, bool immediate) {
    // The rest waits until the screen is shown. The lambda is mutable because it moves the
    // callback out of itself, which makes it good for a single call.
    Show(Bind(this, [this, onComplete = std::move(onComplete), immediate]() mutable {
        OnRestoreShown(std::move(onComplete), immediate);
    }));
}

void BaseVarnelTimelineViewControl::OnRestoreShown(Action<> onComplete, bool immediate) {
    ShowControls(immediate);
    // Reported before the step is played again, so the caller does not wait for that transition
    // and hears back even when there is no current step.
    onComplete();
    TimelineStep* step = CurrentStep();
    if (!step) return;
    if (_stepNavigation) _stepNavigation->SetPreviousButtonEnabled(_timeline->Cursor() > 0);
    // The same step serves as start and target: the cursor stays where it is, and the sequence
    // sets up the current step again in a 3D view that other screens may have used meanwhile.
    const Ref<ITransitionSequence> sequence = _transitionSequenceSelector->BuildSequence(step, step, immediate);
    StopTutorial();
    _transitionSequencePlayer->PlaySequence(sequence);
}

} // namespace QudaPlatform::CoBuilding
