#include "co-building/web-socket/WebSocketConnection.h"

#include <regex>

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/ConnectionLogCategories.h"
#include "co-building/web-socket/MessageLogger.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "co-building/web-socket/WebSocketApplicationMonitor.h"
#include "co-building/web-socket/WebSocketConnectionMonitor.h"
#include "co-building/web-socket/WebSocketEventMediator.h"
#include "co-building/web-socket/WebSocketKeepAliveHandler.h"
#include "engine/async/Wait.h"
#include "engine/async/Workers.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/net/WebSocket.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

namespace {

using Broadcast = WebSocketMessageBroadcast;

constexpr Seconds RECONNECT_DELAY = 1s;
/// Frames from this size on are parsed on a worker, and a packed payload is unpacked on one, so that a large history
/// leaves the frames their time: the largest that a device takes in needs seconds of a slow phone's main thread.
constexpr std::size_t READ_ON_WORKER_FROM = 64 * Limits::KIBIBYTE;

/// The packed payload of a parsed frame, or null when it has none to unpack: a packed frame without its payload is left
/// to its handler, which says so.
const JsonValue* PackedPayload(const JsonValue& frame) {
    const JsonValue* payload = frame.IsObject() ? frame.Find("Message") : nullptr;
    const JsonValue* compression = frame.IsObject() ? frame.Find("Compression") : nullptr;
    if (!compression || !compression->IsString() || compression->AsString() != Broadcast::BrotliCompression ||
        !payload || !payload->IsString() || payload->AsString().empty())
        return nullptr;
    return payload;
}

struct ReadFrame {
    JsonValue Frame;
    std::exception_ptr Failure;
    /// The frame was read, but its packed payload could not be unpacked: `Frame` is the frame as it came, and its
    /// envelope says what it would have answered.
    bool IsPayloadFailure = false;
    /// Where the frame could not be parsed, the type that it names before that.
    std::optional<std::string> NamedType;
};

/// Unpacks the frame's packed payload in its place, where it has one.
void Unpack(ReadFrame& read) {
    const JsonValue* packed = PackedPayload(read.Frame);
    if (!packed) return;
    try {
        const Bytes unpacked = BaseMessageHandler::DecompressBrotli(FromBase64(packed->AsString()));
        ProtocolJson::CheckValueCount(AsText(unpacked));
        JsonValue message = JsonValue::Parse(AsText(unpacked));
        read.Frame.Set("Message", std::move(message));
        read.Frame.Set("Compression", nullptr);
    } catch (...) {
        read.Failure = std::current_exception();
        read.IsPayloadFailure = true;
    }
}

/// The frame parsed, its packed payload unpacked in its place: all that takes long, and touches nothing but the text.
ReadFrame ParseFrame(const std::string& text) {
    ReadFrame read;
    try {
        ProtocolJson::CheckValueCount(text);
        read.Frame = JsonValue::Parse(text);
    } catch (...) {
        read.Failure = std::current_exception();
        read.NamedType = ProtocolJson::NamedMessageType(text);
        return read;
    }
    Unpack(read);
    return read;
}

/// How much of why a frame is no message its line tells: the reason may quote the frame.
constexpr std::size_t LONGEST_JUNK_REASON = 160;

/// The text cut to at most `most` bytes, on a character's boundary.
std::string Clipped(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

/// The letters of a session id; anything else becomes "-".
const std::regex SESSION_ID_REFUSED("[^a-zA-Z0-9:\\/\\-\\.]", std::regex::icase);

template <class Message>
WebSocketConnectionTemplateEventArg<Message>* As(WebSocketConnectionEventArg& eventArg) {
    return dynamic_cast<WebSocketConnectionTemplateEventArg<Message>*>(&eventArg);
}

/// The answers that end a join: in the session, or refused for a reason that the launcher tells the builder.
bool EndsJoin(std::string_view type) {
    return type == Broadcast::MessageSessionJoined || type == Broadcast::MessageMaxBuilders ||
           type == Broadcast::MessageWrongOrExpiredPincode;
}

/// The session that a message carries, or null.
const Session* SessionOf(WebSocketConnectionEventArg& eventArg) {
    if (auto* state = As<MessageSimpleSessionStateData>(eventArg))
        return state->Data.Message ? state->Data.Message->Session.get() : nullptr;
    if (auto* sessionAndBuilder = As<MessageSessionAndBuilderData>(eventArg))
        return sessionAndBuilder->Data.Message ? sessionAndBuilder->Data.Message->Session.get() : nullptr;
    return nullptr;
}

bool IsAboutComingOrGoing(std::string_view type) {
    return type == Broadcast::MessageBuilderJoinedSession || type == Broadcast::MessageBuilderLeftSession;
}

/// The merge keeps a known builder's state text; the word that a builder came or went is the server's on whether it
/// is there now. A builder who is away keeps its seat, and is there again once it comes back.
void TakeWhetherThere(const Session& copy, const Builder* told) {
    if (!told) return;
    const std::shared_ptr<Builder> known = copy.GetUserById(told->Id, told->InstallId);
    if (!known || known.get() == told || known->IsDisconnected() == told->IsDisconnected()) return;
    known->BuilderState = std::string(told->IsDisconnected() ? Builder::StateDisconnected : Builder::StateConnected);
}

} // namespace

void WebSocketConnectionState::ResetState() {
    Link.CurrentPinCode = nullptr;
    _session->StateData.IsConnected = false;
    Connect.IsFirstConnect = false;
}

WebSocketConnection::WebSocketConnection(WebSocketConnectionOptions options) : _options(std::move(options)) {}

WebSocketConnection::~WebSocketConnection() = default;

void WebSocketConnection::Construct() {
    Object::Construct();
    _eventMediator = Make<WebSocketEventMediator>();
    _messageLogger = std::make_unique<MessageLogger>();
    if (!_options.IdentityHandler) throw ArgumentException("IdentityHandler is required (Parameter 'options')");
    if (!_options.VarnelEndpoints) throw ArgumentException("VarnelEndpoints is required (Parameter 'options')");

    _keepAliveHandler.emplace(_options.KeepAliveInterval, this);
    _connectionMonitor =
        Make<WebSocketConnectionMonitor>(_options.ConnectionMonitorInterval, this, _options.VarnelEndpoints);
    SetKeepAlive(_options.EnableKeepAlive);
    _connectionMonitor->SetEnable(_options.EnableConnectionMonitor);

    _applicationMonitor = WebSocketApplicationMonitor::Create();
    _applicationMonitor->OnApplicationPauseEvent += Bind(this, &WebSocketConnection::OnApplicationPause);
    _applicationMonitor->OnApplicationFocusEvent += Bind(this, &WebSocketConnection::OnApplicationFocus);

    _onError = Bind(this, &WebSocketConnection::OnError);
    _tick.emplace(FrameStage::Update, Bind(this, &WebSocketConnection::Tick));

    if (_options.EnableMessageLogger) {
        _messageLogger->SetFolderName(_options.MessageLoggerFolderName);
        _messageLogger->Enable();
        _messageLogger->AddBlacklist(std::string(WebSocketAction::ActionKeepAlive));
        _messageLogger->AddBlacklist(std::string(Broadcast::MessageResponseMessage));
    }
    _actionsHandler = Make<WebSocketActionsHandler>(Bind(this, &WebSocketConnection::SendActionAsync), GetSession());
    for (const Ref<IWebSocketMessageHandler>& handler : CreateMessageHandlers(this))
        _messageProcessor.RegisterHandler(handler);
}

IWebSocketEventMediator& WebSocketConnection::EventMediator() const { return *_eventMediator; }

IWebSocketActionsHandler& WebSocketConnection::ActionsHandler() const { return *_actionsHandler; }

void WebSocketConnection::Tick() {
    // A frame that was under way at the release still holds the hook.
    if (!_tick) return;
    // In a session is connected too.
    _keepAliveHandler->Tick(IsInSession());
    // While a frame is read on a worker, what came after it waits in the socket, which then reads no further: a frame
    // takes in no more than one dispatch of it. What a handler throws loses only its own frame, and the monitor ticks
    // all the same.
    if (_websocket && !_isReading) Guarded([&] { _websocket->DispatchMessageQueue(); });
    _connectionMonitor->Tick(_onError);
}

std::size_t WebSocketConnection::FramesWaiting() const {
    return (_websocket ? _websocket->QueuedFrames() : 0) + _heldFrames + (_isReading ? 1 : 0);
}

void WebSocketConnection::SetKeepAlive(bool enabled) { _keepAliveHandler->SetEnable(enabled); }

void WebSocketConnection::SetConnectionMonitor(bool enabled) { _connectionMonitor->SetEnable(enabled); }

void WebSocketConnection::SetVarnelBackendServiceEnvironment(ServiceBackend environment) {
    _options.VarnelEndpoints->SetServiceEnvironment(environment);
}

void WebSocketConnection::SetConnectSessionId(const std::string& sessionId) {
    const std::string cleaned = std::regex_replace(sessionId, SESSION_ID_REFUSED, "-");
    if (cleaned != sessionId) Log("SetConnectSessionId error: " + sessionId + " replaced with " + cleaned);
    _state.ConnectSessionId = cleaned;
}

bool WebSocketConnection::IsConnected() const {
    return _websocket && _websocket->State() == WebSocketState::Open && !_state.IsDisconnecting;
}

bool WebSocketConnection::IsInSession() const {
    return IsConnected() && _state.SessionState().IsConnected && !CurrentSessionId().empty();
}

std::string WebSocketConnection::ServerAddress() const { return _options.VarnelEndpoints->GetWebSocketEndPoint(); }

std::string WebSocketConnection::ConnectionToken() const {
    return _options.IdentityHandler->DisableTavoId ? "" : _options.IdentityHandler->GetAccessToken();
}

void WebSocketConnection::DoConnect() { DoConnectAsync().Forget(); }

Task<> WebSocketConnection::DoConnectAsync() {
    const CancellationToken lifetime = _lifetime.Token();
    if (_messageLogger->IsEnabled()) _messageLogger->InitializeSession(_state.ConnectSessionId, _state.ConnectSkuId);
    if (!_state.IsWebSocketInitialized) {
        _websocket = _options.WebSocketGenerationOverride ? _options.WebSocketGenerationOverride()
                                                          : Ref<IWebSocket>(Make<WebSocket>());
        _websocket->Opened += Bind(this, &WebSocketConnection::OnOpen);
        _websocket->Failed += Bind(this, &WebSocketConnection::OnSocketError);
        _websocket->Closed += Bind(this, &WebSocketConnection::OnClose);
        _websocket->MessageReceived += Bind(this, &WebSocketConnection::OnMessage);
        _state.IsWebSocketInitialized = true;
    }
    LetLinkGo();
    const int connect = ++_state.Connect.Number;
    _state.IsDisconnecting = false;
    _state.Connect.ConnectionState = ConnectionState::RetrieveSessionToken;
    _state.Connect.IsFirstConnect = true;
    _connectionMonitor->Reset();

    // Only the cached token counts afterwards; this fills the cache.
    co_await _options.IdentityHandler->GetAccessTokenAsync().WithCancellation(lifetime);
    // A connect begun meanwhile is the latest, whichever token came first: this one would take its link away.
    if (connect != _state.Connect.Number) co_return;
    const std::string token = ConnectionToken();
    const bool sendsToken = !_options.IdentityHandler->DisableTavoId;
    if (token.empty() && sendsToken) {
        CloseLinkLetGo();
        RaiseError(ResponseMessage::TokenFailure);
        _state.Connect.ConnectionState = ConnectionState::Error;
        co_await NextFrame(lifetime);
        co_return;
    }

    _state.Connect.ConnectionState = ConnectionState::Connecting;
    // Held weakly: a socket that is dropped ends, and with it this wait.
    const Handle<IWebSocket> socket = _websocket;
    try {
        socket->SetURL(ServerAddress());
    } catch (const Exception&) {
        // Failed, and not left under way, where every later reconnect would join it.
        CloseLinkLetGo();
        FailLink(DescribeException(std::current_exception()));
        co_return;
    }
    HttpHeaders headers;
    if (sendsToken) headers.Set("Authorization", "Bearer " + token);
    const std::string backendKey = _options.IdentityHandler->GetApiBackendKey();
    const bool sendsKey = !backendKey.empty() && _options.IdentityHandler->UseApiBackendKey;
    if (sendsKey) headers.Set("x-tavo-api-key", backendKey);
    const std::string installId = _options.IdentityHandler->GetInstallId();
    headers.Set("x-tavo-sembra-installid", installId);
    Log(Format("Connecting to {0}. Auth header included: {1}, InstallId present: {2}, BackendApiKey included: {3}",
               ServerAddress(), sendsToken, !installId.empty(), sendsKey));
    socket->SetHeaders(std::move(headers));
    co_await StartLink(*socket, connect);
}

Task<> WebSocketConnection::StartLink(IWebSocket& socket, int connect) {
    _isLinking = true;
    const ScopeExit linking([this] { _isLinking = false; });
    Task<> ended = socket.Connect();
    // Unless what it told meanwhile has dropped it, or begun another connect.
    if (_websocket.Get() == &socket && connect == _state.Connect.Number) _link = socket.CurrentLink();
    return ended;
}

bool WebSocketConnection::IsCurrentLink(WebSocketLinkId link) const {
    // Inside its `Connect` the socket may tell of the link that it opens, which is its latest.
    if (_isLinking) return _websocket && link == _websocket->CurrentLink();
    return link != 0 && link == _link;
}

void WebSocketConnection::LetLinkGo() {
    _link = 0;
    _joinAskedFor.reset();
    DropHeld();
    _state.ResetState();
}

void WebSocketConnection::CloseLinkLetGo() {
    // A link that is still opening would come through all the same, as unheard.
    if (_websocket && _websocket->State() == WebSocketState::Connecting) _websocket->Close().Forget();
    CloseLinkAsync(false).Forget();
}

void WebSocketConnection::OnOpen(WebSocketLinkId link) {
    if (!IsCurrentLink(link)) return;
    if (IsHolding()) return _held.push_back(Bind(this, [this, link] { OnOpen(link); }));
    Log("Connection open!");
    _state.Connect.ConnectionState = ConnectionState::Connected;
    _eventMediator->Dispatch(WebSocketConnectionOpenEventEventArg());

    _connectionMonitor->JoinSent();
    _joinAskedFor = _state.ConnectSessionId;
    if (!_state.ConnectSessionId.empty())
        _actionsHandler->SendJoinedInfoWithSessionId(_state.ConnectSessionId, _state.ConnectSkuId).Forget();
    else if (_state.ConnectPin.empty())
        _actionsHandler->SendRequestHost(_state.ConnectSkuId, _options.SessionIdPrefix).Forget();
    else
        _actionsHandler->SendJoinedInfoWithPin(_state.ConnectPin).Forget();

    if (_state.ReconnectionState != ReconnectionState::Default) SetReconnectState(ReconnectionState::Default);
    _state.TriedToReconnectAfterAbnormalClose = false;
}

bool WebSocketConnection::IsHolding() const { return !_isReplaying && (_isReading || !_held.empty()); }

void WebSocketConnection::OnMessage(WebSocketLinkId link, ByteView bytes) {
    if (!IsCurrentLink(link)) return;
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IsHolding()) {
        ++_heldFrames;
        return _held.push_back(Bind(this, [this, text = std::move(text)] {
            --_heldFrames;
            ReadMessage(text);
        }));
    }
    ReadMessage(std::move(text));
}

