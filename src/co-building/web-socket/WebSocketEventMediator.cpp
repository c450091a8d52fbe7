/*
 * Turns a connection event argument into the mediator event of its kind. Dispatch looks up the
 * argument's runtime class in a table built on first use; the row found casts the argument back to
 * that class and raises its event with the parts that listeners need. An error argument may raise
 * a second event. The table is static and shared by all mediators, so its rows hold no mediator
 * and are handed one at each call.
 */
#include "co-building/web-socket/WebSocketEventMediator.h"

#include <functional>
#include <typeindex>
#include <unordered_map>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;

using Raise = std::function<void(const WebSocketEventMediator&, const WebSocketConnectionEventArg&)>;

/// A row of the dispatch table: the argument's class, and how its event is raised.
template <class Argument, class Function>
std::pair<const std::type_index, Raise> On(Function raise) {
    // The key is the class named in the row, without its bases or subclasses: a class derived from
    // a listed one needs a row of its own.
    return {typeid(Argument),
            [raise](const WebSocketEventMediator& mediator, const WebSocketConnectionEventArg& argument) {
                // The cast is unchecked. It holds because Dispatch reaches this row only by the
                // same class that it casts to.
                raise(mediator, static_cast<const Argument&>(argument));
            }};
}

// The payload sits two levels down: the argument's Data is the message, and its Message points to
// the payload. Rows that read inside the payload need that pointer to be set.
template <class Payload>
using Message = WebSocketConnectionTemplateEventArg<WebSocketMessage<Payload>>;

// Each argument class is of one kind, so the table is keyed by the exact class.
const std::unordered_map<std::type_index, Raise>& RaisesByKind() {
    using Mediator = WebSocketEventMediator;
    // Built once, at the first call. A map keeps one entry for a key, so a second row for the same
    // class would not add a second raise.
    static const std::unordered_map<std::type_index, Raise> raises{
        On<Message<SimpleSessionStateData>>([](const Mediator& mediator, const auto& argument) {
            // These messages name no builder, yet share the event with those that do, so listeners
            // must allow for null.
            mediator.OnSessionMessage(argument.MessageType, argument.Data.Message->Session, nullptr);
        }),
        On<Message<SessionAndBuilderData>>([](const Mediator& mediator, const auto& argument) {
            const SessionAndBuilderData& data = *argument.Data.Message;
            mediator.OnSessionMessage(argument.MessageType, data.Session, data.Builder);
        }),
        On<Message<InternalMessageData>>(
            [](const Mediator& mediator, const auto& argument) { mediator.OnSimpleMessage(argument.MessageType); }),
        On<Message<PinCodeData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnPinCodeMessage(argument.Data.Message->Pincode);
        }),
        On<Message<BuildStep>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnBuildMessage(argument.MessageType, argument.Data.Message);
        }),
        On<Message<SubbuildData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnSubbuildMessage(argument.MessageType, argument.Data.Message);
        }),
        On<Message<HandoverAcknowledgedData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnHandoverAcknowledgedMessage(argument.MessageType, argument.Data.Message);
        }),
        On<Message<MessageAvailableAvatarsData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnAvailableAvatars(argument.Data.Message->AvailableAvatars);
        }),
        On<Message<CompletedSubBuildsData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnSubBuildsCompletedMessage(argument.Data.Message);
        }),
        On<Message<BuildHistoryResponse>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnBuildHistoryResponseMessage(argument.Data.Message);
        }),
        On<Message<MessageSessionBuildersData>>([](const Mediator& mediator, const auto& argument) {
            mediator.OnSessionBuildersReceived(argument.Data.Message->Builders);
        }),
        On<WebSocketConnectionReconnectEventEventArg>([](const Mediator& mediator, const auto& argument) {
            mediator.OnReconnectEvent(argument.ReconnectionState);
        }),
        On<WebSocketConnectionLogEventEventArg>(
            [](const Mediator& mediator, const auto& argument) { mediator.OnLogEvent(argument.Message); }),
        On<WebSocketConnectionOpenEventEventArg>([](const Mediator& mediator, const auto&) { mediator.OnOpenEvent(); }),
        On<WebSocketConnectionCloseEventEventArg>(
            [](const Mediator& mediator, const auto& argument) { mediator.OnCloseEvent(argument.CloseCode); }),
        On<WebSocketConnectionErrorEventEventArg>([](const Mediator& mediator, const auto& argument) {
            mediator.OnErrorEvent(argument.ErrorType);
            // Tests whether a join was refused, not whether its session id has text: an empty id
            // still raises the event. It comes second, so a handler of the error event that throws
            // keeps it from being raised.
            if (argument.RefusedJoin) mediator.OnJoinRefused(*argument.RefusedJoin, argument.StatusCode);
        }),
    };
    return raises;
}

} // namespace

void WebSocketEventMediator::Dispatch(const WebSocketConnectionEventArg& argument) const {
    const auto& raises = RaisesByKind();
    // A class without a row ends here silently, with no log line.
    if (const auto found = raises.find(typeid(argument)); found != raises.end()) found->second(*this, argument);
}

} // namespace QudaPlatform::CoBuilding
