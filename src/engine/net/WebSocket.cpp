#include "engine/net/WebSocket.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/async/FrameLoop.h"
#include "engine/core/Limits.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Format.h"

namespace Engine {
namespace Detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

struct WebSocketIncoming {
    enum class Kind : std::uint8_t { Open, Message, Failure, Close };

    Kind What;
    std::uint64_t Link;
    std::string Text = {};
    WebSocketCloseCode Code = WebSocketCloseCode::NotSet;
};

/// How much may wait for the main thread before a link reads no further.
struct QueueLimits {
    std::size_t Bytes = 0;
    std::size_t Frames = 0;
};

/// What the main thread asks of a link. The calls return at once.
class WebSocketLink {
public:
    virtual ~WebSocketLink() = default;
    virtual void Send(std::string text) = 0;
    virtual void Close() = 0;
    /// Ends a pause that a full queue began.
    virtual void ReadOn() = 0;
};

/// Where the links leave what they have to tell the main thread.
struct WebSocketInbox {
    using Kind = WebSocketIncoming::Kind;

    void Push(std::uint64_t link, Kind what, std::string text = {}) { PushAll(Incoming{what, link, std::move(text)}); }

    /// Both at once, so that nothing comes between a failure and its close.
    void PushEnd(std::uint64_t link, std::optional<std::string> failure, WebSocketCloseCode code, std::string reason) {
        Incoming close{Kind::Close, link, std::move(reason), code};
        if (failure) return PushAll(Incoming{Kind::Failure, link, std::move(*failure)}, std::move(close));
        PushAll(std::move(close));
    }

    /// Gives false once the frames waiting to be raised hold `limits.Bytes` or more, or number `limits.Frames`: the
    /// link then reads no further until the main thread has raised enough of them, so that a peer that sends faster
    /// than the frames are handled fills the network's buffers instead.
    bool PushFrame(const std::shared_ptr<WebSocketLink>& reader, std::uint64_t link, std::string text,
                   QueueLimits limits) {
        bool wake = false;
        bool isFull = false;
        {
            const std::lock_guard lock(Lock);
            if (link != CurrentLink) return true;
            _waitingBytes += text.size();
            ++_waitingFrames;
            Arrived.push_back({Kind::Message, link, std::move(text)});
            isFull = _waitingBytes >= limits.Bytes || _waitingFrames >= limits.Frames;
            if (isFull) {
                _paused = reader;
                _pausedAt = limits;
            }
            wake = !_isWoken.exchange(true);
        }
        if (wake) FrameLoop::Post([] {});
        return !isFull;
    }

    /// The frames pushed and not yet raised. Exact between dispatches, which count off what they raised at their end.
    std::size_t WaitingFrames() {
        const std::lock_guard lock(Lock);
        return _waitingFrames;
    }

    /// Whether anything has arrived since the last `TakeAll`; read without the lock.
    bool HasArrivals() const { return _isWoken.load(std::memory_order_acquire); }

    /// Moves everything that has arrived into `events`, which must be empty.
    void TakeAll(std::vector<WebSocketIncoming>& events) {
        if (!HasArrivals()) return;
        const std::lock_guard lock(Lock);
        std::swap(Arrived, events);
        _isWoken.store(false);
    }

    /// Counts off frames that the main thread has raised, and lets a paused link read on once what still waits is
    /// under its limits.
    void Raised(std::size_t frames, std::size_t bytes) {
        std::shared_ptr<WebSocketLink> paused;
        {
            const std::lock_guard lock(Lock);
            _waitingFrames -= frames;
            _waitingBytes -= bytes;
            if (_waitingBytes < _pausedAt.Bytes && _waitingFrames < _pausedAt.Frames)
                paused = std::exchange(_paused, {}).lock();
        }
        if (paused) paused->ReadOn();
    }

    /// Forgets the events of earlier links that have not been raised, from `from` on, and counts the frames among them
    /// into `dropped`, which `Raised` must then count off.
    static void DropOtherLinks(std::vector<WebSocketIncoming>& events, std::size_t from, std::uint64_t link,
                               QueueLimits& dropped) {
        std::erase_if(events, [&, index = std::size_t{0}](const WebSocketIncoming& incoming) mutable {
            if (index++ < from || incoming.Link == link) return false;
            if (incoming.What == Kind::Message) {
                ++dropped.Frames;
                dropped.Bytes += incoming.Text.size();
            }
            return true;
        });
    }

