/*
 * Holds the steps that the message handlers share, and the handler that turns responses into
 * success or error events. A compressed frame is unpacked under a size limit, has its values
 * counted and is parsed, and only then do the list ceilings and the typed read follow, so that
 * oversized input fails before records are made of it. Handlers raise nothing themselves: they
 * return a `HandledFrame` whose `Raise` the reader calls later, or the reason why there is no
 * message.
 */
#include "co-building/web-socket/TemplateMessageHandler.h"

#include <algorithm>

#include "engine/core/Limits.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

namespace {

constexpr std::size_t MAXIMUM_UNPACKED_SIZE = Limits::LARGEST_UNPACKED_CO_BUILDING_MESSAGE;

} // namespace

// The sink is bound to the member `_dependency`, as the parameter has been moved from by then.
// This relies on `_dependency` being declared before `_handleConnectionEvent`, because members are
// initialized in the order of their declaration.
BaseMessageHandler::BaseMessageHandler(std::vector<std::string> messageTypes,
                                       Handle<IMessageHandlerDependency> dependency, EventSink handleConnectionEvent)
    : _messageTypes(std::move(messageTypes)),
      _dependency(std::move(dependency)),
      _handleConnectionEvent(handleConnectionEvent
                                 ? std::move(handleConnectionEvent)
                                 : EventSink(Bind(_dependency, &IMessageHandlerDependency::HandleConnectionEvent))) {}

Bytes BaseMessageHandler::DecompressBrotli(ByteView bytes) {
    return Engine::DecompressBrotli(bytes, MAXIMUM_UNPACKED_SIZE);
}

// The comparison is exact and the header's type arrives lower-cased, so a handler registered for
// "SessionJoined" would claim nothing. A frame without a type is claimed by no handler.
bool BaseMessageHandler::Claims(const WebSocketMessageBroadcast& header) const {
    return header.MessageType && std::ranges::find(_messageTypes, *header.MessageType) != _messageTypes.end();
}

// Looks at the parsed JSON alone. Parts that are missing or of another shape are passed over here
// and left to the typed read. A payload that is still packed is text and not an object, so a
// compressed frame has to be unpacked before this call for the ceilings to count.
void BaseMessageHandler::CheckCeilings(const WebSocketMessageBroadcast& header, const JsonValue& frame) {
    const JsonValue* payload = frame.IsObject() ? frame.Find("Message") : nullptr;
    if (!payload || !payload->IsObject()) return;
    // The builders of the session that most messages bring whole, and of the answer to the builders question.
    const JsonValue* session = payload->Find("Session");
    // Both places are checked, so a short list in one does not hide a long one in the other. A
    // list of exactly the limit passes.
    for (const JsonValue* holder : {session && session->IsObject() ? session : nullptr, payload}) {
        const JsonValue* builders = holder ? holder->Find("Builders") : nullptr;
        if (builders && builders->IsArray() && builders->Size() > Limits::MOST_CO_BUILDING_BUILDERS)
            throw FormatException(Format("A session of {0} builders holds more than the {1} that a device takes in.",
                                         builders->Size(), Limits::MOST_CO_BUILDING_BUILDERS));
    }
    if (header.MessageType == WebSocketMessageBroadcast::MessageCompletedSubBuilds) {
        const JsonValue* subBuilds = payload->Find("SubBuilds");
        if (subBuilds && subBuilds->IsArray() && subBuilds->Size() > Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS)
            throw FormatException(
                Format("A list of {0} finished sub-builds is longer than the {1} that a device takes in.",
                       subBuilds->Size(), Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS));
    }
    // Frames of other types end here, so a ceiling for a further type belongs above this line.
    if (header.MessageType != WebSocketMessageBroadcast::BuildHistoryResponse) return;
    const JsonValue* steps = payload->Find("StepHistory");
    if (steps && steps->IsArray() && steps->Size() > Limits::MOST_CO_BUILDING_HISTORY_ENTRIES)
        throw FormatException(Format("A step history of {0} entries is longer than the {1} that a device takes in.",
                                     steps->Size(), Limits::MOST_CO_BUILDING_HISTORY_ENTRIES));
}

