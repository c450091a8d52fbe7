/*
 * Starts the hub, switches it between models and answers the events its children send. Construct
 * builds the children and then either opens the model selection or loads a context and starts the
 * intro. Loading a context drops the old model's hotspots and path data, hands the new bricks to
 * the step view and locks input. After that, control arrives mostly through Notify, where Route
 * picks one branch by the event's type before the base class gets the same event. Many branches
 * depend on _lastSelectedPath, which is null while the finished model is in view, and on whether
 * the model has more than one path.
 */
#include "single-user/hub/HomeOfYourModelControl.h"

#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/element-list/IElementListControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/text/Format.h"
#include "framework/agents/AgentFactory.h"
#include "framework/helpers/TimedRoutines.h"
#include "services/login/TavoAuthHandler.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEventFactory.h"
#include "single-user/figure-explore/ITokkelinExploreControl.h"
#include "single-user/hub-context/HomeOfYourModelContextFactory.h"
#include "ui-kit/display/InterfaceEvents.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform {
namespace {

// The abstraction copies the request's options, so later changes to the initial sub-model or the
// forced base model stay within this hub.
const AgentKind<IHomeOfYourModelControl, CreateHomeOfYourModelOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<HomeOfYourModelPresentation>(request);
    const auto data = Make<HomeOfYourModelAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<HomeOfYourModelControl>(view, data, request.Parent);
});

/// How long the closing moment takes to get out of the way.
constexpr float MODEL_MENU_CLOSING_TIME = 0.5f;

} // namespace

// CreateChildren has to come before the bindings: BagNextClicked is bound to the bag visualizer
// itself, which must exist by then.
void HomeOfYourModelControl::Construct() {
    Control::Construct();
    CreateChildren();
    Presentation->HotspotSelected += Bind(this, &Self::OnHotspotSelected);
    Presentation->BagCloseClicked += Bind(this, &Self::CancelBagVisualization);
    Presentation->BagNextClicked += Bind(_bagVisualizer, &IBagVisualizerControl::SignalContinueInput);
    // A hub may run without a franchise manager, so Theme and OnDispose make the same null check.
    if (Abstraction->FranchiseManager)
        Abstraction->FranchiseManager->FranchiseChanged += Bind(this, &Self::RefreshStepVisualizerBackground);
    InterfaceEvents::ResolutionChanged += Bind(this, &Self::FollowResolution);

    _modelSelectionEntryInfos = Abstraction->ContextFactory->TryGetModelSelectionData();
    // The early return skips both the initial context and the intro. Code that can run while this
    // first selection is open must not count on _currentContext being set.
    if (_modelSelectionEntryInfos) return CreateModelSelection({});
    OnHomeOfYourModelContextChanged(CreateContext(Abstraction->InitialSubModel));
    IntroSequence();
}

// The step visualizer comes first because the others lean on it: the bag visualizer takes its
// camera and sorts above it, and touch tracking reads its gesture field.
void HomeOfYourModelControl::CreateChildren() {
    _stepVisualizer = CreateChild<IStepVisualizerControl>(CreateStepVisualizerOptions{}, SortOrderArgument::Bottom());
    // Gestures stay off during the intro; FinishStartup turns on swiping and double taps.
    _stepVisualizer->SetupAllowedGestures(Gestures::None);
    RefreshStepVisualizerBackground();

    _bagVisualizer = CreateChild<IBagVisualizerControl>(
        CreateBagVisualizerOptions{.Camera = &StepCamera(), .StepVisualizerControl = _stepVisualizer},
        SortOrderArgument::Above(_stepVisualizer->GetUIPresentationSortOrder()));
    _bagVisualizer->Hide();

    // The model explorer starts disabled when a login is required, and HandleLoginResult sets it
    // again once the outcome is known.
    _hoymMenu = CreateChild<IHoYMMenuControl>(
        CreateHoYMMenuOptions{.ModelExplorerEnabled = !Abstraction->IsLoginRequired}, std::nullopt);
    _hoymMenuLeftOffset = _hoymMenu->GetLeftOffset();

    // Paths are framed around the details overlay before any is open.
    CreateDetailsViewInternal({});
    // Only the measurement is kept. The details view made for it goes again at once, so
    // _hoymDetails does not pass for an open overlay.
    _detailsViewBottomOffset = _hoymDetails->GetBottomOffset();
    DisposeChild(_hoymDetails);

    using enum ISettingsPanelControl::Feature;
    _settingsControl = CreateChild<ISettingsPanelControl>(
        CreateSettingsPanelOptions{.SettingsController = Abstraction->PlatformAppSettings,
                                   .FeaturePanelActiveStates = {{BrickPreview, false}, {Music, true}, {Sfx, true}},
                                   .IsInNaturalCanvas = true},
        SortOrderArgument::Top());
    // The panel is built once and then shown and hidden by Route, unlike the statistics, which are
    // disposed of on closing.
    _settingsControl->HideImmediate();

    _trackingTouchEventsControl = CreateChild<ITrackingTouchEventsControl>(SortOrderArgument::Above(Presentation));
    _trackingTouchEventsControl->RestartTrackingEvents();
    _trackingTouchEventsControl->OverrideGestureInputField(_stepVisualizer->GetGestureInputField());
}

