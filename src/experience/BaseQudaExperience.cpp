/*
 * Builds the shared services of one running experience, routes the events and debug requests that
 * reach its root, and takes everything down again. Construct makes the services in the order of
 * their dependencies; GenerateAgents then puts the popup manager and the loading screen on the
 * canvases, and the mode's own start flow runs from StartExperience. Events that climb the agent
 * tree end in Notify, which passes them to the agent factory, the popups, tracking, the debug
 * panel or a host provider. Dispose undoes the subscriptions to static events and releases the
 * services in a fixed order, whether or not Construct got to its end.
 */
#include "experience/BaseQudaExperience.h"

#include "agents/debug-panel/IDebugPanelControl.h"
#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/quality/AssetRuntimeProcessor.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Wait.h"
#include "engine/graphics/Sprite.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "engine/text/Strings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "experience/BaseExceptionHandler.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/AudioManager.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/localization/LocalizationService.h"
#include "services/settings/DebugSettingsController.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingEventFactory.h"
#include "services/tracking/TrackingEvents.h"
#include "ui-kit/accessibility/AccessibilityFacade.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/display/NativeDeviceConstantPixelScaler.h"
#include "ui-kit/display/OrientationManager.h"
#include "ui-kit/display/SafeZones.h"
#include "visualizer/figure/TokkelinResourceProvider.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

// A cap, not a target: a faster display is still driven at this rate. It is also the fallback when
// the display reports a rate below 1.
constexpr int HIGHEST_FRAME_RATE = 60;

/// An overlay on which one unit is one point.
void BuildRootCanvas(SceneObject& root) {
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
    root.AddComponent<NativeDeviceConstantPixelScaler>();
}

const RegisteredTemplate BASE_CANVAS{"Experience/BaseCanvas", BuildRootCanvas};

const Resource<SafeZoneSettings> NATURAL_SCALE_SAFE_ZONES("Configs/NaturalScaleSafeZoneSettings", [] {
    constexpr int MARGIN = 16;
    return Make<SafeZoneSettings>(SafeZoneMargins{MARGIN, MARGIN, MARGIN, MARGIN});
});

// The function itself, not its result, goes into the device context in CreateTracking, so the tier
// need not be settled when tracking is set up.
std::string GraphicsTierName() { return ToFriendlyString(QualityManager::MakeInstance().TargetQualityTier()); }

/// The teardown may meet an experience whose construction failed halfway, and must get past a part that fails.
template <class... Parts>
void DisposeEach(const Parts&... parts) {
    (Guarded([&] {
         // The null check covers a service that was not yet made. The fold runs from left to
         // right, so the order of the arguments is the order of disposal, and each part has its
         // own guard so that a throw skips nothing after it.
         if (parts) parts->Dispose();
     }),
     ...);
}

} // namespace

// Only stores the setup. The services wait for Construct because it calls virtual factories, and a
// call from this constructor would not reach a mode's overrides.
BaseQudaExperience::BaseQudaExperience(ExperienceSetup setup) : ExperienceSetup(std::move(setup)) {}