    std::mutex Lock;
    /// What other links tell is dropped.
    std::uint64_t CurrentLink = 0;
    std::vector<WebSocketIncoming> Arrived;

private:
    using Incoming = WebSocketIncoming;

    /// Whether the frame loop has been woken for what has arrived. Set under the lock, read without it.
    std::atomic<bool> _isWoken = false;
    /// The frames pushed and not yet raised, here or among what the main thread has taken.
    std::size_t _waitingFrames = 0;
    std::size_t _waitingBytes = 0;
    std::weak_ptr<WebSocketLink> _paused;
    QueueLimits _pausedAt;

    template <class... Events>
    void PushAll(Events... events) {
        bool wake = false;
        {
            const std::lock_guard lock(Lock);
            if (((events.Link != CurrentLink) || ...)) return;
            (Arrived.push_back(std::move(events)), ...);
            wake = !_isWoken.exchange(true);
        }
        // Ends a wait for background work at once, instead of after a whole frame.
        if (wake) FrameLoop::Post([] {});
    }
};

/// The thread on which every client link runs.
class ClientThread {
public:
    static ClientThread& Instance() {
        static ClientThread instance;
        return instance;
    }

    asio::io_context Context;
    ssl::context Tls{ssl::context::tls_client};

private:
    ClientThread() {
        Tls.set_default_verify_paths();
        Tls.set_verify_mode(ssl::verify_peer);
        _thread = std::thread([this] {
            while (!Context.stopped()) Guarded([this] { Context.run(); });
        });
    }

    ~ClientThread() {
        _idle.reset();
        Context.stop();
        _thread.join();
    }

    asio::executor_work_guard<asio::io_context::executor_type> _idle = asio::make_work_guard(Context);
    std::thread _thread;
};

struct LinkSettings {
    Uri Address;
    HttpHeaders Headers;
    std::size_t MaximumFrameSize;
    /// What may wait for the main thread.
    QueueLimits Queue;
    Seconds HandshakeTimeout;
    std::shared_ptr<WebSocketInbox> Inbox;
    std::uint64_t Id;
};

/// One connection, from resolving the address to the end; it belongs to the client thread, and lives as long as an
/// operation is pending on it.
template <bool IsSecure>
class Link final : public WebSocketLink, public std::enable_shared_from_this<Link<IsSecure>> {
public:
    using Next = std::conditional_t<IsSecure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    explicit Link(LinkSettings settings) : _settings(std::move(settings)), _stream(MakeStream()) {}

    void Start() {
        Post([](Link& link) {
            link.ArmTimer();
            const Uri& address = link._settings.Address;
            link._resolver.async_resolve(
                Unbracketed(address.Host), std::to_string(address.Port),
                [self = link.shared_from_this()](beast::error_code error, const Tcp::resolver::results_type& found) {
                    self->OnResolved(error, found);
                });
        });
    }

    void Send(std::string text) override {
        Post([text = std::move(text)](Link& link) mutable {
            if (link._isEnded) return;
            link._outbox.push_back(std::move(text));
            if (link._outbox.size() == 1 && link._isOpen) link.WriteFirst();
        });
    }

    void ReadOn() override {
        Post([](Link& link) {
            if (!std::exchange(link._isReadPaused, false) || link._isEnded) return;
            link.ReadNext();
        });
    }

    void Close() override {
        Post([](Link& link) {
            if (link._isEnded || link._isCloseAsked) return;
            link._isCloseAsked = true;
            link._owed.emplace();
            link.ArmTimer();
            if (!link._isOpen) return link.Cut();
            if (link._outbox.empty()) link.CloseAfterWriting();
        });
    }

private:
    /// One handler type for most operations, since each further one instantiates much of the library again.
    struct Continuation {
        std::shared_ptr<Link> Self;
        void (Link::*Step)(beast::error_code);
        void operator()(beast::error_code error, std::size_t = 0) const { (*Self.*Step)(error); }
    };

    Continuation Then(void (Link::*step)(beast::error_code)) { return {this->shared_from_this(), step}; }

    template <class Work>
    void Post(Work work) {
        asio::post(ClientThread::Instance().Context,
                   [self = this->shared_from_this(), work = std::move(work)]() mutable { work(*self); });
    }

