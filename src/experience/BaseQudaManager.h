#pragma once

#include "engine/async/Task.h"
#include "engine/device/Screen.h"
#include "experience/ExperienceSetup.h"
#include "experience/HostHandlers.h"
#include "framework/agents/DebugRequest.h"

#include <optional>

namespace Engine {
class RenderPipelineAsset;
class Scene;
} // namespace Engine

namespace QudaPlatform {

class BaseQudaExperience;
class ConfigurationAccessor;
class GlobalDataAccessor;
struct PlatformUserSettings;
enum class TargetPipeline;

/// What a mode has to say at its exit.
struct ExitExperienceArguments {
    std::string Sku;
    /// The link to the satisfaction survey.
    std::string NpsUrl;
};

/// Owns one run of an experience: prepares the engine for it, starts it, and afterwards puts everything back.
class BaseQudaManager : public Object, public HostHandlers, public virtual IDebugRequestHandler {
public:
    static constexpr auto EXPERIENCE_SCENE = "Quda Experience";

    /// Subscribe to this, and to the `HostHandlers`, before the start.
    Event<const PlatformUserSettings&> UserSettingsUpdated;
    Event<> ExperienceStartEvent;
    /// The exit waits for the last handler of each.
    AsyncEvent<ExitExperienceArguments> ExperienceExitBeginEvent;
    AsyncEvent<ExitExperienceArguments> ExperienceExitEndEvent;

    /// Whatever goes wrong, the exit events follow. Only a failure after initialisation also fails the task. With a
    /// failure from before, the experience shows its popup and then exits.
    virtual Task<> StartExperienceAsync(std::exception_ptr failure = nullptr);
    /// Also stops a start that is under way or yet to come. Ignored while an exit runs.
    virtual void RequestExperienceExit();
    virtual void CancelLoading();
    bool WasExitRequested() const { return _wasExitRequested; }

    DebugAnswer HandleDebugRequest(const DebugRequest& request) override;

protected:
    BaseQudaManager(QudaPlatform::LoadArgs args, std::shared_ptr<QudaAppSettings> appSettings,
                    TargetPipeline targetPipeline);

    void Construct() override;
    /// A manager that is dropped while its experience runs tears it down without telling anybody.
    void OnDestroy() override;

    /// Makes the mode's experience from `Setup`.
    virtual Task<Ref<BaseQudaExperience>> GenerateExperienceAsync() = 0;
    virtual PlatformUserSettings DefaultPlatformUserSettings() const;
    virtual Ref<FranchiseManager> CreateFranchiseManager();
    virtual Task<> InitializeManagerAsync(CancellationToken) { return {}; }
    virtual Task<> LoadGenericAccessors(CancellationToken token);
    virtual Ref<IAbTestFramework> CreateAbTestFramework(const QudaPlatform::ConfigurationAccessor& accessor);
    virtual Task<> SetupBeforeGenerateExperienceAsync() { return GenerateExperienceScene(); }
    virtual Task<ExitExperienceArguments> GenerateExitExperienceArguments() { return {}; }
    virtual DebugAnswer OnHandleDebugRequest(const DebugRequest& request);

    ExperienceSetup Setup;
    Ref<QudaPlatform::ConfigurationAccessor> ConfigurationAccessor;
    Ref<QudaPlatform::GlobalDataAccessor> GlobalDataAccessor;

private:
    /// The engine's state as the start found it.
    struct PriorSettings {
        ScreenOrientation Orientation;
        AutoRotationModes AutoRotation;
        int SleepTimeout;
        Ref<RenderPipelineAsset> RenderPipeline;
    };

    Task<bool> TryInitialize();
    Task<> InitializeAsync(CancellationToken token);
    Task<> ExitAfterFailedInitialization();
    Task<> SetUpAndStart();
    void ApplyEngineSettings();
    Task<> GenerateExperienceScene();
    void RaiseOnExperienceStartEvent() { ExperienceStartEvent(); }

    Task<> ExperienceExitAsync();
    Task<> TearDown();
    void DisposeExperience();
    void UnloadExperienceScene();
    Task<> ReleaseSharedResources();
    void RestoreEngineSettings();

    TargetPipeline _targetPipeline;
    Ref<BaseQudaExperience> _experience;
    Handle<Scene> _priorScene;
    std::string _priorSceneName;
    Handle<Scene> _experienceScene;
    std::optional<PriorSettings> _priorSettings;
    std::optional<TaskScope> _experienceTasks;
    bool _initDone = false;
    bool _initializing = false;
    bool _wasExitRequested = false;
    bool _isExitingExperience = false;
};

using IBaseQudaManager = BaseQudaManager;

} // namespace QudaPlatform
