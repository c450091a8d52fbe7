/*
 * Takes a launch from the host through initialization, one experience and its exit, and then gives
 * the host its scene and engine settings back. StartExperienceAsync initializes, and SetUpAndStart
 * creates the experience and connects its events; a failure on the way leads to the exit.
 * ExperienceExitAsync tells the host, tears down and tells it again, while OnDestroy does the part
 * that needs no waiting. An exit can be requested during any wait of the start, so the start
 * checks `_wasExitRequested` after its waits before it goes on.
 */
#include "experience/BaseQudaManager.h"

#include "cache/DataDiskCache.h"
#include "content/assets/AssetCache.h"
#include "content/entities/RequestOperator.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/NetworkUtils.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/materials/MaterialFactory.h"
#include "content/quality/QualityManager.h"
#include "engine/async/Wait.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ScopeExit.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "experience/BaseQudaExperience.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/VisibilityManager.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "ui-kit/resources/MorvikResources.h"

namespace QudaPlatform {
namespace {

const RegisteredTemplate EVENT_SYSTEM{"Experience/EventSystem",
                                      [](SceneObject& root) { root.AddComponent<EventSystem>(); }};

/// Runs one step of the exit, which no failure may stop.
Task<> Attempt(Callback<Task<>()> step) {
    // The step comes as a callable, not as a running task, so that an exception thrown while the
    // task is being created is caught too.
    try {
        co_await step();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

/// Every handler is called even if one before it throws; the last one is waited for.
Task<> RaiseExitEvent(const AsyncEvent<ExitExperienceArguments>& event, const ExitExperienceArguments& arguments) {
    Task<> last;
    // Handler and arguments are captured by copy because the handlers that are not waited for may
    // still be running after this event's caller has moved on. With no handlers `last` stays an
    // empty task.
    event.ForEach([&](const auto& handler) { last = Attempt([handler, arguments] { return handler(arguments); }); });
    return last;
}

} // namespace

BaseQudaManager::BaseQudaManager(QudaPlatform::LoadArgs args, std::shared_ptr<QudaAppSettings> appSettings,
                                 TargetPipeline targetPipeline)
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing): the setup keeps a failure; it throws none
    : Setup{.LoadArgs = std::move(args), .AppSettings = std::move(appSettings)}, _targetPipeline(targetPipeline) {}

void BaseQudaManager::Construct() {
    QualityManager::MakeInstance();
    // Comes first because the settings controller below uses its persistence.
    Setup.BiLoadManager =
        Make<BiLoadManager>(LoadOptionsFor(Setup.LoadArgs, *Setup.AppSettings), Setup.LoadArgs.QudaWexaService);
    MaterialFactory::Pipeline = _targetPipeline;
    // Goes into the setup already loaded, so the experience does not make and load one of its own.
    // The defaults come from a virtual method, which lets a derived manager supply others.
    Setup.PlatformAppSettingsController = Make<PlatformAppSettingsController>(
        Setup.BiLoadManager->Persistence, Bind(this, &BaseQudaManager::DefaultPlatformUserSettings));
    Setup.PlatformAppSettingsController->Load();
}

void BaseQudaManager::OnDestroy() {
    // Set first, so that a start still waiting stops at its next check. The three calls below each
    // take their state out of its member, which makes them do nothing after a completed exit. No
    // exit events are raised on this path.
    _wasExitRequested = true;
    DisposeExperience();
    UnloadExperienceScene();
    RestoreEngineSettings();
}

PlatformUserSettings BaseQudaManager::DefaultPlatformUserSettings() const { return {}; }

Ref<FranchiseManager> BaseQudaManager::CreateFranchiseManager() { return Make<FranchiseManager>(); }

Task<> BaseQudaManager::StartExperienceAsync(std::exception_ptr failure) {
    if (_wasExitRequested) co_return;
    Setup.StartFailure = std::move(failure);
    // Has to be filled in before the preferences are handed to the disk cache on the next line.
    Setup.AppSettings->CachePreferences.CacheVersion = Settings::GetString("application.version");
    DataDiskCache::SetCachePreferences(Setup.AppSettings->CachePreferences);
    _priorScene = Scene::Active();
    // The name is kept beside the scene because the scene itself may be gone by the time of the
    // exit, and UnloadExperienceScene then loads it by name.
    _priorSceneName = _priorScene->Name();

    const bool isInitialized = co_await TryInitialize();
    // Must come before the next check: TryInitialize also returns false when an exit was
    // requested, and that is no failed initialization.
    if (_wasExitRequested) co_return;
    if (!isInitialized) co_return co_await ExitAfterFailedInitialization();

    try {
        co_await SetUpAndStart();
    } catch (...) {
        // The exit is started for the host, and the failure still reaches the caller.
        if (!_wasExitRequested) RequestExperienceExit();
        throw;
    }
}

Task<bool> BaseQudaManager::TryInitialize() {
    try {
        co_await InitializeAsync({});
        if (_wasExitRequested) co_return false;
        co_await LoadGenericAccessors({});
        // Needs the configuration that LoadGenericAccessors has just fetched.
        Setup.AbTestFramework = CreateAbTestFramework(*ConfigurationAccessor);
    } catch (...) {
        Log::Error("Initialization failed with exception: " + DescribeException(std::current_exception()));
        // The manager itself may have initialized well and only the loading after it failed.
        // Clearing the flag makes the next attempt run the whole initialization again.
        _initDone = false;
    }
    co_return _initDone;
}

Task<> BaseQudaManager::InitializeAsync(CancellationToken token) {
    // A second caller waits for the first and then returns normally even if that one failed; the
    // outcome is in `_initDone`.
    if (_initializing) co_return co_await WaitWhile(Bind(this, [this] { return _initializing; }), token);
    if (_initDone) co_return Log::Warning("QudaManager already initialized, cannot initialize again");

    _initializing = true;
    // Clears the flag on failure as well as on success; otherwise a waiting caller would never go
    // on.
    const ScopeExit finished([this] { _initializing = false; });
    try {
        co_await InitializeManagerAsync(token);
        _initDone = true;
    } catch (...) {
        Log::Exception(std::current_exception());
        throw;
    }
}

Task<> BaseQudaManager::LoadGenericAccessors(CancellationToken token) {
    // Each part is fetched only when absent, so a repeated attempt keeps what an earlier one got.
    if (!ConfigurationAccessor) ConfigurationAccessor = co_await Setup.BiLoadManager->GetConfigurationAccessor(token);
    if (!GlobalDataAccessor) GlobalDataAccessor = co_await Setup.BiLoadManager->GetGlobalDataAccessor(token);
    if (!Setup.FranchiseManager) Setup.FranchiseManager = CreateFranchiseManager();
}

Ref<IAbTestFramework> BaseQudaManager::CreateAbTestFramework(const QudaPlatform::ConfigurationAccessor& accessor) {
    return Make<AbTestFramework>(accessor.AbTestFrameworkConfig, AbTestTrackingHandler{TrackCustomAction});
}

Task<> BaseQudaManager::ExitAfterFailedInitialization() {
    const bool isOnline = co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, {});
    // A start that was given the failure of the same documents, loaded once before, tells the child of it.
    const bool isToldWhy = !isOnline || Setup.StartFailure;
    Log::Error(!isOnline   ? "No internet connection, cannot initialize Quda experience"
               : isToldWhy ? "Initialization failed, the start's failure is shown before the exit"
                           : "Initialization failed, experience will now exit");
    if (_wasExitRequested) co_return;
    if (!isToldWhy) co_return RequestExperienceExit();

