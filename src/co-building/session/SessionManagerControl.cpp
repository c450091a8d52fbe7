#include "co-building/session/SessionManagerControl.h"

#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/manager/BuilderIdleTimer.h"
#include "co-building/protocol/BuildStep.h"
#include "co-building/protocol/Session.h"
#include "co-building/step-views/ITimelineViewControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterTimelineViewControl.h"
#include "co-building/vocabulary/IVarnelDebugPanelControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Resources.h"
#include "framework/logging/TavoLogger.h"
#include "services/audio/IAudioManager.h"
#include "services/theming/FranchiseManager.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/SafeZones.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto FOCUS_HANDLER_NAME = "VNApplicationFocusHandler";
constexpr auto NO_MORE_STEPS_POPUP = "StartNoMoreStepsPopup";

const Ui::ViewTemplate<SessionManagerPresentation> TEMPLATE{"Presentations/CoBuilding/SessionManager"};

const AgentKind<ISessionManagerControl, SessionManagerCreateOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<SessionManagerPresentation>(request);
        const auto data = Make<SessionManagerAbstraction>(request.Options, factory.AudioManager.Get(),
                                                          factory.DebugSettingsController.Get());
        data->TrackingService = factory.template GetTolerant<ITrackingService>();
        return Make<SessionManagerControl>(view, data, request.Parent);
    });

/// The type's name for the log, or "null".
std::string NameOf(const IRestorableVisualizerView* view) {
    const Object* object = view ? dynamic_cast<const Object*>(view) : nullptr;
    return object ? TypeOf(*object).Name() : "null";
}

} // namespace

ScreenRefreshRate SessionManagerAbstraction::GetMaxRefreshRate() const {
    return AppSettings ? AppSettings->MaxRefreshRate : ScreenRefreshRate::Full;
}

std::shared_ptr<HistoricalBuildStep> SessionManagerAbstraction::LatestBuildStep() const {
    return ConnectionManager->BuildHistoryRequestHandler().LatestBuildStep;
}

void SessionManagerAbstraction::SetLatestBuildStep(std::shared_ptr<HistoricalBuildStep> step) const {
    ConnectionManager->BuildHistoryRequestHandler().LatestBuildStep = std::move(step);
}

Ui::Node SessionManagerPresentation::Template() { return Ui::Node().Screen(); }

void SessionManagerPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (Input::AnyKeyDown() || Input::TouchCount() > 0) HadTouchInputEvent();
}

void SessionManagerControl::Construct() {
    Control::Construct();
    IConnectionManager& connection = *Abstraction->ConnectionManager;
    TimelineContext& context = *Abstraction->TimelineContext;
    connection.TimelineData = context.TimelineData;
    _vnTimeline = Make<VarnelInstructionsTimeline>(&context);
    SetHistory();
    _idleTimer = Make<BuilderIdleTimer>(Handle<IMediator>(this), IDLE_TIME_MILLISECONDS, IDLE_KICK_TIME_MILLISECONDS);
    // It outlives scene loads, so that only this control ever destroys it.
    SceneObject* focusObject = SceneObject::Create(FOCUS_HANDLER_NAME);
    Scene::KeepAcrossLoads(focusObject);
    _appFocusHandler = focusObject->AddComponent<ApplicationFocusHandler>();
    _appFocusHandler->OnFocusChanged += Bind(this, &SessionManagerControl::OnFocusChanged);

    CreateStepVisualizer();
    CreateTimelineView();
    CreateTroubleshooter();
    CreateDuze();

    connection.OnSessionCompleted += Bind(this, &SessionManagerControl::OnSessionCompleted);
    connection.OnNoMoreStepsStarted += Bind(this, &SessionManagerControl::OnNoMoreStepsStarted);
    connection.HandoverQueueHandler().OnHandoverAdded += Bind(this, &SessionManagerControl::OnHandoverAdded);
    connection.HandoverQueueHandler().OnHandoverRemoved += Bind(this, &SessionManagerControl::OnHandoverRemoved);

    Presentation->HadTouchInputEvent += Bind(_idleTimer.Get(), &BuilderIdleTimer::Interrupt);
    Presentation->InstantNextStepAction = Bind(this, [this] {
        InstantNextPressedEventArgument instantNext;
        Notify(instantNext);
    });
    Presentation->InstantBackStepAction = Bind(this, [this] {
        InstantBackPressedEventArgument instantBack;
        Notify(instantBack);
    });

    const TimelineData& data = *context.TimelineData;
    DebugValidateExplodedPartsArgument parts(ToVector(data.Parts), data.Steps);
    Notify(parts);
    DebugValidateVumoArgument vumo(data.Steps);
    Notify(vumo);
}