void WebSocketConnection::ReadMessage(std::string text) {
    if (text.size() >= READ_ON_WORKER_FROM) return ReadOnWorker(std::move(text), std::nullopt);
    // The frame is parsed once, and its handler reads the same.
    JsonValue frame;
    try {
        ProtocolJson::CheckValueCount(text);
        frame = JsonValue::Parse(text);
    } catch (const Exception&) {
        ++_framesRead;
        return DropUnread(ProtocolJson::NamedMessageType(text), text.size(),
                          DescribeException(std::current_exception()));
    }
    // Only a payload to unpack takes long: a packed frame of nothing goes to its handler here, in its turn.
    if (PackedPayload(frame)) return ReadOnWorker(std::move(text), std::move(frame));
    // Also when its handler throws.
    const ScopeExit read([this] { ++_framesRead; });
    TakeMessage(text, frame);
}

void WebSocketConnection::DropJunk(std::size_t bytes, std::string_view reason) {
    TavoLogger::LogWarning(LogCategories::Generic, "Dropped a frame of {0} bytes that is no message: {1}", bytes,
                           Clipped(reason, LONGEST_JUNK_REASON));
}

// A frame refused before it was parsed, or that is no JSON, may still have named its type before what cannot be taken:
// then it is an answer of that type, refused.
void WebSocketConnection::DropUnread(const std::optional<std::string>& type, std::size_t bytes,
                                     std::string_view reason) {
    if (type) return DropAnswer(*type, bytes, reason);
    DropJunk(bytes, reason);
}

