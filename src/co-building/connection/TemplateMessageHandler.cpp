/*
 * Decides whether a server message belongs to a handler, unpacks compressed frames, and turns
 * response messages into connection events. A compressed frame goes from base64 through Brotli to
 * JSON and comes back in the shape of a plain one. The error handler raises a success or an error
 * event through the sink that its base class holds.
 */
#include "co-building/connection/TemplateMessageHandler.h"

#include <algorithm>

#include "engine/text/Encoding.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

namespace {

/// Far above the longest history; a frame that unpacks to more is refused.
constexpr std::size_t MAXIMUM_UNPACKED_SIZE = std::size_t{16} << 20;

} // namespace

// An empty sink is replaced by the dependency's own method. These fallbacks bind `_dependency`,
// not the moved-from parameter, so `_dependency` must stay declared before both sinks.
BaseMessageHandler::BaseMessageHandler(std::vector<std::string> messageTypes,
                                       Handle<IMessageHandlerDependency> dependency, EventSink handleConnectionEvent,
                                       LogSink log)
    : _messageTypes(std::move(messageTypes)),
      _dependency(std::move(dependency)),
      _handleConnectionEvent(handleConnectionEvent
                                 ? std::move(handleConnectionEvent)
                                 : EventSink(Bind(_dependency, &IMessageHandlerDependency::HandleConnectionEvent))),
      _log(log ? std::move(log) : LogSink(Bind(_dependency, &IMessageHandlerDependency::Log))) {}

Bytes BaseMessageHandler::DecompressBrotli(ByteView bytes) {
    return Engine::DecompressBrotli(bytes, MAXIMUM_UNPACKED_SIZE);
}

// A header without a type is claimed by no handler.
bool BaseMessageHandler::Claims(const WebSocketMessageBroadcast& header) const {
    return header.MessageType && std::ranges::find(_messageTypes, *header.MessageType) != _messageTypes.end();
}

std::optional<JsonValue> BaseMessageHandler::UnpackedFrame(const WebSocketMessageBroadcast& header,
                                                           std::string_view rawMessage) const {
    // An absent or empty body is logged and gives nullopt, so callers must check before reading
    // the frame.
    const auto compressed = ProtocolJson::Read<WebSocketMessageBroadcastCompressed>(rawMessage);
    if (!compressed.Message || compressed.Message->empty()) {
        _log("Error: Brotli compressed message of type " + header.MessageType.value_or("") +
             " has null or empty 'Message' field. Raw: " + std::string(rawMessage));
        return std::nullopt;
    }
    const Bytes unpacked = DecompressBrotli(FromBase64(*compressed.Message));
    JsonValue frame = JsonValue::Parse(rawMessage);
    // The unpacked body replaces the packed one and the compression mark is cleared, so that the
    // frame is not unpacked a second time.
    frame.Set("Message", JsonValue::Parse(AsText(unpacked)));
    frame.Set("Compression", nullptr);
    return frame;
}

bool ErrorMessageHandler::HandleMessage(const WebSocketMessageBroadcast& header, std::string_view rawMessage) {
    const std::string type = header.MessageType.value_or("");
    std::string errorType;
    if (type == WebSocketMessageBroadcast::MessageResponseMessage) {
        if (const auto response = ProtocolJson::Read<MessageDataResponseMessage>(rawMessage).Message) {
            if (response->IsSuccess) {
                WebSocketConnectionSuccessfulResponseEventArg success(response->Message, type);
                _handleConnectionEvent(success);
                return true;
            }
            // Status 500 becomes the internal server error; 400 or 404, like any other failed
            // status, becomes a bad request.
            errorType =
                response->StatusCode == 500 ? ResponseMessage::InternalServerError : ResponseMessage::BadRequest;
        }
    }
    // A response without a body, or another message type, gets here with an empty error type and
    // is still raised as an error.
    WebSocketConnectionErrorEventEventArg error(errorType, type);
    _log("ErrorMessageHandler: " + type + " " + errorType);
    _handleConnectionEvent(error);
    return true;
}

} // namespace QudaPlatform::CoBuilding
