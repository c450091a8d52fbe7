#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "co-building/manager/ILocalServerController.h"
#include "co-building/protocol/BuildStep.h"
#include "co-building/protocol/Pincode.h"
#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketAction.h"
#include "co-building/simulated-server/LocalServerOptions.h"
#include "co-building/simulated-server/SubBuildScheduling.h"
#include "co-building/simulated-server/WebSocketProxy.h"
#include "engine/async/Cancellation.h"
#include "engine/math/Random.h"
#include "framework/agents/DebugRequest.h"

namespace QudaPlatform {
class SkuInfo;
class SubModelInfo;
class BiLoadManager;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class VarnelFranchiseData;
class VarnelFranchiseFactory;

class IVarnelDebugPanelControl;

/// Names a step by id or by name, in one copy of a multi-build.
struct StepIdentifier {
    std::optional<std::string> StepId;
    std::optional<std::string> StepName;
    int MultiBuildIndex = 0;

    void SetStepId(std::string id, int index);
    void SetStepName(std::string name, int index);
    void SetStepIdAndName(std::string id, std::string name, int index);
    void SetEmpty();
    bool IsEmpty() const;
    /// Never in another copy; by name when the name matches, else by id.
    bool IsStep(const CoreBiStep& step) const;
};

/// How far a faked history goes.
struct SimulateOptions {
    float ProgressPercent = 70;
    /// The history stops where the troubleshooter would show.
    bool IsTroubleshooterActiveOnStep = true;
};

/// A debug request that runs one control of the simulated server, with its one argument as text.
struct LocalServerDebugRequest : DebugRequest {
    LocalServerDebugRequest(std::string method, std::string parameter)
        : Method(std::move(method)), Parameter(std::move(parameter)) {}

    std::string Method;
    std::string Parameter;

    DebugAnswer GetDefaultResponse() const override { return DebugRequestResult<bool>::Of(false); }
};

/// Asks for the simulated server itself; the answer holds its `ILocalServerController`.
struct LocalServerDebugRequestInstance : DebugRequest {
    DebugAnswer GetDefaultResponse() const override {
        return DebugRequestResult<Handle<ILocalServerController>>::Empty();
    }
};

/// The co-building backend simulated inside the app, for offline and test runs. It serves one device over an
/// in-process socket, answers the REST API from a product that it loads itself, and keeps a session of that device
/// and a generated companion. Every step goes to the device; the other builders are only names.
class LocalServer final : public Object, public virtual ILocalServerController, public virtual IDebugRequestHandler {
public:
    static constexpr int MaxBuilders = 8;
    static constexpr int RestMaxBuilders = 5;

    explicit LocalServer(LocalServerOptions options = {});

    LocalServerOptions Options;
    ClientConnectInfo ClientInfo;
    /// The device's current socket.
    Ref<WebSocketProxy> WebSocket;
    /// The co-building debug panel that drives this server, kept for it; the server itself never reads it.
    Handle<IVarnelDebugPanelControl> VarnelDebugPanelControl;

    // The REST API.
    void GetSessionData(const std::string& sessionId, Action<const SessionResponse&> onSuccess,
                        ErrorCallback onError) override;
    void GetSkuMetadata(const std::string& productId, Action<const SkuMetadataResponse&> onSuccess,
                        ErrorCallback onError, bool fromStreamingAssets = false) override;
    void GetServerProtocolVersion(Action<const Protocol&> onSuccess, ErrorCallback onError) override;
    void SetVarnelEndpoints(Ref<VarnelEndpoints>) override {}

    Ref<Engine::IWebSocket> GenerateWebSocketProxy() override;
    void Dispose() override;
    DebugAnswer HandleDebugRequest(const DebugRequest& request) override;

    // The controls.
    void TestLobbySendStartBuildMessage() override { SendStartBuildMessage(); }
    void TestRemoveUser() override;
    void TestAddUser() override;
    void TestSendNoMoreStepsShow() override { SendNoMoreStepsMessage(); }
    void TestSendNoMoreStepsHide() override;
    void TestSendErrorCode() override;
    void TestHandoverReceive(std::string) override { ++_testHandoverCount; }
    void TestHandoverSend(std::string forceHandoverSendStepId) override;
    void TestHandoverAcknowledgeMessage(std::string) override;
    void TestSendFinished() override;
    void TestSendCompletedSubBuild(CoreSubBuildInfo* subBuild, std::shared_ptr<Builder> builder) override;
    void SetForceNextStep(std::string stepId, int multiBuildIndex) override;
    void SetTestReceiveSubBuildDisconnected(bool value) override { _disconnectedSender = value; }
    void SetTestReceiveFromSelf(bool value) override { _fromSelf = value; }
    void SetLatency(int latencyMs) override;
    int GetLatency() const override;
    LocalServerSwitches& Switches() override { return _switches; }
    std::vector<CoreSubBuildInfo*> GetAllSubBuilds() const override { return _allSubBuilds; }
    std::vector<CoreBiStep*> GetAllSteps() const override;
    void SetPinTimeout(int pinTimeout) override { _pinTimeout = pinTimeout; }
    const Pincode& GetPincode() const override { return _pincode; }
    void ForceNewPinGeneration(std::string getPinCode, int getPinTimeout) override;
    void SetWexaService(Ref<IQudaWexaService> service) override { _wexaService = std::move(service); }
    Task<> SetSkuAndSubModel(std::string skuId, std::string vxid) override;
    void TestReconnect() override;
    void Cleanup() override;
    void TestChangeAvatar() override;

    /// The size of a session, and of the avatar pool.
    int GetMaxBuilders() const { return MaxBuilders; }
    int GetMaxAvatarCount() const { return Builder::MaxNumberOfAvatars; }