// The server has answered the join, but in a form that cannot be taken: the builder is told so at once, not after the
// join's time-out that the link was lost.
void WebSocketConnection::DropAnswer(const std::string& type, std::size_t bytes, std::string_view reason) {
    DropJunk(bytes, reason);
    _eventMediator->OnMessageRefused(type);
    // Before it is in, the device asks the server nothing else: a response then is the join's, as a refusal.
    if (!_joinAskedFor || !(EndsJoin(type) || type == Broadcast::MessageResponseMessage)) return;
    _joinAskedFor.reset();
    _connectionMonitor->JoinAnswerUnreadable(_onError);
}

void WebSocketConnection::ReadOnWorker(std::string text, std::optional<JsonValue> frame) {
    _isReading = true;
    ReadOnWorkerAsync(std::move(text), std::move(frame), _dropsOfHeld).Forget();
}

Task<> WebSocketConnection::ReadOnWorkerAsync(std::string text, std::optional<JsonValue> frame, int drops) {
    const CancellationToken lifetime = _lifetime.Token();
    auto shared = std::make_shared<const std::string>(std::move(text));
    auto parsed = std::make_shared<std::optional<JsonValue>>(std::move(frame));
    ReadFrame read = co_await RunOnWorker([shared, parsed] {
        if (!*parsed) return ParseFrame(*shared);
        ReadFrame unpacked{.Frame = std::move(**parsed)};
        Unpack(unpacked);
        return unpacked;
    });
    // The link that sent it has been let go, and what it said after it with it.
    if (lifetime.IsCancellationRequested() || drops != _dropsOfHeld) co_return;
    _isReading = false;
    ++_framesRead;
    // A frame that is no JSON object, or holds more than a device takes in, says what it answers only when it names
    // its type before that; one whose payload could not be unpacked says that in its envelope, as a frame read here
    // whose handler fails.
    if (read.Failure && !read.IsPayloadFailure)
        DropUnread(read.NamedType, shared->size(), DescribeException(read.Failure));
    else
        Guarded([&] { TakeMessage(*shared, read.Frame, read.Failure); });
    ReplayHeld();
}

