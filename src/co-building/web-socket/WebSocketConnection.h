#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "co-building/web-socket/IWebSocketConnection.h"
#include "co-building/web-socket/WebSocketConnectionOptions.h"
#include "co-building/web-socket/WebSocketKeepAliveHandler.h"
#include "co-building/web-socket/WebSocketMessageProcessor.h"
#include "engine/async/Cancellation.h"
#include "engine/async/FrameLoop.h"
#include "engine/net/IWebSocket.h"
#include "services/settings/ServiceBackend.h"

namespace QudaPlatform::CoBuilding {

class MessageLogger;
class WebSocketApplicationMonitor;
class WebSocketConnectionMonitor;

/// What the connection knows of its link and its session besides the socket.
class WebSocketConnectionState {
public:
    /// How far the latest connect has come. Only that connect moves it, a refused avatar, and the end of its own link.
    struct ConnectRecord {
        /// Counts the connects: the first is 1.
        int Number = 0;
        CoBuilding::ConnectionState ConnectionState = CoBuilding::ConnectionState::Disconnected;
        /// Until the first refusal of an avatar since the connect.
        bool IsFirstConnect = true;
    };
    /// What the latest connect's link knew, which its end forgets; the session copy's live mark is part of it.
    struct LinkRecord {
        /// The last party code received.
        std::shared_ptr<Pincode> CurrentPinCode;
    };

    /// The device's session copy, the same object for the connection's whole life.
    const std::shared_ptr<Session>& CurrentSession() const { return _session; }
    Session::SessionState& SessionState() const { return _session->StateData; }

    ConnectRecord Connect;
    LinkRecord Link;
    CoBuilding::ReconnectionState ReconnectionState = CoBuilding::ReconnectionState::Default;
    /// The one automatic reconnect after a lost link is under way.
    bool TriedToReconnectAfterAbnormalClose = false;
    /// The targets of the next connect, which every reset keeps.
    std::string ConnectSessionId;
    std::string ConnectSkuId;
    std::string ConnectPin;
    /// A socket exists and the connection hears its events.
    bool IsWebSocketInitialized = false;
    /// From the start of a disconnect until the socket has closed. Beside the session, which every frame reads too.
    bool IsDisconnecting = false;

