#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "co-building/web-socket/TemplateMessageHandler.h"

namespace QudaPlatform::CoBuilding {

/// The connection's message handlers by the types that they claim; it hands each frame to the handler of its type.
class WebSocketMessageProcessor final {
public:
    /// A type that already has a handler logs an error, and the new handler takes it over.
    void RegisterHandler(Engine::Ref<IWebSocketMessageHandler> handler);
    /// What the handler of its type made of a frame that is already parsed, and its envelope read with its type
    /// lower-cased; a message is left to the caller to raise. Junk when no handler has the type. Throws what the
    /// handler throws.
    HandledFrame ProcessMessage(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame,
                                std::string_view rawMessage) const;

private:
    std::unordered_map<std::string, Engine::Ref<IWebSocketMessageHandler>> _handlers;
};

/// The twelve handlers of the connection, each over its typed message, sending events and log lines to the dependency:
/// "responsemessage" to the `ErrorMessageHandler`, every other type of the protocol to a `TemplateMessageHandler`.
std::vector<Engine::Ref<IWebSocketMessageHandler>>
CreateMessageHandlers(Engine::Handle<IMessageHandlerDependency> dependency);

/// The envelope of a parsed frame with its type lower-cased; null for the frame "null". Throws `JsonException` for a
/// frame that is not a JSON object.
std::optional<WebSocketMessageBroadcast> ReadMessageHeader(const Engine::JsonValue& frame);

} // namespace QudaPlatform::CoBuilding