void WebSocketConnection::ReplayHeld() {
    _isReplaying = true;
    const ScopeExit done([this] { _isReplaying = false; });
    // A frame among them may be read on a worker in its turn, and hold the rest again.
    while (!_isReading && !_held.empty()) {
        const Action<> next = std::move(_held.front());
        _held.pop_front();
        Guarded([&] { next(); });
    }
}

void WebSocketConnection::TakeMessage(const std::string& text, const JsonValue& frame,
                                      const std::exception_ptr& payloadFailure) {
    std::optional<WebSocketMessageBroadcast> header;
    try {
        header = ReadMessageHeader(frame);
    } catch (const Exception&) {
        return DropJunk(text.size(), DescribeException(std::current_exception()));
    }
    if (!header) return DropJunk(text.size(), "null");
    if (!header->MessageType) {
        if (_messageLogger->IsEnabled()) _messageLogger->LogReceivedMessage("error-message-type", text);
        return DropJunk(text.size(), "it names no message type");
    }
    if (_messageLogger->IsEnabled()) _messageLogger->LogReceivedMessage(*header->MessageType, text);
    if (payloadFailure) {
        // As the link goes, its handler would not have read it either.
        if (!IsConnected()) return;
        return DropAnswer(*header->MessageType, text.size(), DescribeException(payloadFailure));
    }
    HandledFrame handled;
    try {
        handled = _messageProcessor.ProcessMessage(*header, frame, text);
    } catch (const Exception&) {
        return DropAnswer(*header->MessageType, text.size(), DescribeException(std::current_exception()));
    }
    switch (handled.What) {
    case HandledFrame::Kind::Junk: return DropAnswer(*header->MessageType, text.size(), handled.Why);
    // Let go unread as the link goes, which says nothing of it.
    case HandledFrame::Kind::LetGo: return;
    case HandledFrame::Kind::Message: break;
    }
    // The frame is a message: it is logged, and it answers, before anyone hears of it. What a listener of the message
    // throws is its own failure.
    if (handled.IsLogged) Log(text);
    if (_connectionMonitor->MessageReceived() && IsConnected()) _eventMediator->DispatchLinkHeardAgain();
    handled.Raise();
}

