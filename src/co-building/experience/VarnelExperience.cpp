/*
 * Takes a builder from the launcher through loading into a shared building session, and back to a
 * launcher or out when something fails. Construct wires the socket, connection manager, reconnect
 * handler and data loader; DoStartExperience shows the launcher, whose start event leads through
 * Notify to StartSession and LoadSession. Server messages are queued while the model loads and are
 * released by LoadingFinished. Failures meet in OnQudaLoadFailed, which picks the popup and then
 * runs the caller's way back. The loading flag, the session manager and the cancellation source
 * tie these steps together.
 */
#include "co-building/experience/VarnelExperience.h"

#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/assets/TextureAsset.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SubBuildLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/Wait.h"
#include "experience/BaseExceptionHandler.h"
#include "framework/logging/TavoLogger.h"
#include "instructions/ZemoraVersion.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEventFactory.h"
#include "timeline-data/core/CoreTimelineData.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "visualizer/navigation/StepNavigationEvents.h"

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/PartyOver.h"
#include "co-building/connection/ReconnectHandler.h"
#include "co-building/connection/SubBuildExtensions.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/photo/snackbar/ISnackbarControl.h"
#include "co-building/protocol/Session.h"
#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/IVarnelDebugPanelControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/ConfigurationLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "content/providers/Endpoints.h"
#include "content/providers/QudaAssetProvider.h"
#include "content/quality/QualityManager.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "services/audio/AudioLibrary.h"
#include "services/events/PlatformEvents.h"
#include "services/localization/LocalizationService.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationManager.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace QudaPlatform::CoBuilding {
namespace {

using enum ScreenOrientation;

// Phones and tablets may be turned between the two landscape directions, while portrait allows the
// upright one alone.
const OrientationManager::Orientations LANDSCAPE{LandscapeLeft, LandscapeRight};
const OrientationManager::Orientations PORTRAIT{Portrait};

constexpr auto LOCALIZATION_SOURCE = "Varnel";
constexpr auto LAUNCHER_CONTEXT = "Varnel - Launcher";
constexpr auto SESSION_CONTEXT = "Varnel DUZE";
constexpr auto DEVICE_POPUP = "DeviceDoesNotSupportSku";
constexpr auto DEBUG_POPUP = "DebugPopup";
/// The launcher's word that the link was lost.
constexpr auto LOST_LINK_POPUP = "ConnectionErrorPopup";
constexpr std::string_view LOADERS = "QudaPlatform.Loaders";
/// How long the server may take to send the builder's finished steps.
constexpr Seconds HISTORY_TIME{20};
/// What the failure popup says, in place of its own words, of a step history that did not come: the instructions had
/// loaded, and the server did not answer.
constexpr auto HISTORY_FAILURE_DESCRIPTION = "Popups/SkuFailedPopup/DescriptionNoAnswer";
/// The words of a step history that came and could not be taken, as of any answer of the server's that cannot.
constexpr auto UNREADABLE_ANSWER_POPUP = "UnreadableAnswerPopup";
constexpr auto TOGGLE_PANEL_BUTTON = "//TogglePanelButton";
constexpr auto BUILDER_NAME = "Builder";

// Default gives back the override that the quality manager already has, so the assignment in
// Construct then changes nothing. A value outside the listed ones falls out of the switch and
// gives None.
SrpGraphicsTier OverrideTierFor(SrpGraphicsTierOverride tier) {
    switch (tier) {
    case SrpGraphicsTierOverride::Default: return QualityManager::OverrideQualityTier;
    case SrpGraphicsTierOverride::Ultra: return SrpGraphicsTier::Ultra;
    case SrpGraphicsTierOverride::High: return SrpGraphicsTier::High;
    case SrpGraphicsTierOverride::Medium: return SrpGraphicsTier::Medium;
    case SrpGraphicsTierOverride::Low: return SrpGraphicsTier::Low;
    }
    return SrpGraphicsTier::None;
}

// Nothing reads this object by name: it exists for its construction during static initialisation,
// which hands the factory the function that builds the experience.
const VarnelExperienceFactory::Registration EXPERIENCE(
    [](const VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> { return Make<VarnelExperience>(parts); });

} // namespace

// The base class is built first, while `parts` is still whole. After the move the identity handler
// is read from `_parts`, which therefore has to stay declared before `_varnelIdentityHandler`.
VarnelExperience::VarnelExperience(VarnelExperienceParts parts)
    : BaseQudaExperience(parts.Setup), _parts(std::move(parts)), _varnelIdentityHandler(_parts.IdentityHandler) {}

VarnelExperience::~VarnelExperience() = default;

void VarnelExperience::Construct() {
    BaseQudaExperience::Construct();
    const VarnelExperienceLoadArgs& args = _parts.LoadArgs;
    LocalizationService->AddSource(LOCALIZATION_SOURCE);
    // The options start with the launched product alone; sub-model and revision stay empty until a
    // session message brings them in OnSessionMessage.
    _skuOptionsService = Make<SkuOptionsService>(args.SkuId, "", "");
    RememberLaunchedSession();
    QualityManager::OverrideQualityTier = OverrideTierFor(AppSettings->SrpGraphicsTierOverride);
    _varnelLoadUtils = Make<VarnelLoadUtils>(_parts.ApiClient);

    // The order counts: the connection manager is made from the socket connection, and the
    // reconnect handler from the connection manager and the popup manager. Moving one up would
    // hand an empty handle to the next.
    CreateWebSocketConnection();
    CreateConnectionManager();
    GenerateAgents();
    CreateReconnectHandler();

    if (_parts.ConfigurationAccessor && _parts.ConfigurationAccessor->Provider)
        _parts.ConfigurationAccessor->Provider->LoadEnrichmentFromResources = args.LoadEnrichmentFromResources;
    // The loader is handed the same options service that OnSessionMessage writes to, so both work
    // on one record of product, sub-model and revision.
    _varnelSkuDataLoader = Make<VarnelSkuDataLoader>(VarnelSkuDataLoaderParts{
        .LoadArgs = args,
        .AppSettings = AppSettings,
        .GlobalData = _parts.GlobalDataAccessor,
        .ConfigurationAccessor = _parts.ConfigurationAccessor,
        .LoadUtils = _varnelLoadUtils,
        .SkuOptionsService = _skuOptionsService,
        .Configuration = _parts.Configuration,
        .FranchiseManager = FranchiseManager,
    });
}

/// A launch that names a session stores it for its product; one that asks for a reset then forgets it again.
void VarnelExperience::RememberLaunchedSession() {
    // A start-up that failed before the stored settings were read starts only to tell the child so.
    if (!_parts.SettingsController) return;
    const VarnelExperienceLoadArgs& args = _parts.LoadArgs;
    // The product number is the key, so without it nothing is stored or removed. A reset without a
    // session id still removes what an earlier run stored for the product.
    if (!args.SessionId.empty() && !args.SkuId.empty())
        _parts.SettingsController->AddSession(args.SkuId, args.SessionId);
    if (args.ResetSession && !args.SkuId.empty()) _parts.SettingsController->RemoveSession(args.SkuId);
}

void VarnelExperience::CreateWebSocketConnection() {
    Callback<Ref<IWebSocket>()> socketFactory;
    // With a local server the sockets come from its proxy, and the builder gets a plain name as
    // identity unless the handler is already of that kind. Without one the factory stays empty.
    if (const Ref<ILocalServerController> localServer = _parts.LocalServerController) {
        if (!_varnelIdentityHandler.As<NoTavoIdIdentityHandler>())
            _varnelIdentityHandler = Make<NoTavoIdIdentityHandler>(BUILDER_NAME);
        socketFactory = Bind(localServer.Get(), &ILocalServerController::GenerateWebSocketProxy);
    }
    if (_parts.LoadArgs.VarnelServiceBackend == ServiceBackend::PROTECTED) {
        _varnelIdentityHandler->UseApiBackendKey = _varnelIdentityHandler->DisableTavoId = true;
        // Without a key both switches are turned back off, so the connection is still made, with
        // the identity handler in its other mode, and the error is logged.
        if (_varnelIdentityHandler->GetApiBackendKey().empty()) {
            _varnelIdentityHandler->UseApiBackendKey = _varnelIdentityHandler->DisableTavoId = false;
            Log::Error("The protected co-building backend needs a backend API key, and none is set.");
        }
    }
    // Made last, because the options carry the identity handler and the socket factory as the
    // steps above left them. With a local server, a forced reconnect after an abnormal close is
    // turned off.
    _webSocketConnection = Make<WebSocketConnection>(WebSocketConnectionOptions{
        .EnableMessageLogger = false,
        .ForceReconnectOnAbnormalClose = !_parts.LocalServerController,
        .SessionIdPrefix = _parts.LoadArgs.SessionIdPrefix,
        .IdentityHandler = _varnelIdentityHandler,
        .ApiClient = _parts.ApiClient,
        .VarnelEndpoints = _parts.Endpoints,
        .WebSocketGenerationOverride = std::move(socketFactory),
    });
}

void VarnelExperience::CreateConnectionManager() {
    _connectionManager = Make<ConnectionManager>(_webSocketConnection, _parts.ApiClient);
    // Each binding is kept in a variable so that the same one is removed and then added. The
    // removal finds nothing on a manager just made; the pair keeps a handler from being entered
    // twice.
    const auto onSession = Bind(this, &VarnelExperience::OnSessionMessage);
    const auto onError = Bind(this, &VarnelExperience::OnConnectionError);
    _connectionManager->OnSessionMessage -= onSession;
    _connectionManager->OnSessionMessage += onSession;
    _connectionManager->OnErrorEvent -= onError;
    _connectionManager->OnErrorEvent += onError;
    const auto onPartyOver = Bind(this, &VarnelExperience::ForgetTheParty);
    _connectionManager->OnPartyOver -= onPartyOver;
    _connectionManager->OnPartyOver += onPartyOver;
    // A link told lost that the server then speaks on again was never lost: the word goes, and nobody answers it.
    const auto onHeardAgain = Bind(this, &VarnelExperience::CloseLostLinkPopup);
    _connectionManager->OnLinkHeardAgain -= onHeardAgain;
    _connectionManager->OnLinkHeardAgain += onHeardAgain;
}

void VarnelExperience::CreateReconnectHandler() {
    _reconnectHandler =
        Make<ReconnectHandler>(_connectionManager, PopupManager, Bind(this, &VarnelExperience::ExitBuildExperience));
    // The flag is read through a callback each time it is asked for, so the handler sees the
    // changes that LoadingFinished, a failed start and the exits make. A plain value would stay as
    // it was at construction.
    _reconnectHandler->SetIsInBuildingExperience(Bind(this, [this] { return _isInBuildingExperience; }));
    _reconnectHandler->SetLocalization(LocalizationService);
}

Ref<AudioLibraryManager> VarnelExperience::CreateAudioLibrary() {
    const Ref<AudioLibraryManager> library = BaseQudaExperience::CreateAudioLibrary();
    // The overrides are laid over the library that the base class made; when the resource cannot
    // be loaded, that library is returned as it is.
    if (const Ref<QudaPlatform::AudioLibrary> overrides =
            Resources::Load<QudaPlatform::AudioLibrary>(AudioLibrary::VARNEL))
        library->ApplyOverrides(overrides->ToDictionary());
    return library;
}

Ref<OrientationManager> VarnelExperience::CreateOrientationManager() {
    return Make<QudaPlatform::OrientationManager>(PORTRAIT, LANDSCAPE);
}

// The argument matters for phones only: false gives a phone portrait and leaves a tablet in
// landscape. Nothing is awaited here, so a caller that lays out views next must wait for the
// refresh itself.
void VarnelExperience::SetOrientation(bool landscape) {
    OrientationManager->SetPhoneOrientations(landscape ? LANDSCAPE : PORTRAIT);
    OrientationManager->SetTabletOrientations(LANDSCAPE);
}

Ref<AgentFactory> VarnelExperience::GenerateAgentFactory(AgentServices services) {
    return Make<VarnelAgentFactory>(std::move(services));
}

void VarnelExperience::CreatePopUpManager() {
    BaseQudaExperience::CreatePopUpManager();
    PopupManager->SetSafeZoneSettings(SafeZoneNaturalScaleSettings);
}

void VarnelExperience::GenerateAgents() {
    // The base class goes first, since the lines below read the popup manager's sort order. The
    // loading screen is placed under the popups, so that a failure can be told over it, and the
    // snackbar goes on top.
    BaseQudaExperience::GenerateAgents();
    _varnelLoadingScreen = ControlFactory->Create<IVarnelLoadingScreenControl>(
        SortOrderArgument::Bellow(PopupManager->GetUIPresentationSortOrder()), ExperienceNaturalScaleRootCanvas);
    _snackbar = ControlFactory->Create<ISnackbarControl>(CreateSnackbarOptions{}, SortOrderArgument::Top(),
                                                         ExperienceNaturalScaleRootCanvas);
    _snackbar->SetSafeZoneSettings(SafeZoneNaturalScaleSettings);
}

Task<bool> VarnelExperience::CheckDeviceSupportAndShowPopup() {
    // Raised before the base class checks the device, and not lowered again here.
    QualityManager::PreventEvaluationToUnsupportedTier = true;
    return BaseQudaExperience::CheckDeviceSupportAndShowPopup();
}

Vector4 VarnelExperience::GetCameraOffsets() const {
    return {ElementOverviewPresentation::GetCameraPadding(),
            StepNavigationPresentation::GetCameraPadding(ProgressVisuals::None), 0,
            MultiBuildPreviewPresentation::GetCameraPadding()};
}

// `hostInstant` goes to the host's event and `instant` to the screen here, and the two are
// independent: StartSession passes false and true, so the host is told to switch at once while
// this screen is shown the ordinary way. A null progress leaves the bar without updates.
void VarnelExperience::ShowLoadingScreen(Ref<SubscribableProgress<float>> progress, bool instant, bool hostInstant,
                                         Action<> onComplete) {
    RaiseShowLoadingScreenEvent(hostInstant, ProgressIndicatorType::Bar);
    if (instant)
        _varnelLoadingScreen->ShowImmediate(std::move(onComplete));
    else
        _varnelLoadingScreen->Show(std::move(onComplete));
    if (progress) progress->OnReport += Bind(this, [this](float value) { UpdateLoadingProgress(value); });
}

void VarnelExperience::HideLoadingScreen(bool instant, Action<> onComplete) {
    if (instant)
        _varnelLoadingScreen->HideImmediate(std::move(onComplete));
    else
        _varnelLoadingScreen->Hide(std::move(onComplete));
    // The host is told as soon as the hide has been asked for; only `onComplete` is tied to the
    // screen.
    RaiseHideLoadingScreenEvent(false);
}

Task<> VarnelExperience::DoStartExperience() {
    // The base class's loading screen gives way to the co-building one, which is shown at once so
    // that the start has a screen of its own from the beginning.
    LoadingScreen->Hide();
    const auto progress = Make<SubscribableProgress<float>>();
    ShowLoadingScreen(progress, true, false, [] {});
    RaiseOnExperienceStartEvent();
    // The start-up failed: nothing can be built together, and the child is told so over the loading screen.
    if (StartFailure) co_return OnProductInfoFailed(StartFailure);
    // The first wait lets a refresh that is under way finish, the second lets the new orientation
    // settle before the product loads and the launcher is laid out.
    co_await OrientationManager->WaitForRefreshed();
    // Phones show the launcher in portrait.
    SetOrientation(DisplayUtility::IsTablet());
    co_await OrientationManager->WaitForRefreshed();

    bool needsCovers = false;
    if (!_parts.LoadArgs.SkuId.empty()) {
        // On failure OnProductInfoFailed has already taken over and leads to the exit, so no
        // launcher is created.
        if (!co_await LoadProductInfo(progress)) co_return;
        // The box image shrugs off the cancel of an exit that came while it loaded, and then nothing is left to show.
        if (IsDisposed()) co_return;
        // Covers matter only where there is a choice. One sub-model gives false even without a
        // cover; three sub-models of which one lacks its cover give true. Without a launched
        // product the list is not asked for.
        const auto subModels = _varnelSkuDataLoader->GetAllSubModels();
        needsCovers = subModels && subModels->size() > 1 && AnySubModelLacksItsCover();
    }

    CreateLauncherAgent(needsCovers);
    _launcher->Show(Bind(this, &VarnelExperience::OnLauncherShown));
    SetExperienceContext(LAUNCHER_CONTEXT);
    if (SceneObject* toggle = SceneObject::Find(TOGGLE_PANEL_BUTTON)) toggle->SetActive(false);
}

Task<bool> VarnelExperience::LoadProductInfo(Ref<SubscribableProgress<float>> progress) {
    _productInfoFailed = false;
    // The loader can report a failure through the callback, by throwing, or both. Settled() turns
    // a throw into a value, and the flag keeps a failure that the callback has already handled
    // from being told a second time.
    const std::exception_ptr thrown = co_await _varnelSkuDataLoader
                                          ->LoadSkuInfo(progress, Bind(this, &VarnelExperience::OnProductInfoLoaded),
                                                        Bind(this, &VarnelExperience::OnProductInfoFailed))
                                          .Settled();
    if (thrown && !_productInfoFailed) OnProductInfoFailed(thrown);
    co_return !_productInfoFailed;
}

void VarnelExperience::OnProductInfoLoaded() {
    auto* theme =
        dynamic_cast<VarnelFranchiseData*>(_varnelSkuDataLoader->GetFranchiseManager()->CurrentFranchiseData());
    // Another kind of franchise data, or none, leaves the look and the loading screen's colour as
    // they are.
    if (!theme) return;
    ApplyCustomizations(*theme);
    if (const auto& layer = theme->IdentityColors().Layer) _varnelLoadingScreen->SetColor(layer->DarkColor());
}

void VarnelExperience::OnProductInfoFailed(std::exception_ptr failure) {
    // LoadProductInfo reads this flag after its wait, so it has to be set here and not in the
    // confirm callback, which may run much later. DoStartExperience also comes here directly with
    // a start-up failure.
    _productInfoFailed = true;
    // Through the handling of every load failure, so that a builder who goes back while the product loads leaves
    // without being told that something went wrong.
    OnQudaLoadFailed(std::move(failure), Bind(this, [this] {
                         ExitExperienceEventArgument exit;
                         Notify(exit);
                     }));
}

// A list that is not there counts as empty, for which the answer is false: there is nothing to
// make covers for.
bool VarnelExperience::AnySubModelLacksItsCover() const {
    // A placeholder picture is downloaded and cached like a cover, but shows nothing of the sub-model.
    return std::ranges::any_of(
        _varnelSkuDataLoader->GetAllSubModels().value_or(std::vector<Ref<SubModelInfo>>{}),
        [](const Ref<SubModelInfo>& subModel) { return !SubModelInfoExtensions::HasValidCoverInCache(*subModel); });
}

// The loading screen goes only when the launcher reports itself shown, which leaves no bare view
// between them. The launcher made after a failed start uses another callback, so the event for the
// first loading is not raised again by it.
void VarnelExperience::OnLauncherShown() {
    HideLoadingScreen(false, [] {});
    ExperienceFirstLoadingDoneEvent();
}

void VarnelExperience::CreateLauncherAgent(bool needsCovers) {
    LauncherControlCreateOptions options;
    options.FranchiseManager = _varnelSkuDataLoader->GetFranchiseManager();
    options.ConnectionManager = _connectionManager.Get();
    options.LocalServerController = _parts.LocalServerController.Get();
    options.VarnelDebugPanelControl = _varnelDebugPanel;
    options.SettingsController = _parts.SettingsController.Get();
    options.SkuLoader = _varnelSkuDataLoader.Get();
    options.TrackingService = TrackingService.Get();
    options.ShouldGenerateCovers = needsCovers;
    options.ShowFullOnboardingFlow = _parts.LoadArgs.ShowFullOnboardingFlow;
    options.Continue = _parts.LoadArgs.Continue;
    // Placed under the loading screen, so that the launcher can get ready behind it. The raw
    // pointers in the options require that their owners here outlive the launcher.
    _launcher = ControlFactory->Create<ILauncherControl>(
        std::move(options), SortOrderArgument::Bellow(_varnelLoadingScreen->GetUIPresentationSortOrder()),
        ExperienceNaturalScaleRootCanvas);
    if (_varnelDebugPanel) _varnelDebugPanel->SetState(IVarnelDebugPanelControl::State::LobbyOffline);
}

void VarnelExperience::CleanupLauncherAgent() {
    // The member is emptied before the launcher is torn down, so code that runs during the
    // disposal finds none, and a second call returns at once. That happens in a normal start:
    // StartSession cleans up, and LoadingFinished asks again.
    const Ref<ILauncherControl> launcher = std::exchange(_launcher, nullptr);
    if (!launcher) return;
    ControlFactory->RemoveChild(launcher.Get());
    launcher->Dispose();
    Resources::ReleaseUnused();
}

// Begins as the launched product and follows the server once a session message has arrived, so a
// caller that needs one value across a wait should keep a copy.
std::string VarnelExperience::GetSku() const { return _skuOptionsService->GetSkuData().SkuId; }

// Events that are handled here return early; what falls through goes to the base class. The order
// of the checks therefore decides who sees an event, and a new check belongs above the base call
// if the host is not to get it.
void VarnelExperience::Notify(EventArgument& event) {
    if (event.Is<ExitExperienceEventArgument>()) return RequestExperienceExit();
    // The session manager hears of the exit while the session is still up. The flag goes down
    // before the exit is asked for, so that the reconnect handler no longer takes the device to be
    // building.
    if (event.Is<DuzeExitEventArgument>()) {
        if (ISessionManagerControl* sessionManager = _sessionManager.Get()) sessionManager->NotifySessionExit();
        SetScreenRefreshEventArgument refresh(AppSettings->MaxRefreshRate);
        Notify(refresh);
        _isInBuildingExperience = false;
        return ExitBuildExperience();
    }
    if (event.Is<ExitTimelineEventArgument>()) {
        if (ISessionManagerControl* sessionManager = _sessionManager.Get()) sessionManager->NotifySessionExit();
        _isInBuildingExperience = false;
        return ExitBuildExperience();
    }
    // Going back only cancels. The running load then ends with a cancellation, and whoever awaits
    // it, StartSession or LoadProductInfo, passes that on to OnQudaLoadFailed, which leads back
    // without a popup.
    if (event.Is<LoadingScreenBackButtonClickedEventArgument>()) {
        if (CancellationTokenSource) CancellationTokenSource->Cancel();
        _varnelSkuDataLoader->CancelLoad();
        return;
    }
    if (event.Is<StartSessionEventArgument>()) {
        // Two guards cover two spans: the flag holds while a start is loading, the session manager
        // once one has been created. Together they keep a second start event from running a second
        // load next to the first.
        if (_sessionLoading) return Log::Warning("Session Is Loading! Cant Start session again");
        if (_sessionManager) return Log::Warning("Session Already Loaded! Cant Start session again");
        StartSession().Forget();
        return;
    }
    // Before a session manager exists a step request is dropped, not kept for later.
    if (event.Is<GoToStepEventArgument>()) {
        if (ISessionManagerControl* sessionManager = _sessionManager.Get()) sessionManager->Notify(event);
        return;
    }
    // A tracking event goes to the host whatever else it is.
    if (event.Is<TrackingCustomEventArgument>()) return BaseQudaExperience::Notify(event);
    if (auto* snackbar = event.As<SnackbarShowEvent>()) {
        if (_snackbar) _snackbar->ShowNotification(snackbar->Message, snackbar->IconId, snackbar->Instant);
        return;
    }
    if (auto* survey = event.As<NpsCardClickedEventArgument>()) return NpsCardClicked(survey->Callback);
    // Opening a link can send the app to the background; this keeps the return from being treated
    // as a break that needs a refresh. The event itself still goes on to the base class.
    if (event.Is<OpenUrlEventArgument>() && _reconnectHandler) _reconnectHandler->SetIntentionalLeave();
    BaseQudaExperience::Notify(event);
    // The launcher's word that the party is over answers the rejoin after a lost link: it takes the place of the word
    // that the link was lost, whose way home it shares.
    if (auto* popup = event.As<PopupEventArgument>(); popup && popup->PopupArguments.PopupName == PartyOver::POPUP)
        CloseLostLinkPopup();
}

DebugAnswer VarnelExperience::OnHandleDebugRequest(const DebugRequest& request) {
    // The base class answers first, so a request that it knows never reaches the checks below.
    if (DebugAnswer answer = BaseQudaExperience::OnHandleDebugRequest(request)) return answer;
    if (request.As<LauncherStateRequest>()) return DebugRequestResult<bool>::Of(_launcher != nullptr);
    VarnelSkuDataLoader* loader = _varnelSkuDataLoader.Get();
    if (request.As<DebugRequestCurrentPath>()) {
        // Empty when nothing of the current sub-model has loaded; never no answer at all.
        const std::shared_ptr<SubModelData> data = loader ? loader->GetCurrentSubModelData() : nullptr;
        const SubBuildAssetsAccessor* first =
            data && !data->SubBuildAssetsAccessors.empty() ? data->SubBuildAssetsAccessors.front().Get() : nullptr;
        const MekLib::SubBuild* subBuild = first && first->SubBuildDraft ? first->SubBuildDraft->SubBuild : nullptr;
        return DebugRequestResult<std::string>::Of(subBuild ? subBuild->Name.value_or("") : "");
    }
    // A loader that does not exist yet still gives an answer, holding null; only a request of an
    // unknown kind falls through to the null answer at the end.
    if (request.As<DebugRequestCurrentSkuInfo>())
        return DebugRequestResult<Ref<SkuInfo>>::Of(loader ? loader->GetSkuInfo() : nullptr);
    if (request.As<DebugRequestCurrentSubModel>())
        return DebugRequestResult<Ref<SubModelInfo>>::Of(loader ? loader->GetSubModelInfo(GetSubModelVxId()) : nullptr);
    return nullptr;
}

std::string VarnelExperience::GetRevision() const { return _skuOptionsService->GetSkuData().Revision; }

std::string VarnelExperience::GetSubModelVxId() const { return _skuOptionsService->GetSkuData().SubModelVxId; }

namespace {

std::string ExperienceVersion() {
    const std::string version = VarnelPackagesInfo::GetVarnelPackageVersion();
    return version.empty() ? "0.0.0" : version;
}

/// From now on a hand-over of a sub-build that the model lacks is junk, also among those held while it loaded.
void TellTheModelsSubBuilds(IConnectionManager& connection, const TimelineContext& context) {
    const QudaPlatform::TimelineData* timeline = context.TimelineData.Get();
    // Without timeline data the queue is told nothing, which differs from telling it an empty
    // list: with an empty list every hand-over would be one that the model lacks.
    if (!timeline || !timeline->CoreTimelineData) return;
    connection.HandoverQueueHandler().SetModelSubBuilds(
        TimelineDataExtensions::HandedOverSubBuildIds(*timeline->CoreTimelineData));
}

} // namespace

void VarnelExperience::SetExperienceContext(const std::string& name) {
    TrackingService->SetContext(std::make_shared<ExperienceContext>(name, ExperienceVersion()));
}

void VarnelExperience::UpdateExperienceContext(const std::string& name) {
    if (const std::shared_ptr<ExperienceContext> context = TrackingService->TryGetContext<ExperienceContext>()) {
        context->Name = name;
        context->Version = ExperienceVersion();
        return;
    }
    SetExperienceContext(name);
}

void VarnelExperience::SetProductTrackingContext(const std::string& product, const std::string& subModel,
                                                 const std::string& revision) {
    if (const auto context = TrackingService->TryGetContext<ProductTrackingContext>()) {
        context->Sku = product;
        context->SubModel = subModel;
        context->Revision = revision;
    }
    TrackingService->SetContext(std::make_shared<ProductTrackingContext>(product, subModel, revision));
}

void VarnelExperience::ShowDebugPopUp(const std::string& title, const std::string& description, Action<> onClose) {
    PopupArguments popup;
    popup.PopupName = DEBUG_POPUP;
    popup.CustomPopupData = CustomPopupData{.Title = title, .Description = description, .PrimaryText = "OK"};
    popup.OnClose = std::move(onClose);
    PopupManager->ShowPopup(popup);
}

void VarnelExperience::ExitBuildExperience() {
    // The popup closes now and the exit follows a frame later, so the experience is not taken down
    // inside the call that asked for it, which may come from a popup's own button.
    if (PopupManager) PopupManager->ClosePopup();
    ExitAfterAFrame().Forget();
}

Task<> VarnelExperience::ExitAfterAFrame() {
    co_await DelayFrames(1);
    ExitExperienceEventArgument exit;
    Notify(exit);
}

void VarnelExperience::OnSessionMessage(const std::string& operation, const std::shared_ptr<Session>& session,
                                        const std::shared_ptr<Builder>&) {
    // A message without a session changes nothing. With one, the options are rewritten whatever
    // the operation, so GetSku, GetRevision and GetSubModelVxId follow the server from then on.
    if (!session) return;
    _skuOptionsService->SetSkuData(session->ProductNumber, session->SubModelId, session->Revision);
    if (operation == WebSocketMessageBroadcast::MessageSessionJoined) {
        SetProductTrackingContext(session->ProductNumber, session->SubModelId, session->Revision);
        OnBackInSession();
    }
    // A deleted session ends the whole experience; the launcher is not shown again.
    if (operation == WebSocketMessageBroadcast::MessageSessionDeleted) RequestExperienceExit();
}

void VarnelExperience::OnConnectionError(const std::string& errorType) {
    // A launcher on screen answers the errors of the joining phase itself.
    if (_launcher && _launcher->IsShowing()) return;
    // Two kinds of error are about the link and go to the reconnect handler. They are logged as
    // well, and any other kind is only logged.
    if (_reconnectHandler &&
        (errorType == ResponseMessage::ConnectionError || errorType == ResponseMessage::SocketConnectionError))
        _reconnectHandler->HandleReconnectErrorEvent(errorType);
    TavoLogger::LogWarning(VarnelExperienceLogCategories::Lobby, "OnConnectionError type {0}  ", errorType);
}

// The server holds the party no more, in the launcher or while building: the next start does not offer to go on with
// it, and leaving asks the server nothing more about it.
void VarnelExperience::ForgetTheParty() {
    VarnelSettingsController* settings = _parts.SettingsController.Get();
    if (!settings) return;
    const std::shared_ptr<Session> session = _connectionManager->Session();
    // Sessions are stored by product, so the session's own number is preferred. If the session is
    // for product A while the options name B, the entry of A is removed; without a session, that
    // of B.
    settings->RemoveSession(session && !session->ProductNumber.empty() ? session->ProductNumber : GetSku());
}

// A link that drops while hosting or joining comes back once by itself, and may host or join then: the child is not
// left to answer a popup about a lost link over the party that it is in, whose answer would leave that party. The
// popup goes only once the server has let the device in: a link that opens onto a server that has forgotten the party,
// or that never answers, has brought nobody back, and the child is still owed the word.
void VarnelExperience::OnBackInSession() {
    if (_connectionManager && _connectionManager->IsInSession()) CloseLostLinkPopup();
}

void VarnelExperience::CloseLostLinkPopup() {
    if (!PopupManager || !PopupManager->HasActivePopup()) return;
    // The name is compared first, so a popup about something else stays where it is.
    if (const PopupEntry shown = PopupManager->CurrentPopUp(); shown && shown->Arguments.PopupName == LOST_LINK_POPUP)
        PopupManager->ClosePopup();
}

Task<> VarnelExperience::StartSession() {
    const std::shared_ptr<Session> session = _connectionManager->Session();
    const std::string product = session ? session->ProductNumber : GetSku();
    SetExperienceContext(SESSION_CONTEXT);
    if (session) SetProductTrackingContext(session->ProductNumber, session->SubModelId, session->Revision);
    // Set before the first wait. While this coroutine is suspended another start event can arrive,
    // and the guard in Notify must already find the flag.
    _sessionLoading = true;
    VarnelSettingsController* settings = _parts.SettingsController.Get();
    // Read before AddSession below, which stores an id and would make a new session look like one
    // that is resumed. Without settings the session counts as new.
    const bool isNewSession = !settings || settings->GetSessionId(GetSku()).empty();
    const std::string sessionId = session ? session->Id : "";
    if (settings) settings->AddSession(product, sessionId);
    _connectionManager->SetConnectSessionId(sessionId);
    _connectionManager->SetConnectSkuId(product);
    // From here session messages are held back, because the model and the views that would answer
    // them do not exist yet. LoadingFinished lets them through, and OnSubModelLoadingFailed lifts
    // the hold after a failure.
    _connectionManager->SetSessionQueueMessages(true);

    // The first wait keeps the switch to landscape from cutting into a refresh that is still
    // running; the second holds the loading screen back until landscape is in place.
    co_await OrientationManager->WaitForRefreshed();
    SetOrientation(true);
    co_await OrientationManager->WaitForRefreshed();
    ExperienceSessionJoinedEvent(product, sessionId);

    const auto progress = Make<SubscribableProgress<float>>();
    // The loading screen is asked for before the launcher is hidden and removed, so that something
    // covers the change from one to the other.
    ShowLoadingScreen(progress, false, true, [] {});
    if (_launcher) _launcher->HideImmediate();
    if (session) RaiseLoadingScreenProductId(session->ProductNumber);
    CleanupLauncherAgent();
    if (FranchiseData* theme = _varnelSkuDataLoader->GetFranchiseManager()->CurrentFranchiseData())
        ApplyCustomizations(*theme);
    // HandleLoadFailException drops the source, so one may be missing here. The back button and
    // the timed waits of the load need it.
    if (!CancellationTokenSource) CancellationTokenSource.emplace();

    // Settled() hands the failure over as a value, so everything that LoadSession throws is sorted
    // in one place. On success LoadSession has already called LoadingFinished, and nothing is left
    // to do.
    const std::exception_ptr failure = co_await LoadSession(progress, isNewSession).Settled();
    if (!failure) co_return;
    if (ExceptionAs<OperationCanceledException>(failure)) {
        TavoLogger::LogWarning(LOADERS, "Start experience was cancelled!");
    } else if (!ExceptionAs<DeviceNotCompatibleException>(failure)) {
        // Whatever else went wrong, the builder is taken back to a fresh launcher after the popup.
        TavoLogger::LogWarning(LOADERS, "Start experience failed!");
        // The popup's handler tells why for the failures that it names, and the step history's question told its own
        // reason; the others are told here.
        const bool isToldElsewhere = ExceptionAs<PlatformLoadingException>(failure) ||
                                     ExceptionAs<RequestOperatorException>(failure) ||
                                     ExceptionAs<MekLib::VersionException>(failure) ||
                                     ExceptionAs<FormatException>(failure) || ExceptionAs<BackEndException>(failure);
        // A timeout gets a short warning with its message. Any other failure that nobody else
        // reports is logged as a full exception.
        if (ExceptionAs<TimeoutException>(failure))
            TavoLogger::LogWarning(LOADERS, "The start ran out of time: {0}", MessageOf(failure));
        else if (!isToldElsewhere)
            Log::Exception(failure);
    }
    // An exit cuts the start short as well, and leaves no launcher to go back to.
    if (IsDisposed()) co_return;
    // The old source may be cancelled, by the back button or by the history wait, and a cancelled
    // one would end the next start at once. An unsupported device leaves the source as it was.
    if (!ExceptionAs<DeviceNotCompatibleException>(failure)) CancellationTokenSource.emplace();
    OnQudaLoadFailed(failure, Bind(this, &VarnelExperience::OnSubModelLoadingFailed));
}

// Runs the load in an order that later steps depend on: product, model data, step history, assets,
// cameras, session manager. It catches nothing, so a throw at any point reaches StartSession and
// LoadingFinished is not run.
Task<> VarnelExperience::LoadSession(Ref<SubscribableProgress<float>> progress, bool isNewSession) {
    // Failures that the loader gives to its callback are thrown again, so that they reach
    // StartSession like the rest and are not shown from two places.
    const auto rethrow = [](std::exception_ptr failure) { std::rethrow_exception(failure); };
    // This load reports to a progress object that nobody listens to. The bar on screen is driven
    // by the sub-model data below and does not fill twice.
    co_await _varnelSkuDataLoader->LoadSkuInfo(Make<SubscribableProgress<float>>(),
                                               Bind(this, &VarnelExperience::ShowBoxImage), rethrow);
    // Its answer does not stop a session that the server has already started.
    co_await CheckDeviceSupportAndShowPopup();
    co_await _varnelSkuDataLoader->LoadAllSubModelData(progress, {}, rethrow);
    SkuAssetAccessor = _varnelSkuDataLoader->GetSkuAssetAccessor();

    const CancellationToken token = LoadingToken();
    const std::string probe = _parts.Endpoints ? _parts.Endpoints->GetRestAPIEndPoint_Configuration() : "";
    // Without an address to ask, the network check is skipped and the load goes on; an unset
    // endpoint is not taken for a lost network.
    if (!probe.empty() &&
        !co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, token, probe, true)) {
        // The probe also answers false when the builder went back while it asked, which is no lost network.
        token.ThrowIfCancellationRequested();
        throw PlatformLoadingException::NoInternetException();
    }
    // The shared pointer is held in this coroutine over all the waits below, so the data stays
    // alive even if the loader moves on to another sub-model meanwhile.
    const std::shared_ptr<SubModelData> subModelData = _varnelSkuDataLoader->GetCurrentSubModelData();
    if (!subModelData || !subModelData->TimelineContext) throw PlatformLoadingException::SkuLoadFailedException();
    TellTheModelsSubBuilds(*_connectionManager, *subModelData->TimelineContext);

