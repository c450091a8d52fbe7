#pragma once

#include <optional>
#include <string>
#include <variant>

#include "co-building/connection/HeldEvents.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/protocol/Builder.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Limits.h"

namespace QudaPlatform::CoBuilding {

class VexelSyncedTimer;
class BuildHistoryRequestHandler;
class CompletedSubBuildsRequestHandler;
class HandoverQueueManager;
class PartyCodeRequestHandler;

/// The one connection manager of a co-building run, over the connection that the experience owns.
class ConnectionManager final : public Object, public virtual IConnectionManager {
public:
    /// A session message held back while the experience loads.
    struct SessionEvent {
        std::string Opcode;
        std::shared_ptr<CoBuilding::Session> Session;
        std::shared_ptr<CoBuilding::Builder> Builder;

        /// Past the ceiling a message about the session keeps its newest of its type: every one brings the device's
        /// one copy of the session, so the newest tells what the older did. A message about another builder is let
        /// go, and the session's builders are asked for again once the experience has loaded.
        std::optional<std::string> KindPastTheCeiling() const;
        /// The builder that it brings; the session is the device's own copy.
        std::size_t HeldBytes() const;
    };
    /// A sub-build or acknowledgement held back while the experience loads.
    struct GenericEvent {
        std::string Opcode;
        std::variant<std::shared_ptr<SubbuildData>, std::shared_ptr<HandoverAcknowledgedData>> Data;

        /// Past the ceiling a hand-over or an acknowledgement keeps its newest for each sub-build and receiver,
        /// whatever its step: the server gives a hand-over once, holds it until its receiver confirms it, and confirms
        /// it by these. A finished sub-build is let go: the hub asks the server for the list of finished sub-builds
        /// whenever it shows.
        std::optional<std::string> KindPastTheCeiling() const;
        std::size_t HeldBytes() const;
    };

    static constexpr float REQUEST_STEPS_INTERVAL = 5;
    /// Seconds of frame time that `SendIdleBuilderAndWaitForResponse` waits for a step.
    static constexpr float IDLE_RESPONSE_WAIT = 15;

    ConnectionManager(Handle<IWebSocketConnection> webSocketConnection, Handle<IApiClient> apiClient)
        : _webSocketConnection(std::move(webSocketConnection)), _apiClient(std::move(apiClient)) {}
    ~ConnectionManager() override;

    bool IsReconnecting() const override { return _webSocketConnection->IsReconnecting(); }
    bool IsConnected() const override { return _webSocketConnection->IsConnected(); }
    bool IsInSession() const override { return _webSocketConnection->IsInSession(); }
    std::shared_ptr<CoBuilding::Session> Session() const override;

    void AddListeners() override;
    void RemoveEvents() override;
    void Dispose() override;

    void ProcessGenericEventsQueue() override;
    void ProcessSessionEventsQueue() override;
    void ProcessBuildStepQueue() override;
    void SetSessionQueueMessages(bool queue) override { _queueSessionMessages = queue; }
    void SetQueueBuildMessages(bool queue) override { _queueBuildStepMessages = queue; }
    Task<> SendIdleBuilderAndWaitForResponse() override;

    std::shared_ptr<Builder> GetUserById(const std::string& builderId, const std::string& installId) const override;
    std::shared_ptr<Builder> GetMyBuilder() const override { return _webSocketConnection->GetMyBuilder(); }
    void DoDisconnect() override { _webSocketConnection->DoDisconnectAsync().Forget(); }
    Task<> DoDisconnectAsync() override { return _webSocketConnection->DoDisconnectAsync(); }
    Task<> LetLinkGoAsync() override { return _webSocketConnection->LetLinkGoAsync(); }
    void TryReconnect() override { _webSocketConnection->TryReconnect(); }
    void StartRequestStepsCheck() override;
    void StopRequestStepsCheck() override;
    std::shared_ptr<Builder> ComputeDisconnectedSender(const SubbuildData& handover) const override;

    void HostSession(const std::string& skuId) override;
    void JoinSessionWithPin(const std::string& pinCode) override;
    void JoinSessionWithSessionId(const std::string& sessionId, const std::string& skuId) override;
    void SetConnectSessionId(const std::string& sessionId) override {
        _webSocketConnection->SetConnectSessionId(sessionId);
    }
    void SetConnectSkuId(const std::string& skuId) override { _webSocketConnection->SetConnectSku(skuId); }

