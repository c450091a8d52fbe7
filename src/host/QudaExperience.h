#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/agents/DebugRequest.h"

#include <string>

namespace QudaPlatform::CoBuilding {
class ILocalServerController;
class VarnelManager;
} // namespace QudaPlatform::CoBuilding

namespace QudaPlatform {

using namespace Engine;

class BaseQudaManager;
class ExporterLaunch;
struct LaunchArgsVarnel;
class IDeviceSupportPopupProvider;
class ISaveToPhotoLibraryProvider;
class ITavoAuthHandler;
struct ExitExperienceArguments;
struct LaunchArgsVanilla;
struct LoadArgs;
struct QudaAppSettings;
struct VanillaExperienceAppSettings;

/// The one object through which the host drives the library: it turns a launch into a running manager, and the
/// manager's events into the host's. It takes the host's four experience commands when it is made.
class QudaExperience final : public Object {
public:
    /// What the host provides; the library's defaults stand in for any that is null.
    struct Providers {
        Ref<ITavoAuthHandler> TavoAuthHandler;
        Ref<ISaveToPhotoLibraryProvider> SaveToPhotoLibraryProvider;
        Ref<IDeviceSupportPopupProvider> DeviceSupportPopupProvider;
    };

    explicit QudaExperience(Providers providers) : _providers(std::move(providers)) {}

    /// Both throw, having changed nothing, for a launch that cannot be read and while another one runs.
    void StartVanillaExperience(const std::string& argsJson);
    void StartVarnelExperience(const std::string& argsJson);
    /// A developer's exporter run of the settings file of that name, adjusted by option words such as
    /// "exportforaudio archive". Throws, having started nothing, when there is no such file or it has been run.
    void StartExporterRun(const std::string& settingsName, const std::string& optionWords);
    void RequestExperienceExit();
    void CancelLoading();
    bool IsRunning() const { return _manager != nullptr; }
    /// The running manager, which answers an automation harness's debug requests; null while none runs.
    IDebugRequestHandler* DebugRequestHandler() const;

private:
    enum class ExperienceType { VANILLA, VARNEL, NONE };

    void Construct() override;
    void OnDestroy() override;

    /// In milliseconds of real time.
    static constexpr auto VARNEL_PROGRESS_SYNC_INTERVAL_MS = 60000;

    void RequireIdle() const;
    std::shared_ptr<VanillaExperienceAppSettings> AppSettingsFor(int exitDelay) const;
    std::shared_ptr<VanillaExperienceAppSettings> AppSettingsFor(const LaunchArgsVanilla& launch) const;
    /// The co-building mode tells the host of its start when its first loading is done.
    void ForwardEvents(BaseQudaManager& manager, bool announceStart);
    void OnVarnelSessionJoined(const std::string& productId, const std::string& sessionId);
    Task<> PeriodicallySaveVarnelProgress(std::string productId, CancellationToken token);
    void CancelVarnelProgressSync();
    Task<> CheckQudaCompatibility(Ref<BaseQudaManager> manager, LoadArgs query,
                                  std::shared_ptr<QudaAppSettings> appSettings);
    Task<> OnExperienceExitBegin(ExitExperienceArguments arguments);
    Task<> OnExperienceExitEnd();
    void ReportExitAtOnce();

    Providers _providers;
    /// From the start command until the host has heard the last of that launch.
    Ref<BaseQudaManager> _manager;
    /// The same manager while it is a co-building one.
    Ref<CoBuilding::VarnelManager> _varnelManager;
    /// The exporter run that the manager carries, until its exit has ended.
    Ref<ExporterLaunch> _exporterRun;
    /// The simulated server of the latest co-building launch that asked for it, until its exit has ended.
    Ref<CoBuilding::ILocalServerController> _localServer;
    std::string _currentProductNumber;
    std::string _currentSessionId;
    std::optional<CancellationTokenSource> _progressSync;
    /// That of the latest launch, even after its end.
    ExperienceType _currentExperienceType = ExperienceType::NONE;
    /// The last answer, which also serves a launch without a product number.
    bool _qudaCompatible = false;
};

} // namespace QudaPlatform