    co_await Delay(1s, token);
    co_await WaitForHistory();
    // The history can arrive in the same frame in which the builder goes back. This check lets the
    // cancel win before more assets are loaded.
    token.ThrowIfCancellationRequested();

    const std::optional<SubModelEndVideo> endVideo = VarnelLoadUtils::GetSubModelEndVideo(*subModelData->SubModelInfo);
    co_await SkuAssetAccessor->LoadEnrichmentAssets(token);
    co_await SkuAssetAccessor->LoadStoryData(token);
    // Filled in before CreateSessionManager, which passes the options on. A sub-model without an
    // end video gives two empty addresses.
    _experienceOptions = {.AssemblyVideoUrl = endVideo ? endVideo->Url : "",
                          .AssemblyVideoCoverUrl = endVideo ? endVideo->CoverUrl : ""};

    TimelineContext& context = *subModelData->TimelineContext;
    // The padding goes in before the cameras are recalculated, so that the new framing leaves room
    // for the panels.
    if (context.StepCameraProcessor) context.StepCameraProcessor->UpdatePadding(GetCameraOffsets());
    context.RecalculateCameraData(0, 0);
    CreateSessionManager(&context);
    SendDiagnosticEvents(subModelData->SubModelInfo, "");
    // Waits for the server's answer to the idle state before LoadingFinished starts to work
    // through the held messages.
    co_await _connectionManager->SendIdleBuilderAndWaitForResponse();
    LoadingFinished(isNewSession);
}

