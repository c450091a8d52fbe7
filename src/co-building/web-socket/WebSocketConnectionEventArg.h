#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/net/IWebSocket.h"

// What the connection and its message handlers tell of everything that happens on the socket.

namespace QudaPlatform::CoBuilding {

/// How far a reconnect has come.
enum class ReconnectionState { Default, BeforeDisconnect, AfterDisconnect, BeforeReconnect };
DESCRIBE_ENUM(ReconnectionState, Default, BeforeDisconnect, AfterDisconnect, BeforeReconnect)

/// One event of the connection; made for it and dropped after it has been raised.
struct WebSocketConnectionEventArg {
    explicit WebSocketConnectionEventArg(std::string_view messageType) : MessageType(messageType) {}
    virtual ~WebSocketConnectionEventArg() = default;

    /// A message's lower-cased type, or one of the connection's own event types.
    std::string MessageType;
};

/// A typed message from the server. Its payload is there for every type but the four that the device knows by their
/// type alone (`MessageSimpleData`).
template <class Message>
struct WebSocketConnectionTemplateEventArg final : WebSocketConnectionEventArg {
    WebSocketConnectionTemplateEventArg(std::string_view messageType, Message data)
        : WebSocketConnectionEventArg(messageType), Data(std::move(data)) {}

    Message Data;
};

struct WebSocketConnectionOpenEventEventArg final : WebSocketConnectionEventArg {
    WebSocketConnectionOpenEventEventArg()
        : WebSocketConnectionEventArg(WebSocketMessageBroadcast::OpenEventMessageType) {}
};

struct WebSocketConnectionCloseEventEventArg final : WebSocketConnectionEventArg {
    explicit WebSocketConnectionCloseEventEventArg(Engine::WebSocketCloseCode closeCode)
        : WebSocketConnectionEventArg(WebSocketMessageBroadcast::CloseEventMessageType), CloseCode(closeCode) {}

    Engine::WebSocketCloseCode CloseCode;
};

struct WebSocketConnectionErrorEventEventArg final : WebSocketConnectionEventArg {
    /// A failed response carries the type "responsemessage" instead.
    explicit WebSocketConnectionErrorEventEventArg(
        std::string errorType, std::string_view messageType = WebSocketMessageBroadcast::ErrorEventMessageType)
        : WebSocketConnectionEventArg(messageType), ErrorType(std::move(errorType)) {}

    /// One of the texts of `ResponseMessage`.
    std::string ErrorType;
    /// The status of a failed response; 0 for the connection's own errors.
    int StatusCode = 0;
    /// Set when the failed response answers the device's join on this link: the session that it asked to be let back
    /// into, or empty when it hosted or joined by a party code.
    std::optional<std::string> RefusedJoin;
};

/// Holds the line where it is: a frame's whole text goes into it, and the argument lives only while it is raised.
struct WebSocketConnectionLogEventEventArg final : WebSocketConnectionEventArg {
    explicit WebSocketConnectionLogEventEventArg(const std::string& message)
        : WebSocketConnectionEventArg(WebSocketMessageBroadcast::LogEventMessageType), Message(message) {}

    const std::string& Message;
};

struct WebSocketConnectionReconnectEventEventArg final : WebSocketConnectionEventArg {
    explicit WebSocketConnectionReconnectEventEventArg(CoBuilding::ReconnectionState reconnectionState)
        : WebSocketConnectionEventArg(WebSocketMessageBroadcast::ReconnectEventMessageType),
          ReconnectionState(reconnectionState) {}

    CoBuilding::ReconnectionState ReconnectionState;
};

/// A response that reports success. Nothing listens for it.
struct WebSocketConnectionSuccessfulResponseEventArg final : WebSocketConnectionEventArg {
    explicit WebSocketConnectionSuccessfulResponseEventArg(
        std::string message, std::string_view messageType = ResponseMessage::SuccesfullRequest)
        : WebSocketConnectionEventArg(messageType), Message(std::move(message)) {}

    std::string Message;
};

} // namespace QudaPlatform::CoBuilding
