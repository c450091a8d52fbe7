/*
 * Routes a parsed frame to the handler that claims its message type. ReadMessageHeader reads the
 * envelope first, and ProcessMessage then looks its type up among the handlers registered before,
 * such as those that CreateMessageHandlers makes. The lookup compares exact strings, so it depends
 * on the lower-casing done in ReadMessageHeader, and a handler must claim its types in lower case
 * to be found.
 */
#include "co-building/web-socket/WebSocketMessageProcessor.h"

#include "engine/core/Log.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;
using Types = WebSocketMessageBroadcast;

namespace {

template <class Message>
using Typed = TemplateMessageHandler<Message>;

// Copies the names into strings of their own, so a handler does not depend on the storage behind
// the views.
std::vector<std::string> Names(std::initializer_list<std::string_view> names) { return {names.begin(), names.end()}; }

} // namespace

void WebSocketMessageProcessor::RegisterHandler(Ref<IWebSocketMessageHandler> handler) {
    for (const std::string& type : handler->MessageTypes()) {
        if (_handlers.contains(type)) Log::Error("Handler for message type " + type + " already exists");
        // Replaces the handler for this one type; the earlier handler keeps the other types that
        // it claimed.
        _handlers.insert_or_assign(type, handler);
    }
}

HandledFrame WebSocketMessageProcessor::ProcessMessage(const WebSocketMessageBroadcast& header, const JsonValue& frame,
                                                       std::string_view rawMessage) const {
    // Must come before the lookup, which dereferences the optional type.
    if (!header.MessageType) return HandledFrame::Refused("it names no message type");
    const auto found = _handlers.find(*header.MessageType);
    if (found == _handlers.end()) return HandledFrame::Refused("nothing reads the type " + *header.MessageType);
    return found->second->HandleMessage(header, frame, rawMessage);
}

std::vector<Ref<IWebSocketMessageHandler>> CreateMessageHandlers(Handle<IMessageHandlerDependency> dependency) {
    // Types whose messages have the same form share one handler, so a new type of a known form
    // needs just its name added to a list.
    return {
        Make<Typed<MessageSessionAndBuilderData>>(
            Names({Types::MessageBuilderJoinedSession, Types::MessageBuilderLeftSession, Types::MessageSessionJoined,
                   Types::MessageAvatarChanged}),
            dependency),
        Make<Typed<MessageSimpleSessionStateData>>(
            Names({Types::MessageBuildComplete, Types::MessageSubModelChanged, Types::MessageSessionDeleted,
                   Types::MessageSessionReset, Types::MessageBuildStarted}),
            dependency),
        Make<Typed<MessagePinCodeData>>(Names({Types::MessageSessionPincode}), dependency),
        Make<Typed<MessageDataBuildStep>>(Names({Types::MessageBuildStep}), dependency),
        Make<ErrorMessageHandler>(Names({Types::MessageResponseMessage}), dependency),
        Make<Typed<MessageDataSubBuild>>(Names({Types::MessageHandoverSubBuild, Types::MessageSubbuildCompleted}),
                                         dependency),
        Make<Typed<MessageDataHandoverAcknowledged>>(Names({Types::MessageHandoverAcknowledged}), dependency),
        Make<Typed<MessageAvailableAvatars>>(Names({Types::MessageAvailableAvatarse}), dependency),
        Make<Typed<MessageSimpleData>>(Names({Types::MessageBuilderNoSteps, Types::MessageMaxBuilders,
                                              Types::MessageWrongOrExpiredPincode, Types::MessageAvatarNotAvailable}),
                                       dependency),
        Make<Typed<MessageCompletedSubBuildsData>>(Names({Types::MessageCompletedSubBuilds}), dependency),
        Make<Typed<MessageDataBuildHistoryResponse>>(Names({Types::BuildHistoryResponse}), dependency),
        Make<Typed<MessageSessionBuilders>>(Names({Types::MessageSessionBuilders}), dependency),
    };
}

std::optional<WebSocketMessageBroadcast> ReadMessageHeader(const JsonValue& frame) {
    // Checked before the conversion, which throws for a frame that is not an object.
    if (frame.IsNull()) return std::nullopt;
    auto header = ProtocolJson::FromValue<WebSocketMessageBroadcast>(frame);
    // "BuildStep" and "buildstep" thus reach the same handler. A missing type stays missing, and
    // ProcessMessage refuses it.
    if (header.MessageType) header.MessageType = Strings::ToLower(*header.MessageType);
    return header;
}

} // namespace QudaPlatform::CoBuilding