Task<> VarnelExperience::WaitForHistory() {
    // Ends well only when the history is marked up to date. The request's success callback is left
    // empty, so an answer after 3 s that does not set that mark keeps the wait going, up to the 20
    // s of HISTORY_TIME. A failed request, such as one without a connection, ends it on the next
    // check.
    IBuildHistoryRequestHandler& history = _connectionManager->BuildHistoryRequestHandler();
    // A failed request ends the wait with its kind, so that the builder sees the failure at once.
    auto failure = std::make_shared<std::optional<RequestFailure>>();
    // The lambda shares ownership of the result because it can run after this coroutine has ended:
    // a stopped request reports its cancel only on a later frame.
    history.RequestAsync({}, [failure](RequestFailure what) { *failure = what; }, false);
    const Task<> upToDate = WaitUntil(
        Bind(this,
             [this, failure] {
                 return failure->has_value() || _connectionManager->BuildHistoryRequestHandler().HistoryIsUpToDate;
             }),
        LoadingToken());
    // Three outcomes are told apart below: no exception, the time limit, or something else such as
    // the builder's cancel.
    const std::exception_ptr waited = co_await upToDate.WithTimeout(HISTORY_TIME).Settled();
    const bool ranOut = ExceptionAs<TimeoutException>(waited) != nullptr;
    // The limit also cancels the loading token, so other work that hangs on it stops. StartSession
    // makes a new source afterwards.
    if (ranOut && CancellationTokenSource) CancellationTokenSource->Cancel();
    // A start cut short leaves no question behind: the next start would be refused as "already requesting".
    if (waited && history.IsWaitingForResponse()) history.ForceStopRequest();
    // A history that did not come in time failed as a question that its server did not answer.
    if (ranOut) *failure = RequestFailure::Timeout;
    // A cancel goes on unchanged, so that no popup is shown for it. A wait that ran out does not
    // leave as a TimeoutException: it becomes a BuildHistoryFailure of kind Timeout, for which
    // HandleLoadFailException has its own words.
    if (waited && !ranOut) std::rethrow_exception(waited);
    if (*failure) {
        TavoLogger::LogWarning(LOADERS, "The step history did not come: {0}", ReasonOf(**failure));
        throw BuildHistoryFailure(**failure);
    }
}