// The order matters: the container comes before whatever binds into it, audio before the resource
// provider that takes the audio manager, and all services before the agent factory, which is
// handed them as they are at that moment. A mode's GenerateAgents needs the canvases and the
// control factory made at the end.
void BaseQudaExperience::Construct() {
    if (!AbTestFramework) AbTestFramework = Make<NoAbTestFramework>();
    if (!FranchiseManager) FranchiseManager = Make<QudaPlatform::FranchiseManager>();
    Container = Make<DependencyContainer>();
    _assetRuntimeProcessor = Make<AssetRuntimeProcessor>();
    InitTweening();

    ExceptionHandler = GenerateExceptionHandler();
    // The handler has no way to the host of its own; its report is passed on here. It gets its
    // popup manager later, in CreatePopUpManager.
    ExceptionHandler->RaiseLoadingErrorEvent +=
        Bind(this, [this](const std::string& title, const std::string& description, const std::string& id) {
            RaiseLoadingErrorEvent(title, description, id);
        });

    CreateAudio();
    CreateTracking();
    Container->Bind<HelpFeaturesFakeDoorTracker>(Make<HelpFeaturesFakeDoorTracker>());
    Container->Bind<ITokkelinResourceProvider>(Make<StaticResourceProvider>(AudioManager));
    UISortingManager = Make<QudaPlatform::UISortingManager>();
    CreateRefreshRateManager();
    OrientationManager = CreateOrientationManager();

    LocalizationService = Make<VexelLocalizationService>();
    // Set before the service is bound, so that whoever resolves it from the container finds the
    // launch's locale already chosen.
    LocalizationService->SetCurrentLocale(LoadArgs.Locale);
    Container->Bind<ILocalizationService>(LocalizationService);
    // Has to come before the agent factory, which takes both settings controllers.
    CreateSettings();

    _agentFactory = GenerateAgentFactory({
        .Presentations = Make<PresentationFactory>(nullptr, UISortingManager, HighRefreshRateManager,
                                                   LocalizationService, OrientationManager),
        .AudioManager = AudioManager,
        .PlatformAppSettingsController = PlatformAppSettingsController,
        .DebugSettingsController = DebugSettingsController,
        .WexaService = LoadArgs.QudaWexaService,
        .LocalizationService = LocalizationService,
        .Container = Container,
        .AbTestFramework = AbTestFramework,
    });
    CreateCanvases();
    // From here on LoadingToken gives a token that Dispose can cancel.
    CancellationTokenSource.emplace();

    // Needs both the audio manager and the loaded settings; the stored choices are applied before
    // any agent can play a sound.
    AudioManager->SetMusicEnabled(PlatformAppSettingsController->GetMusicStatus());
    AudioManager->SetSfxEnabled(PlatformAppSettingsController->GetSfxStatus());
    SetupAccessibility();
    // Made last. When a control is asked for through an event, Notify passes the request to the
    // agent factory, which therefore has to exist by then.
    ControlFactory = Make<QudaPlatform::ControlFactory>(this, this);
}

// The call names no owner, so it ends whatever tweens are still running when the experience is
// built. A mode that has to keep some overrides this.
void BaseQudaExperience::InitTweening() { Tweens::KillAll(); }

Ref<BaseExceptionHandler> BaseQudaExperience::GenerateExceptionHandler() { return Make<BaseExceptionHandler>(); }

void BaseQudaExperience::CreateAudio() {
    AudioLibrary = CreateAudioLibrary();
    AudioManager = Make<QudaPlatform::AudioManager>();
    // The library is set before the button sounds are created on top of this manager.
    AudioManager->SetAudioLibrary(AudioLibrary);
    _buttonSounds = Make<ConfigurableButtonEventsHandler>(AudioManager);
}

// A missing library does not stop the start: the experience gets a manager with no library asset
// behind it, and a warning in the log.
Ref<AudioLibraryManager> BaseQudaExperience::CreateAudioLibrary() {
    if (const auto library = Resources::Load<QudaPlatform::AudioLibrary>(AudioLibrary::PLATFORM))
        return library->CreateManager();
    TavoLogger::LogWarning(QudaPlatformLogCategories::Audio,
                           "PlatformAudioLibrary not found in Resources. Audio playback by ID will not work.");
    return Make<AudioLibraryManager>();
}

void BaseQudaExperience::CreateTracking() {
    TrackingService = CreateTrackingService();
    // What the service reports goes to the host through TrackEvent. Custom events take a shorter
    // way: TrackCustomEvent calls TrackEvent directly and only borrows the service's contexts.
    TrackingService->TrackingEvent += Bind(this, [this](const TrackingEvent& event) { TrackEvent(event); });
    Container->Bind<ITrackingService>(TrackingService);
    TrackingService->SetContext(std::make_shared<DeviceContext>(DeviceContext{.GraphicsTier = GraphicsTierName}));
}

Ref<ITrackingService> BaseQudaExperience::CreateTrackingService() {
    const std::optional<TrackingScreen>& screen = AppSettings->ScreenState;
    return screen ? Make<QudaPlatform::TrackingService>(screen->Name, screen->Id)
                  : Make<QudaPlatform::TrackingService>();
}

void BaseQudaExperience::CreateRefreshRateManager() {
    HighRefreshRateManager = Make<QudaPlatform::HighRefreshRateManager>();
    _commonAssetsRefreshable = Make<Refreshable>();
    // The event is static and outlives this object, so Dispose has to remove the handler. Removal
    // names the same object and method again, which is why both places must keep using this
    // method.
    AnimationEventBroadcaster::OnAnimationUpdate += Bind(this, &BaseQudaExperience::OnCommonAssetsAnimated);
    HighRefreshRateManager->AddRefreshable(_commonAssetsRefreshable);
}