    // What the server holds, for those who test it.
    const std::shared_ptr<Session>& CurrentSession() const { return _session; }
    const std::vector<HistoricalBuildStep>& StepHistory() const { return _stepHistory; }
    const std::vector<int>& FreeAvatars() const { return _avatarPool; }
    CoreBiStep* CurrentStep() const { return _currentStep; }
    float Progress() const { return _progress; }
    SubModelInfo* CurrentSubModel() const { return _subModel.Get(); }

    /// Six digits, each from 0 to 8.
    std::string GeneratePinCodeValue();
    std::shared_ptr<Builder> GenerateBuilder(int builderIndex);
    /// The next free avatar after `current` (-1 for the first free one), which leaves the pool.
    int GetNextAvatarIndex(int current);

private:
    void Construct() override;

    // Socket events and actions.
    void OnOpen(const ClientConnectInfo& client);
    void OnClose(const ClientConnectInfo& client);
    void OnError(const ClientConnectInfo& client);
    void OnMessageReceived(ByteView bytes, const ClientConnectInfo& client);
    Task<> ProcessMessageAsync(std::string text, CancellationToken token);
    Task<> HandleAction(WebSocketAction action, CancellationToken token);
    template <class Payload>
    void SendMessage(std::string_view type, std::shared_ptr<Payload> payload);
    void SendRefusal(std::string_view type, std::string text);
    void SendBadRequest(std::string text);
    std::string GetServerProtocol() const;

    // Joining and the session.
    Task<> PrepareJoin(WebSocketAction action, CancellationToken token);
    std::string GetJoinHostProductNumber(const WebSocketAction& action) const;
    void ProcessJoinSession(const WebSocketAction& action);
    void InitSessionForSubModel(Ref<SubModelInfo> subModel, std::string sessionId);
    std::shared_ptr<Builder> MyBuilder() const;
    std::shared_ptr<Builder> Companion() const;
    Pincode GenerateSessionPin(std::string value, int seconds) const;
    void ProcessGetPincode();
    void ProcessAvatar(const std::shared_ptr<Builder>& builder, int index);
    void ProcessChangeSubModel(const std::string& subModelId);
    void SendCompletedSubBuilds();
    void SendHistory();
    void RefillAvatarPool();
    Task<Ref<SkuInfo>> LoadSku(std::string skuId, std::string vxid, CancellationToken token);
    static Ref<VarnelFranchiseFactory> CreateFranchiseFactory();
    /// The theme of the product's first sub-model when its styled theme has loaded, else the default theme.
    static Ref<VarnelFranchiseData> LoadFranchiseData(const VarnelFranchiseFactory& themes, const SkuInfo& sku);
    SkuMetadataResponse GenerateResponseFromSku(const SkuInfo& sku) const;

    // Scheduling.
    void CreateAllSubBuilds();
    CoreSubBuildInfo* GetUnblockedSubBuild(const CoreSubBuildInfo* current) const;
    CoreBiStep* ComputeNextStep(const CoreSubBuildInfo* currentSubBuild) const;
    CoreBiStep* GetStep(const StepIdentifier& identifier) const;
    static bool IsLastStep(const CoreBiStep* step);
    void AddFinishedSubBuild(CoreSubBuildInfo* subBuild);
    void UpdateProgress();
    void GenerateAndSendStep(CoreBiStep* step);
    void AddHandoversToStep(CoreBiStep& step, BuildStep& buildStep);
    void CheckForReceiveDisconnected(SubbuildData& record) const;
    void SimulateBuilding(SimulateOptions options);
    bool AreConditionsReached(const SimulateOptions& options) const;
    bool ShouldShowTroubleshooterButton() const;
    void AppendToHistory(const CoreBiStep& step, std::shared_ptr<MultiBuildProgress> progress = nullptr);
    void SendStartBuildMessage();
    void SendFinishedBuildMessage();
    void SendNoMoreStepsMessage();
    void SendSubBuildCompleted(const CoreSubBuildInfo& subBuild, const CoreBiStep& step);
    void ProcessIdleBuilder();
    void ProcessCompleteStep(const ActionStepData& data);
    void ProcessCompleteMultiBuild(const WebSocketAction& action);
    void ProcessAcknowledgeHandover(const ActionAcknowledgeHandoverData& record);
    void MoveTo(CoreBiStep* step);

    LocalServerSwitches _switches;
    Ref<SkuInfo> _sku;
    Ref<SubModelInfo> _subModel;
    Ref<BiLoadManager> _loadManager;
    Ref<IQudaWexaService> _wexaService;
    CancellationTokenSource _cancellation;
    std::string _protocolVersion;
    std::shared_ptr<Session> _session;
    std::string _sessionId;

    SubBuildOrder _order;
    SubBuildList _allSubBuilds;
    SubBuildList _unfinishedSubBuilds;
    SubBuildList _finishedSubBuilds;
    std::vector<int> _openedBags;
    CoreSubBuildInfo* _currentSubBuild = nullptr;
    CoreBiStep* _currentStep = nullptr;
    std::shared_ptr<BuildStep> _lastStepMessage;
    std::vector<HistoricalBuildStep> _stepHistory;
    std::vector<std::shared_ptr<SubbuildData>> _unacknowledgedHandovers;
    StepIdentifier _forcedNextStep;
    float _progress = 0;

    int _testHandoverCount = 0;
    bool _partialStep = false;
    bool _disconnectedSender = false;
    bool _fromSelf = false;
    bool _forceInvalidAvatar = false;
    bool _reconnecting = false;

    Pincode _pincode;
    std::string _pinValue;
    int _pinTimeout = 30;
    std::vector<int> _avatarPool;
    RandomGenerator _random;
};

} // namespace QudaPlatform::CoBuilding