template <class TControl, class TOptions>
Ref<TControl> SessionManagerControl::CreateView(TOptions options, std::string_view name) {
    try {
        return CreateChild<TControl>(std::move(options),
                                     SortOrderArgument::Above(_stepVisualizerControl->GetUIPresentationSortOrder()));
    } catch (const ArgumentOutOfRangeException&) {
        Log::Warning(fmt::format("[SessionManagerControl] This build has no {}; the session runs without it", name));
        return nullptr;
    }
}

void SessionManagerControl::CreateStepVisualizer() {
    const CreateStepVisualizerOptions options{
        .Customization = FranchiseStepVisualizerCustomization(Abstraction->FranchiseManager->CurrentFranchiseData()),
        .MaxRefreshRate = Abstraction->GetMaxRefreshRate(),
    };
    _stepVisualizerControl =
        CreateChild<IStepVisualizerControl>(options, SortOrderArgument::Bottom(), Abstraction->OldScalingRootCanvas);
    _stepVisualizerControl->Setup(
        Map(Abstraction->TimelineContext->TimelineData->BricksMap, [](const auto& entry) { return entry.second; }));
}

void SessionManagerControl::CreateTimelineView() {
    Log::Info("CreateTimelineViewAgent Start");
    VarnelTimelineOptions options;
    options.FranchiseManager = Abstraction->FranchiseManager.Get();
    options.ConnectionManager = Abstraction->ConnectionManager;
    options.LocalServerController = Abstraction->LocalServerController;
    options.PopupManagerControl = Abstraction->PopupManager;
    options.DebugSettingsController = Abstraction->DebugSettingsController;
    options.VarnelSettingsController = Abstraction->VarnelSettingsController;
    options.TimelineContext = Abstraction->TimelineContext.Get();
    options.AudioManager = Abstraction->AudioManager;
    options.StepVisualizer = _stepVisualizerControl;
    options.SkuInfo = Abstraction->SkuInfo.Get();
    options.AppSettings = Abstraction->AppSettings;
    options.ExperienceOldScaleRootCanvas = Abstraction->OldScalingRootCanvas;
    options.Timeline = _vnTimeline;
    const Ref<ITimelineViewControl> view = CreateView<ITimelineViewControl>(std::move(options), "step view");
    Log::Info("CreateTimelineViewAgent Done");
    if (!view) return;
    Log::Info("CreateTimelineViewAgent Referenced");
    _sessionTimelineViewControl = view;
    view->HideImmediate({});
    LinkDebugPanel();
}

void SessionManagerControl::LinkDebugPanel() {
    IVarnelDebugPanelControl* panel = Abstraction->VarnelDebugPanelControl.Get();
    if (!panel) return;
    using enum IVarnelDebugPanelControl::State;
    panel->SetSessionManagerControl(this);
    panel->SetState(Abstraction->LocalServerController ? SessionOffline : SessionOnline);
    panel->SetTimelineViewControl(_sessionTimelineViewControl.Get());
    if (UISortingManager* sorting = panel->GetSortingManager())
        sorting->MoveToFront(panel->GetUIPresentationSortOrder());
}