bool WebSocketConnection::IsForAnotherSession(const std::string& sessionId) const {
    if (sessionId.empty() || CurrentSessionId().empty() || sessionId == CurrentSessionId()) return false;
    // Hosting and joining by party code take whatever session the server puts the device in.
    return !_joinAskedFor || (!_joinAskedFor->empty() && *_joinAskedFor != sessionId);
}

void WebSocketConnection::HandleConnectionEvent(WebSocketConnectionEventArg& eventArg) {
    const std::shared_ptr<Session>& copy = GetSession();
    // Taken in, it would move the device out of its party: the copy, the id that it asks the server by, every screen.
    if (const Session* named = SessionOf(eventArg); named && IsForAnotherSession(named->Id)) {
        TavoLogger::LogWarning(LogCategories::Generic, "Dropped {0} for session {1}, which this device is not in",
                               eventArg.MessageType, named->Id);
        return;
    }
    if (EndsJoin(eventArg.MessageType)) {
        _connectionMonitor->JoinAnswered();
        _joinAskedFor.reset();
    }
    const auto refresh = [&](std::shared_ptr<Session>& received) {
        if (received) copy->UpdateSession(*received);
        received = copy;
    };

    if (auto* pinCode = As<MessagePinCodeData>(eventArg)) {
        if (pinCode->Data.Message) _state.Link.CurrentPinCode = pinCode->Data.Message->Pincode;
    } else if (auto* step = As<MessageDataBuildStep>(eventArg)) {
        if (const std::shared_ptr<BuildStep>& buildStep = step->Data.Message) {
            copy->Progress = buildStep->Progress;
            copy->ProgressDecimals = buildStep->ProgressDecimals;
        }
    } else if (As<MessageDataSubBuild>(eventArg)) {
        FetchSessionProgress();
    } else if (auto* simple = As<MessageSimpleData>(eventArg)) {
        if (simple->MessageType == Broadcast::MessageAvatarNotAvailable) {
            // A later refusal in the same connect is left to the avatar chooser's own time-out.
            if (!_state.Connect.IsFirstConnect) return;
            _state.Connect.IsFirstConnect = false;
        }
    } else if (auto* sessionState = As<MessageSimpleSessionStateData>(eventArg)) {
        if (sessionState->Data.Message) refresh(sessionState->Data.Message->Session);
    } else if (auto* sessionAndBuilder = As<MessageSessionAndBuilderData>(eventArg)) {
        if (const std::shared_ptr<SessionAndBuilderData>& payload = sessionAndBuilder->Data.Message) {
            const std::shared_ptr<Session> received = payload->Session;
            refresh(payload->Session);
            if (sessionAndBuilder->MessageType == Broadcast::MessageSessionJoined) {
                if (payload->Builder)
                    copy->SetPlayer(*payload->Builder);
                else if (received && !received->Builders().empty())
                    copy->SetPlayer(*received->Builders().back());
                // A link lost from now on rejoins this session: hosting again would leave the party behind in it.
                if (!copy->Id.empty()) {
                    SetConnectSessionId(copy->Id);
                    SetConnectSku(copy->ProductNumber);
                }
            }
            if (payload->Builder) payload->Builder->RefreshBuilderState(*copy);
            if (IsAboutComingOrGoing(sessionAndBuilder->MessageType)) TakeWhetherThere(*copy, payload->Builder.get());
        }
    } else if (auto* sessionBuilders = As<MessageSessionBuilders>(eventArg)) {
        if (const std::shared_ptr<MessageSessionBuildersData>& payload = sessionBuilders->Data.Message) {
            std::vector<std::shared_ptr<Builder>> connected;
            for (const std::shared_ptr<Builder>& builder : payload->Builders) {
                if (!builder || !builder->IsConnected()) continue;
                builder->RefreshBuilderState(*copy);
                connected.push_back(builder);
            }
            copy->SetBuilders(std::move(connected));
            copy->UpdateSession(*copy);
            payload->Builders = copy->Builders();
        }
    }
    // A refusal while the join waits answers the join: before it is in, the device asks the server nothing else.
    auto* refusal = dynamic_cast<WebSocketConnectionErrorEventEventArg*>(&eventArg);
    if (refusal && eventArg.MessageType != Broadcast::MessageResponseMessage) refusal = nullptr;
    if (refusal && _joinAskedFor) refusal->RefusedJoin = *std::exchange(_joinAskedFor, std::nullopt);
    _eventMediator->Dispatch(eventArg);
    if (refusal) _connectionMonitor->JoinRefused(_onError);
}

