#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "co-building/protocol/Pincode.h"
#include "co-building/protocol/Session.h"
#include "co-building/protocol/WebSocketAction.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "engine/async/Task.h"
#include "engine/core/Describe.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// How far the current connect has come.
enum class ConnectionState { Disconnected, RetrieveSessionToken, Connecting, Connected, Error };
DESCRIBE_ENUM(ConnectionState, Disconnected, RetrieveSessionToken, Connecting, Connected, Error)

/// What the keepalive and the connection monitor see of the connection.
class IWebSocketCommunication {
public:
    virtual ~IWebSocketCommunication() = default;

    /// Leaves the session and closes the socket when it is open; resets the state in any case. Only a link that the
    /// server has let into the session leaves it: one that it turned away, or has not answered yet, has no place in it
    /// to give up, and closes without a word.
    virtual Task<> DoDisconnectAsync() = 0;
    /// Closes the socket when it is open without leaving the session, for the device to come back on a new link: the
    /// server keeps the builder's place and step, as for a lost link. Resets the state in any case.
    virtual Task<> LetLinkGoAsync() = 0;
    /// Starts connecting to the targets set last, and returns at once.
    virtual void DoConnect() = 0;
    /// The socket is open and no disconnect is under way.
    virtual bool IsConnected() const = 0;
    /// Connected, and the session copy is live and has an id.
    virtual bool IsInSession() const = 0;
    virtual ConnectionState GetConnectionState() const = 0;
    /// Fills in the session id (the override when there is one, empty text included) and writes the action; while
    /// the socket is not open the action is dropped without a word.
    virtual Task<> SendActionAsync(std::shared_ptr<WebSocketAction> action,
                                   std::optional<std::string> sessionIdOverride) = 0;

    /// Every frame read on the link so far, a running count: answers, and frames that no message reads as.
    virtual std::uint64_t FramesRead() const = 0;
    /// The frames that have come in and wait to be read: the socket's queue, a frame read on a worker and what it
    /// holds back.
    virtual std::size_t FramesWaiting() const = 0;
};

/// The device's one connection to the co-building server, as its users see it.
class IWebSocketConnection : public virtual IWebSocketCommunication, public virtual IDisposable {
public:
    virtual IWebSocketEventMediator& EventMediator() const = 0;
    virtual IWebSocketActionsHandler& ActionsHandler() const = 0;

    virtual bool IsReconnecting() const = 0;
    /// Connects afresh after a second. A link that is still open is left alone: the caller disconnects first.
    virtual void TryReconnect() = 0;
    virtual void SetConnectSku(const std::string& sku) = 0;
    /// Replaces the characters that a session id cannot hold by "-".
    virtual void SetConnectSessionId(const std::string& sessionId) = 0;
    virtual void SetConnectPin(const std::string& pin) = 0;
    /// The last party code received, or null.
    virtual std::shared_ptr<Pincode> GetPinCodeData() const = 0;
    /// The session copy: the same object for the connection's whole life.
    virtual const std::shared_ptr<Session>& GetSession() const = 0;
    virtual std::shared_ptr<Builder> GetMyBuilder() const = 0;
    virtual void SetForceReconnectOnAbnormalClose(bool force) = 0;
    /// Leaves the session and releases the connection.
    virtual Task<> DisposeAsync() = 0;
    /// Null until a session brings one.
    virtual const IConfiguration* GetConfiguration() const = 0;
    virtual void SetConnectionMonitor(bool enabled) = 0;
};

} // namespace QudaPlatform::CoBuilding