// Both events belong to objects outside the hub, so its subscriptions are removed by hand.
// Stopping the routines also cancels a pending reveal from OnClosingMomentToggled, which would
// otherwise reach for children after disposal.
void HomeOfYourModelControl::OnDispose() {
    if (Abstraction->FranchiseManager) Abstraction->FranchiseManager->FranchiseChanged.RemoveAllOf(this);
    InterfaceEvents::ResolutionChanged.RemoveAllOf(this);
    _routines.StopAll();
    RevertModelEnvironment();
}

// Null without a franchise manager, and callers must check the result.
FranchiseData* HomeOfYourModelControl::Theme() const {
    return Abstraction->FranchiseManager ? Abstraction->FranchiseManager->CurrentFranchiseData() : nullptr;
}

// Returns the request as an action, to be handed on as a callback; Show calls it on the spot.
Action<> HomeOfYourModelControl::FullRate() {
    return Bind(this, [this] { Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); });
}

// Without a theme the step view keeps the background it has.
void HomeOfYourModelControl::RefreshStepVisualizerBackground() {
    if (FranchiseData* theme = Theme())
        _stepVisualizer->SetCustomization(StepVisualizerCustomization{theme->LoadHoymBackgroundImage()});
}

HomeOfYourModelControl::Context HomeOfYourModelControl::CreateContext(SubModelInfo* subModel) const {
    return Abstraction->ContextFactory->CreateHomeOfYourModelContextFromSelection(Ref<SubModelInfo>(subModel));
}

void HomeOfYourModelControl::HandleLoginResult(const LoginResult& result) {
    _hoymClosingMoment->HandleLoginResult(result);
    _hoymMenu->SetModelExplorerEnabled(result.success);
}

// Starts over with another sub-model. The focused path is cleared first, so the new context opens
// on the finished model and no path of the old one is looked up in it.
void HomeOfYourModelControl::RefreshContext(SubModelInfo* subModelInfo) {
    _lastSelectedPath = nullptr;
    DisposeChild(_hoymClosingMoment);
    const Context context = CreateContext(subModelInfo);
    // Taken from the context and not from the argument, so that it names the sub-model the factory
    // settled on. RebuildContext later reads it from here.
    Abstraction->InitialSubModel = context->SubModel;
    OnHomeOfYourModelContextChanged(context);
    // OnHomeOfYourModelContextChanged hid the previous model's bricks; this call hides those that
    // have just been set up.
    HideAllBricks();
}

// The order matters. The old bricks are hidden while the step view still holds them, and
// ModelBricks reads from _currentContext, so the new context must be in place before Setup.
void HomeOfYourModelControl::OnHomeOfYourModelContextChanged(Context context) {
    Presentation->DeleteHotspots();
    // On the first load there is no earlier model to hide.
    if (_currentContext) HideAllBricks();
    _currentContext = std::move(context);
    _additionalSubBuildData.clear();

    CreateClosingMoment();
    _stepVisualizer->Setup(ModelBricks().ToVector());
    ComputeCustomEoahCameraData();
    ComputePathZooms();
    if (_lastSelectedPath && !FindPathData(_lastSelectedPath->Id)) _lastSelectedPath = nullptr;
    // Runs after a kept path has been checked by id against the new data. A path that is no longer
    // there has been set to null, which means the finished model.
    StoreInitialTransformations();

    // The locker is made anew for each context because it holds the closing moment, which
    // RefreshContext replaces. Input is locked from here until something releases the locker.
    _inputLocker = Make<InputLocker>(std::vector<Handle<IInputLockable>>{_hoymMenu, _hoymClosingMoment, this});
    _inputLocker->Lock();

    // Tracking may have no product context, in which case there is nothing to update.
    if (const auto product = Abstraction->TrackingService->TryGetContext<ProductTrackingContext>()) {
        product->SubModel = _currentContext->SubModel->Name;
        product->Revision = _currentContext->SubModel->Revision;
    }
}