void WebSocketConnection::FetchSessionProgress() {
    if (!_options.ApiClient) return;
    if (_isFetchingProgress) {
        _isProgressWanted = true;
        return;
    }
    _isFetchingProgress = true;
    const CancellationToken lifetime = _lifetime.Token();
    _options.ApiClient->GetSessionData(CurrentSessionId(),
                                       Bind(this,
                                            [this, lifetime](const SessionResponse& response) {
                                                if (!lifetime.IsCancellationRequested())
                                                    GetSession()->Progress = response.Progress;
                                                OnSessionProgressAnswered();
                                            }),
                                       Bind(this, [this](const ApiError&) { OnSessionProgressAnswered(); }));
}

void WebSocketConnection::OnSessionProgressAnswered() {
    _isFetchingProgress = false;
    if (std::exchange(_isProgressWanted, false) && !_lifetime.IsCancellationRequested()) FetchSessionProgress();
}

Task<> WebSocketConnection::SendActionAsync(std::shared_ptr<WebSocketAction> action,
                                            std::optional<std::string> sessionIdOverride) {
    // Without a session id the member is left out.
    if (action->Data)
        action->Data->SessionId = sessionIdOverride            ? std::move(sessionIdOverride)
                                  : CurrentSessionId().empty() ? std::nullopt
                                                               : std::optional(CurrentSessionId());
    const std::string text = Json::Serialize(action, _options.JsonSettings);
    if (_messageLogger->IsEnabled()) _messageLogger->LogSentMessage(action->Action, text);
    if (action->Action != WebSocketAction::ActionKeepAlive) Log("SendWebSocketMessage " + text);
    if (!_websocket || !_state.IsWebSocketInitialized || _websocket->State() != WebSocketState::Open) co_return;
    // The server answers neither a keepalive nor a leave nor a confirmed hand-over.
    const bool awaitsAnswer = action->Action != WebSocketAction::ActionKeepAlive &&
                              action->Action != WebSocketAction::ActionLeaveSession &&
                              action->Action != WebSocketAction::ActionAcknowledgeHandover;
    _connectionMonitor->MessageSent(awaitsAnswer);
    co_await _websocket->SendText(text);
}