void SessionManagerControl::CreateTroubleshooter() {
    CreateTroubleshooterTimelineViewOptions options;
    options.ConnectionManager = Abstraction->ConnectionManager;
    options.FranchiseManager = Abstraction->FranchiseManager.Get();
    options.LocalServerController = Abstraction->LocalServerController;
    options.PopupManagerControl = Abstraction->PopupManager;
    options.TimelineContext = Abstraction->TimelineContext.Get();
    options.AudioManager = Abstraction->AudioManager;
    options.StepVisualizer = _stepVisualizerControl;
    options.SkuInfo = Abstraction->SkuInfo.Get();
    options.AppSettings = Abstraction->AppSettings;
    options.ExperienceOldScaleRootCanvas = Abstraction->OldScalingRootCanvas;
    options.Timeline = _vnTimeline;
    const Ref<ITroubleshooterTimelineViewControl> view =
        CreateView<ITroubleshooterTimelineViewControl>(std::move(options), "troubleshooter");
    if (!view) return;
    _troubleshooterTimelineViewControl = view;
    if (auto* shown = dynamic_cast<IShowHideControl*>(view.Get())) shown->HideImmediate({});
}

void SessionManagerControl::CreateDuze() {
    Log::Info("CreateDuzeAgent Start");
    const Ref<IDuzeControl> duze = CreateView<IDuzeControl>(
        CreateDuzeViewOptions{
            .ConnectionManager = Abstraction->ConnectionManager,
            .VarnelFranchiseData = VarnelAgentFactory::Theme(Abstraction->FranchiseManager),
            .StepVisualizerControl = _stepVisualizerControl,
            .TimelineContext = Abstraction->TimelineContext,
            .AudioManager = Abstraction->AudioManager,
            .PlatformAppSettingsController = Abstraction->AppSettingsController,
            .VarnelSettingsController = Abstraction->VarnelSettingsController,
            .SafeZoneOldScaleSettings = Abstraction->SafeZoneOldScaleSettings(),
            .LocalizationService = Abstraction->LocalizationService,
            .PopupManagerControl = Abstraction->PopupManager,
            .FranchiseManager = Abstraction->FranchiseManager,
            .ExperienceOptions = Abstraction->ExperienceOptions,
            .SkuDataLoader = Abstraction->SkuDataLoader,
            .Timeline = _vnTimeline.Get(),
            .BaseCustomerSupportUrl = Abstraction->BaseCustomerSupportUrl,
            .VarnelConfiguration = Abstraction->VarnelConfiguration,
            .OldScalingRootCanvas = Abstraction->OldScalingRootCanvas,
        },
        "hub");
    Log::Info("CreateDuzeAgent Done");
    if (!duze) return;
    Log::Info("CreateDuzeAgent Referenced");
    _duzeControl = duze;
}

void SessionManagerControl::SetHistory() {
    const IBuildHistoryRequestHandler::History history =
        Abstraction->ConnectionManager->BuildHistoryRequestHandler().GetBuildHistory();
    _vnTimeline->SetHistory(history ? *history : std::vector<HistoricalBuildStep>{});
}

void SessionManagerControl::ShowImmediate(Action<> onComplete) {
    Presentation->ShowImmediate();
    onComplete();
}

void SessionManagerControl::HideImmediate(Action<> onComplete) {
    Presentation->HideImmediate();
    onComplete();
}

// The first view.

