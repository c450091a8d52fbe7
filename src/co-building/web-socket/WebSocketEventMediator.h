#pragma once

#include <memory>
#include <string>
#include <vector>

#include "co-building/web-socket/WebSocketConnectionEventArg.h"
#include "engine/core/Event.h"

namespace QudaPlatform::CoBuilding {

/// The app's pause and focus changes, as the connection passes them on.
class IApplicationStateEvents {
public:
    virtual ~IApplicationStateEvents() = default;

    Engine::Event<bool> OnApplicationPauseEvent;
    Engine::Event<bool> OnApplicationFocusEvent;
};

using OpenEventHandler = Engine::Action<>;
using ErrorEventHandler = Engine::Action<const std::string&>;
using CloseEventHandler = Engine::Action<Engine::WebSocketCloseCode>;
using ReconnectingEventHandler = Engine::Action<ReconnectionState>;
/// The message type, the session copy and the builder that the message is about, which may be null.
using LobbySessionEventHandler =
    Engine::Action<const std::string&, const std::shared_ptr<Session>&, const std::shared_ptr<Builder>&>;
using PinCodeEventHandler = Engine::Action<const std::shared_ptr<Pincode>&>;
using BuildStepEventHandler = Engine::Action<const std::string&, const std::shared_ptr<BuildStep>&>;
using SubBuildEventHandler = Engine::Action<const std::string&, const std::shared_ptr<SubbuildData>&>;
using HandoverAcknowledgedEventHandler =
    Engine::Action<const std::string&, const std::shared_ptr<HandoverAcknowledgedData>&>;
using SubBuildsCompletedEventHandler = Engine::Action<const std::shared_ptr<CompletedSubBuildsData>&>;
using BuildHistoryResponseEventHandler = Engine::Action<const std::shared_ptr<BuildHistoryResponse>&>;

/// Where the connection raises its events to its listeners, one event for each kind of message or happening. The
/// connection has applied a message to its session copy before it comes here, so listeners find the copy current.
class WebSocketEventMediator final : public Engine::Object, public IApplicationStateEvents {
public:
    /// The types that the device knows by their type alone, such as "nostepsavailable".
    Engine::Event<const std::string&> OnSimpleMessage;
    Engine::Event<const std::string&, const std::shared_ptr<Session>&, const std::shared_ptr<Builder>&>
        OnSessionMessage;
    Engine::Event<const std::vector<int>&> OnAvailableAvatars;
    Engine::Event<const std::shared_ptr<Pincode>&> OnPinCodeMessage;
    Engine::Event<const std::string&, const std::shared_ptr<BuildStep>&> OnBuildMessage;
    Engine::Event<const std::string&, const std::shared_ptr<SubbuildData>&> OnSubbuildMessage;
    Engine::Event<const std::string&, const std::shared_ptr<HandoverAcknowledgedData>&> OnHandoverAcknowledgedMessage;
    Engine::Event<const std::shared_ptr<CompletedSubBuildsData>&> OnSubBuildsCompletedMessage;
    Engine::Event<const std::shared_ptr<BuildHistoryResponse>&> OnBuildHistoryResponseMessage;
    Engine::Event<> OnOpenEvent;
    Engine::Event<const std::string&> OnErrorEvent;
    /// After the error event of a failed response that answers the device's join on this link: the session that it
    /// asked to be let back into (empty when it hosted or joined by a party code), and the response's status.
    Engine::Event<const std::string&, int> OnJoinRefused;
    /// A frame of this message type came that the device cannot take, as one too large or of values out of their
    /// range: whoever waits for an answer of the type knows that it came, and was refused.
    Engine::Event<const std::string&> OnMessageRefused;
    Engine::Event<const std::string&> OnLogEvent;
    Engine::Event<Engine::WebSocketCloseCode> OnCloseEvent;
    Engine::Event<ReconnectionState> OnReconnectEvent;
    /// A message came on the link after it was told lost while it stayed open: the link was not lost after all.
    Engine::Event<> OnLinkHeardAgain;
    /// The session copy's builders, which are then the connected ones that the server listed.
    Engine::Event<const std::vector<std::shared_ptr<Builder>>&> OnSessionBuildersReceived;

    /// Raises the event of the argument's kind; a kind that nobody listens for, such as a successful response,
    /// raises nothing. A handler that throws ends the raise, and the failure goes to the caller.
    void Dispatch(const WebSocketConnectionEventArg& argument) const;
    void DispatchApplicationPause(bool isPaused) const { OnApplicationPauseEvent(isPaused); }
    void DispatchApplicationFocus(bool hasFocus) const { OnApplicationFocusEvent(hasFocus); }
    void DispatchLinkHeardAgain() const { OnLinkHeardAgain(); }
};
using IWebSocketEventMediator = WebSocketEventMediator;

} // namespace QudaPlatform::CoBuilding