Task<> WebSocketConnection::DoDisconnectAsync() { return CloseLinkAsync(true); }

Task<> WebSocketConnection::LetLinkGoAsync() { return CloseLinkAsync(false); }

Task<> WebSocketConnection::CloseLinkAsync(bool leaves) {
    // Whoever lets the link go waits for no answer to its join.
    _connectionMonitor->JoinAnswered();
    _joinAskedFor.reset();
    const int connect = _state.Connect.Number;
    if (_websocket && _websocket->State() == WebSocketState::Open) {
        const Handle<IWebSocket> socket = _websocket;
        // A leave on a link that the server turned away would read, to a server that has come back since, as the
        // builder leaving the party for good.
        const bool isInSession = IsInSession();
        _state.IsDisconnecting = true;
        if (leaves && isInSession) co_await _actionsHandler->SendLeaveSession();
        co_await socket->Close();
        if (connect == _state.Connect.Number) _state.IsDisconnecting = false;
    }
    // A close slower than the reconnect delay ends after the next connect has begun, which let this link go with what
    // it knew, and keeps what it has come to.
    if (connect == _state.Connect.Number) _state.ResetState();
}

void WebSocketConnection::OnSocketError(WebSocketLinkId link, const std::string& error) {
    if (!IsCurrentLink(link)) return;
    if (IsHolding()) return _held.push_back(Bind(this, [this, link, error] { OnSocketError(link, error); }));
    FailLink(error);
}

void WebSocketConnection::FailLink(const std::string& error) {
    Log("Error! " + error);
    OnError(std::string(ResponseMessage::SocketConnectionError));
    _state.Connect.ConnectionState = ConnectionState::Error;
}

void WebSocketConnection::OnError(const std::string& errorType) {
    switch (_state.ReconnectionState) {
    case ReconnectionState::BeforeDisconnect: SetReconnectState(ReconnectionState::AfterDisconnect); break;
    case ReconnectionState::AfterDisconnect:
    case ReconnectionState::BeforeReconnect: SetReconnectState(ReconnectionState::Default); break;
    case ReconnectionState::Default: break;
    }
    RaiseError(errorType);
}

void WebSocketConnection::RaiseError(std::string_view errorType) {
    _eventMediator->Dispatch(WebSocketConnectionErrorEventEventArg(std::string(errorType)));
}

void WebSocketConnection::OnClose(WebSocketLinkId link, WebSocketCloseCode closeCode, const std::string& reason) {
    if (!IsCurrentLink(link)) return;
    if (IsHolding())
        return _held.push_back(Bind(this, [this, link, closeCode, reason] { OnClose(link, closeCode, reason); }));
    if (closeCode != WebSocketCloseCode::Normal) {
        if (!_state.TriedToReconnectAfterAbnormalClose && _options.ForceReconnectOnAbnormalClose) {
            _state.TriedToReconnectAfterAbnormalClose = true;
            SetReconnectState(ReconnectionState::BeforeDisconnect);
            // Nothing is connected while the retry waits: the socket goes with the link.
            _state.Connect.ConnectionState = ConnectionState::Disconnected;
            DropSocket();
            DoDisconnectAsync().Forget();
            DelayedConnect().Forget();
            return;
        }
        RaiseError(ResponseMessage::ConnectionError);
        DropSocket();
        _state.TriedToReconnectAfterAbnormalClose = false;
    }
    _state.Connect.ConnectionState = ConnectionState::Disconnected;
    _eventMediator->Dispatch(WebSocketConnectionCloseEventEventArg(closeCode));
    Log("Connection closed! " + std::string(EnumName(closeCode)));
    _state.ResetState();
    if (_state.ReconnectionState != ReconnectionState::Default) SetReconnectState(ReconnectionState::AfterDisconnect);
}

void WebSocketConnection::DropSocket() {
    if (_websocket) {
        _websocket->Opened -= Bind(this, &WebSocketConnection::OnOpen);
        _websocket->Failed -= Bind(this, &WebSocketConnection::OnSocketError);
        _websocket->Closed -= Bind(this, &WebSocketConnection::OnClose);
        _websocket->MessageReceived -= Bind(this, &WebSocketConnection::OnMessage);
    }
    _websocket = nullptr;
    _link = 0;
    _state.IsWebSocketInitialized = false;
    _joinAskedFor.reset();
    DropHeld();
}

