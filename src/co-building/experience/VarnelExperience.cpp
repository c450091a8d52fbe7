#include "co-building/experience/VarnelExperience.h"

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/popups/IPopupManagerControl.h"
#include "cache/DataDiskCache.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/ReconnectHandler.h"
#include "co-building/connection/Session.h"
#include "co-building/connection/WebSocketConnection.h"
#include "co-building/experience/SkuOptionsService.h"
#include "co-building/experience/VarnelAgentFactory.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/loading/VarnelLoadUtils.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelConfiguration.h"
#include "co-building/manager/VarnelEndpoints.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/ISnackbarControl.h"
#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "co-building/ui/VarnelFranchiseData.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/ConfigurationLoader.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "content/providers/QudaAssetProvider.h"
#include "content/quality/QualityManager.h"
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

const OrientationManager::Orientations LANDSCAPE{LandscapeLeft, LandscapeRight};
const OrientationManager::Orientations PORTRAIT{Portrait};

constexpr auto LOCALIZATION_SOURCE = "Varnel";
constexpr auto LAUNCHER_CONTEXT = "Varnel - Launcher";
constexpr auto TOGGLE_PANEL_BUTTON = "//TogglePanelButton";
constexpr auto BUILDER_NAME = "Builder";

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

const VarnelExperienceFactory::Registration EXPERIENCE(
    [](const VarnelExperienceParts& parts) -> Ref<BaseQudaExperience> { return Make<VarnelExperience>(parts); });

} // namespace

VarnelExperience::VarnelExperience(VarnelExperienceParts parts)
    : BaseQudaExperience(parts.Setup), _parts(std::move(parts)), _varnelIdentityHandler(_parts.IdentityHandler) {}

VarnelExperience::~VarnelExperience() = default;

void VarnelExperience::Construct() {
    BaseQudaExperience::Construct();
    const VarnelExperienceLoadArgs& args = _parts.LoadArgs;
    LocalizationService->AddSource(LOCALIZATION_SOURCE);
    _skuOptionsService = Make<SkuOptionsService>(args.SkuId, "", "");
    RememberLaunchedSession();
    QualityManager::OverrideQualityTier = OverrideTierFor(AppSettings->SrpGraphicsTierOverride);
    _varnelLoadUtils = Make<VarnelLoadUtils>(_parts.ApiClient);

    CreateWebSocketConnection();
    CreateConnectionManager();
    GenerateAgents();
    CreateReconnectHandler();

    if (_parts.ConfigurationAccessor && _parts.ConfigurationAccessor->Provider)
        _parts.ConfigurationAccessor->Provider->LoadEnrichmentFromResources = args.LoadEnrichmentFromResources;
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
    const VarnelExperienceLoadArgs& args = _parts.LoadArgs;
    if (!args.SessionId.empty() && !args.SkuId.empty())
        _parts.SettingsController->AddSession(args.SkuId, args.SessionId);
    if (args.ResetSession && !args.SkuId.empty()) _parts.SettingsController->RemoveSession(args.SkuId);
}

void VarnelExperience::CreateWebSocketConnection() {
    Callback<Ref<IWebSocket>()> socketFactory;
    if (const Ref<ILocalServerController> localServer = _parts.LocalServerController) {
        if (!_varnelIdentityHandler.As<NoTavoIdIdentityHandler>())
            _varnelIdentityHandler = Make<NoTavoIdIdentityHandler>(BUILDER_NAME);
        socketFactory = Bind(localServer.Get(), &ILocalServerController::GenerateWebSocketProxy);
    }
    if (_parts.LoadArgs.VarnelServiceBackend == ServiceBackend::PROTECTED) {
        _varnelIdentityHandler->UseApiBackendKey = _varnelIdentityHandler->DisableTavoId = true;
        if (_varnelIdentityHandler->GetApiBackendKey().empty()) {
            _varnelIdentityHandler->UseApiBackendKey = _varnelIdentityHandler->DisableTavoId = false;
            Log::Error("The protected co-building backend needs a backend API key, and none is set.");
        }
    }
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
    const auto onSession = Bind(this, &VarnelExperience::OnSessionMessage);
    const auto onError = Bind(this, &VarnelExperience::OnConnectionError);
    _connectionManager->OnSessionMessage -= onSession;
    _connectionManager->OnSessionMessage += onSession;
    _connectionManager->OnErrorEvent -= onError;
    _connectionManager->OnErrorEvent += onError;
}

void VarnelExperience::CreateReconnectHandler() {
    _reconnectHandler =
        Make<ReconnectHandler>(_connectionManager, PopupManager, Bind(this, &VarnelExperience::ExitBuildExperience));
    _reconnectHandler->SetIsInBuildingExperience(Bind(this, [this] { return _isInBuildingExperience; }));
}

Ref<AudioLibraryManager> VarnelExperience::CreateAudioLibrary() {
    const Ref<AudioLibraryManager> library = BaseQudaExperience::CreateAudioLibrary();
    if (const Ref<QudaPlatform::AudioLibrary> overrides =
            Resources::Load<QudaPlatform::AudioLibrary>(AudioLibrary::VARNEL))
        library->ApplyOverrides(overrides->ToDictionary());
    return library;
}

Ref<OrientationManager> VarnelExperience::CreateOrientationManager() {
    return Make<QudaPlatform::OrientationManager>(PORTRAIT, LANDSCAPE);
}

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
    BaseQudaExperience::GenerateAgents();
    _varnelLoadingScreen = ControlFactory->Create<IVarnelLoadingScreenControl>(
        SortOrderArgument::Bellow(PopupManager->GetUIPresentationSortOrder()), ExperienceNaturalScaleRootCanvas);
    _snackbar = ControlFactory->Create<ISnackbarControl>(CreateSnackbarOptions{}, SortOrderArgument::Top(),
                                                         ExperienceNaturalScaleRootCanvas);
    _snackbar->SetSafeZoneSettings(SafeZoneNaturalScaleSettings);
}