    // The experience still starts, without what it would have loaded, to tell the child why nothing else can.
    if (!Setup.FranchiseManager) Setup.FranchiseManager = CreateFranchiseManager();
    if (!Setup.AbTestFramework) Setup.AbTestFramework = Make<AbTestFramework>(AbTestFrameworkConfig{});
    // Being offline takes precedence over a failure that the start was given.
    if (!isOnline) Setup.StartFailure = std::make_exception_ptr(PlatformLoadingException::NoInternetException());
    try {
        co_await SetUpAndStart();
    } catch (...) {
        if (!_wasExitRequested) RequestExperienceExit();
        throw;
    }
}

Task<> BaseQudaManager::SetUpAndStart() {
    // The scope also marks that there is something to take down: TearDown returns at once without
    // it. So it is created before the first change to the engine.
    _experienceTasks.emplace();
    ApplyEngineSettings();
    co_await SetupBeforeGenerateExperienceAsync();
    if (_wasExitRequested) co_return;
    _experience = co_await GenerateExperienceAsync();
    if (_wasExitRequested) co_return;

    // Connected before StartExperience, so that nothing raised during the start is missed.
    _experience->UserSettingsUpdated += UserSettingsUpdated;
    _experience->RequestExperienceExitEvent += Bind(this, &BaseQudaManager::RequestExperienceExit);
    _experience->ExperienceStartEvent += Bind(this, &BaseQudaManager::RaiseOnExperienceStartEvent);
    _experience->Attach(*this);
    _experience->StartExperience();
}

void BaseQudaManager::ApplyEngineSettings() {
    // Read before anything is changed, since RestoreEngineSettings puts back exactly these values.
    _priorSettings = {Screen::RequestedOrientation(), Screen::AutoRotation(), Screen::GetSleepTimeout(),
                      RenderPipeline::Asset()};
    Screen::SetSleepTimeout(Setup.AppSettings->ScreenSleepTimeout);
    if (Setup.AppSettings->SetDefaultRenderPipelineAsset)
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
}

Task<> BaseQudaManager::GenerateExperienceScene() {
    _experienceScene = Scene::Load(EXPERIENCE_SCENE, SceneLoadMode::Additive);
    co_await NextFrame();
    if (_wasExitRequested) co_return;
    _experienceScene->MakeActive();

    const QudaAppSettings& settings = *Setup.AppSettings;
    // The experience's scene is already active here, so the others can go, the host's included.
    if (!settings.LoadScenesAdditively) {
        for (Scene* scene : Scene::All())
            if (scene != _experienceScene) scene->Unload();
    }
    if (settings.CreateEventSystem) EVENT_SYSTEM.Instantiate()->Name = "EventSystem";
    if (settings.CreateAudioListener) SceneObject::Create("Platform Audio Listener")->AddComponent<AudioListener>();
    TavoLogger::Instance().SetLogLevel(settings.LogLevel);
}

void BaseQudaManager::CancelLoading() {
    if (_experience) _experience->CancelLoading();
}

void BaseQudaManager::RequestExperienceExit() { ExperienceExitAsync().Forget(); }

Task<> BaseQudaManager::ExperienceExitAsync() {
    // Set even when an exit is already under way, and before the first wait, so a start in
    // progress sees it at its next check.
    _wasExitRequested = true;
    if (std::exchange(_isExitingExperience, true)) co_return;
    const ScopeExit finished([this] { _isExitingExperience = false; });
    // The request may come from an event of the experience itself. Waiting lets that call return
    // before the experience is disposed of.
    co_await EndOfFrame();

    ExitExperienceArguments arguments;
    try {
        arguments = co_await GenerateExitExperienceArguments();
    } catch (...) {
        // The exit goes on with default arguments.
        Log::Exception(std::current_exception());
    }
    co_await RaiseExitEvent(ExperienceExitBeginEvent, arguments);
    co_await TearDown();
    // The manager was destroyed during the teardown, and OnDestroy has done the restoring.
    if (IsDoomed()) co_return;
    co_await RaiseExitEvent(ExperienceExitEndEvent, arguments);
    RestoreEngineSettings();
}

Task<> BaseQudaManager::TearDown() {
    // Nothing was set up, for instance after a failed initialization, so there are no scene and no
    // shared resources to release.
    if (!_experienceTasks) co_return;
    // This reference keeps the experience alive after DisposeExperience has cleared the member,
    // because its last step, OnExperienceExitEnd, runs once the scene is gone.
    const Ref<BaseQudaExperience> experience = _experience;
    if (experience) co_await Attempt(Bind(experience, &BaseQudaExperience::OnExperienceExitBegin));
    // The host may have unloaded the library during that wait.
    if (IsDoomed()) co_return;

    DisposeExperience();
    Guarded([this] { UnloadExperienceScene(); });
    if (experience) co_await Attempt(Bind(experience, &BaseQudaExperience::OnExperienceExitEnd));
    co_await Attempt(Bind(this, &BaseQudaManager::ReleaseSharedResources));
}

void BaseQudaManager::DisposeExperience() {
    // The member is emptied before the work, so a second or nested call finds nothing to do.
    if (const Ref<BaseQudaExperience> experience = std::exchange(_experience, nullptr)) {
        experience->Detach(*this);
        Guarded([&] { experience->Dispose(); });
        // Its agents and callbacks may still hold it.
        experience->Destroy();
    }
    if (const std::optional<TaskScope> tasks = std::exchange(_experienceTasks, std::nullopt)) {
        // The scheduler first, so that its downloads are stopped in good order and not by having their waits cut.
        RequestOperator::DestroyInstance();
        tasks->CancelPending();
    }
}

void BaseQudaManager::UnloadExperienceScene() {
    Scene* scene = std::exchange(_experienceScene, nullptr);
    if (!scene) return;
    // With the earlier scene still loaded, it is made active first and then the experience's scene
    // is unloaded. If it was unloaded at the start, it is loaded again by name when the settings
    // ask for it, and the single mode replaces the experience's scene.
    if (_priorScene) {
        _priorScene->MakeActive();
        scene->Unload();
    } else if (Setup.AppSettings->UnloadSceneOnExit) {
        Scene::Load(_priorSceneName, SceneLoadMode::Single);
    }
}

Task<> BaseQudaManager::ReleaseSharedResources() {
    // The logger is shared and outlives the experience, so its popup action must not stay behind.
    TavoLogger::Instance().ShowDebugPopupAction = nullptr;
    MaterialLibraryAsset::Dispose();
    MaterialFactory::Initialize();
    MorvikResources::Dispose();
    // The counts are of the bricks that went with the scene; the next start would take them for bricks of its own.
    VisibilityManager::Clear();
    // Has its own guard, so a failure here does not skip the releases below.
    co_await Attempt([] { return AssetCache::ClearCache(true); });
    AssetCache::PruneMaterialsCache();
    DataDiskCache::DestroyInstance();
    if (Setup.FranchiseManager) Setup.FranchiseManager->Dispose();
    // Comes after the caches and the theme have been released, since what they still held would
    // count as used.
    Resources::ReleaseUnused();
    // What has been let go is freed at the end of the frame, and the host should hear of the end only after that.
    co_await NextFrame();
}

void BaseQudaManager::RestoreEngineSettings() {
    // Emptied on reading, so the settings are restored once, and not at all if they were never
    // changed.
    const std::optional<PriorSettings> prior = std::exchange(_priorSettings, std::nullopt);
    if (!prior) return;
    if (Setup.AppSettings->RestoreScreenOrientation) {
        Screen::SetAutoRotation(prior->AutoRotation);
        Screen::SetOrientation(prior->Orientation);
    }
    Screen::SetSleepTimeout(prior->SleepTimeout);
    // Depends on the same setting as the change in ApplyEngineSettings, so a pipeline that was not
    // replaced is not touched.
    if (Setup.AppSettings->SetDefaultRenderPipelineAsset) RenderPipeline::SetAsset(prior->RenderPipeline);
}

DebugAnswer BaseQudaManager::HandleDebugRequest(const DebugRequest& request) {
    // The manager answers first and the experience gets what is left; without an experience the
    // answer is null.
    if (DebugAnswer answer = OnHandleDebugRequest(request)) return answer;
    return _experience ? _experience->HandleDebugRequest(request) : nullptr;
}

DebugAnswer BaseQudaManager::OnHandleDebugRequest(const DebugRequest& request) {
    if (request.As<ExitQudaManagerDebugRequest>()) {
        ExperienceExitAsync().Forget();
        // Answers at once, while the exit goes on in the background.
        return DebugRequestResult<bool>::Of(true);
    }
    if (const auto* toggle = request.As<DebugRequestToggleBags>()) {
        // The request says enable and the setting says disable, hence the negation: Enable true
        // stores false.
        Setup.AppSettings->DisableBags = !toggle->Enable;
        return Handled();
    }
    return nullptr;
}

} // namespace QudaPlatform