    static websocket::stream<Next> MakeStream() {
        ClientThread& thread = ClientThread::Instance();
        if constexpr (IsSecure)
            return websocket::stream<Next>(thread.Context, thread.Tls);
        else
            return websocket::stream<Next>(thread.Context);
    }

    static std::string Unbracketed(const std::string& host) {
        return host.starts_with('[') && host.ends_with(']') ? host.substr(1, host.size() - 2) : host;
    }

    std::chrono::steady_clock::duration HandshakeTimeout() const {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(_settings.HandshakeTimeout);
    }

    /// Bounds the opening and the closing, whatever they wait for.
    void ArmTimer() {
        _timer.expires_after(HandshakeTimeout());
        _timer.async_wait([self = this->shared_from_this()](beast::error_code error) {
            if (error || self->_isEnded || (self->_isOpen && !self->_isCloseAsked)) return;
            self->_hasTimedOut = true;
            self->Cut();
        });
    }

    /// Ends every pending operation, which then reports the end.
    void Cut() {
        beast::error_code ignored;
        _resolver.cancel();
        beast::get_lowest_layer(_stream).socket().close(ignored);
    }

    void OnResolved(beast::error_code error, const Tcp::resolver::results_type& found) {
        if (error) return End(error);
        beast::get_lowest_layer(_stream).async_connect(
            found, [self = this->shared_from_this()](beast::error_code error, const Tcp::endpoint&) {
                self->OnConnected(error);
            });
    }

    void OnConnected(beast::error_code error) {
        if (error) return End(error);
        beast::get_lowest_layer(_stream).socket().set_option(Tcp::no_delay(true), error);
        if constexpr (IsSecure) {
            const std::string host = Unbracketed(_settings.Address.Host);
            auto& tls = _stream.next_layer();
            SSL_set_tlsext_host_name(tls.native_handle(), host.c_str());
            tls.set_verify_callback(ssl::host_name_verification(host));
            tls.async_handshake(ssl::stream_base::client, Then(&Link::OnSecured));
        } else {
            Handshake();
        }
    }

    void OnSecured(beast::error_code error) {
        if (error) return End(error, WebSocketCloseCode::TlsHandshakeFailure);
        Handshake();
    }

    void Handshake() {
        _stream.set_option(websocket::stream_base::timeout{HandshakeTimeout(), websocket::stream_base::none(), false});
        _stream.set_option(
            websocket::stream_base::decorator([headers = _settings.Headers](websocket::request_type& request) {
                for (const auto& [name, value] : headers.Fields()) request.set(name, value);
            }));
        _stream.read_message_max(_settings.MaximumFrameSize);
        _stream.async_handshake(_settings.Address.Authority(), _settings.Address.PathAndQuery(),
                                Then(&Link::OnHandshaken));
    }

    void OnHandshaken(beast::error_code error) {
        if (error) return End(error);
        _isOpen = true;
        _settings.Inbox->Push(_settings.Id, WebSocketInbox::Kind::Open);
        if (!_isCloseAsked) _owed.reset();
        Watch();
        ReadNext();
        if (!_outbox.empty())
            WriteFirst();
        else if (_isCloseAsked)
            CloseAfterWriting();
    }

    /// Beast fails a link whose peer broke the protocol, a close frame with a code that may not travel among others, by
    /// sending a close frame of its own; it then waits for the peer to end the connection, however long that takes, and
    /// the pending read ends only then. A peer that has not ended it one look later is cut off.
    void Watch() {
        _watch.expires_after(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(Limits::WEBSOCKET_CLOSE_GRACE));
        _watch.async_wait([self = this->shared_from_this()](beast::error_code error) {
            if (error || self->_isEnded || self->_isCloseAsked) return;
            if (!self->_stream.is_open() && std::exchange(self->_isPeerClosing, true)) {
                self->_hasBrokenOff = true;
                return self->Cut();
            }
            self->Watch();
        });
    }

    void ReadNext() { _stream.async_read(_buffer, Then(&Link::OnRead)); }

    void OnRead(beast::error_code error) {
        if (error) return End(error);
        const bool readsOn = _settings.Inbox->PushFrame(this->shared_from_this(), _settings.Id,
                                                        beast::buffers_to_string(_buffer.data()), _settings.Queue);
        _buffer.consume(_buffer.size());
        if (readsOn)
            ReadNext();
        else
            _isReadPaused = true;
    }