void WebSocketConnection::DropHeld() {
    ++_dropsOfHeld;
    _held.clear();
    _heldFrames = 0;
    _isReading = false;
}

Task<> WebSocketConnection::DelayedConnect() {
    // The connect begins with its wait.
    LetLinkGo();
    const int attempt = ++_delayedConnects;
    const int connects = _state.Connect.Number;
    _isDelayedConnectPending = true;
    {
        const ScopeExit waited([this, attempt] {
            if (attempt == _delayedConnects) _isDelayedConnectPending = false;
        });
        co_await Delay(RECONNECT_DELAY, _lifetime.Token());
    }
    // A connect begun during the wait is the one that this would have been, while it is under way or has its link: a
    // second would take that link away. One that has failed already leaves this to go on.
    if (connects != _state.Connect.Number && (IsConnectUnderWay() || IsConnected())) co_return;
    SetReconnectState(ReconnectionState::BeforeReconnect);
    co_await DoConnectAsync();
}

bool WebSocketConnection::IsConnectUnderWay() const {
    return _isDelayedConnectPending || _state.Connect.ConnectionState == ConnectionState::RetrieveSessionToken ||
           _state.Connect.ConnectionState == ConnectionState::Connecting;
}

void WebSocketConnection::TryReconnect() {
    SetReconnectState(ReconnectionState::BeforeDisconnect);
    // The caller disconnects first; a connected link is left alone.
    if (IsConnected()) return;
    SetReconnectState(ReconnectionState::AfterDisconnect);
    SetReconnectState(ReconnectionState::BeforeReconnect);
    if (IsConnectUnderWay()) {
        Log("Reconnect already under way - joining it");
        return;
    }
    DelayedConnect().Forget();
}

void WebSocketConnection::SetReconnectState(ReconnectionState state) {
    Log("reconnectionState oldState: " + std::string(EnumName(_state.ReconnectionState)) +
        " newState: " + std::string(EnumName(state)));
    _state.ReconnectionState = state;
    _eventMediator->Dispatch(WebSocketConnectionReconnectEventEventArg(state));
}

void WebSocketConnection::Log(const std::string& message) {
    if (_options.EnableDebugLog) Engine::Log::Info(message);
    _eventMediator->Dispatch(WebSocketConnectionLogEventEventArg(message));
}

void WebSocketConnection::OnApplicationPause(bool paused) {
    Engine::Log::Info(Format("[WebSocketConnection] OnApplicationPause: isPaused={0}, IsConnected={1}, "
                             "IsReconnecting={2}, WebSocketState={3}, SessionId={4}, ConnectSessionId={5}",
                             paused, IsConnected(), IsReconnecting(),
                             _websocket ? std::string(EnumName(_websocket->State())) : "null",
                             CurrentSessionId().empty() ? "null" : CurrentSessionId(),
                             ConnectSessionId().empty() ? "null" : ConnectSessionId()));
    _eventMediator->DispatchApplicationPause(paused);
}

void WebSocketConnection::OnApplicationFocus(bool focused) {
    Engine::Log::Info(Format("[WebSocketConnection] OnApplicationFocus: hasFocus={0}, IsConnected={1}, "
                             "WebSocketState={2}",
                             focused, IsConnected(), _websocket ? std::string(EnumName(_websocket->State())) : "null"));
    _eventMediator->DispatchApplicationFocus(focused);
}

void WebSocketConnection::CleanupApplicationMonitor() {
    if (!_applicationMonitor) return;
    _applicationMonitor->OnApplicationPauseEvent -= Bind(this, &WebSocketConnection::OnApplicationPause);
    _applicationMonitor->OnApplicationFocusEvent -= Bind(this, &WebSocketConnection::OnApplicationFocus);
    _applicationMonitor->Dispose();
    _applicationMonitor = nullptr;
}

void WebSocketConnection::Dispose() {
    if (std::exchange(_isDisposed, true)) return;
    // The leave and the close go out; nobody hears the close any more.
    if (IsConnected()) DoDisconnectAsync().Forget();
    Release();
}

Task<> WebSocketConnection::DisposeAsync() {
    if (std::exchange(_isDisposed, true)) co_return;
    // At the end of an exit the wait for the close can end in a cancel; what the connection holds goes all the same,
    // above all its monitor's scene object, which outlives scene loads.
    const ScopeExit release([this] { Release(); });
    co_await DoDisconnectAsync();
    if (IsConnected()) co_await DoDisconnectAsync();
}

void WebSocketConnection::Release() {
    _tick.reset();
    _connectionMonitor->Dispose();
    CleanupApplicationMonitor();
    _lifetime.Cancel();
    // The socket ends with its last reference, and so does every wait on it.
    DropSocket();
}

} // namespace QudaPlatform::CoBuilding
