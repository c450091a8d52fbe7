#pragma once

#include <memory>
#include <string>
#include <vector>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "co-building/web-socket/IWebSocketConnection.h"
#include "engine/async/Task.h"

namespace QudaPlatform {
class TimelineData;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IApiClient;
class IBuildHistoryRequestHandler;
class IHandoverQueueHandler;
class IPartyCodeRequestHandler;
class ISubBuildsListRequestHandler;

/// The session-level service through which every co-building screen talks to the server. It re-raises the
/// connection's events, holds some of them back while the experience loads or a hand-over shows, and asks for steps
/// again while the server has none for this builder.
class IConnectionManager : public virtual IDisposable {
public:
    Event<> OnOpenEvent;
    Event<const std::string&, const std::shared_ptr<CoBuilding::Session>&, const std::shared_ptr<Builder>&>
        OnSessionMessage;
    Event<const std::string&, const std::shared_ptr<BuildStep>&> OnBuildMessage;
    Event<const std::string&, const std::shared_ptr<SubbuildData>&> OnSubBuildMessage;
    Event<const std::string&, const std::shared_ptr<HandoverAcknowledgedData>&> OnHandoverAcknowledgedMessage;
    Event<const std::string&> OnErrorEvent;
    /// The server has refused the device's join, with the answer's status code, after the error event of that answer.
    Event<int> OnJoinRefused;
    /// The server has answered the device's rejoin that it holds the session no more (`PartyOver`), after
    /// `OnJoinRefused`.
    Event<> OnPartyOver;
    Event<ReconnectionState> OnReconnectEvent;
    /// The server is heard again on the link that was told lost while it stayed open: it was not lost after all.
    Event<> OnLinkHeardAgain;
    Event<const std::vector<int>&> OnAvailableAvatars;
    Event<> OnLoadingDone;
    Event<const std::string&> OnSimpleMessage;
    Event<const std::vector<HistoricalBuildStep>&> OnBuildHistoryReceived;
    Event<const std::vector<std::shared_ptr<Builder>>&> OnSessionBuilders;
    Event<bool> OnApplicationPauseEvent;
    Event<const std::shared_ptr<CoBuilding::Session>&, const std::shared_ptr<BuildStep>&> OnNoMoreStepsEnded;
    Event<const std::shared_ptr<CoBuilding::Session>&> OnSessionCompleted;
    Event<const std::shared_ptr<CoBuilding::Session>&> OnNoMoreStepsStarted;

    /// Written by the session manager; nothing here reads it.
    Handle<QudaPlatform::TimelineData> TimelineData;
    /// The last step that the server gave, also while steps are held back.
    std::shared_ptr<BuildStep> CurrentBuildStep;

    virtual bool IsReconnecting() const = 0;
    virtual bool IsConnected() const = 0;
    /// Connected, and the server has let this device into its session since the link opened.
    virtual bool IsInSession() const = 0;
    /// The session copy; null without a connection.
    virtual std::shared_ptr<CoBuilding::Session> Session() const = 0;

    virtual void AddListeners() = 0;
    virtual void RemoveEvents() = 0;

    virtual void ProcessGenericEventsQueue() = 0;
    virtual void ProcessSessionEventsQueue() = 0;
    virtual void ProcessBuildStepQueue() = 0;
    virtual void SetSessionQueueMessages(bool queue) = 0;
    virtual void SetQueueBuildMessages(bool queue) = 0;
    /// Reports this builder idle, then waits up to 15 s of frame time for a step, unless there will be none.
    virtual Task<> SendIdleBuilderAndWaitForResponse() = 0;

    virtual std::shared_ptr<Builder> GetUserById(const std::string& builderId, const std::string& installId) const = 0;
    virtual std::shared_ptr<Builder> GetMyBuilder() const = 0;
    virtual void DoDisconnect() = 0;
    virtual Task<> DoDisconnectAsync() = 0;
    /// Closes the link without leaving the session, to come back on a new one.
    virtual Task<> LetLinkGoAsync() = 0;
    virtual void TryReconnect() = 0;
    virtual void StartRequestStepsCheck() = 0;
    virtual void StopRequestStepsCheck() = 0;
    /// A stand-in for the builder who handed a sub-build over and has left the session since.
    virtual std::shared_ptr<Builder> ComputeDisconnectedSender(const SubbuildData& handover) const = 0;

    virtual void HostSession(const std::string& skuId) = 0;
    virtual void JoinSessionWithPin(const std::string& pinCode) = 0;
    virtual void JoinSessionWithSessionId(const std::string& sessionId, const std::string& skuId) = 0;
    virtual void SetConnectSessionId(const std::string& sessionId) = 0;
    virtual void SetConnectSkuId(const std::string& skuId) = 0;

    virtual IPartyCodeRequestHandler& PartyCodeRequestHandler() const = 0;
    virtual ISubBuildsListRequestHandler& SubBuildsListRequestHandler() const = 0;
    virtual IBuildHistoryRequestHandler& BuildHistoryRequestHandler() const = 0;
    virtual IHandoverQueueHandler& HandoverQueueHandler() const = 0;
    virtual Handle<IApiClient> ApiClient() const = 0;
    /// Null without a connection.
    virtual const IConfiguration* Configuration() const = 0;
    virtual IWebSocketActionsHandler& ActionsHandler() const = 0;
    virtual void SetForceReconnectOnAbnormalClose(bool force) = 0;
    virtual void TriggerOnLoadingDone() = 0;
    virtual bool HasNoMoreSteps() const = 0;
    virtual bool IsComplete() const = 0;
    /// The step held back while a hand-over shows, or null.
    virtual std::shared_ptr<BuildStep> GetQueuedBuildMessage() const = 0;
};

} // namespace QudaPlatform::CoBuilding
