/*
 * Lets the host run one experience at a time and reports that experience's events back over the
 * bridge. A launch is read, turned into settings and a manager, and connected to the host's
 * events; it then starts through the device compatibility check, or directly for an exporter run
 * and for a co-building launch without a product. _manager marks the library as busy from then
 * until the exit has ended or the product is found unsupported. A co-building session also sends
 * its progress periodically until it is cancelled. An exit has two steps: a report with the
 * results, then the release of what the launch held.
 */
#include "host/QudaExperience.h"

#include "co-building/manager/ILocalServerController.h"
#include "co-building/manager/VarnelManager.h"
#include "content/device/QudaCompatibility.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/PlatformLoadingException.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "host/HostAdapters.h"
#include "host/VarnelLaunch.h"
#include "host/bridge/NativeBridge.h"
#include "host/bridge/Payloads.h"
#include "host/developer/ExporterLaunch.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "single-user/experience/VanillaExperienceAppSettings.h"
#include "single-user/experience/VanillaManager.h"
#include "single-user/progress/SkuProgressController.h"
#include "single-user/step-view/IScreenshotController.h"
#include "tools/exporter/ScreenshotControllerParameters.h"

namespace QudaPlatform {

using namespace CoBuilding;

namespace {

using enum HostEvent;
using NativeBridge::Send;

template <class Payload>
void SendJson(HostEvent event, const Payload& payload) {
    Send(event, Json::SerializeFields(payload));
}

// Reading into an optional tells the JSON text null apart from a launch object. It is refused with
// a JsonException, so no launch made of default values gets through.
template <class Launch>
Launch ReadLaunch(std::string_view json) {
    const std::optional<Launch> launch = Json::Deserialize<std::optional<Launch>>(json);
    if (!launch) throw JsonException("The launch arguments are null.");
    return *launch;
}

/// The host is the authority on progress: what it hands over replaces what is stored, and nothing deletes it.
void TakeOverProgress(const LaunchArgsVanilla& launch, const std::string& userId) {
    const SkuProgressHelper stored(userId);
    if (launch.QudaProgress.empty()) {
        Log::Info("Progress sent to Vexel via load args is empty - Creating new clean progress for user: " + userId);
        stored.ClearProgress(launch.ProductNumber);
    } else {
        Log::Info("Progress sent to Vexel via load args has existing progress - Overwriting progress for user: " +
                  userId);
        // The text is turned into settings before SetProgress is called, so the stored progress is
        // not touched until the new one has been read.
        stored.SetProgress(SkuProgressSettings::FromJson(launch.QudaProgress), launch.ProductNumber);
    }
}

} // namespace

void QudaExperience::Construct() {
    using enum HostCommand;
    CommandSlots& commands = NativeBridge::Commands();
    commands.Connect<std::string>(OnStartVanillaExperience, Bind(this, &QudaExperience::StartVanillaExperience));
    commands.Connect<std::string>(OnStartVarnelExperience, Bind(this, &QudaExperience::StartVarnelExperience));
    commands.Connect(OnRequestExperienceExit, Bind(this, &QudaExperience::RequestExperienceExit));
    commands.Connect(OnCancelLoading, Bind(this, &QudaExperience::CancelLoading));
}

void QudaExperience::OnDestroy() {
    // The periodic loop uses the co-building manager, so it is cancelled before that manager is
    // destroyed.
    CancelVarnelProgressSync();
    // _manager is emptied before the destruction, so code that runs during it already finds no
    // experience running.
    if (const Ref<BaseQudaManager> manager = std::exchange(_manager, nullptr)) manager->DestroyImmediate();
}

// _manager is set while the compatibility check is still waiting, so a second start is refused
// during loading as well as during play. The start methods call this before they change anything.
void QudaExperience::RequireIdle() const {
    if (_manager) throw InvalidOperationException("An experience cannot start before the previous one has ended.");
}

void QudaExperience::StartVanillaExperience(const std::string& argsJson) {
    Log::Info("ExperienceManager.StartVanillaExperience: " + argsJson);
    RequireIdle();
    const auto launch = ReadLaunch<LaunchArgsVanilla>(argsJson);
    const LoadArgs loadArgs{
        .SkuId = launch.ProductNumber,
        .FranchiseOverride = "None",
        .TavoUserGuid = launch.UserId.empty() ? NIL_USER_ID : launch.UserId,
        .Continue = launch.Continue,
        .Locale = launch.Locale,
    };
    // Takes the id from loadArgs rather than from the launch. With an empty UserId, progress is
    // then stored under NIL_USER_ID, the same id that the manager is given.
    TakeOverProgress(launch, loadArgs.TavoUserGuid);

    const auto appSettings = AppSettingsFor(launch);
    const Ref<VanillaManager> manager = Make<VanillaManager>(loadArgs, appSettings);
    // Connected before the manager is started, so that its first events reach the host too.
    ForwardEvents(*manager, true);
    manager->SkuLoaded += Bind(this, [](const std::string& skuId) { Send(OnSkuLoaded, skuId); });
    manager->SkuProgressUpdated +=
        Bind(this, [](const SkuProgressSettings& progress) { Send(OnSkuProgressUpdated, progress.ToHostJson()); });

    // Set only once the launch has been read and the manager built. An exception before this point
    // leaves the library idle and ready for another launch.
    _manager = manager;
    _currentExperienceType = ExperienceType::VANILLA;
    // The command returns without waiting for the answer. From here on the check decides whether
    // the manager starts or the host is told of an exit.
    CheckQudaCompatibility(manager, {.SkuId = launch.ProductNumber, .Locale = launch.Locale}, appSettings).Forget();
}

void QudaExperience::StartVarnelExperience(const std::string& argsJson) {
    Log::Info("ExperienceManager.StartVarnelExperience: " + argsJson);
    RequireIdle();
    const auto launch = ReadLaunch<LaunchArgsVarnel>(argsJson);
    // Read before anything is made, so that a launch that names no backend starts nothing.
    const VarnelExperienceLoadArgs loadArgs = VarnelLoadArgsFrom(launch, launch.UseLocalServer);

    // Set before the local server is looked for, because ReportExitAtOnce goes through
    // OnExperienceExitBegin, which chooses the form of its report by this type.
    _currentExperienceType = ExperienceType::VARNEL;
    Ref<ILocalServerController> localServer;
    if (launch.UseLocalServer) {
        localServer = LocalServerFactory::Create();
        // A launch that asked to stay offline must not reach the real server instead.
        if (!localServer) {
            Log::Error("This library has no simulated co-building server.");
            return ReportExitAtOnce();
        }
    }

    const auto appSettings = AppSettingsFor(launch.ExitDelay);
    const Ref<VarnelManager> manager = Make<VarnelManager>(loadArgs, appSettings, localServer);
    ForwardEvents(*manager, false);
    manager->ExperienceFirstLoadingDoneEvent += Bind(this, [] { Send(OnExperienceStart); });
    manager->ExperienceSessionJoinedEvent += Bind(this, &QudaExperience::OnVarnelSessionJoined);

    _manager = manager;
    _varnelManager = manager;
    _localServer = localServer;
    _currentProductNumber = launch.ProductNumber;
    // A report sent before the new session is joined must not carry the id of the previous one.
    _currentSessionId.clear();
    // Without a product number there is nothing to ask the compatibility service about, so the
    // manager starts at once.
    if (launch.ProductNumber.empty()) return manager->StartExperienceAsync().Forget();
    CheckQudaCompatibility(manager, {.SkuId = launch.ProductNumber, .Locale = launch.Locale}, appSettings).Forget();
}

void QudaExperience::StartExporterRun(const std::string& settingsName, const std::string& optionWords) {
    Log::Info("ExperienceManager.StartExporterRun: " + settingsName + " " + optionWords);
    RequireIdle();
    std::optional<ScreenshotControllerParameters> stored =
        ScreenshotControllerParameters::LoadScreenshotParameters(settingsName);
    if (!stored) throw ArgumentException("There are no exporter settings named '" + settingsName + "'.");
    const auto parameters = std::make_shared<ScreenshotControllerParameters>(std::move(*stored));
    parameters->LoadAdditionalParameters(optionWords);
    // The run's log reaches the developer through the host's.
    parameters->LogAdbCommand = [](const std::string& line) { Log::Info(line); };

    const auto run = Make<ExporterLaunch>(AppSettingsFor(0));
    run->SetParameters(parameters);
    run->Setup();
    // _manager and _exporterRun are still unset here, so throwing leaves this object idle.
    if (!run->Exporter()->ShouldRun())
        throw InvalidOperationException("The exporter settings '" + settingsName +
                                        "' name no product, or have been run already.");

    VanillaManager& manager = *run->Manager();
    // The run's own exit handler is connected before ForwardEvents adds OnExperienceExitEnd, which
    // lets go of _exporterRun.
    manager.ExperienceExitEndEvent += Bind(run.Get(), &ExporterLaunch::OnExperienceExitEndEvent);
    ForwardEvents(manager, true);
    _manager = &manager;
    _exporterRun = run;
    _currentExperienceType = ExperienceType::VANILLA;
    // Comes last, so that events raised during the start find the fields above filled in. An
    // exporter run does not pass through CheckQudaCompatibility.
    run->Start();
}

void QudaExperience::OnVarnelSessionJoined(const std::string& productId, const std::string& sessionId) {
    // A report needs both ids. When either is missing, the session id and any loop already running
    // stay as they are.
    if (productId.empty() || sessionId.empty()) return;
    _currentSessionId = sessionId;
    // Joining again replaces the loop: the old one is cancelled before a new token source is made,
    // so two loops do not report side by side.
    CancelVarnelProgressSync();
    _progressSync.emplace();
    PeriodicallySaveVarnelProgress(productId, _progressSync->Token()).Forget();
}

// The product id and the token are taken by value because the coroutine goes on after its caller
// has returned; a reference to the caller's string could dangle by then.
Task<> QudaExperience::PeriodicallySaveVarnelProgress(std::string productId, CancellationToken token) {
    const auto interval = std::chrono::milliseconds(VARNEL_PROGRESS_SYNC_INTERVAL_MS);
    // The wait comes before the first report, so the host first hears of progress a minute after
    // joining. Cancellation arrives here as a true result and ends the loop quietly, without an
    // exception.
    if (co_await DelayUnscaled(interval, token).SuppressCancellation()) co_return;
    while (_varnelManager && !token.IsCancellationRequested()) {
        const std::string sku = productId.empty() ? _varnelManager->GetCurrentSku() : productId;
        if (!sku.empty()) {
            // The task is kept in a variable because the wait below only tells whether it was
            // cancelled; the value is then read from Result.
            const Task<float> progress = _varnelManager->GetProgress(sku, token);
            if (co_await progress.SuppressCancellation()) co_return;
            SendJson(OnVNSkuProgressUpdated, VNSkuProgressSettings{progress.Result(), sku, _currentSessionId});
        }
        // The interval is counted from the end of a report, not from its beginning. If GetProgress
        // takes 2 seconds, reports are about 62 seconds apart.
        if (co_await DelayUnscaled(interval, token).SuppressCancellation()) co_return;
    }
}

void QudaExperience::CancelVarnelProgressSync() {
    // The member is emptied before Cancel is called, so code that the cancellation wakes sees no
    // sync in progress. A second call finds nothing and does nothing.
    if (const std::optional<CancellationTokenSource> sync = std::exchange(_progressSync, std::nullopt)) sync->Cancel();
}

std::shared_ptr<VanillaExperienceAppSettings> QudaExperience::AppSettingsFor(int exitDelay) const {
    const auto settings = std::make_shared<VanillaExperienceAppSettings>();
    settings->LoadScenesAdditively = true;
    // A new Guid gives each launch a screen state of its own.
    settings->ScreenState = {"BuildExperience", Guid::NewGuid().ToString()};
    settings->DelayOnExitingExperience = exitDelay;
    settings->TweenSettings.ClearOnExperienceExit = true;

    // Made anew for each launch. Its construction also connects the command that answers URL
    // requests, so the answers go to the handler of the latest launch.
    settings->UrlHandlingProvider = Make<ExperienceUrlHandler>();
    // The settings keep their own photo provider unless the host brings one. The popup provider is
    // assigned even when null, which is why it needs the fallback after it.
    if (_providers.SaveToPhotoLibraryProvider)
        settings->SaveToPhotoLibraryProvider = _providers.SaveToPhotoLibraryProvider;
    settings->DeviceSupportPopupProvider = _providers.DeviceSupportPopupProvider;
    if (!settings->DeviceSupportPopupProvider)
        settings->DeviceSupportPopupProvider = Make<DefaultDeviceSupportPopupProvider>();
    return settings;
}

std::shared_ptr<VanillaExperienceAppSettings> QudaExperience::AppSettingsFor(const LaunchArgsVanilla& launch) const {
    const auto settings = AppSettingsFor(launch.ExitDelay);
    // The co-building mode is not given the host's login.
    if (_providers.TavoAuthHandler) settings->TavoAuthHandler = _providers.TavoAuthHandler;
    // Making the presentation also takes over the host's slider and start button commands, so it
    // is made only for a launch into the previewer.
    if (launch.LaunchIntoModelPreviewer) {
        settings->ExperienceOverwrite = ExperienceOverwrite::ModelPreview;
        settings->ModelPreviewerPresentationOverride =
            RNModelPreviewerPresentation::FromJson(launch.ModelPreviewerPadding);
    }
    return settings;
}

/// All are bound to this object, so that the host hears nothing more once the library is unloaded.
void QudaExperience::ForwardEvents(BaseQudaManager& manager, bool announceStart) {
    if (announceStart) manager.ExperienceStartEvent += Bind(this, [] { Send(OnExperienceStart); });
    manager.ExperienceExitBeginEvent += Bind(this, &QudaExperience::OnExperienceExitBegin);
    manager.ExperienceExitEndEvent += Bind(this, &QudaExperience::OnExperienceExitEnd);
    // Sent as two separate JSON texts, the event and then its contexts, rather than as one object
    // through SendJson.
    manager.TrackEvent += Bind(
        this, [](const TrackingEvent& event) { Send({OnTrackingEvent, event.EventJson(), event.ContextsJson()}); });
    manager.UserSettingsUpdated +=
        Bind(this, [](const PlatformUserSettings& settings) { SendJson(OnUserSettingsUpdated, settings); });

    manager.LoadingProgressEvent +=
        Bind(this, [](float progress) { SendJson(OnLoadingProgress, LoadProgressEvent{progress}); });
    manager.ShowLoadingScreenEvent += Bind(this, [](bool immediate, ProgressIndicatorType indicator) {
        SendJson(OnShowLoadingScreen, ShowLoadingScreenEvent{immediate, indicator});
    });
    manager.HideLoadingScreenEvent +=
        Bind(this, [](bool immediate) { SendJson(OnHideLoadingScreen, HideLoadingScreenEvent{immediate}); });
    manager.LoadingScreenProductIdEvent += Bind(
        this, [](const std::string& id) { SendJson(OnSetLoadingScreenProductId, LoadingScreenSetProductIdEvent{id}); });
    manager.RaiseLoadingErrorEvent +=
        Bind(this, [](const std::string& title, const std::string& description, const std::string& id) {
            SendJson(OnLoadingError, LoadingErrorEvent{title, description, id});
        });
}

// Holds its own reference to the manager, which therefore outlives the waits even if _manager is
// dropped in the meantime.
Task<> QudaExperience::CheckQudaCompatibility(Ref<BaseQudaManager> manager, LoadArgs query,
                                              std::shared_ptr<QudaAppSettings> appSettings) {
    const Task<QudaCompatibility> compatibility = QudaInterface::GetQudaCompatibility(query, appSettings);
    // Settled hands a failure back as a value instead of throwing it, so the failure can be passed
    // on to the start below.
    const std::exception_ptr failure = co_await compatibility.Settled();
    // The exit may have been requested while the answer was on its way, and a manager that is
    // leaving must not be started. The check is repeated after the second wait for the same
    // reason.
    if (manager->WasExitRequested()) co_return;
    if (failure) {
        Log::Exception(failure);
        // Nothing of the product starts without the answer, but the start tells the child why, over its loading
        // screen: that they are offline, or else that the service's documents could not be loaded.
        const bool isOnline = co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, {});
        if (manager->WasExitRequested()) co_return;
        co_return manager
            ->StartExperienceAsync(isOnline ? failure
                                            : std::make_exception_ptr(PlatformLoadingException::NoInternetException()))
            .Forget();
    }