HandledFrame BaseMessageHandler::NotRead(const WebSocketMessageBroadcast& header) {
    return HandledFrame::Refused("nothing reads the type " + header.MessageType.value_or(""));
}

// Only a missing or empty payload comes back as nothing with `why` filled in. Bad base64, a
// damaged stream or malformed JSON throws through to the caller.
std::optional<JsonValue> BaseMessageHandler::UnpackedFrame(const WebSocketMessageBroadcast& header,
                                                           const JsonValue& rawFrame, std::string_view rawMessage,
                                                           std::string& why) {
    const auto compressed = ProtocolJson::FromValue<WebSocketMessageBroadcastCompressed>(rawFrame);
    if (!compressed.Message || compressed.Message->empty()) {
        why = "Error: Brotli compressed message of type " + header.MessageType.value_or("") +
              " has null or empty 'Message' field. Raw: " + std::string(rawMessage);
        return std::nullopt;
    }
    const Bytes unpacked = DecompressBrotli(FromBase64(*compressed.Message));
    // Counted on the text, before the parser builds a value for each entry: a small stream can
    // unpack to a great many tiny values.
    ProtocolJson::CheckValueCount(AsText(unpacked));
    JsonValue frame = rawFrame;
    frame.Set("Message", JsonValue::Parse(AsText(unpacked)));
    // The payload is plain JSON from here on, and the envelope must say so to whatever reads this
    // copy.
    frame.Set("Compression", nullptr);
    return frame;
}

// Does not ask `Claims`: a frame of any type but the response goes out as an error event with an
// empty error type and status 0.
HandledFrame ErrorMessageHandler::HandleMessage(const WebSocketMessageBroadcast& header, const JsonValue& frame,
                                                std::string_view rawMessage) {
    // What the server still answers as the link goes answers nothing that anyone waits for.
    if (!_dependency->IsConnected()) return HandledFrame::LetGo();
    const std::string type = header.MessageType.value_or("");
    std::string errorType;
    int statusCode = 0;
    bool isLogged = true;
    if (type == WebSocketMessageBroadcast::MessageResponseMessage) {
        const auto response = ProtocolJson::FromValue<MessageDataResponseMessage>(frame).Message;
        // Without its payload it says neither that the action went through nor why not.
        if (!response)
            return HandledFrame::Refused("Error: message of type " + type +
                                         " has no 'Message'. Raw: " + std::string(rawMessage));
        // Logging goes by the status, the kind of event by `IsSuccess`. A success of status 201
        // would raise a success event and still be logged.
        isLogged = response->StatusCode != 200;
        if (response->IsSuccess) {
            auto success = std::make_shared<WebSocketConnectionSuccessfulResponseEventArg>(response->Message, type);
            HandledFrame read = HandledFrame::Read([raise = _handleConnectionEvent, success] { raise(*success); });
            read.IsLogged = isLogged;
            return read;
        }
        // The type names a server fault or a refusal; the status, which refusal, for whoever must tell a server that
        // turns the device away for a while from one that holds its party no more.
        errorType = response->StatusCode == 500 ? ResponseMessage::InternalServerError : ResponseMessage::BadRequest;
        statusCode = response->StatusCode;
    }
    auto error = std::make_shared<WebSocketConnectionErrorEventEventArg>(errorType, type);
    error->StatusCode = statusCode;
    // The connection may be gone by the time the frame is taken: the line is then written nowhere.
    const Action<const std::string&> log = Bind(_dependency, &IMessageHandlerDependency::Log);
    // Captures copies and shared ownership but not `this`, so the event can still be raised after
    // the handler is gone. The log line is written before listeners run.
    HandledFrame read = HandledFrame::Read([raise = _handleConnectionEvent, log, error, type, errorType] {
        log("ErrorMessageHandler: " + type + " " + errorType);
        raise(*error);
    });
    read.IsLogged = isLogged;
    return read;
}

} // namespace QudaPlatform::CoBuilding