void VarnelExperience::ShowBoxImage() {
    // A product without a picture leaves the loading screen as it is.
    if (TextureAsset* box = _varnelSkuDataLoader->GetBoxImage(); box && box->Texture)
        _varnelLoadingScreen->SetBoxImage(box->Texture);
}

void VarnelExperience::LoadingFinished(bool isNewSession) {
    CleanupLauncherAgent();
    // Holding is switched off before the queued build steps are worked through. The queued session
    // and generic events wait longer, until the session manager calls back, so that they meet
    // views that exist.
    _connectionManager->SetSessionQueueMessages(false);
    _connectionManager->SetQueueBuildMessages(false);
    _connectionManager->TriggerOnLoadingDone();
    _connectionManager->ProcessBuildStepQueue();
    // The loading screen stays until the first view of the building phase is in: the hub draws its model only once the
    // server has told which sub-builds are finished, and until then the screen would show the bare 3D view's gradient.
    // Without a session the session manager brings no view in.
    ISessionManagerControl* sessionManager = _sessionManager.Get();
    const bool bringsAView = sessionManager && _connectionManager->Session();
    if (sessionManager)
        sessionManager->LoadingFinished(isNewSession, Bind(this, [this] {
                                            _connectionManager->ProcessSessionEventsQueue();
                                            _connectionManager->ProcessGenericEventsQueue();
                                            HideLoadingScreen(false, [] {});
                                        }));
    // With no view on its way the callback above cannot be counted on to hide the screen, so it is
    // hidden here.
    if (!bringsAView) HideLoadingScreen(false, [] {});
    // The two flags change together at the very end. From here the session manager, where there is
    // one, is what blocks another start, and the reconnect handler sees that the device is
    // building.
    _sessionLoading = false;
    _isInBuildingExperience = true;
}