    /// The latest connect's link has ended: the party code goes and the copy is no longer live. That connect is over
    /// with it, and no word is taken as its first connect's any more.
    void ResetState();

private:
    const std::shared_ptr<Session> _session = std::make_shared<Session>();
};

/// The device's one connection to the co-building server. It applies each message to its session copy before it
/// raises the message's event, so that every listener finds the copy up to date; its keepalive and response monitor
/// run from its per-frame tick.
class WebSocketConnection final : public Object,
                                  public virtual IWebSocketConnection,
                                  public virtual IMessageHandlerDependency {
public:
    explicit WebSocketConnection(WebSocketConnectionOptions options);
    ~WebSocketConnection() override;

    // The connection as its users see it.
    IWebSocketEventMediator& EventMediator() const override;
    IWebSocketActionsHandler& ActionsHandler() const override;
    bool IsReconnecting() const override { return _state.ReconnectionState != ReconnectionState::Default; }
    void TryReconnect() override;
    void SetConnectSku(const std::string& sku) override { _state.ConnectSkuId = sku; }
    void SetConnectSessionId(const std::string& sessionId) override;
    void SetConnectPin(const std::string& pin) override { _state.ConnectPin = pin; }
    std::shared_ptr<Pincode> GetPinCodeData() const override { return _state.Link.CurrentPinCode; }
    const std::shared_ptr<Session>& GetSession() const override { return _state.CurrentSession(); }
    std::shared_ptr<Builder> GetMyBuilder() const override { return GetSession()->GetMyBuilder(); }
    void SetForceReconnectOnAbnormalClose(bool force) override { _options.ForceReconnectOnAbnormalClose = force; }
    Task<> DisposeAsync() override;
    void Dispose() override;
    const IConfiguration* GetConfiguration() const override { return GetSession()->Configuration().get(); }
    void SetConnectionMonitor(bool enabled) override;

    // The link.
    Task<> DoDisconnectAsync() override;
    Task<> LetLinkGoAsync() override;
    void DoConnect() override;
    bool IsConnected() const override;
    bool IsInSession() const override;
    ConnectionState GetConnectionState() const override { return _state.Connect.ConnectionState; }
    Task<> SendActionAsync(std::shared_ptr<WebSocketAction> action,
                           std::optional<std::string> sessionIdOverride) override;
    std::uint64_t FramesRead() const override { return _framesRead; }
    std::size_t FramesWaiting() const override;

    // What the message handlers see.
    WebSocketConnectionState& State() { return _state; }
    void HandleConnectionEvent(WebSocketConnectionEventArg& eventArg) override;
    void Log(const std::string& message) override;

    /// Resets the state record: the party code goes and the session copy is no longer live; the connect targets stay.
    void ResetState() { _state.ResetState(); }
    void SetKeepAlive(bool enabled);
    void SetVarnelBackendServiceEnvironment(ServiceBackend environment);
    const std::string& CurrentSessionId() const { return GetSession()->Id; }
    const std::string& ConnectSessionId() const { return _state.ConnectSessionId; }

protected:
    void Construct() override;

private:
    void Tick();

    Task<> DoConnectAsync();
    Task<> DelayedConnect();
    /// Closes the open socket, leaving the session first when `leaves` and the link is in it.
    Task<> CloseLinkAsync(bool leaves);
    /// A delayed connect waits, or a link is being opened: a reconnect asked for meanwhile joins it instead of opening
    /// a second link that would rejoin the session over the first. A link that has opened is done connecting, even
    /// while it closes after a refused join: a reconnect then opens a new one.
    bool IsConnectUnderWay() const;
    /// Has the socket open a link for the connect `connect`, which from then on is the connection's current link.
    Task<> StartLink(IWebSocket& socket, int connect);
    /// Whether the event is of the link that the latest connect opened: what the others say, a link that the device
    /// has let go, is no news of the connection's.
    bool IsCurrentLink(WebSocketLinkId link) const;
    /// A connect begins, or the wait before it: the link before is let go, what it knew, and what it said that waits
    /// to be read. What that link still says is of no connect's.
    void LetLinkGo();
    /// A connect that fails before it gives the socket its link closes the link before, which it let go, without a
    /// leave, whether open or still opening: that link would read as connected while nobody hears it, and a reconnect
    /// would wait for it.
    void CloseLinkLetGo();
    /// Forgets the frame read on a worker and what waits behind it.
    void DropHeld();
    void DropSocket();
    std::string ServerAddress() const;
    std::string ConnectionToken() const;

    void OnOpen(WebSocketLinkId link);
    void OnMessage(WebSocketLinkId link, ByteView bytes);
    void OnSocketError(WebSocketLinkId link, const std::string& error);
    /// The link failed, or the socket would not open one: the connect is over, in error.
    void FailLink(const std::string& error);
    void OnClose(WebSocketLinkId link, WebSocketCloseCode closeCode, const std::string& reason);
    /// While a frame is read on a worker, what the socket says after it waits in `_held`, in its order.
    bool IsHolding() const;
    void ReadMessage(std::string text);
    /// A frame that no handler reads as a message, whatever its shape: not JSON, not an object, "null", no type, a
    /// type that nothing reads, or a payload that its handler refuses. It is counted as read, but answers nothing and
    /// raises nothing: one kind of warning, which a flood of them cannot write more than a few times a second.
    void DropJunk(std::size_t bytes, std::string_view reason);
    /// Drops a frame of that type that its handler refused; when it answers the join that waits, the join ends.
    void DropAnswer(const std::string& type, std::size_t bytes, std::string_view reason);
    /// Drops a frame that could not be parsed: an answer refused when it named its type before that, junk when not.
    void DropUnread(const std::optional<std::string>& type, std::size_t bytes, std::string_view reason);
    /// Reads the frame on a worker, and holds what comes after it meanwhile: parses it, or unpacks the payload of the
    /// frame already parsed.
    void ReadOnWorker(std::string text, std::optional<JsonValue> frame);
    /// `drops` is `_dropsOfHeld` as the read begins: what is held dropped meanwhile lets the frame go with it.
    Task<> ReadOnWorkerAsync(std::string text, std::optional<JsonValue> frame, int drops);
    /// Logs the frame once its handler has read it as a message, and only then: not what no handler reads, nor what a
    /// handler lets go unread while the link goes. `payloadFailure` is why the packed payload of a frame read on a
    /// worker could not be unpacked, which refuses it as its handler would.
    void TakeMessage(const std::string& text, const JsonValue& frame, const std::exception_ptr& payloadFailure = {});
    void ReplayHeld();
    void OnError(const std::string& errorType);
    void SetReconnectState(ReconnectionState state);
    void RaiseError(std::string_view errorType);
    void FetchSessionProgress();
    void OnSessionProgressAnswered();
    /// The device is in another session, and has not asked to join this one.
    bool IsForAnotherSession(const std::string& sessionId) const;

    void OnApplicationPause(bool paused);
    void OnApplicationFocus(bool focused);
    void CleanupApplicationMonitor();
    void Release();

    WebSocketConnectionOptions _options;
    WebSocketMessageProcessor _messageProcessor;
    Ref<WebSocketEventMediator> _eventMediator;
    Ref<WebSocketActionsHandler> _actionsHandler;
    std::unique_ptr<MessageLogger> _messageLogger;
    Handle<WebSocketApplicationMonitor> _applicationMonitor;
    // What every frame reads lies together, after the end of the state: the tick of an idle link touches little memory.
    WebSocketConnectionState _state;
    /// Calls `Tick` once a frame until the connection is released.
    std::optional<FrameHook> _tick;
    std::optional<WebSocketKeepAliveHandler> _keepAliveHandler;
    Ref<IWebSocket> _websocket;
    /// The socket's link that the latest connect opened, whose events alone the connection acts on; 0 until that
    /// connect has given the socket its link.
    WebSocketLinkId _link = 0;
    /// The latest connect is inside the socket's `Connect`, which may tell of the link that it opens before it returns.
    bool _isLinking = false;
    Ref<WebSocketConnectionMonitor> _connectionMonitor;
    Action<std::string> _onError;
    /// Ends what the connection has started once it is disposed: a delayed connect, a late answer.
    CancellationTokenSource _lifetime;
    /// A delayed connect waits out its delay.
    bool _isDelayedConnectPending = false;
    /// Which delayed connect is the newest: only the newest may clear the mark.
    int _delayedConnects = 0;
    bool _isDisposed = false;
    /// A large frame is being read on a worker; `_held` keeps what came after it.
    bool _isReading = false;
    bool _isReplaying = false;
    std::deque<Action<>> _held;
    /// The frames among `_held`.
    std::size_t _heldFrames = 0;
    std::uint64_t _framesRead = 0;
    /// The question for the session's progress is under way, and sub-build messages have come since it was asked: a
    /// flood of them asks once at a time, and the question after the last of them brings the latest progress.
    bool _isFetchingProgress = false;
    bool _isProgressWanted = false;
    /// Counts what was held and then dropped, with a socket or a link let go: a frame read on a worker before is let go
    /// with it.
    int _dropsOfHeld = 0;
    /// From a join that went out until its answer: the session that it asked for, empty when it hosted or gave a party
    /// code.
    std::optional<std::string> _joinAskedFor;
};

} // namespace QudaPlatform::CoBuilding
