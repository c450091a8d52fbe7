#pragma once

#include "co-building/launcher/ILauncherControl.h"

namespace QudaPlatform {
class SubModelInfo;
}

namespace QudaPlatform::CoBuilding {

class Builder;
class Session;

/// The launcher's data: the launch flags, the product and the session, and the server actions that the launcher
/// control asks for.
class LauncherAbstraction final : public BaseLauncherScreenAbstraction {
public:
    explicit LauncherAbstraction(const LauncherControlCreateOptions& options);

    bool ShouldGenerateCovers = false;
    bool ShowOnboardingFlow = false;
    bool Continue = false;
    bool ResetSession = false;
    /// The session is not the one stored for the product; the launcher works it out again on every join.
    bool IsFreshSession = false;

    /// The current product's id; empty without a loader.
    std::string Sku() const;
    bool NoSkuStart() const { return Sku().empty(); }
    std::vector<Ref<SubModelInfo>> GetSupportedSubModels() const;
    std::optional<std::vector<Ref<SubModelInfo>>> GetAllSubModels() const;
    /// A session id is stored for the product.
    bool HasSessionProgress() const;
    /// The stored session id of a product; empty when there is none.
    std::string StoredSessionId(const std::string& sku) const;
    void StoreSessionId(const std::string& sku, const std::string& sessionId);
    std::shared_ptr<CoBuilding::Session> Session() const;
    bool IsConnected() const;

    void SendStartBuilding();
    void SendChooseSubModel(const std::string& subModelId);
    void SetQueueBuildMessages(bool enable);
    void JoinSessionWithPin(const std::string& pin);
    /// `onJoined` runs at the next "sessionjoined", in place of any earlier one.
    void JoinSessionWithSessionId(const std::string& sessionId, const std::string& sku, Action<> onJoined);
    /// Disconnects; when `checkConnected`, only a live connection.
    void DoDisconnect(bool checkConnected);
    /// With covers to render, loads the product and every sub-model first; a failed load runs `onFailed`.
    void HostSession(const std::string& sku, Action<> onFailed, Action<> onJoined);
    void SetForceReconnectOnAbnormalClose(bool force);

    void Dispose() override;

private:
    void Construct() override;
    void OnSessionMessage(const std::string& opCode, const std::shared_ptr<CoBuilding::Session>& session,
                          const std::shared_ptr<CoBuilding::Builder>& builder);
    void LoadSubModelsForHosting(std::string sku);
    void ConnectForHosting(std::string sku);
    void OnHostingLoadFailed(std::exception_ptr failure);

    Action<> _sessionJoined;
    Action<> _hostingFailed;
};

using ILauncherAbstraction = LauncherAbstraction;

} // namespace QudaPlatform::CoBuilding