void VarnelExperience::CreateSessionManager(TimelineContext* timelineContext) {
    const Ref<ISessionManagerControl> sessionManager = ControlFactory->Create<ISessionManagerControl>(
        SessionManagerCreateOptions{
            .FranchiseManager = _varnelSkuDataLoader->GetFranchiseManager(),
            .AppSettings = AppSettings,
            .ConnectionManager = _connectionManager.Get(),
            .SkuDataLoader = _varnelSkuDataLoader.Get(),
            .AppSettingsController = PlatformAppSettingsController,
            .ExperienceOptions = _experienceOptions,
            .LocalizationService = LocalizationService,
            .PopupManager = PopupManager.Get(),
            .LocalServerController = _parts.LocalServerController.Get(),
            .VarnelDebugPanelControl = _varnelDebugPanel,
            .SafeZoneNaturalScaleSettings = SafeZoneNaturalScaleSettings,
            .SkuInfo = _varnelSkuDataLoader->GetSkuInfo(),
            .SubModelInfo = _varnelSkuDataLoader->GetSubModelInfo(GetSubModelVxId()),
            .TimelineContext = timelineContext,
            .UISortingManager = UISortingManager,
            .OldScalingRootCanvas = ExperienceRootCanvas,
            .NaturalScaleRootCanvas = ExperienceNaturalScaleRootCanvas,
            .VarnelSettingsController = _parts.SettingsController.Get(),
            .BaseCustomerSupportUrl = CustomerSupportUrl(),
            .VarnelConfiguration = _parts.Configuration.Get(),
        },
        SortOrderArgument::Bellow(PopupManager->GetUIPresentationSortOrder()), ExperienceNaturalScaleRootCanvas);
    // Without a control the members stay empty, and the code that uses them checks for that; the
    // reconnect handler is then given none either.
    if (!sessionManager) return;
    // One member keeps the control alive, the other is the handle that the rest of the code reads.
    // Teardown has to clear both, as OnSubModelLoadingFailed and Dispose do.
    _sessionManagerRef = sessionManager;
    _sessionManager = sessionManager;
    _reconnectHandler->SetSessionManager(_sessionManager);
}