void BaseQudaExperience::OnCommonAssetsAnimated() {
    // Runs on each animation update, so the request for the high rate is renewed for as long as
    // the animations go on.
    _commonAssetsRefreshable->TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
}

// Allows landscape in both directions and no portrait. A mode with other needs overrides this.
Ref<OrientationManager> BaseQudaExperience::CreateOrientationManager() {
    return Make<QudaPlatform::OrientationManager>(
        std::vector{ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight});
}

void BaseQudaExperience::CreateSettings() {
    Container->Bind<IPersistence>(BiLoadManager->Persistence);
    // The manager normally passes in a controller that it has already loaded, and that one is used
    // as it is. Only a controller made here is loaded here; the subscription below is needed in
    // both cases.
    if (!PlatformAppSettingsController) {
        PlatformAppSettingsController = Make<QudaPlatform::PlatformAppSettingsController>(BiLoadManager->Persistence);
        PlatformAppSettingsController->Load();
    }
    PlatformAppSettingsController->SettingsSaved += Bind(this, &BaseQudaExperience::OnPlatformSettingsUpdated);
    // Debug settings get a persistence that stores nothing, so they start from their defaults in
    // each experience.
    DebugSettingsController = Make<QudaPlatform::DebugSettingsController>(PersistenceFactory::CreateNoPersistence());
    DebugSettingsController->Load();
}

Ref<AgentFactory> BaseQudaExperience::GenerateAgentFactory(AgentServices services) {
    return Make<AgentFactory>(std::move(services));
}

void BaseQudaExperience::CreateCanvases() {
    // Both canvases are built by BuildRootCanvas. The popup manager and the loading screen are
    // placed on the natural-scale one.
    SceneObject* baseCanvas = BASE_CANVAS.Instantiate();
    baseCanvas->Name = "BaseCanvas";
    ExperienceRootCanvas = RectOf(baseCanvas);
    ExperienceNaturalScaleRootCanvas = RectOf(SceneObject::Build("NaturalScalingCanvas", nullptr, BuildRootCanvas));
    SafeZoneNaturalScaleSettings = NATURAL_SCALE_SAFE_ZONES.Load();
}

void BaseQudaExperience::SetupAccessibility() {
    // Another static event, to be paired with TearDownAccessibility. A mode that overrides one of
    // the two has to keep the other in step.
    AccessibilityFacade::InteractionTriggered += Bind(this, &BaseQudaExperience::OnAccessibilityInteraction);
}

void BaseQudaExperience::TearDownAccessibility() {
    AccessibilityFacade::InteractionTriggered -= Bind(this, &BaseQudaExperience::OnAccessibilityInteraction);
}

void BaseQudaExperience::OnAccessibilityInteraction() { Raise(TrackingEventFactory::AccessibilityInteractionEvent()); }

// The popup manager has to come first: the loading screen takes its sort order from it, and the
// device-support provider shows its popup through it.
void BaseQudaExperience::GenerateAgents() {
    CreatePopUpManager();
    LoadingScreen = ControlFactory->Create<ILoadingScreenControl>(
        SortOrderArgument::Bellow(PopupManager->GetUIPresentationSortOrder()), ExperienceNaturalScaleRootCanvas);
    AppSettings->DeviceSupportPopupProvider->Initialize(PopupManager);
}

void BaseQudaExperience::CreatePopUpManager() {
    PopupManager =
        ControlFactory->Create<IPopupManagerControl>(CreatePopupManagerOptions{.Culture = LoadArgs.Locale},
                                                     SortOrderArgument::Top(), ExperienceNaturalScaleRootCanvas);
    // Until this has run the exception handler has nothing to show a popup with, so a mode must
    // create the popup manager before a load can fail.
    ExceptionHandler->PopUpManagerControl = PopupManager;
    ExceptionHandler->LocalizationService = LocalizationService;
}

// Returns at the flow's first wait. The caller learns nothing of a failure, which RunStartFlow
// deals with.
void BaseQudaExperience::StartExperience() { RunStartFlow().Forget(); }

