#pragma once

#include "co-building/manager/VarnelExperienceFactory.h"
#include "co-building/vocabulary/ExperienceOptions.h"
#include "experience/BaseQudaExperience.h"
#include "framework/async/TaskExtensions.h"

namespace QudaPlatform::CoBuilding {

class BaseIdentityHandler;
class ConnectionManager;
class ILauncherControl;
class ISessionManagerControl;
class ISnackbarControl;
class IVarnelDebugPanelControl;
class IVarnelLoadingScreenControl;
class ReconnectHandler;
class SkuOptionsService;
class VarnelLoadUtils;
class VarnelSkuDataLoader;
class WebSocketConnection;
class Builder;
class Session;

/// The co-building mode for one start: the root of its agents, and the owner of the connection to the server, the
/// product's loader and the long-lived screens. It builds them in a fixed order, opens the launcher once the product
/// is known, and tears all of it down when the experience ends.
class VarnelExperience final : public BaseQudaExperience, public virtual IVarnelExperience {
public:
    explicit VarnelExperience(VarnelExperienceParts parts);
    ~VarnelExperience() override;

    std::string GetSku() const override;
    std::string GetRevision() const;
    std::string GetSubModelVxId() const;
    void Notify(EventArgument& event) override;
    /// Shows the failure's popup and tells the host; `onLoadFailed` runs when the popup has been closed. A failure of
    /// an unforeseen kind shows the general one.
    Task<> HandleLoadFailException(std::exception_ptr exception, Action<> onLoadFailed) override;
    Task<> OnExperienceExitEnd() override;
    void Dispose() override;

    /// Phones turn to landscape for building; tablets always stay in landscape.
    void SetOrientation(bool landscape);
    void ShowLoadingScreen(Ref<SubscribableProgress<float>> progress, bool instant, bool hostInstant,
                           Action<> onComplete);
    void HideLoadingScreen(bool instant, Action<> onComplete);
    /// The launcher, just below the co-building loading screen. `needsCovers` has it render missing covers.
    void CreateLauncherAgent(bool needsCovers);
    /// Queues the developers' popup with an "OK" button; `onClose` runs when it closes.
    void ShowDebugPopUp(const std::string& title, const std::string& description, Action<> onClose = {});
    void CleanupLauncherAgent();

    const Ref<SkuOptionsService>& SkuOptions() const { return _skuOptionsService; }
    const Ref<VarnelSkuDataLoader>& SkuDataLoader() const { return _varnelSkuDataLoader; }
    const Ref<ConnectionManager>& Connection() const { return _connectionManager; }
    const Ref<ReconnectHandler>& Reconnects() const { return _reconnectHandler; }
    const Ref<VarnelLoadUtils>& LoadUtils() const { return _varnelLoadUtils; }
    IVarnelLoadingScreenControl* VarnelLoadingScreen() const { return _varnelLoadingScreen; }
    ISnackbarControl* Snackbar() const { return _snackbar; }
    ILauncherControl* Launcher() const { return _launcher; }
    /// Null until a session has loaded.
    ISessionManagerControl* SessionManager() const { return _sessionManager.Get(); }
    bool IsSessionLoaded() const { return _sessionManager.Get() != nullptr; }
    bool IsInBuildingExperience() const { return _isInBuildingExperience; }
    const CoBuilding::ExperienceOptions& SessionExperienceOptions() const { return _experienceOptions; }

    /// The co-building service's backend, and the platform's service environment, that the launch asked for.
    ServiceBackend GetSelectedVnEnv() const { return _parts.LoadArgs.VarnelServiceBackend; }
    ServiceBackend GetSelectedQudaEnv() const { return _parts.LoadArgs.ServiceEnvironment; }

    void SetExperienceContext(const std::string& name);
    /// The same, on the context that the tracking service already has, if any.
    void UpdateExperienceContext(const std::string& name);
    void SetProductTrackingContext(const std::string& product, const std::string& subModel,
                                   const std::string& revision);

private:
    void Construct() override;
    Ref<AudioLibraryManager> CreateAudioLibrary() override;
    Ref<QudaPlatform::OrientationManager> CreateOrientationManager() override;
    Ref<AgentFactory> GenerateAgentFactory(AgentServices services) override;
    void CreatePopUpManager() override;
    void GenerateAgents() override;
    Task<bool> CheckDeviceSupportAndShowPopup() override;
    Task<> DoStartExperience() override;
    Vector4 GetCameraOffsets() const override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

    void RememberLaunchedSession();
    void CreateWebSocketConnection();
    void CreateConnectionManager();
    void CreateReconnectHandler();
    /// The product's information; false when that failed and the failure has been handed on.
    Task<bool> LoadProductInfo(Ref<SubscribableProgress<float>> progress);
    void OnProductInfoLoaded();
    void OnProductInfoFailed(std::exception_ptr failure);
    bool AnySubModelLacksItsCover() const;
    void OnLauncherShown();
    void ExitBuildExperience();
    Task<> ExitAfterAFrame();
    /// Loads the session that the server has started, and hands over to the building phase.
    Task<> StartSession();
    Task<> LoadSession(Ref<SubscribableProgress<float>> progress, bool isNewSession);
    Task<> WaitForHistory();
    void ShowBoxImage();
    void LoadingFinished(bool isNewSession);
    void CreateSessionManager(TimelineContext* timelineContext);
    std::string CustomerSupportUrl() const;
    void SendDiagnosticEvents(SubModelInfo* subModel, const std::string& pathName);
    void OnQudaLoadFailed(std::exception_ptr exception, Action<> onConfirm);
    void OnSubModelLoadingFailed();
    void OnSessionMessage(const std::string& operation, const std::shared_ptr<Session>& session,
                          const std::shared_ptr<Builder>& builder);
    void OnConnectionError(const std::string& errorType);
    void ForgetTheParty();
    /// Lets the launcher's word of a lost link go once the device is back in a session.
    void OnBackInSession();
    void CloseLostLinkPopup();

    VarnelExperienceParts _parts;
    /// The experience never makes one; it is handed on empty.
    Handle<IVarnelDebugPanelControl> _varnelDebugPanel;
    Ref<ConnectionManager> _connectionManager;
    Ref<WebSocketConnection> _webSocketConnection;
    Ref<BaseIdentityHandler> _varnelIdentityHandler;
    Ref<ILauncherControl> _launcher;
    Ref<ISnackbarControl> _snackbar;
    Ref<ReconnectHandler> _reconnectHandler;
    Ref<VarnelSkuDataLoader> _varnelSkuDataLoader;
    Ref<IVarnelLoadingScreenControl> _varnelLoadingScreen;
    Ref<VarnelLoadUtils> _varnelLoadUtils;
    Ref<ISessionManagerControl> _sessionManagerRef;
    Handle<ISessionManagerControl> _sessionManager;
    Ref<SkuOptionsService> _skuOptionsService;
    CoBuilding::ExperienceOptions _experienceOptions;
    bool _productInfoFailed = false;
    bool _sessionLoading = false;
    bool _isInBuildingExperience = false;
};

} // namespace QudaPlatform::CoBuilding