void SessionManagerControl::LoadingFinished(bool isNewSession, Action<> onComplete) {
    Abstraction->LoadingFinished = true;
    IConnectionManager& connection = *Abstraction->ConnectionManager;
    const std::shared_ptr<Session> session = connection.Session();
    if (!session) return;

    IDuzeControl* duze = _duzeControl.Get();
    // The server's "no steps" outlives the end of the build: a finished session opens on its celebration instead. Its
    // end, heard while the session loaded, may have begun the celebration already.
    if (IsFinished()) {
        if (_celebration == Celebration::NotYet) {
            if (duze) duze->EnableShadows(false);
            _celebration = Celebration::Owed;
            _celebrationTurnsTheModel = false;
        }
        SetView(duze, onComplete);
        return CelebrateOnceTheHubIsIn();
    }
    if (connection.HasNoMoreSteps()) {
        // A "no steps" heard while the session loaded is told once the hub is in, and not over the loading screen.
        const bool heard = std::exchange(Abstraction->NoMoreStepsStartedDirty, false);
        _updateNoMoreStepsCheck.StopUpdating();
        return SetView(duze, Bind(this, [this, onComplete, heard] {
                           onComplete();
                           // The end that came while the hub came in is celebrated instead.
                           if (IsFinished()) return;
                           if (IDuzeControl* hub = _duzeControl.Get()) hub->ShowNoMoreSteps();
                           if (heard) AskForNoMoreStepsPopup();
                       }));
    }
    if (!isNewSession && session->AnyCompletedSubBuilds && connection.CurrentBuildStep) {
        // On the step that the server gave, not past it on its closing step: the sub-builds that others hand over
        // with it are shown as the step comes in.
        _vnTimeline->SetCursor(_vnTimeline->LastInstructionsStepIndex());
        return SetView(_sessionTimelineViewControl.Get(), onComplete);
    }
    SetView(duze, Bind(this, [this, onComplete] {
                onComplete();
                if (IDuzeControl* hub = _duzeControl.Get()) hub->ShowHome(true);
            }));
}

// Switching views.

void SessionManagerControl::SetView(IRestorableVisualizerView* view, Action<> onComplete) {
    if (!view) return onComplete();
    // While the leaving view still hands the 3D view over, a switch only changes where that hand-over ends: a view
    // that took the 3D view meanwhile would work on the same bricks as the leaving one.
    if (_pendingSwitch) {
        if (view != _currentView.Get()) {
            _currentView = view;
            SetIdleTimeFor(view);
        }
        _pendingSwitch->push_back(std::move(onComplete));
        return;
    }
    if (view == _currentView.Get()) return onComplete();
    _previousView = _currentView;
    _currentView = view;
    SetIdleTimeFor(view);
    SetProcessingHandovers(false);
    IRestorableVisualizerView* previous = _previousView.Get();
    if (!previous) return RestoreView(view, std::move(onComplete));
    _pendingSwitch.emplace(1, std::move(onComplete));
    const Handle<IRestorableVisualizerView> leaving = previous;
    previous->TransitionOut(
        Bind(this,
             [this, leaving] {
                 // A switch asked for meanwhile has made another view current: that one comes.
                 const auto restore = Bind(this, [this] {
                     const std::vector<Action<>> completions =
                         std::exchange(_pendingSwitch, std::nullopt).value_or(std::vector<Action<>>());
                     const Action<> onRestored = [completions] {
                         for (const Action<>& completion : completions)
                             if (completion) completion();
                     };
                     if (IRestorableVisualizerView* current = _currentView.Get()) RestoreView(current, onRestored);
                 });
                 const Action<> afterHide = restore;
                 if (auto* hidden = leaving.As<IShowHideControl>())
                     hidden->HideImmediate(afterHide);
                 else
                     afterHide();
             }),
        false);
}

void SessionManagerControl::SetIdleTimeFor(const IRestorableVisualizerView* view) {
    _idleTimer->SetIdleTime(view == dynamic_cast<IRestorableVisualizerView*>(_duzeControl.Get())
                                ? IDLE_TIME_IN_DUZE_MILLISECONDS
                                : IDLE_TIME_MILLISECONDS);
}