    IPartyCodeRequestHandler& PartyCodeRequestHandler() const override;
    ISubBuildsListRequestHandler& SubBuildsListRequestHandler() const override;
    IBuildHistoryRequestHandler& BuildHistoryRequestHandler() const override;
    IHandoverQueueHandler& HandoverQueueHandler() const override;
    Handle<IApiClient> ApiClient() const override { return _apiClient; }
    const IConfiguration* Configuration() const override;
    IWebSocketActionsHandler& ActionsHandler() const override { return _webSocketConnection->ActionsHandler(); }
    void SetForceReconnectOnAbnormalClose(bool force) override {
        _webSocketConnection->SetForceReconnectOnAbnormalClose(force);
    }
    void TriggerOnLoadingDone() override { OnLoadingDone(); }
    bool HasNoMoreSteps() const override;
    bool IsComplete() const override;
    std::shared_ptr<BuildStep> GetQueuedBuildMessage() const override { return _queuedStep; }

    /// Moves to another connection, with fresh request handlers and hand-over queue.
    void SetWebSocketConnection(Handle<IWebSocketConnection> webSocketConnection);
    void SetApiClient(Handle<IApiClient> apiClient) { _apiClient = std::move(apiClient); }
    void CancelSubBuildsCompletedList();

protected:
    void Construct() override;

private:
    void CreateRequestHandlers();

    void OnConnectionOpened() { OnOpenEvent(); }
    void OnConnectionBuildMessage(const std::string& type, const std::shared_ptr<BuildStep>& step);
    void OnConnectionSessionMessage(const std::string& type, const std::shared_ptr<CoBuilding::Session>& session,
                                    const std::shared_ptr<Builder>& builder);
    void OnConnectionSubBuildMessage(const std::string& type, const std::shared_ptr<SubbuildData>& data);
    void OnConnectionHandoverAcknowledged(const std::string& type,
                                          const std::shared_ptr<HandoverAcknowledgedData>& data);
    void OnConnectionError(const std::string& errorType) { OnErrorEvent(errorType); }
    void OnConnectionJoinRefused(const std::string& askedForSession, int statusCode);
    void OnConnectionSimpleMessage(const std::string& type);
    void OnConnectionReconnect(ReconnectionState state) { OnReconnectEvent(state); }
    void OnConnectionLinkHeardAgain() { OnLinkHeardAgain(); }
    void OnConnectionBuildHistory(const std::shared_ptr<BuildHistoryResponse>& response);
    void OnConnectionAvailableAvatars(const std::vector<int>& avatars) { OnAvailableAvatars(avatars); }
    void OnConnectionSessionBuilders(const std::vector<std::shared_ptr<Builder>>& builders) {
        OnSessionBuilders(builders);
    }
    void OnConnectionApplicationPause(bool paused) { OnApplicationPauseEvent(paused); }

    void HandOutBuildStep(const std::string& type, const std::shared_ptr<BuildStep>& step);
    /// A hand-over or acknowledgement of a sub-build that the model lacks.
    bool IsJunk(const std::string& type, const std::string& subBuildId) const;
    bool IsJunk(const GenericEvent& event) const;
    void HoldGenericEvent(GenericEvent event);
    void AskForTheBuilders();
    void HandOutSessionMessage(const SessionEvent& event);
    Task<> CheckHeldBackStep();
    void OnRequestStepsTick();

    Handle<IWebSocketConnection> _webSocketConnection;
    Handle<IApiClient> _apiClient;
    std::shared_ptr<BuildStep> _queuedStep;
    // The kinds of session messages are their few types.
    HeldEvents<SessionEvent> _sessionEvents{Limits::MOST_HELD_CO_BUILDING_MESSAGES, Limits::MOST_HELD_CO_BUILDING_BYTES,
                                            Limits::MOST_HELD_CO_BUILDING_MESSAGES};
    HeldEvents<GenericEvent> _genericEvents{Limits::MOST_HELD_CO_BUILDING_MESSAGES, Limits::MOST_HELD_CO_BUILDING_BYTES,
                                            Limits::MOST_HELD_CO_BUILDING_HANDOVERS};
    /// Whether the held hand-overs have been held against the model since it became known.
    bool _heldAgainstTheModel = false;
    /// The builders are to be asked for once the device is back in its session.
    bool _asksForBuilders = false;
    bool _queueSessionMessages = false;
    bool _queueBuildStepMessages = false;
    Ref<VexelSyncedTimer> _requestStepsTimer;
    Ref<CoBuilding::PartyCodeRequestHandler> _partyCodeRequestHandler;
    Ref<CompletedSubBuildsRequestHandler> _subBuildsListRequestHandler;
    Ref<CoBuilding::BuildHistoryRequestHandler> _buildHistoryRequestHandler;
    Ref<HandoverQueueManager> _handoverQueueHandler;
    /// Ends the waits of a disposed manager.
    CancellationTokenSource _lifetime;
};

} // namespace QudaPlatform::CoBuilding
