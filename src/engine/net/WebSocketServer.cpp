/*
 * Serves WebSocket clients with Beast on a thread of its own and hands what they do to the frame
 * loop. The listener turns each accepted socket into a session, which reads the upgrade request,
 * checks its path and the turn-away test, and then keeps one read pending. News goes through
 * `Tell`, which posts it to the frame loop, where `OnOpened`, `OnMessage` and `OnEnded` keep the
 * table of connections and raise the events. Orders go the other way: a connection locks its weak
 * session pointer, and the session posts the work to its own executor. Listener and sessions share
 * one `WebSocketSite`, filled in `Start`, so services and the turn-away test have to be set before
 * that.
 */
#include "engine/net/WebSocketServer.h"

#include <array>
#include <deque>
#include <set>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"

namespace Engine {
namespace Detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;

/// What the sessions know of their server.
struct WebSocketSite {
    // Copied from the services in `Start`, so that the server's thread never reads the map that
    // belongs to the main thread.
    std::set<std::string> Paths;
    // May be empty, which turns nobody away. It runs on the server's thread.
    std::function<bool(const WebSocketConnection::Handshake&)> IsTurnedAway;
    /// Only followed on the main thread, and null once the server has stopped.
    WebSocketServer* Server;
    /// What keeps stalled sessions, which have no operation pending, alive; only touched on the server's thread.
    std::set<std::shared_ptr<WebSocketSession>> Stalled = {};
    /// The sockets that a close against the protocol left open, held until the server stops; only touched there too.
    std::vector<Tcp::socket> HeldOpen = {};
};

/// One client's socket; it belongs to the server's thread, and lives as long as an operation is pending on it.
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(Tcp::socket socket, int id, std::shared_ptr<WebSocketSite> site)
        : _stream(std::move(socket)), _id(id), _site(std::move(site)) {}

    // Separate from the constructor because `shared_from_this` needs a `shared_ptr` that already
    // owns the session.
    void Start() {
        // A client that connects but does not finish its request within this time is dropped. The
        // deadline is lifted again before the WebSocket handshake.
        _stream.next_layer().expires_after(30s);
        http::async_read(_stream.next_layer(), _buffer, _upgrade, Then(&WebSocketSession::OnUpgradeRead));
    }

    /// Any thread may call these five.
    void Send(std::string text) { Enqueue({std::move(text), false}); }
    // The close takes its place in the outbox, so texts queued before it still go out first.
    void Close(std::string reason, std::uint16_t code) {
        Enqueue({std::move(reason), true, std::nullopt, static_cast<websocket::close_code>(code)});
    }
    void CloseAgainstProtocol(std::uint16_t code) { Enqueue({{}, true, code}); }
    // Passes by the outbox. Closing the socket makes the pending read fail, and `OnRead` then
    // reports a failure, unless a close had already begun.
    void Cut() {
        asio::post(_stream.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            self->_stream.next_layer().socket().close(ignored);
        });
    }
    void SetStalled(bool isStalled) {
        asio::post(_stream.get_executor(), [self = shared_from_this(), isStalled] {
            self->_isStalled = isStalled;
            if (isStalled) {
                // Once a message is held back no read is pending, and this entry may then be the
                // last owner of the session.
                self->_site->Stalled.insert(self);
                return;
            }
            self->_site->Stalled.erase(self);
            // Only a held message means that reading has paused. Without one the read from before
            // the stall is still pending, and a second one beside it is not allowed by Beast. The
            // held text is told before reading goes on, which keeps the messages in order.
            if (auto held = std::exchange(self->_held, std::nullopt)) {
                self->TellMessage(std::move(*held));
                self->ReadNext();
            }
            // Sends what was queued during the stall; does nothing if a write is still under way.
            self->WriteNext();
        });
    }