void SessionManagerControl::RestoreView(IRestorableVisualizerView* view, Action<> onComplete) {
    Log::Info(fmt::format("[SessionManagerControl] RestoreView - View: {}, {}", NameOf(view), DescribeCursor()));
    IRestorableVisualizerView* stepView = _sessionTimelineViewControl.Get();
    const bool immediate = view == stepView && _sessionTimelineViewControl->IsMultiBuildActive();
    const Handle<IRestorableVisualizerView> restored = view;
    _restoring = view;
    view->Restore(Bind(this,
                       [this, restored, onComplete] {
                           Log::Info(fmt::format("[SessionManagerControl] RestoreView callback - View: {}, Cursor "
                                                 "after restore: {}",
                                                 NameOf(restored.Get()), _vnTimeline->Cursor()));
                           if (_restoring == restored) _restoring = nullptr;
                           if (!Abstraction->ConnectionManager->HasNoMoreSteps()) SetProcessingHandovers(true);
                           onComplete();
                           CelebrateOnceTheHubIsIn();
                       }),
                  immediate);

    ITrackingService* tracking = Abstraction->TrackingService.Get();
    if (view == stepView) {
        if (tracking) tracking->UpdateScreen("Session Screen");
        if (!_isInTimeline) EnterTimeline();
    } else if (view == dynamic_cast<IRestorableVisualizerView*>(_troubleshooterTimelineViewControl.Get())) {
        if (tracking) tracking->UpdateScreen("Troubleshooter Screen");
    }
    IRestorableVisualizerView* troubleshooter =
        dynamic_cast<IRestorableVisualizerView*>(_troubleshooterTimelineViewControl.Get());
    if (troubleshooter && _previousView.Get() == troubleshooter && _duzeControl)
        _duzeControl->SetDisableBrickAnimation(false);
}

// Hand-overs wait while the views change.

void SessionManagerControl::SetProcessingHandovers(bool processing) {
    if (processing && !_processingHandovers) {
        auto* handler = _currentView.As<IHandoverHandler>();
        for (const std::shared_ptr<HandoverInfo>& info : std::exchange(_unprocessedHandoverQueue, {}))
            if (handler) handler->HandlePassHandover(info);
    }
    _processingHandovers = processing;
}

void SessionManagerControl::OnHandoverAdded(const std::shared_ptr<HandoverInfo>& info) {
    auto* handler = _currentView.As<IHandoverHandler>();
    if (!handler) return;
    if (_processingHandovers) return handler->HandlePassHandover(info);
    _unprocessedHandoverQueue.push_back(info);
    GiveWayToHandovers();
}

void SessionManagerControl::GiveWayToHandovers() {
    // The taker confirms a hand-over soon, and takes it away with that: held behind the popup, it would be gone before
    // the child had closed it. Now there is something to do, which the popup said there was not.
    IPopupManagerControl* popups = Abstraction->PopupManager.Get();
    const PopupEntry shown = popups && !_pendingSwitch ? popups->CurrentPopUp() : nullptr;
    if (!shown || shown->Arguments.PopupName != NO_MORE_STEPS_POPUP) return;
    SetProcessingHandovers(true);
    popups->ClosePopup();
}

void SessionManagerControl::OnHandoverRemoved(const std::shared_ptr<HandoverInfo>& info) {
    auto* handler = _currentView.As<IHandoverHandler>();
    if (!handler) return;
    if (_processingHandovers)
        handler->HandleHandoverAcknowledged(info);
    else
        std::erase(_unprocessedHandoverQueue, info);
}

// No more steps, and the end of the session.

void SessionManagerControl::OnNoMoreStepsStarted(const std::shared_ptr<Session>&) {
    if (Abstraction->NoMoreStepsStartedDirty) return;
    Abstraction->NoMoreStepsStartedDirty = true;
    if (CanShowNoMoreSteps()) ShowNoMoreSteps();
    if (Abstraction->NoMoreStepsStartedDirty)
        _updateNoMoreStepsCheck.StartUpdating(Bind(this, &SessionManagerControl::CheckNoMoreSteps));
}

