#pragma once

#include <memory>
#include <optional>
#include <string>

#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketAction.h"
#include "engine/async/Task.h"

namespace QudaPlatform::CoBuilding {

/// The one place where the device composes its actions: each request is one call, which builds the envelope and its
/// data and hands them to the connection. Each call completes when the connection's send does, with its failure.
class WebSocketActionsHandler final : public Engine::Object {
public:
    /// The connection's send. A session id given here is written as it stands, empty text included; without one the
    /// connection writes its session's id.
    using SendAction =
        Engine::Callback<Engine::Task<>(std::shared_ptr<WebSocketAction> action, std::optional<std::string> sessionId)>;

    /// The session is read only to find the device's own builder for the history request.
    WebSocketActionsHandler(SendAction sendAction, std::shared_ptr<const Session> session)
        : _sendAction(std::move(sendAction)), _session(std::move(session)) {}

    Engine::Task<> SendGetPin();
    Engine::Task<> SendAcknowledgeHandover(std::string subBuildId, std::string handoverFromBuilderId,
                                           std::string handoverFromInstallId);
    Engine::Task<> SendChooseSubModel(std::string subModel);
    Engine::Task<> SendStartBuilding();
    Engine::Task<> SendResetSession();
    Engine::Task<> SendDeleteSession();
    Engine::Task<> SendRequestCompletedSubBuilds();
    Engine::Task<> SendKeepAlive();
    Engine::Task<> SendIdleBuilder();
    Engine::Task<> SendLeaveSession();
    Engine::Task<> SendJoinedInfoWithSessionId(std::string sessionId, std::string sku);
    Engine::Task<> SendJoinedInfoWithPin(std::string pin);
    Engine::Task<> SendRequestHost(std::string sku, std::string sessionIdPrefix);
    Engine::Task<> SendCompleteStep(std::string stepId);
    /// Without a builder id it asks for the history of the device's own builder, by its install id: that is what the
    /// server looks the history up by.
    Engine::Task<> SendRequestBuildHistory(bool compressed, std::string builderId);
    Engine::Task<> SendRequestRandomAvatar();
    Engine::Task<> SendChooseAvatar(int avatarIndex);
    Engine::Task<> SendRequestAvailableAvatars();
    Engine::Task<> SendCompleteMultiBuildStep(std::string multiBuildStepId);
    Engine::Task<> SendRequestBuildersInSession();

private:
    /// The value of every "BuilderName".
    static constexpr std::string_view DEFAULT_BUILDER_NAME = "Builder";

    Engine::Task<> Send(std::shared_ptr<WebSocketAction> action, std::optional<std::string> sessionId = std::nullopt);
    Engine::Task<> Send(std::string_view action, std::shared_ptr<ActionSessionData> data,
                        std::optional<std::string> sessionId = std::nullopt);
    Engine::Task<> Send(std::string_view action) { return Send(action, std::make_shared<ActionSessionData>()); }

    SendAction _sendAction;
    std::shared_ptr<const Session> _session;
};
using IWebSocketActionsHandler = WebSocketActionsHandler;

} // namespace QudaPlatform::CoBuilding