private:
    struct Outgoing {
        std::string Text;
        bool IsClose;
        /// A close frame of this code, written past Beast, which writes none that may not travel.
        std::optional<std::uint16_t> RawCloseCode = std::nullopt;
        /// The code of a close in good order.
        websocket::close_code Code = websocket::close_code::normal;
    };

    /// One handler type for all operations, since each further one instantiates much of the library again.
    struct Continuation {
        // This pointer is what keeps the session alive while an operation is pending. A step that
        // starts no new operation lets the session go.
        std::shared_ptr<WebSocketSession> Session;
        void (WebSocketSession::*Step)(beast::error_code);
        // Reads and writes also pass a byte count, handshakes and closes do not; the default
        // argument lets one type serve both.
        void operator()(beast::error_code error, std::size_t = 0) const { (*Session.*Step)(error); }
    };

    Continuation Then(void (WebSocketSession::*step)(beast::error_code)) { return {shared_from_this(), step}; }

    // The news holds the site and not the session, so it may run after the session is gone. The
    // server pointer is looked at only when the news runs: what was posted before a stop but comes
    // up after it is dropped.
    void Tell(std::function<void(WebSocketServer&)> news) const {
        FrameLoop::Post([site = _site, news = std::move(news)] {
            if (site->Server) news(*site->Server);
        });
    }

    // An error here starts nothing further, so the session ends and the server never hears of it.
    void OnUpgradeRead(beast::error_code error) {
        if (error) return;
        const std::string target(_upgrade.target());
        // "/chat?x=1" gives the path "/chat" and the query "?x=1". Without a "?" the whole target
        // is the path and the query is empty.
        _handshake.Path = target.substr(0, target.find('?'));
        _handshake.Query = target.substr(_handshake.Path.size());
        if (!_site->Paths.contains(_handshake.Path)) return Refuse("404 Not Found");

        // Passing `error` keeps a client that has already gone from causing an exception here.
        const Tcp::endpoint remote = _stream.next_layer().socket().remote_endpoint(error);
        _handshake.RemoteEndPoint = Format("{0}:{1}", remote.address().to_string(), remote.port());
        for (const auto& field : _upgrade)
            _handshake.Headers.Set(std::string(field.name_string()), std::string(field.value()));
        if (_site->IsTurnedAway && _site->IsTurnedAway(_handshake)) return Refuse("503 Service Unavailable");
        // The WebSocket stream has timeouts of its own, and Beast wants those of the TCP stream
        // turned off before they are used.
        _stream.next_layer().expires_never();
        // Small messages leave at once instead of being gathered into larger packets.
        _stream.next_layer().socket().set_option(Tcp::no_delay(true), error);
        // 30 seconds for the handshake and for closing, 300 seconds of silence before the
        // connection counts as dead. The last value turns on pings, so a client that is quiet but
        // answers them stays connected.
        _stream.set_option(websocket::stream_base::timeout{30s, 300s, true});
        _stream.async_accept(_upgrade, Then(&WebSocketSession::OnAccepted));
    }

    // Writes before returning and starts no operation, so the session and its socket go as soon as
    // the caller returns.
    void Refuse(std::string_view status) {
        const std::string answer = Format("HTTP/1.1 {0}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n", status);
        beast::error_code ignored;
        asio::write(_stream.next_layer().socket(), asio::buffer(answer), ignored);
    }

    void OnAccepted(beast::error_code error) {
        if (error) return;
        // The connection object is created on the frame loop and gets only a weak pointer, so
        // holding on to it does not keep the socket open. This is posted before the first read
        // starts, ahead of any message.
        Tell([id = _id, handshake = _handshake, session = weak_from_this()](WebSocketServer& server) {
            server.OnOpened(id, Make<WebSocketConnection>(id, handshake, session));
        });
        ReadNext();
    }

    void ReadNext() {
        // Beast appends to the buffer; without this each message would begin with the one before
        // it.
        _buffer.clear();
        _stream.async_read(_buffer, Then(&WebSocketSession::OnRead));
    }

    void OnRead(beast::error_code error) {
        if (error) {
            // An end is orderly if the close handshake was completed or if a close was begun here.
            // The failure text is then empty, and `OnEnded` raises only `Closed`. After a `Cut`
            // with no close begun, neither holds, so `Failed` comes first.
            const bool isOrderly = error == websocket::error::closed || _closeReason;
            Tell([id = _id, reason = _closeReason.value_or(_stream.reason().reason.c_str()),
                  failure = isOrderly ? "" : error.message()](WebSocketServer& server) {
                server.OnEnded(id, reason, failure);
            });
            return;
        }
        // A stalled connection keeps what has come in, and reads no further.
        if (_isStalled) {
            _held = beast::buffers_to_string(_buffer.data());
            return;
        }
        TellMessage(beast::buffers_to_string(_buffer.data()));
        ReadNext();
    }

    void TellMessage(std::string text) {
        Tell([id = _id, text = std::move(text)](WebSocketServer& server) { server.OnMessage(id, text); });
    }

    // The outbox is touched only in work that runs on the session's executor, and therefore needs
    // no lock.
    void Enqueue(Outgoing message) {
        asio::post(_stream.get_executor(), [self = shared_from_this(), message = std::move(message)]() mutable {
            self->_outbox.push_back(std::move(message));
            self->WriteNext();
        });
    }

    // Beast allows one write at a time, which `_isWriting` ensures. The message stays at the front
    // until `OnWritten`, because the write refers to its text without copying it; a deque leaves
    // its elements in place when others are added behind them.
    void WriteNext() {
        if (_isWriting || _isStalled || _outbox.empty()) return;
        _isWriting = true;
        const Outgoing& message = _outbox.front();
        if (!message.IsClose)
            return _stream.async_write(asio::buffer(message.Text), Then(&WebSocketSession::OnWritten));
        // A close frame has room for 123 bytes of reason, and the rest is cut off. Even an empty
        // reason sets the optional, which marks the end as orderly and blocks the outbox for good.
        _closeReason = message.Text.substr(0, websocket::reason_string::static_capacity);
        if (message.RawCloseCode) return CloseAndHoldOpen(*message.RawCloseCode);
        _stream.async_close({message.Code, beast::string_view(*_closeReason)}, Then(&WebSocketSession::OnWritten));
    }

    /// Unmasked, as a server's frames are. The socket leaves the stream, whose pending read then ends, and stays open
    /// without a word: the client waits for an end that does not come.
    void CloseAndHoldOpen(std::uint16_t code) {
        // A final frame of the close type with two bytes of content, the code with its high byte
        // first: 1006 is 0x03EE and gives 88 02 03 EE.
        const std::array<unsigned char, 4> frame{0x88, 0x02, static_cast<unsigned char>(code >> 8),
                                                 static_cast<unsigned char>(code & 0xFF)};
        Tcp::socket socket = _stream.next_layer().release_socket();
        beast::error_code ignored;
        asio::write(socket, asio::buffer(frame), ignored);
        // A socket left in the local variable would close on return, and the client would see the
        // end after all.
        _site->HeldOpen.push_back(std::move(socket));
    }

    // After a failure or a close the outbox stays blocked; the pending read reports the end.
    void OnWritten(beast::error_code error) {
        if (error || _closeReason) return;
        _isWriting = false;
        _outbox.pop_front();
        WriteNext();
    }

    // The `false` leaves out support for compressed messages.
    websocket::stream<beast::tcp_stream, false> _stream;
    int _id;
    std::shared_ptr<WebSocketSite> _site;
    beast::flat_buffer _buffer;
    http::request<http::empty_body> _upgrade;
    WebSocketConnection::Handshake _handshake;
    std::deque<Outgoing> _outbox;
    std::optional<std::string> _closeReason;
    bool _isWriting = false;
    bool _isStalled = false;
    /// A message read while stalled, to be told once the stall ends.
    std::optional<std::string> _held;
};