std::string VarnelExperience::CustomerSupportUrl() const {
    const ConfigurationAccessor* configuration = _parts.ConfigurationAccessor.Get();
    // Each link of the chain may be missing, and the address is then empty.
    const QudaAssetProvider* provider = configuration ? configuration->Provider.Get() : nullptr;
    return provider && provider->QudaEndpoints() ? provider->QudaEndpoints()->CustomerSupportUrl() : "";
}

void VarnelExperience::SendDiagnosticEvents(SubModelInfo* subModel, const std::string& pathName) {
    // Each value is sent through Notify as an event of its own, so it takes the same way as any
    // other event. The sub-model is read without a check and must not be null.
    const auto raise = [this](std::string name, std::string value) {
        DiagnosticsUpdatedEventArgument diagnostics(std::move(name), std::move(value));
        Notify(diagnostics);
    };
    raise(DebugConstants::BI_ID, subModel->VxId);
    raise(DebugConstants::BI_Platform, subModel->TargetPlatform);
    raise(DebugConstants::BI_LastModifiedDate, subModel->LastModifiedDate);
    raise(DebugConstants::BI_Maturity, subModel->Maturity);
    raise(DebugConstants::BI_CurrentPath, pathName);
    std::vector<const MekLib::VisibilityRange*> ranges;
    if (const auto experience = subModel->BuildingExperience(); experience && !experience->BuildingInstructions.empty())
        for (const MekLib::VisibilityRange& range : experience->BuildingInstructions.front()->VisibilityRanges)
            ranges.push_back(&range);
    DebugValidateVisibilityRangesArgument validate(std::move(ranges));
    Notify(validate);
    raise(DebugConstants::BI_SkuId, GetSku());
    const std::shared_ptr<Session> session = _connectionManager->Session();
    raise(DebugConstants::BI_Revision, session ? session->Revision : "");
}