void HomeOfYourModelControl::FinishStartup() {
    _stepVisualizer->SetupAllowedGestures(Gestures::Swipe | Gestures::DoubleTap);
    SetupShadows();
    // A lone path is opened directly, as there is nothing to choose between. With three paths, or
    // with none, the hub opens on the finished model.
    if (_additionalSubBuildData.size() == 1)
        FocusOnPath(_additionalSubBuildData.front().first);
    else
        FocusOnEOAHView();
}

// Running animations are stopped before the bricks are hidden, so that they do not go on working
// on them. _lastSelectedPath is kept, which lets Show come back to the same path.
void HomeOfYourModelControl::Hide(Action<> onComplete) {
    _stepVisualizer->StopBrickAnimations();
    HideAllBricks();
    _stepVisualizer->ToggleColliders(false);
    RevertModelEnvironment();
    Presentation->Hide(std::move(onComplete));
}

void HomeOfYourModelControl::Show(Action<> onComplete) {
    Presentation->Show({});
    _inputLocker->Lock();
    ExplodeAndMeasure(Finished().ViewInfo, Finished().OverviewTimelineContext);
    FullRate()();
    if (_lastSelectedPath) {
        // A completed path leads back to the finished model if there are others to pick from. A
        // model with one path, or a path still in progress, returns to the path itself.
        const bool isDone = Hoym::ProgressOf(*_lastSelectedPath) == ProgressType::CompletedProgress;
        AnimateFromStepView(
            Bind(this, isDone && HasMultiplePaths() ? &Self::FocusOnEOAHView : &Self::HandleFocusOnPath));
    } else {
        SetupEOAHView();
        FocusOnEOAHView();
    }
    // Called as soon as the return has been started. The flight from the step view has its own
    // callback, so a caller must not take this as a sign that the bricks have landed.
    onComplete();
}

// Route goes first, so the hub's state is up to date when the base class handles the event. An
// early return inside Route does not stop the event from being passed on.
void HomeOfYourModelControl::Notify(EventArgument& event) {
    Route(event);
    Control::Notify(event);
}