    void WriteFirst() {
        _stream.text(true);
        _stream.async_write(asio::buffer(_outbox.front()), Then(&Link::OnWritten));
    }

    void OnWritten(beast::error_code error) {
        if (error) return End(error);
        _outbox.pop_front();
        if (!_outbox.empty())
            WriteFirst();
        else if (_isCloseAsked)
            CloseAfterWriting();
    }

    // The pending read then ends with `closed` once the peer has answered.
    void CloseAfterWriting() { _stream.async_close(websocket::close_code::normal, Then(&Link::OnClosed)); }

    void OnClosed(beast::error_code error) {
        if (error) End(error);
    }

    void End(beast::error_code error, WebSocketCloseCode code = WebSocketCloseCode::Abnormal) {
        if (std::exchange(_isEnded, true)) return;
        _timer.cancel();
        _watch.cancel();
        _owed.reset();
        WebSocketInbox& inbox = *_settings.Inbox;
        // A peer that sent a good close frame and then kept the connection open has still closed the link.
        const bool closedAndHeld = _hasBrokenOff && _stream.reason().code != websocket::close_code::none;
        if (_isCloseAsked) {
            inbox.PushEnd(_settings.Id, std::nullopt, WebSocketCloseCode::Normal, {});
        } else if (_hasBrokenOff && !closedAndHeld) {
            inbox.PushEnd(_settings.Id, "The server broke the WebSocket protocol.", WebSocketCloseCode::ProtocolError,
                          {});
        } else if (error == websocket::error::closed || closedAndHeld) {
            const websocket::close_reason& reason = _stream.reason();
            const auto sent = reason.code == websocket::close_code::none ? WebSocketCloseCode::NoStatus
                                                                         : static_cast<WebSocketCloseCode>(reason.code);
            inbox.PushEnd(_settings.Id, std::nullopt, sent, std::string(reason.reason.c_str()));
        } else if (error == websocket::error::message_too_big) {
            inbox.PushEnd(_settings.Id, Format("A frame was larger than {0} bytes.", _settings.MaximumFrameSize),
                          WebSocketCloseCode::TooBig, {});
        } else {
            inbox.PushEnd(_settings.Id, _hasTimedOut ? "The server did not answer in time." : error.message(), code,
                          {});
        }
        Cut();
    }

    LinkSettings _settings;
    websocket::stream<Next> _stream;
    Tcp::resolver _resolver{ClientThread::Instance().Context};
    asio::steady_timer _timer{ClientThread::Instance().Context};
    asio::steady_timer _watch{ClientThread::Instance().Context};
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
    /// Held while the main thread waits for the link to open or to close.
    std::optional<BackgroundWork> _owed{std::in_place};
    bool _isOpen = false;
    bool _isCloseAsked = false;
    bool _hasTimedOut = false;
    bool _isEnded = false;
    bool _isReadPaused = false;
    /// The watch has found Beast ending the link on its own, the peer not yet gone.
    bool _isPeerClosing = false;
    /// It found the peer still there at its next look, and cut the link off.
    bool _hasBrokenOff = false;
};

template <bool IsSecure>
std::shared_ptr<WebSocketLink> StartLink(LinkSettings settings) {
    const auto link = std::make_shared<Link<IsSecure>>(std::move(settings));
    link->Start();
    return link;
}

/// A line break would let a value add fields of its own.
bool AreOneLine(const HttpHeaders& headers) {
    return std::ranges::none_of(headers.Fields(), [](const HttpHeaders::Field& field) {
        return (field.first + field.second).find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos;
    });
}

std::uint64_t nextLinkId = 0;

} // namespace Detail

using Incoming = Detail::WebSocketIncoming;

WebSocket::WebSocket() : _inbox(std::make_shared<Detail::WebSocketInbox>()) {}

WebSocket::~WebSocket() = default;

void WebSocket::SetURL(std::string url) {
    std::optional<Uri> address = Uri::TryParse(url);
    if (!address || (address->Scheme != "ws" && address->Scheme != "wss") || address->Host.empty())
        throw FormatException(Format("Not a WebSocket address: {0}", url));
    _address = std::move(address);
}