    // A query without a product keeps the answer of an earlier launch, which is false if there has
    // been none.
    if (!query.SkuId.empty()) _qudaCompatible = compatibility.Result().IsSkuCompatible(query.SkuId);
    if (!_qudaCompatible) {
        Log::Info("QUDA build experience is not supported for sku: " + query.SkuId + " on this device.");
        // Dropped before the host is told, so that a host which reacts by starting another product
        // gets past RequireIdle.
        _manager = nullptr;
        co_return SendJson(OnExitQuda, ExperienceExitEndArgs{.skuId = query.SkuId, .isQudaSupported = false});
    }
    Log::Info("QUDA build experiences is supported for sku: " + query.SkuId + " on this device.");
    manager->StartExperienceAsync().Forget();
}

IDebugRequestHandler* QudaExperience::DebugRequestHandler() const { return _manager.Get(); }

void QudaExperience::RequestExperienceExit() {
    Log::Info("Request experience exit");
    // With a manager, the exit events come from the manager itself. Without one, a request after
    // an earlier launch is still answered with both events, while a request before any launch is
    // ignored.
    if (_manager)
        _manager->RequestExperienceExit();
    else if (_currentExperienceType != ExperienceType::NONE)
        ReportExitAtOnce();
}

void QudaExperience::CancelLoading() {
    if (_manager) _manager->CancelLoading();
}