Task<bool> VarnelExperience::CheckDeviceSupportAndShowPopup() {
    QualityManager::PreventEvaluationToUnsupportedTier = true;
    return BaseQudaExperience::CheckDeviceSupportAndShowPopup();
}

Vector4 VarnelExperience::GetCameraOffsets() const {
    return {ElementOverviewPresentation::GetCameraPadding(),
            StepNavigationPresentation::GetCameraPadding(ProgressVisuals::None), 0,
            MultiBuildPreviewPresentation::GetCameraPadding()};
}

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
    RaiseHideLoadingScreenEvent(false);
}

Task<> VarnelExperience::DoStartExperience() {
    LoadingScreen->Hide();
    const auto progress = Make<SubscribableProgress<float>>();
    ShowLoadingScreen(progress, true, false, [] {});
    RaiseOnExperienceStartEvent();
    co_await OrientationManager->WaitForRefreshed();
    // Phones show the launcher in portrait.
    SetOrientation(DisplayUtility::IsTablet());
    co_await OrientationManager->WaitForRefreshed();

    bool needsCovers = false;
    if (!_parts.LoadArgs.SkuId.empty()) {
        if (!co_await LoadProductInfo(progress)) co_return;
        const auto subModels = _varnelSkuDataLoader->GetAllSubModels();
        needsCovers = subModels && subModels->size() > 1 && AnySubModelLacksItsCover();
    }

    CreateLauncherAgent(needsCovers);
    _launcher->Show(Bind(this, &VarnelExperience::OnLauncherShown));
    TrackingService->SetContext(std::make_shared<ExperienceContext>(LAUNCHER_CONTEXT, ""));
    if (SceneObject* toggle = SceneObject::Find(TOGGLE_PANEL_BUTTON)) toggle->SetActive(false);
}

Task<bool> VarnelExperience::LoadProductInfo(Ref<SubscribableProgress<float>> progress) {
    _productInfoFailed = false;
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
    if (!theme) return;
    ApplyCustomizations(*theme);
    if (const auto& layer = theme->IdentityColors().Layer) _varnelLoadingScreen->SetColor(layer->DarkColor());
}

void VarnelExperience::OnProductInfoFailed(std::exception_ptr failure) {
    _productInfoFailed = true;
    HandleLoadFailException(std::move(failure), Bind(this,
                                                     [this] {
                                                         ExitExperienceEventArgument exit;
                                                         Notify(exit);
                                                     }))
        .Forget();
}

bool VarnelExperience::AnySubModelLacksItsCover() const {
    DataDiskCache& cache = DataDiskCache::Instance();
    for (const Ref<SubModelInfo>& subModel :
         _varnelSkuDataLoader->GetAllSubModels().value_or(std::vector<Ref<SubModelInfo>>{}))
        if (subModel->CoverUrl.empty() || !cache.Exists(subModel->CoverUrl)) return true;
    return false;
}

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
    _launcher = ControlFactory->Create<ILauncherControl>(
        std::move(options), SortOrderArgument::Bellow(_varnelLoadingScreen->GetUIPresentationSortOrder()),
        ExperienceNaturalScaleRootCanvas);
}

void VarnelExperience::CleanupLauncherAgent() {
    const Ref<ILauncherControl> launcher = std::exchange(_launcher, nullptr);
    if (!launcher) return;
    ControlFactory->RemoveChild(launcher.Get());
    launcher->Dispose();
    Resources::ReleaseUnused();
}

std::string VarnelExperience::GetSku() const { return _skuOptionsService->GetSkuData().SkuId; }

void VarnelExperience::Notify(EventArgument& event) {
    if (event.Is<ExitExperienceEventArgument>()) return RequestExperienceExit();
    BaseQudaExperience::Notify(event);
}

void VarnelExperience::ExitBuildExperience() {
    ExitExperienceEventArgument exit;
    Notify(exit);
}

void VarnelExperience::OnSessionMessage(const std::string&, const std::shared_ptr<Session>& session,
                                        const std::shared_ptr<Builder>&) {
    if (session) _skuOptionsService->SetSkuData(session->ProductNumber, session->SubModelId, session->Revision);
}

void VarnelExperience::OnConnectionError(const std::string& errorType) {
    // The launcher answers the errors of the joining phase itself; a disposed experience answers none.
    if (_launcher || !_reconnectHandler) return;
    _reconnectHandler->HandleReconnectErrorEvent(errorType);
}

Task<> VarnelExperience::OnExperienceExitEnd() {
    if (const Ref<WebSocketConnection> connection = std::exchange(_webSocketConnection, nullptr))
        co_await connection->DisposeAsync();
    co_await BaseQudaExperience::OnExperienceExitEnd();
}

void VarnelExperience::Dispose() {
    if (IsDisposed()) return;
    if (const Ref<ReconnectHandler> reconnects = std::exchange(_reconnectHandler, nullptr))
        reconnects->DisposeAsync().Forget();
    if (PopupManager) PopupManager->Dispose();
    _isInBuildingExperience = false;
    BaseQudaExperience::Dispose();
    if (_connectionManager) _connectionManager->Dispose();
    if (_varnelSkuDataLoader) _varnelSkuDataLoader->Dispose();
    _sessionManager = nullptr;
}

} // namespace QudaPlatform::CoBuilding