/// The listening socket and the thread that serves it and its sessions.
class WebSocketListener {
public:
    WebSocketListener(const Tcp::endpoint& endpoint, WebSocketSite site)
        : _site(std::make_shared<WebSocketSite>(std::move(site))),
          _acceptor(_context, endpoint),
          _port(_acceptor.local_endpoint().port()) {
        // Comes before the thread starts, because `run` returns at once when it has nothing to
        // wait for.
        AcceptNext();
        _thread = std::thread([this] { Guarded([this] { _context.run(); }); });
    }

    // News still waiting on the frame loop is silenced first, then the thread is ended. Only after
    // the join may this thread touch the two collections. They have to be emptied here: a stalled
    // session and the site own each other, and the sockets must go before `_context` does.
    ~WebSocketListener() {
        _site->Server = nullptr;
        _context.stop();
        _thread.join();
        _site->Stalled.clear();
        _site->HeldOpen.clear();
    }

    int Port() const { return _port; }

private:
    void AcceptNext() {
        _acceptor.async_accept([this](beast::error_code error, Tcp::socket socket) {
            // The number is taken before the handshake, so clients that are refused use one up too
            // and the ids of open connections may have gaps.
            if (!error) std::make_shared<WebSocketSession>(std::move(socket), _nextId++, _site)->Start();
            AcceptNext();
        });
    }

    std::shared_ptr<WebSocketSite> _site;
    // Declared before the acceptor, which is built on it and has to be destroyed first.
    asio::io_context _context;
    Tcp::acceptor _acceptor;
    int _port;
    int _nextId = 0;
    std::thread _thread;
};

} // namespace Detail

