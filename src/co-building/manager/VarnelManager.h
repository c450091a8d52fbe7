#pragma once

#include <optional>

#include "co-building/manager/VarnelExperienceLoadArgs.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "experience/BaseQudaManager.h"

namespace QudaPlatform {
class ThemeDataManager;
struct QudaAppSettings;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class AvatarDataManager;
class IApiClient;
class ILocalServerController;
class IVarnelExperience;
class VarnelConfiguration;
class VarnelEndpoints;
class VarnelSettingsController;
class BaseIdentityHandler;

/// A version of two to four numbers. An absent build or revision differs from 0.
struct VarnelVersion {
    int Major = 0;
    int Minor = 0;
    std::optional<int> Build;
    std::optional<int> Revision;

    /// Nothing unless the text is two to four dot-separated numbers.
    static std::optional<VarnelVersion> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` gives nothing.
    static VarnelVersion Parse(std::string_view text);
    std::string ToString() const;

    bool operator==(const VarnelVersion&) const = default;
};

/// The manager of the co-building mode: its start-up chain makes the configuration, endpoints, REST client, theme
/// catalogue and stored settings that the experience needs, and it answers the host's questions about progress.
class VarnelManager final : public BaseQudaManager {
public:
    static inline const VarnelVersion CurrentClientConfigVersion{17, 0, 0};
    static inline const VarnelVersion CurrentClientProtocolVersion{5, 0, 0};
    /// Written by the latest start-up.
    static const VarnelVersion& CurrentServerConfigVersion() { return _serverConfigVersion; }
    static const VarnelVersion& CurrentServerProtocolVersion() { return _serverProtocolVersion; }

    /// The controller is that of the simulated server, or null.
    VarnelManager(VarnelExperienceLoadArgs args, std::shared_ptr<QudaAppSettings> appSettings,
                  Ref<ILocalServerController> localServerController);

    /// Product id and session id.
    Event<const std::string&, const std::string&> ExperienceSessionJoinedEvent;
    Event<> ExperienceFirstLoadingDoneEvent;

    /// The survey with the session's details; the bare survey address without an answer in time; null without a
    /// stored session or survey address. Never fails.
    Task<std::optional<std::string>> GetNpsUrl();
    void RaiseOnNpsCardClickedEvent(Action<bool> callback);
    /// -1 without a stored session or an answer in time. Never fails, but for cancellation.
    Task<float> GetProgress(std::string productId, CancellationToken cancellation);
    Task<float> GetProgressForSession(std::string sessionId, CancellationToken cancellation);
    const std::string& GetCurrentSku() const { return _loadArgs.SkuId; }
    /// Null before the settings exist.
    std::optional<std::string> GetCurrentSessionId() const;
    std::string GetInitStatus() const;

    const Ref<VarnelSettingsController>& SettingsController() const { return _settingsController; }
    const Ref<VarnelEndpoints>& Endpoints() const { return _endpoints; }
    const Ref<IApiClient>& ApiClient() const { return _apiClient; }
    const Ref<VarnelConfiguration>& Configuration() const { return _configuration; }
    const Ref<QudaPlatform::ThemeDataManager>& ThemeDataManager() const { return _themeDataManager; }
    const Ref<CoBuilding::AvatarDataManager>& AvatarDataManager() const { return _avatarDataManager; }

protected:
    void Construct() override;
    /// Over the co-building themes, with the avatar sets and the theme catalogue of this start.
    Ref<FranchiseManager> CreateFranchiseManager() override;
    Task<> InitializeManagerAsync(CancellationToken cancellation) override;
    Task<Ref<BaseQudaExperience>> GenerateExperienceAsync() override;
    Task<ExitExperienceArguments> GenerateExitExperienceArguments() override;
    /// The simulated server, when one runs, answers its own requests first.
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

private:
    static inline VarnelVersion _serverConfigVersion;
    static inline VarnelVersion _serverProtocolVersion;

    Task<> TryToInitializeManagerAsync(CancellationToken cancellation);
    Task<> InitVarnelConfiguration(CancellationToken cancellation);
    Task<> InitThemeManager(CancellationToken cancellation);
    Task<> InitProtocol(CancellationToken cancellation);
    Task<> InitSettingsController(CancellationToken cancellation);
    Task<> OnExperienceExitBegin(ExitExperienceArguments arguments);
    void OnSessionJoined(const std::string& productId, const std::string& sessionId);
    void OnFirstLoadingDone() { ExperienceFirstLoadingDoneEvent(); }
    Task<> OpenSurvey(Action<bool> callback);
    IVarnelExperience* Experience() const;

    VarnelExperienceLoadArgs _loadArgs;
    Ref<ILocalServerController> _localServerController;
    Ref<BaseQudaExperience> _varnelExperience;
    Ref<IApiClient> _apiClient;
    Ref<VarnelEndpoints> _endpoints;
    Ref<VarnelConfiguration> _configuration;
    Ref<BaseIdentityHandler> _identityHandler;
    Ref<VarnelSettingsController> _settingsController;
    Ref<QudaPlatform::ThemeDataManager> _themeDataManager;
    Ref<CoBuilding::AvatarDataManager> _avatarDataManager;
    bool _configurationInitDone = false;
    bool _endPointsInitDone = false;
    bool _apiClientInitDone = false;
    bool _themeManagerInitDone = false;
    bool _protocolInitDone = false;
    bool _vnSettingsControllerInitDone = false;
};

} // namespace QudaPlatform::CoBuilding