// The first matching type wins, so an event runs at most one branch.
void HomeOfYourModelControl::Route(EventArgument& event) {
    if (event.Is<ElementListExitedEventArgument>()) {
        // The list is hidden first; OnElementListHidden is the callback for when that is done.
        if (_elementList) _elementList->Hide(Bind(this, &Self::OnElementListHidden));
    } else if (event.Is<ElementsListButtonClickedArgument>()) {
        CreateElementList();
    } else if (event.Is<HomeButtonClickedArgument>()) {
        TrackTimeInMainView();
        NotifyTouchTracking(true, "");
        Raise(ExitHomeOfYourModelEventArgument{});
    } else if (event.Is<SettingsButtonClickedArgument>()) {
        Abstraction->TrackingService->UpdateScreen("Settings");
        _settingsControl->ShowImmediate();
        HideUI();
    } else if (event.Is<TokkelinExploreClickedArgument>()) {
        SetupTokkelinExplore();
    } else if (event.Is<ExitTokkelinExploreArgument>()) {
        TearDownTokkelinExplore();
    } else if (const auto* slider = event.As<HoYMDetailViewUISliderChangedArgument>()) {
        HighlightBricks(slider->SliderValue);
    } else if (event.Is<HideSettingsPanelEventArgument>()) {
        ReturnToPreviousScreen();
        _settingsControl->HideImmediate();
        ShowUI();
    } else if (event.Is<HoYMBuildButtonClickedArgument>()) {
        HandleStartButtonPressed();
    } else if (const auto* toggle = event.As<HoYMClosingMomentToggleArgument>()) {
        OnClosingMomentToggled(toggle->Opened);
    } else if (event.Is<HoYMOnBackButtonClickedArgument>()) {
        HandleDetailsBackButton();
    } else if (auto* custom = event.As<TrackingCustomEventArgument>()) {
        AddTrackingFields(*custom);
    } else if (event.Is<DoubleTapEventArgument>()) {
        // The hotspots' positions hold for the current camera, which a double tap resets. They are
        // removed now, and the flag tells the arrival branch to set them up again.
        Presentation->DeleteHotspots();
        _isResettingCamera = true;
    } else if (const auto* controls = event.As<ShowHideControlEventArgument>()) {
        // Hotspots belong to the finished model, so showing or hiding the controls leaves them
        // alone while a path is focused or the element list is open.
        if (_openedElementsList || _lastSelectedPath) return;
        controls->Show ? SetupHotspots() : Presentation->DeleteHotspots();
    } else if (event.Is<CameraReachedTheConfiguredPositionEventArgument>()) {
        // Only a camera arrival that follows a double tap restores the hotspots. The exchange
        // clears the flag, so a later arrival for another reason does not set them up again.
        if (!_lastSelectedPath && std::exchange(_isResettingCamera, false) && !_elementList) SetupHotspots();
    } else if (const auto* camera = event.As<SetCameraDataEventArgument>()) {
        _stepVisualizer->SetupCamera(camera->Data);
    } else if (const auto* selection = event.As<ModelSelectionEventArgument>()) {
        selection->Result.ModelSelected ? ApplyModelSelection(Require(selection->Result.SelectedInfo))
                                        : LeaveModelSelection();
    } else if (event.Is<ModelSelectionClickedEventArgument>()) {
        // The closing moment and the hub are both disabled before the selection opens over them.
        _hoymClosingMoment->DisableInput();
        DisableInput();
        CreateModelSelection({.AnimateBackgroundFromBottom = true, .CloseButton = true});
    } else if (event.Is<StatisticsClickedArgument>()) {
        Abstraction->TrackingService->UpdateScreen("Statistics");
        CreateStatisticsAgent();
    } else if (event.Is<StatisticsCloseArgument>()) {
        ReturnToPreviousScreen();
        // The statistics are disposed of in the callback, so they remain visible while the
        // container slides away.
        Presentation->HideFullscreenContainer(Bind(this, [this] { DisposeChild(_statisticsControl); }));
    } else if (const auto* video = event.As<PlayVideoEventArgument>()) {
        ShowVideo(video->Configuration);
    } else if (event.Is<VideoPlaybackCompletedEventArgument>() || event.Is<VideoClosedEventArgument>()) {
        EndVideo();
    } else if (const auto* failed = event.As<VideoPlaybackErrorEventArgument>()) {
        // A film that cannot be played, offline for one, is skipped as if it had ended, once: a player that failed
        // stands black behind its spinner for good, and a stalled one reports again every frame.
        if (!_videoPlayer || std::exchange(_isSkippingVideo, true)) return;
        Log::Warning(Format("A film of the hub is skipped: {0}",
                            failed->ExceptionType ? failed->ExceptionType->Error : "it could not be played"));
        // The hub's own films go by unremarked; one that the child asked for by its card would otherwise be a tap
        // that did nothing.
        const bool wasAskedFor = !_playingStartOnAHighVideo && !_playingClosingMomentVideo;
        // wasAskedFor has been worked out before this call because it reads the flags of the film
        // that is being ended.
        EndVideo();
        if (wasAskedFor) Raise(PopupEventArgument({.PopupName = "VideoPlayerFailedLoadingPopup"}));
    } else if (event.Is<ChoiceMomentOverlayButtonClickedEventArgument>()) {
        ReopenChoiceMoment();
    } else if (event.Is<ChoiceMomentDecisionEventArgument>()) {
        DisposeChild(_choiceTopPanel);
    }
}