Task<> BaseQudaExperience::RunStartFlow() {
    // Settled hands the failure over as a value instead of throwing it. Null means success, and a
    // cancellation is treated like success because the one who cancelled is already leaving.
    const std::exception_ptr failure = co_await DoStartExperience().Settled();
    if (!failure || ExceptionAs<OperationCanceledException>(failure)) co_return;
    Log::Exception(failure);
    // After Dispose a failure is still logged, but there is no longer an experience to exit from.
    if (!_isDisposed) RequestExperienceExit();
}

void BaseQudaExperience::CancelLoading() { Raise(LoadingScreenBackButtonClickedEventArgument()); }

CancellationToken BaseQudaExperience::LoadingToken() const {
    return CancellationTokenSource ? CancellationTokenSource->Token() : CancellationToken();
}

Task<> BaseQudaExperience::HandleLoadFailException(std::exception_ptr exception, Action<> onLoadFailed) {
    // The source is dropped without a call to Cancel. LoadingToken then returns a token that
    // nothing cancels, and Dispose finds no loading left to stop.
    CancellationTokenSource.reset();
    return ExceptionHandler->ProcessLoadException(std::move(exception), std::move(onLoadFailed));
}

// Turns a fraction into frames per second, based on the display's rate up to the cap. A 120 Hz
// display gives a full rate of 60, so Half is 30 and Third is 20; a 50 Hz display gives 50, 25
// and, by integer division, 16. The fraction is kept, not the result, and RefreshRate returns it.
void BaseQudaExperience::SetRefreshRate(ScreenRefreshRate refreshRate) {
    _refreshRate = refreshRate;
    const int display = Screen::RefreshRate();
    const int full = display >= 1 ? std::min(HIGHEST_FRAME_RATE, display) : HIGHEST_FRAME_RATE;
    switch (refreshRate) {
    case ScreenRefreshRate::Full: return FrameLoop::SetTargetFrameRate(full);
    case ScreenRefreshRate::Half: return FrameLoop::SetTargetFrameRate(full / 2);
    case ScreenRefreshRate::Third: return FrameLoop::SetTargetFrameRate(full / 3);
    }
}

// The first match wins, and the requests at the top return before tracking or the debug panel see
// them. An event that matches nothing is dropped without a message, which lets a mode's override
// handle its own events and pass the rest to this one.
void BaseQudaExperience::Notify(EventArgument& event) {
    if (auto* request = event.As<CreateControlEventArgument>()) return _agentFactory->Create(*request);
    if (auto* popup = event.As<PopupEventArgument>()) return PopupManager->ShowPopup(popup->PopupArguments);
    if (auto* popup = event.As<DebugPopupEventArgument>())
        return PopupManager->ShowDebugPopup(popup->Message, "OK", std::nullopt, {}, {}, {});
    if (auto* refresh = event.As<SetScreenRefreshEventArgument>()) return SetRefreshRate(refresh->RefreshRate);
    // The panel sees a tracking event after it has been tracked.
    const bool tracked = RouteTrackingEvent(event);
    // Not tied to `tracked`: the panel also wants diagnostics, validations and step changes, which
    // are no tracking events.
    if (DebugPanelControl) RouteToDebugPanel(event);
    if (tracked) return;

    // The provider is part of the condition, so without one the event passes through and has no
    // effect. The photo request below works the same way.
    if (auto* page = event.As<OpenUrlEventArgument>(); page && AppSettings->UrlHandlingProvider)
        return AppSettings->UrlHandlingProvider->OpenUrl(page->Url, page->UseParentalGate, page->Callback);
    if (auto* photo = event.As<SavePhotoToLibraryEventArgument>(); photo && AppSettings->SaveToPhotoLibraryProvider)
        AppSettings->SaveToPhotoLibraryProvider->SavePhotoToLibrary(photo->PersistentDataFilePath, photo->OnPhotoSaved);
}