// Sorts a failure into three ways out: a cancel runs `onConfirm` at once and shows nothing, an
// unsupported device gets its own popup, and the rest goes to HandleLoadFailException. The caller
// decides through `onConfirm` where the builder ends up, at the exit or at a new launcher.
void VarnelExperience::OnQudaLoadFailed(std::exception_ptr exception, Action<> onConfirm) {
    SetScreenRefreshEventArgument refresh(ScreenRefreshRate::Full);
    Notify(refresh);
    // Cleared on every way out, since Notify would otherwise refuse the next start as one that is
    // still loading.
    _sessionLoading = false;
    if (ExceptionAs<OperationCanceledException>(exception)) {
        Log::Info("Start experience was cancelled!");
        // The co-building loading screen is left standing here; after a failed start it goes when
        // the new launcher is shown.
        LoadingScreen->Hide();
        if (onConfirm) onConfirm();
        return;
    }
    if (ExceptionAs<DeviceNotCompatibleException>(exception)) {
        Log::Info("Device not compatible!");
        HideLoadingScreen(false, [] {});
        PopupArguments popup;
        popup.PopupName = DEVICE_POPUP;
        // The way back runs only when the builder presses the button, so the popup stays readable
        // until then.
        popup.OnPrimaryButtonClicked = onConfirm;
        popup.CustomPopupData =
            CustomPopupData{.Description = LocalizationService->GetString("Error/MissingSKU/Title") + "\n\n" +
                                           LocalizationService->GetString("Error/TryAnotherDevice")};
        PopupManager->ShowPopup(popup);
        return;
    }
    HideLoadingScreen(false, [] {});
    HandleLoadFailException(exception, Bind(this,
                                            [this, onConfirm] {
                                                // HandleLoadFailException has dropped the source by
                                                // the time this runs. A new one must be in place
                                                // before `onConfirm`, which may open the launcher
                                                // for another try.
                                                CancellationTokenSource.emplace();
                                                LoadingScreen->Hide();
                                                if (onConfirm) onConfirm();
                                            }))
        .Forget();
}