bool SessionManagerControl::CanShowNoMoreSteps() const {
    if (!Abstraction->LoadingFinished) return false;
    const auto* handler = _currentView.As<IHandoverHandler>();
    return !handler || !handler->IsHandoverActive();
}

void SessionManagerControl::CheckNoMoreSteps() {
    // A step that came while the hand-over showed ended the wait: the builder has something to build after all.
    if (!Abstraction->ConnectionManager->HasNoMoreSteps()) {
        Abstraction->NoMoreStepsStartedDirty = false;
        return _updateNoMoreStepsCheck.StopUpdating();
    }
    if (CanShowNoMoreSteps()) ShowNoMoreSteps();
}

void SessionManagerControl::ShowNoMoreSteps() {
    Abstraction->NoMoreStepsStartedDirty = false;
    _updateNoMoreStepsCheck.StopUpdating();
    IDuzeControl* duze = _duzeControl.Get();
    if (!duze || duze->IsNoMoreStepsActive()) return;
    // The server's "no steps" outlives the end of the build, which the hub celebrates instead.
    if (IsFinished()) return;
    SetProcessingHandovers(false);
    SetView(duze, Bind(this, [this] {
                // The end that came during the switch is celebrated instead, with no popup over it.
                if (IsFinished()) return;
                IDuzeControl* hub = _duzeControl.Get();
                // A step that came during the switch ended the wait: the hub's home lets the child build on.
                if (!Abstraction->ConnectionManager->HasNoMoreSteps()) {
                    if (hub) hub->ShowHome(false);
                    return SetProcessingHandovers(true);
                }
                if (hub) hub->ShowNoMoreSteps();
                AskForNoMoreStepsPopup();
            }));
}

void SessionManagerControl::AskForNoMoreStepsPopup() {
    PopupArguments popup;
    popup.PopupName = NO_MORE_STEPS_POPUP;
    popup.OnClose = Bind(this, [this] { SetProcessingHandovers(true); });
    PopupEventArgument request(std::move(popup));
    Notify(request);
}

bool SessionManagerControl::IsFinished() const { return Abstraction->ConnectionManager->IsComplete(); }

void SessionManagerControl::OnSessionCompleted(const std::shared_ptr<Session>&) {
    // A device that comes back into a finished session hears of its end again, while the child may be in the photo
    // or looking back through the steps: the celebration comes once, also after a first view that was the celebration.
    if (_celebration != Celebration::NotYet) return;
    _celebration = Celebration::Owed;
    SetView(_duzeControl.Get());
    CelebrateOnceTheHubIsIn();
}

// The end of the build may come while the hub is still on its way: flying in as the first view of a device that came
// back, coming in after a reconnect, or waiting for the view before it to hand the 3D view over. Begun then, the
// celebration would show the whole model from the camera that the hub had not yet placed, at the model's foot, turn it
// on that camera, which the hub's arrival then moves, so that the turn ends away from where it began, and give way to
// the screen that the hub was asked for when it set out. So the celebration waits until the hub is in and has shown
// that screen; hand-overs go on as they come.
void SessionManagerControl::CelebrateOnceTheHubIsIn() {
    IDuzeControl* hub = _duzeControl.Get();
    if (_celebration != Celebration::Owed || !hub || _pendingSwitch || _restoring) return;
    if (_currentView.Get() != dynamic_cast<IRestorableVisualizerView*>(hub)) return;
    _celebration = Celebration::Come;
    hub->ShowCelebration(_celebrationTurnsTheModel, false);
}

// After a reconnect.