void BaseQudaExperience::RouteToDebugPanel(EventArgument& event) {
    // Notify has checked the handle; nothing here checks it again.
    IDebugPanelControl& panel = *DebugPanelControl;
    if (auto* value = event.As<DiagnosticsUpdatedEventArgument>()) {
        panel.SetDiagnosticsValue(value->Name, value->Value);
    } else if (auto* custom = event.As<TrackingCustomEventArgument>()) {
        // TrackCustomEvent works on this same event object, so the panel is shown it with any SKU
        // that was added for tracking.
        panel.HandleTrackingEvent(custom->EventIdentifier, *custom->Arguments);
    } else if (auto* ranges = event.As<DebugValidateVisibilityRangesArgument>()) {
        panel.ValidateVisibilityRanges(ranges->VisibilityRanges);
    } else if (auto* parts = event.As<DebugValidateExplodedPartsArgument>()) {
        panel.ValidateExplodedParts(parts->Parts, parts->Steps);
    } else if (auto* steps = event.As<DebugValidateVumoArgument>()) {
        panel.ValidateVumoArgument(steps->Steps);
    } else if (auto* step = event.As<DebugStepChangedEventArgument>()) {
        panel.HandleStepChange(step->CurrentStep);
    } else if (event.Is<EnableDebugPanelEventArgument>()) {
        panel.ShowImmediate();
    }
}

// Returns true when the event was a tracking event, which tells Notify to look no further once the
// panel has seen it.
bool BaseQudaExperience::RouteTrackingEvent(EventArgument& event) {
    if (auto* panel = event.As<EopFullscreenTrackingEvent>()) {
        // Not tracked directly: the SKU, which the sender's event does not carry, is added, and
        // the result is raised as a new event.
        Raise(TrackingEventFactory::TrackTimeFullscreenEop(LoadArgs.SkuId, panel->SubModelName, panel->PathName,
                                                           panel->StepName, panel->TimeSpent));
    } else if (auto* input = event.As<InputWithoutResponseEvent>()) {
        TrackingService->TrackEvent(InputWithoutResponse{input->Context, input->SwipeCount, input->TapCount});
    } else if (auto* custom = event.As<TrackingCustomEventArgument>()) {
        TrackCustomEvent(*custom);
    } else if (auto* state = event.As<TrackingStateEventArgument>()) {
        TrackStateAction(state->EventIdentifier);
    } else {
        return false;
    }
    return true;
}

void BaseQudaExperience::TrackCustomEvent(TrackingCustomEventArgument& event) {
    // Changes the event in place and has to come before its arguments are handed to the host
    // below.
    if (TrackingEventFactory::ShouldAppendSku(event)) event.SetSku(LoadArgs.SkuId);
    // A copy, so the event's own contexts are added for this one call and do not stay with the
    // service. The service's contexts come first.
    std::vector<TrackingContext> contexts = TrackingService->AllContexts();
    Append(contexts, event.TrackingContexts);
    TrackEvent({GenericEventContext{.Identifier = event.EventIdentifier, .Arguments = event.Arguments}, contexts});
}

void BaseQudaExperience::LogTrackingEvent(const TrackingCustomEventArgument& event) {
    JsonValue json = JsonValue::Object({{"event", event.EventIdentifier}});
    // A null argument is written as an empty string, so its key still shows up in the log.
    for (const auto& [key, value] : event.Arguments->Members()) json.Set(key, value.IsNull() ? "" : value);
    TavoLogger::LogInfo(QudaPlatformLogCategories::TrackingQuda, "[TrackingQuda] {0}", json.ToIndentedString());
}

DebugAnswer BaseQudaExperience::HandleDebugRequest(const DebugRequest& request) {
    // A null answer means that the request was not recognised here, and only then are the children
    // asked.
    const DebugAnswer answer = OnHandleDebugRequest(request);
    return answer ? answer : HandleRequestForChildren(request);
}

DebugAnswer BaseQudaExperience::HandleRequestForChildren(const DebugRequest& request) {
    return ControlFactory->HandleRequestForChildren(request);
}

DebugAnswer BaseQudaExperience::OnHandleDebugRequest(const DebugRequest& request) {
    // Popup requests go straight to the popup manager, so GenerateAgents must have run before they
    // arrive.
    if (request.As<DebugRequestHasActivePopup>()) return DebugRequestResult<bool>::Of(PopupManager->HasActivePopup());
    if (request.As<DebugRequestActivePopupDescription>())
        return std::make_shared<DebugActivePopupDescriptionResponse>(PopupManager->GetActivePopupDescription());

    if (request.As<DebugRequestClosePopup>())
        PopupManager->ClosePopup();
    else if (request.As<DebugRequestPrimaryPopupAction>())
        PopupManager->PrimaryAction();
    else if (request.As<DebugRequestSecondaryPopupAction>())
        PopupManager->SecondaryAction();
    else if (request.As<DebugRequestExitExperience>())
        Raise(ExitExperienceEventArgument());
    else
        return nullptr;
    return Handled();
}