Task<> VarnelExperience::HandleLoadFailException(std::exception_ptr exception, Action<> onLoadFailed) {
    // Nothing is loading while the popup stands, so the source is dropped; the callback from
    // OnQudaLoadFailed brings a new one.
    CancellationTokenSource.reset();
    // These kinds go to the shared handler, which picks the popup from the exception. A null
    // exception is not listed and ends in the general popup below.
    const bool listed =
        exception &&
        (ExceptionAs<RequestOperatorException>(exception) || ExceptionAs<MekLib::VersionException>(exception) ||
         ExceptionAs<FormatException>(exception) || ExceptionAs<PlatformLoadingException>(exception));
    if (listed) return ExceptionHandler->ProcessLoadException(exception, std::move(onLoadFailed));
    // With no popup to confirm, the way back is run at once; otherwise the builder would be left
    // without a screen to go on from.
    if (!PopupManager) {
        if (onLoadFailed) onLoadFailed();
        return {};
    }
    // The instructions had loaded when the step history failed to come: the popup says what did happen.
    const std::string failedPopup = PlatformLoadingException::SkuLoadFailedException().PopUpId;
    const auto* history = ExceptionAs<BuildHistoryFailure>(exception);
    if (!history) return ExceptionHandler->ShowPopUp(failedPopup, std::move(onLoadFailed));
    if (history->What == RequestFailure::Unreadable)
        return ExceptionHandler->ShowPopUp(UNREADABLE_ANSWER_POPUP, std::move(onLoadFailed));
    // The general popup with its description replaced. A history that timed out, for example,
    // comes here with the words for a server that did not answer.
    return ExceptionHandler->ShowPopUp(failedPopup, std::move(onLoadFailed),
                                       LocalizationService->GetString(HISTORY_FAILURE_DESCRIPTION));
}

// Undoes what a start had set up so far and shows a new launcher. The start may have failed at any
// point, so each part is checked for before it is taken down.
void VarnelExperience::OnSubModelLoadingFailed() {
    _isInBuildingExperience = false;
    // Back to the launcher's orientation: StartSession had turned phones to landscape.
    SetOrientation(DisplayUtility::IsTablet());
    if (_connectionManager) {
        _connectionManager->SetSessionQueueMessages(false);
        _connectionManager->SetQueueBuildMessages(false);
        // The disconnect leaves the party that the start was for: the home screen offers no way back into it.
        if (_connectionManager->IsConnected() && _connectionManager->IsInSession()) ForgetTheParty();
        // Comes after the party is forgotten, because that step looks at the session, which a
        // disconnect may end.
        if (_connectionManager->IsConnected()) _connectionManager->DoDisconnect();
    }
    // Taken out of the member before it is disposed, so that nothing finds a half-disposed manager
    // there. Clearing `_sessionManager` below also lifts the guard in Notify that refuses a new
    // start.
    if (const Ref<ISessionManagerControl> sessionManager = std::exchange(_sessionManagerRef, nullptr))
        sessionManager->Dispose();
    _sessionManager = nullptr;
    if (_reconnectHandler) _reconnectHandler->SetSessionManager(nullptr);
    CleanupLauncherAgent();
    // This launcher does not make covers again. It is created after the cleanup, so two launchers
    // do not stand side by side.
    CreateLauncherAgent(false);
    _launcher->Show(Bind(this, [this] { HideLoadingScreen(false, [] {}); }));
}

Task<> VarnelExperience::OnExperienceExitEnd() {
    // The member is emptied before the wait, so a second call does not close the connection twice,
    // while the local reference keeps it alive until it has closed. The base class ends the exit
    // only after that.
    if (const Ref<WebSocketConnection> connection = std::exchange(_webSocketConnection, nullptr))
        co_await connection->DisposeAsync();
    co_await BaseQudaExperience::OnExperienceExitEnd();
}

void VarnelExperience::Dispose() {
    // Lets a repeated call pass without effect.
    if (IsDisposed()) return;
    // Goes first, because the handler works with the popup manager and the connection manager that
    // are disposed below. Its end is not awaited, since this method cannot suspend.
    if (const Ref<ReconnectHandler> reconnects = std::exchange(_reconnectHandler, nullptr))
        reconnects->DisposeAsync().Forget();
    if (PopupManager) PopupManager->Dispose();
    _isInBuildingExperience = false;
    // The session manager was given raw pointers to the connection manager and the loader, so it
    // is disposed before both of them.
    if (const Ref<ISessionManagerControl> sessionManager = std::exchange(_sessionManagerRef, nullptr))
        sessionManager->Dispose();
    BaseQudaExperience::Dispose();
    if (_connectionManager) _connectionManager->Dispose();
    if (_varnelSkuDataLoader) _varnelSkuDataLoader->Dispose();
    _sessionManager = nullptr;
}

} // namespace QudaPlatform::CoBuilding