Task<> QudaExperience::OnExperienceExitBegin(ExitExperienceArguments arguments) {
    if (_currentExperienceType != ExperienceType::VARNEL) {
        SendJson(OnExitQuda,
                 ExperienceExitEndArgs{.experienceType = "QUDA", .npsUrl = arguments.NpsUrl, .skuId = arguments.Sku});
        co_return;
    }
    // The product named at the exit takes the place of the launch's for the final progress query.
    // When the exit names none, the earlier number is used.
    if (!arguments.Sku.empty()) _currentProductNumber = arguments.Sku;
    // Stops the loop before the final query, so that no new periodic report is begun while the
    // exit is being reported.
    CancelVarnelProgressSync();
    ExperienceExitEndArgs report{.experienceType = "Varnel"};
    // The local reference keeps the manager alive during the wait for its progress, even if
    // OnExperienceExitEnd clears the member meanwhile. Without a manager, the report carries only
    // the experience type.
    if (const Ref<VarnelManager> manager = _varnelManager) {
        report = {.experienceType = "Varnel",
                  .npsUrl = arguments.NpsUrl,
                  .vnProgress = co_await manager->GetProgress(_currentProductNumber, {}),
                  .skuId = arguments.Sku,
                  .sessionId = _currentSessionId};
    }
    SendJson(OnExitQuda, report);
}

Task<> QudaExperience::OnExperienceExitEnd() {
    // Everything is released before the event is sent, so that a host which answers it with a new
    // launch finds the library idle.
    _manager = nullptr;
    _varnelManager = nullptr;
    _exporterRun = nullptr;
    if (const Ref<ILocalServerController> server = std::exchange(_localServer, nullptr)) server->Dispose();
    // The qualified name is needed because this method has the same name as the event and would
    // hide it.
    Send(HostEvent::OnExperienceExitEnd);
    return {};
}

/// With nothing to tear down, a host that waits for the exit events still gets them.
void QudaExperience::ReportExitAtOnce() {
    // The arguments are empty, so the report names no product. Without a co-building manager there
    // is no progress to wait for, and OnExitQuda goes out ahead of the end event.
    OnExperienceExitBegin({});
    OnExperienceExitEnd();
}

} // namespace QudaPlatform