bool BaseQudaExperience::HasFranchiseOverride() const {
    // The word counts in any case: "None" and "NONE" both mean that the launch asks for no theme.
    return !LoadArgs.FranchiseOverride.empty() && !Strings::EqualsIgnoreCase(LoadArgs.FranchiseOverride, "none");
}

Task<> BaseQudaExperience::ApplyFranchiseOverride() {
    if (!HasFranchiseOverride()) co_return;
    // The lock is opened for the change and closed at the end, so that themes set later do not
    // replace this one. The mode must have set SkuAssetAccessor and created the loading screen
    // before it calls this.
    FranchiseManager->SetLockFranchiseData(false);
    const Ref<FranchiseData> theme = FranchiseManager->Factory->FromResources(LoadArgs.FranchiseOverride);
    // The textures are fetched before the theme is set, so a failed or cancelled download leaves
    // the earlier theme in place.
    co_await SkuAssetAccessor->DownloadFranchiseDataTextures(theme, LoadingToken());
    FranchiseManager->SetFranchiseData(theme);
    // The default is replaced as well, so that falling back to it gives the same theme.
    FranchiseManager->SetDefaultFranchiseData(theme);
    FranchiseManager->ApplyFranchiseData(theme);
    ApplyCustomizations(*FranchiseManager->CurrentFranchiseData());
    FranchiseManager->SetLockFranchiseData(true);
}

void BaseQudaExperience::ApplyCustomizations(FranchiseData& franchiseData) {
    // Kept in a local for the whole call because only a raw texture pointer is passed on. A theme
    // without a background passes null.
    const Ref<Sprite> background = franchiseData.LoadBackgroundImage();
    ApplyLoadingScreenCustomization(franchiseData.LoadingBarFullColor(), franchiseData.LoadingBarEmptyColor(),
                                    franchiseData.LoadingBackgroundColor(),
                                    background ? background->Texture.Get() : nullptr);
    LoadingScreen->SetFranchiseData(&franchiseData);
}

void BaseQudaExperience::ApplyLoadingScreenCustomization(Color full, Color empty, Color backgroundColor,
                                                         Texture* backgroundImage) {
    LoadingScreen->SetLoadingBarColors(full, empty);
    LoadingScreen->SetBackgroundColor(backgroundColor);
    LoadingScreen->SetBackgroundImage(backgroundImage);
}

Task<> BaseQudaExperience::OnExperienceExitBegin() {
    // This is no coroutine: the host is told during the call itself, and the returned task is just
    // the wait, in milliseconds.
    RaiseShowLoadingScreenEvent(false, ProgressIndicatorType::Bar);
    return Delay(std::chrono::milliseconds(AppSettings->DelayOnExitingExperience));
}

void BaseQudaExperience::Dispose() {
    // Dispose can come twice, from the manager and again from OnDestroy. The flag is set before
    // any work, so even a nested call returns here, and RunStartFlow reads it to avoid asking for
    // an exit too late.
    if (std::exchange(_isDisposed, true)) return;
    // Moved out of the member before cancelling, so code woken by the cancellation already sees
    // the experience without a source.
    if (const auto loading = std::exchange(CancellationTokenSource, std::nullopt)) loading->Cancel();
    SkuAssetAccessor = nullptr;
    // The button sounds go before the audio manager they were built on. The load manager came with
    // the setup but is disposed of here.
    DisposeEach(_assetRuntimeProcessor, _buttonSounds, AudioManager, BiLoadManager);
    AnimationEventBroadcaster::OnAnimationUpdate -= Bind(this, &BaseQudaExperience::OnCommonAssetsAnimated);
    DisposeEach(HighRefreshRateManager, OrientationManager, ControlFactory);
    TearDownAccessibility();
    // After the agents, so that none of them can lower it again.
    SetRefreshRate(ScreenRefreshRate::Full);
    // Reaches beyond this experience's own tweens, as in InitTweening, so the app settings decide
    // whether it happens.
    if (AppSettings->TweenSettings.ClearOnExperienceExit) Tweens::KillAll();
}

} // namespace QudaPlatform
