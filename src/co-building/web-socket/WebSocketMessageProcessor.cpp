#include "co-building/web-socket/WebSocketMessageProcessor.h"

#include "engine/core/Log.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;
using Types = WebSocketMessageBroadcast;

namespace {

template <class Message>
using Typed = TemplateMessageHandler<Message>;

std::vector<std::string> Names(std::initializer_list<std::string_view> names) { return {names.begin(), names.end()}; }

} // namespace

void WebSocketMessageProcessor::RegisterHandler(Ref<IWebSocketMessageHandler> handler) {
    for (const std::string& type : handler->MessageTypes()) {
        if (_handlers.contains(type)) Log::Error("Handler for message type " + type + " already exists");
        _handlers.insert_or_assign(type, handler);
    }
}

bool WebSocketMessageProcessor::ProcessMessage(std::string_view rawMessage) const {
    ProtocolJson::CheckValueCount(rawMessage);
    const JsonValue frame = JsonValue::Parse(rawMessage);
    const std::optional<WebSocketMessageBroadcast> header = ReadMessageHeader(frame);
    if (!header) return false;
    const HandledFrame handled = ProcessMessage(*header, frame, rawMessage);
    if (handled.What == HandledFrame::Kind::Message) handled.Raise();
    return handled.What != HandledFrame::Kind::Junk;
}

HandledFrame WebSocketMessageProcessor::ProcessMessage(const WebSocketMessageBroadcast& header, const JsonValue& frame,
                                                       std::string_view rawMessage) const {
    if (!header.MessageType) return HandledFrame::Refused("it names no message type");
    const auto found = _handlers.find(*header.MessageType);
    if (found == _handlers.end()) return HandledFrame::Refused("nothing reads the type " + *header.MessageType);
    return found->second->HandleMessage(header, frame, rawMessage);
}

std::vector<Ref<IWebSocketMessageHandler>> CreateMessageHandlers(Handle<IMessageHandlerDependency> dependency,
                                                                 BaseMessageHandler::LogSink log) {
    const BaseMessageHandler::EventSink raise;
    return {
        Make<Typed<MessageSessionAndBuilderData>>(
            Names({Types::MessageBuilderJoinedSession, Types::MessageBuilderLeftSession, Types::MessageSessionJoined,
                   Types::MessageAvatarChanged}),
            dependency, raise, log),
        Make<Typed<MessageSimpleSessionStateData>>(
            Names({Types::MessageBuildComplete, Types::MessageSubModelChanged, Types::MessageSessionDeleted,
                   Types::MessageSessionReset, Types::MessageBuildStarted}),
            dependency, raise, log),
        Make<Typed<MessagePinCodeData>>(Names({Types::MessageSessionPincode}), dependency, raise, log),
        Make<Typed<MessageDataBuildStep>>(Names({Types::MessageBuildStep}), dependency, raise, log),
        Make<ErrorMessageHandler>(Names({Types::MessageResponseMessage}), dependency, raise, log),
        Make<Typed<MessageDataSubBuild>>(Names({Types::MessageHandoverSubBuild, Types::MessageSubbuildCompleted}),
                                         dependency, raise, log),
        Make<Typed<MessageDataHandoverAcknowledged>>(Names({Types::MessageHandoverAcknowledged}), dependency, raise,
                                                     log),
        Make<Typed<MessageAvailableAvatars>>(Names({Types::MessageAvailableAvatarse}), dependency, raise, log),
        Make<Typed<MessageSimpleData>>(Names({Types::MessageBuilderNoSteps, Types::MessageMaxBuilders,
                                              Types::MessageWrongOrExpiredPincode, Types::MessageAvatarNotAvailable}),
                                       dependency, raise, log),
        Make<Typed<MessageCompletedSubBuildsData>>(Names({Types::MessageCompletedSubBuilds}), dependency, raise, log),
        Make<Typed<MessageDataBuildHistoryResponse>>(Names({Types::BuildHistoryResponse}), dependency, raise, log),
        Make<Typed<MessageSessionBuilders>>(Names({Types::MessageSessionBuilders}), dependency, raise, log),
    };
}

std::optional<WebSocketMessageBroadcast> ReadMessageHeader(const JsonValue& frame) {
    if (frame.IsNull()) return std::nullopt;
    auto header = ProtocolJson::FromValue<WebSocketMessageBroadcast>(frame);
    if (header.MessageType) header.MessageType = Strings::ToLower(*header.MessageType);
    return header;
}

} // namespace QudaPlatform::CoBuilding