// Opening takes effect at once. Closing restores the hub after 0.5 seconds, when the panel has had
// time to leave.
void HomeOfYourModelControl::OnClosingMomentToggled(bool opened) {
    if (opened) {
        Abstraction->TrackingService->UpdateScreen("HoYM - Model menu");
        HideUI();
        // The panel's cards and buttons stand over the hub: neither the hotspots nor a single path's details, with
        // their slider, may show between them.
        _detailsHiddenForClosingMoment = _hoymDetails && !HasMultiplePaths() && _hoymDetails->IsShowing();
        // HideUI hides the details only when there are several paths and otherwise hides the menu,
        // so a single path's details are handled here. The flag is set only if they were showing,
        // so closing does not bring up details that were already hidden.
        if (_detailsHiddenForClosingMoment) _hoymDetails->Hide();
        Presentation->SetHotspotsVisible(false);
    } else {
        // The details may have been disposed of during the wait, so the pointer is checked again
        // when the routine fires.
        _routines.Start(Utils::WaitAndActionCo(MODEL_MENU_CLOSING_TIME, Bind(this, [this] {
                                                   ReturnToPreviousScreen();
                                                   ShowUI();
                                                   if (std::exchange(_detailsHiddenForClosingMoment, false) &&
                                                       _hoymDetails)
                                                       _hoymDetails->Show();
                                                   Presentation->SetHotspotsVisible(true);
                                               })));
    }
    // Raised immediately in both directions; the delay above does not hold back the report of a
    // closing.
    Raise(HomeOfYourModelTrackingClosingMomentEventArgument(Abstraction->InitialSubModel->Name, opened));
}

// The selection is raised as the callback of the flight, so the path and the slider are read when
// it ends, not when the button is pressed.
void HomeOfYourModelControl::HandleStartButtonPressed() { AnimateToStepView(Bind(this, &Self::RaisePathSelected)); }

void HomeOfYourModelControl::RaisePathSelected() {
    // A local copy, so the event still describes this path if _lastSelectedPath changes along the
    // way. A path must be focused when this runs.
    const Ref<Hoym::Node> path = _lastSelectedPath;
    TrackTimePathView(*path);
    MekLib::SubBuild* active = Hoym::GetActiveSubBuild(_currentPathSliderValue, path->PathSubBuilds);
    NotifyTouchTracking(false, Hoym::NameOf(active));

    HomeOfYourModelPathSelectedEventArgument selected;
    selected.SubModel = _currentContext->SubModel;
    selected.PathSubBuilds = path->PathSubBuilds;
    selected.PathIndex = IndexOf(path->PathSubBuilds, active);
    selected.SubBuildId = path->Id;
    // For a path of 40 steps, slider value 0 leaves Step unset, 12 looks up the step for that
    // position, and 40 also gets the completed name below.
    if (_currentPathSliderValue != 0) selected.Step = Hoym::GetCurrentStepInfo(_currentPathSliderValue, *path);
    // By this name the step view knows to open at the very end.
    if (_currentPathSliderValue >= Count(path->Steps)) Require(selected.Step).CoreTimelineStep->Name = "CompletedStep";
    Notify(selected);
}

// Does nothing without a focused path. The forced base model is reported once, since the exchange
// clears it, and with a single path the hub stays where it is.
void HomeOfYourModelControl::HandleDetailsBackButton() {
    if (!_lastSelectedPath) return;
    if (std::exchange(Abstraction->IsForceOpeningBaseModel, false)) Raise(BackFromForcedBaseModelEventArgument{});
    if (HasMultiplePaths()) FocusOnEOAHView();
}

// ShowUI tests the same condition to decide between details and menu. Change the two together, or
// one will bring back something other than what was hidden.
void HomeOfYourModelControl::HideUI() {
    if (HasMultiplePaths() && _hoymDetails)
        _hoymDetails->Hide();
    else
        _hoymMenu->Hide();
    _hoymClosingMoment->SetModelMenuButtonVisibility(false, false);
}

void HomeOfYourModelControl::ShowUI() {
    if (HasMultiplePaths() && _hoymDetails)
        _hoymDetails->Show();
    else
        _hoymMenu->Show();
    ShowModelMenuIfNecessary();
}

// The completion is updated before the button can appear. Without cards the button stays as HideUI
// left it, hidden.
void HomeOfYourModelControl::ShowModelMenuIfNecessary() {
    _hoymClosingMoment->UpdateSubModelCompletion(AreAllNodesCompleted());
    if (_hoymClosingMoment->HasAnyCards()) _hoymClosingMoment->SetModelMenuButtonVisibility(true, false);
}

} // namespace QudaPlatform
