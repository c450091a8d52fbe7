/*
 * Composes the device's requests: each call fills a data object, names the action and passes both
 * through the `Send` overloads to the connection's callback. The session id argument decides which
 * session the envelope names: left out, the connection writes its own; given, it is written as it
 * stands, even when empty. Nothing here waits for an answer, and the returned task is the
 * callback's own.
 */
#include "co-building/web-socket/WebSocketActionsHandler.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;
using Action = WebSocketAction;

// No session id is given, so the code is asked for the session that the connection holds when it
// sends.
Task<> WebSocketActionsHandler::SendGetPin() {
    auto data = std::make_shared<ActionGetPinData>();
    data->BuilderName = DEFAULT_BUILDER_NAME;
    return Send(Action::ActionGetPin, std::move(data));
}

Task<> WebSocketActionsHandler::SendAcknowledgeHandover(std::string subBuildId, std::string handoverFromBuilderId,
                                                        std::string handoverFromInstallId) {
    auto data = std::make_shared<ActionAcknowledgeHandoverData>();
    data->SubBuildId = std::move(subBuildId);
    data->HandoverFromBuilderId = std::move(handoverFromBuilderId);
    data->HandoverFromInstallId = std::move(handoverFromInstallId);
    return Send(Action::ActionAcknowledgeHandover, std::move(data));
}

Task<> WebSocketActionsHandler::SendChooseSubModel(std::string subModel) {
    auto data = std::make_shared<ActionChangeSubModelData>();
    data->SubModelId = std::move(subModel);
    return Send(Action::ActionChangeSubModel, std::move(data));
}

// Requests without fields of their own still carry an empty `ActionSessionData`, so the envelope
// is never built with null data.
Task<> WebSocketActionsHandler::SendStartBuilding() { return Send(Action::ActionStartBuild); }
Task<> WebSocketActionsHandler::SendResetSession() { return Send(Action::ActionResetSession); }
Task<> WebSocketActionsHandler::SendDeleteSession() { return Send(Action::ActionDeleteSession); }
Task<> WebSocketActionsHandler::SendRequestCompletedSubBuilds() {
    return Send(Action::ActionRequestCompletedSubBuilds);
}
Task<> WebSocketActionsHandler::SendKeepAlive() { return Send(Action::ActionKeepAlive); }
Task<> WebSocketActionsHandler::SendIdleBuilder() { return Send(Action::ActionIdleBuilder); }
// The envelope takes its id from the connection, so the leave has to go out while the connection
// still holds the session that is being left.
Task<> WebSocketActionsHandler::SendLeaveSession() { return Send(Action::ActionLeaveSession); }

// The id goes out twice, in the data and as the envelope's override, because the connection's own
// session may still be another one or have no id yet.
Task<> WebSocketActionsHandler::SendJoinedInfoWithSessionId(std::string sessionId, std::string sku) {
    auto data = std::make_shared<ActionJoinSessionData>();
    data->BuilderName = DEFAULT_BUILDER_NAME;
    // Copied and not moved, since the same text is needed again for the override in the last line.
    data->SessionId = sessionId;
    data->ProductNumber = std::move(sku);
    return Send(Action::ActionJoinSession, std::move(data), std::move(sessionId));
}

Task<> WebSocketActionsHandler::SendJoinedInfoWithPin(std::string pin) {
    auto data = std::make_shared<ActionJoinSessionWithPinData>();
    data->BuilderName = DEFAULT_BUILDER_NAME;
    data->Pincode = std::move(pin);
    // A join by code never names the session that the device was in before.
    return Send(Action::ActionJoinWithPincode, std::move(data), "");
}

// The empty override matters: with `std::nullopt` the connection would write the id of the session
// it holds, though a new one is being asked for. Only the prefix of the new id is given, in the
// data.
Task<> WebSocketActionsHandler::SendRequestHost(std::string sku, std::string sessionIdPrefix) {
    auto data = std::make_shared<ActionHostSessionData>();
    data->BuilderName = DEFAULT_BUILDER_NAME;
    data->ProductNumber = std::move(sku);
    data->SessionIdPrefix = std::move(sessionIdPrefix);
    return Send(Action::ActionHostSession, std::move(data), "");
}

Task<> WebSocketActionsHandler::SendCompleteStep(std::string stepId) {
    auto data = std::make_shared<ActionStepData>();
    data->StepId = std::move(stepId);
    return Send(Action::ActionCompleteStep, std::move(data));
}

Task<> WebSocketActionsHandler::SendRequestBuildHistory(bool compressed, std::string builderId) {
    auto data = std::make_shared<ActionRequestHistoryData>();
    // A given id wins. With an empty one and an own builder whose install id is "i-7", `BuilderId`
    // becomes "i-7". Without a session or an own builder the field keeps its default, and the
    // request is sent all the same.
    if (!builderId.empty()) {
        data->BuilderId = std::move(builderId);
    } else if (const auto myBuilder = _session ? _session->GetMyBuilder() : nullptr) {
        data->BuilderId = myBuilder->InstallId;
    }
    // Built here and not by the `Send` that takes a name, since that one makes a plain
    // `WebSocketAction`, which is not the type that `Compression` is set on here.
    auto action = std::make_shared<WebSocketActionWithCompression>(Action::ActionRequestBuildHistory, std::move(data));
    action->Compression = compressed ? Compression::Brotli : Compression::None;
    return Send(std::move(action));
}

Task<> WebSocketActionsHandler::SendRequestRandomAvatar() {
    return Send(Action::ActionRequestAvatar, std::make_shared<ActionRequestAvatarData>());
}

Task<> WebSocketActionsHandler::SendChooseAvatar(int avatarIndex) {
    auto data = std::make_shared<ActionChooseAvatarData>();
    data->AvatarIndex = avatarIndex;
    return Send(Action::ActionChooseAvatar, std::move(data));
}

// Carries the same kind of data as `SendRequestRandomAvatar`, with nothing filled in; the action
// name alone tells the two requests apart.
Task<> WebSocketActionsHandler::SendRequestAvailableAvatars() {
    return Send(Action::ActionAvailableAvatars, std::make_shared<ActionRequestAvatarData>());
}

// The id travels as `StepId`, as in `SendCompleteStep`, but under another action and data type, so
// the two calls cannot stand in for each other.
Task<> WebSocketActionsHandler::SendCompleteMultiBuildStep(std::string multiBuildStepId) {
    auto data = std::make_shared<ActionMultiBuildData>();
    data->StepId = std::move(multiBuildStepId);
    return Send(Action::ActionCompleteMultiBuild, std::move(data));
}

Task<> WebSocketActionsHandler::SendRequestBuildersInSession() { return Send(Action::ActionBuildersInSession); }

// Every request ends here. The optional is passed on untouched, which keeps "no id given" distinct
// from "an empty id".
Task<> WebSocketActionsHandler::Send(std::shared_ptr<WebSocketAction> action, std::optional<std::string> sessionId) {
    return _sendAction(std::move(action), std::move(sessionId));
}

// Wraps name and data in the plain envelope. A caller's "" arrives as an optional that holds empty
// text, not as an absent one.
Task<> WebSocketActionsHandler::Send(std::string_view action, std::shared_ptr<ActionSessionData> data,
                                     std::optional<std::string> sessionId) {
    return Send(std::make_shared<WebSocketAction>(action, std::move(data)), std::move(sessionId));
}

} // namespace QudaPlatform::CoBuilding