void SessionManagerControl::SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) {
    IConnectionManager* connection = Abstraction->ConnectionManager.Get();
    if (!connection || !connection->Session())
        return TavoLogger::LogWarning(VarnelExperienceLogCategories::Generic,
                                      "SyncHistoryAfterReconnect - Session is null, aborting");
    if (!connection->IsConnected())
        return TavoLogger::LogWarning(VarnelExperienceLogCategories::Generic,
                                      "SyncHistoryAfterReconnect - Not connected, aborting");
    try {
        const IBuildHistoryRequestHandler::History history = connection->BuildHistoryRequestHandler().GetBuildHistory();
        if (history && !history->empty()) {
            _vnTimeline->SetHistory(*history);
            const bool known = cachedCurrentStep && std::ranges::any_of(*history, [&](const HistoricalBuildStep& step) {
                                   return step.StepId == cachedCurrentStep->StepId;
                               });
            if (cachedCurrentStep && !known) {
                const int count = _vnTimeline->LiveStepCount();
                _vnTimeline->AddNewBuildStep(cachedCurrentStep);
                _vnTimeline->SetLiveCursor(count);
            }
        }
        // A finished model keeps its celebration, which the session's completion brings: the home would offer to
        // build on where nothing is left, and take the child away from the celebration and its photo for good.
        if (IsFinished()) return;
        SetView(_duzeControl.Get(), Bind(this, [this] {
                    if (IDuzeControl* hub = _duzeControl.Get()) hub->ShowHome(false);
                }));
    } catch (const std::exception& failure) {
        TavoLogger::LogError(VarnelExperienceLogCategories::Generic,
                             std::string("SyncHistoryAfterReconnect - Exception: ") + failure.what());
    }
}

void SessionManagerControl::SetIdleTimerEnabled(bool enableIdle) { _idleTimer->SetEnabled(enableIdle); }

// What the step view offers.

IBagService* SessionManagerControl::GetBagService() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetBagService() : nullptr;
}

IBagVisualizerControl* SessionManagerControl::GetBagVisualizerControl() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetBagVisualizerControl() : nullptr;
}

IElementOverviewControl* SessionManagerControl::GetEopControl() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetEopControl() : nullptr;
}

IVideoPlayerControl* SessionManagerControl::GetVideoPlayerControl() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetVideoPlayerControl() : nullptr;
}

IStepNavigationControl* SessionManagerControl::GetStepNavigationControl() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetStepNavigationControl() : nullptr;
}

ITopPanelControl* SessionManagerControl::GetTopPanelControl() const {
    return _sessionTimelineViewControl ? _sessionTimelineViewControl->GetTopPanelControl() : nullptr;
}

void SessionManagerControl::OnDispose() {
    IConnectionManager& connection = *Abstraction->ConnectionManager;
    connection.OnSessionCompleted -= Bind(this, &SessionManagerControl::OnSessionCompleted);
    connection.OnNoMoreStepsStarted -= Bind(this, &SessionManagerControl::OnNoMoreStepsStarted);
    connection.HandoverQueueHandler().OnHandoverAdded -= Bind(this, &SessionManagerControl::OnHandoverAdded);
    connection.HandoverQueueHandler().OnHandoverRemoved -= Bind(this, &SessionManagerControl::OnHandoverRemoved);
    if (ApplicationFocusHandler* handler = std::exchange(_appFocusHandler, nullptr)) {
        handler->OnFocusChanged -= Bind(this, &SessionManagerControl::OnFocusChanged);
        handler->GetSceneObject()->Destroy();
    }
    if (const Ref<BuilderIdleTimer> idleTimer = std::exchange(_idleTimer, nullptr)) idleTimer->Dispose();
    _updateNoMoreStepsCheck.Dispose();
    _currentView = _previousView = nullptr;
    // In the order of their making, and before the timeline that the views read, which empties when disposed.
    DisposeChild(_stepVisualizerControl);
    DisposeChild(_sessionTimelineViewControl);
    DisposeChild(_troubleshooterTimelineViewControl);
    DisposeChild(_duzeControl);
    if (const Ref<VarnelInstructionsTimeline> timeline = std::exchange(_vnTimeline, nullptr)) timeline->Dispose();
    Resources::ReleaseUnused();
}

} // namespace QudaPlatform::CoBuilding