// Like the four methods below, does nothing once the session has gone.
void WebSocketConnection::Send(std::string text) const {
    if (const auto session = _session.lock()) session->Send(std::move(text));
}

void WebSocketConnection::Close(std::string reason, std::uint16_t code) const {
    if (const auto session = _session.lock()) session->Close(std::move(reason), code);
}

void WebSocketConnection::CloseAgainstProtocol(std::uint16_t code) const {
    if (const auto session = _session.lock()) session->CloseAgainstProtocol(code);
}

void WebSocketConnection::Cut() const {
    if (const auto session = _session.lock()) session->Cut();
}

void WebSocketConnection::SetStalled(bool isStalled) const {
    if (const auto session = _session.lock()) session->SetStalled(isStalled);
}

WebSocketServer::WebSocketServer(int port, Interfaces interfaces) : _port(port), _interfaces(interfaces) {}

WebSocketServer::~WebSocketServer() = default;

void WebSocketServer::AddService(std::string path, Action<WebSocketConnection&> onOpened) {
    if (IsListening()) throw InvalidOperationException("Services must be added before the server starts.");
    // Adding a path a second time replaces its handler.
    _services[std::move(path)] = std::move(onOpened);
}

void WebSocketServer::SetTurnedAway(std::function<bool(const WebSocketConnection::Handshake&)> isTurnedAway) {
    if (IsListening()) throw InvalidOperationException("What is turned away is set before the server starts.");
    _isTurnedAway = std::move(isTurnedAway);
}

void WebSocketServer::Start() {
    // A second call while listening changes nothing.
    if (IsListening()) return;
    using Address = boost::asio::ip::address_v4;
    const Detail::Tcp::endpoint endpoint(_interfaces == Interfaces::All ? Address::any() : Address::loopback(), _port);
    Detail::WebSocketSite site{{}, _isTurnedAway, this};
    for (const auto& service : _services) site.Paths.insert(service.first);
    try {
        _listener = std::make_unique<Detail::WebSocketListener>(endpoint, std::move(site));
        // Port 0 is replaced by the port that was really taken, so a later `Start` after a `Stop`
        // asks for that same one.
        _port = _listener->Port();
    } catch (const boost::system::system_error& error) {
        Log::Warning(Format("Cannot listen on port {0}: {1}", _port, error.code().message()));
    }
}

void WebSocketServer::Stop() {
    // Comes first: once the listener is gone, no news can reach the server while the connections
    // are being closed below.
    _listener.reset();
    // The table is emptied before the events are raised, so a handler that asks for connections or
    // calls `Stop` again finds none.
    for (const auto& entry : std::exchange(_connections, {})) {
        const auto& connection = entry.second;
        Guarded([&connection] { connection->Closed(""); });
    }
}

// The table is ordered by id, which gives oldest first. The result is a list of its own, so
// `Broadcast` does not depend on the table staying unchanged while it sends.
std::vector<Ref<WebSocketConnection>> WebSocketServer::Connections(std::string_view path) const {
    std::vector<Ref<WebSocketConnection>> connections;
    for (const auto& [id, connection] : _connections) {
        if (connection->Request.Path == path) connections.push_back(connection);
    }
    return connections;
}

Ref<WebSocketConnection> WebSocketServer::Connection(int id) const { return ValueOr(_connections, id); }

void WebSocketServer::Broadcast(std::string_view path, const std::string& text) const {
    for (const auto& connection : Connections(path)) connection->Send(text);
}

void WebSocketServer::OnOpened(int id, Ref<WebSocketConnection> connection) {
    // Entered before the service is called, so its handler can already find the connection by id.
    _connections[id] = connection;
    // The path is there: sessions accept only paths copied from `_services`, which cannot change
    // while listening.
    _services.at(connection->Request.Path)(*connection);
}

void WebSocketServer::OnMessage(int id, const std::string& text) {
    if (const auto connection = ValueOr(_connections, id)) connection->MessageReceived(text);
}

void WebSocketServer::OnEnded(int id, const std::string& reason, const std::string& error) {
    const auto connection = ValueOr(_connections, id);
    if (!connection) return;
    // Removed before the events, so their handlers no longer find the connection among the open
    // ones.
    _connections.erase(id);
    if (!error.empty()) Guarded([&] { connection->Failed(error); });
    connection->Closed(reason);
}

} // namespace Engine