Task<> WebSocket::Connect() {
    if (!_address) throw InvalidOperationException("The WebSocket has no address to connect to.");
    if (_link) _link->Close();
    const TaskCompletionSource<> replaced = std::exchange(_ended, TaskCompletionSource<>());
    _linkId = ++Detail::nextLinkId;
    // The link before raises nothing more: what it had sent goes unread.
    Detail::QueueLimits dropped;
    {
        const std::lock_guard lock(_inbox->Lock);
        _inbox->CurrentLink = _linkId;
        Detail::WebSocketInbox::DropOtherLinks(_inbox->Arrived, 0, _linkId, dropped);
    }
    Detail::WebSocketInbox::DropOtherLinks(_raising, _raised, _linkId, dropped);
    if (dropped.Frames > 0) _inbox->Raised(dropped.Frames, dropped.Bytes);
    _state = WebSocketState::Connecting;
    const Task<> ended = _ended.GetTask();

    if (!Detail::AreOneLine(_headers)) {
        _link = nullptr;
        _inbox->PushEnd(_linkId, "Invalid request header", WebSocketCloseCode::Abnormal, {});
    } else {
        const Detail::QueueLimits queue{MOST_QUEUED_LARGEST_FRAMES * MaximumFrameSize,
                                        MOST_QUEUED_DISPATCHES * std::max<std::size_t>(MostEventsPerDispatch, 1)};
        Detail::LinkSettings settings{*_address, _headers, MaximumFrameSize, queue, HandshakeTimeout, _inbox, _linkId};
        _link = _address->Scheme == "wss" ? Detail::StartLink<true>(std::move(settings))
                                          : Detail::StartLink<false>(std::move(settings));
    }
    // Last, since its awaiters resume inside this call.
    replaced.TrySetResult();
    return ended;
}

Task<> WebSocket::SendText(std::string text) {
    if (_state != WebSocketState::Open) {
        const TaskCompletionSource<> refused;
        refused.TrySetException(std::make_exception_ptr(InvalidOperationException("The WebSocket is not open.")));
        return refused.GetTask();
    }
    _link->Send(std::move(text));
    return {};
}

Task<> WebSocket::Close() {
    if (_state == WebSocketState::Closed) return {};
    if (_state != WebSocketState::Closing) {
        _state = WebSocketState::Closing;
        if (_link) _link->Close();
    }
    return _ended.GetTask();
}

void WebSocket::DispatchMessageQueue() {
    // Most frames nothing has come and nothing is left over: they pass at the cost of one read.
    if (_raised == _raising.size() && !_inbox->HasArrivals()) return;
    // Events raised from inside a handler would overtake the rest of the queue.
    if (_isDispatching) return;
    _isDispatching = true;
    std::size_t frames = 0;
    std::size_t bytes = 0;
    // Also when a handler throws.
    const ScopeExit done([&] {
        _isDispatching = false;
        if (frames > 0) _inbox->Raised(frames, bytes);
    });

    bool hasTaken = false;
    for (std::size_t left = std::max<std::size_t>(MostEventsPerDispatch, 1); left > 0 && !IsDoomed(); --left) {
        if (_raised == _raising.size()) {
            if (std::exchange(hasTaken, true)) return;
            _raising.clear();
            _raised = 0;
            _inbox->TakeAll(_raising);
            if (_raising.empty()) return;
        }
        Incoming incoming = std::move(_raising[_raised++]);
        if (incoming.What == Incoming::Kind::Message) {
            ++frames;
            bytes += incoming.Text.size();
        }
        Raise(incoming);
    }
}

std::size_t WebSocket::QueuedFrames() const { return _inbox->WaitingFrames(); }

void WebSocket::Raise(Incoming& incoming) {
    using Kind = Incoming::Kind;
    if (incoming.Link != _linkId) return;
    switch (incoming.What) {
    case Kind::Open: _state = WebSocketState::Open; return Opened(incoming.Link);
    case Kind::Message: return MessageReceived(incoming.Link, AsBytes(incoming.Text));
    case Kind::Failure: return Failed(incoming.Link, incoming.Text);
    case Kind::Close: {
        _state = WebSocketState::Closed;
        _link = nullptr;
        const ScopeExit finish([ended = _ended] { ended.TrySetResult(); });
        return Closed(incoming.Link, incoming.Code, incoming.Text);
    }
    }
}

void WebSocket::OnDestroy() {
    if (_link) _link->Close();
    _link = nullptr;
    {
        const std::lock_guard lock(_inbox->Lock);
        _inbox->CurrentLink = 0;
    }
    _state = WebSocketState::Closed;
    _ended.TrySetCanceled();
}

} // namespace Engine
