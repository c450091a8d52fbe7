#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/net/Http.h"

namespace Engine {

namespace Detail {
class WebSocketListener;
class WebSocketSession;
} // namespace Detail

/// One client of a `WebSocketServer`. Its events are raised on the frame loop.
class WebSocketConnection final : public Object {
public:
    /// What the client asked for.
    struct Handshake {
        std::string RemoteEndPoint;
        std::string Path;
        /// With its "?", or empty.
        std::string Query;
        HttpHeaders Headers;
    };

    WebSocketConnection(int id, Handshake handshake, std::weak_ptr<Detail::WebSocketSession> session)
        : Id(id), Request(std::move(handshake)), _session(std::move(session)) {}

    /// Queues a text message; after the connection has ended it is dropped.
    void Send(std::string text) const;
    /// Closes in good order after the queued messages have been sent, with this code in the close frame.
    void Close(std::string reason = {}, std::uint16_t code = 1000) const;
    /// After the queued messages, sends a close frame with this code as it stands, also one that may not travel (1005,
    /// 1006, 65535), and then holds the connection open without reading or answering it, as a broken server does;
    /// here the connection ends at once.
    void CloseAgainstProtocol(std::uint16_t code) const;
    /// Drops the connection at once, without a close frame, as a failing network would; `Failed` follows.
    void Cut() const;
    /// Stops reading and writing until called with false, as a network that hangs would: what the client sends
    /// waits, and what is sent to it queues up.
    void SetStalled(bool isStalled) const;

    /// Unique among the server's connections, in the order in which they opened.
    const int Id;
    const Handshake Request;
    Event<const std::string&> MessageReceived;
    /// The connection broke; `Closed` follows.
    Event<const std::string&> Failed;
    /// With the reason, which may be empty. Always the last event.
    Event<const std::string&> Closed;

private:
    std::weak_ptr<Detail::WebSocketSession> _session;
};

/// Serves text messages on named paths, from a thread of its own.
class WebSocketServer final : public Object {
public:
    enum class Interfaces { Loopback, All };

    /// Port 0 takes any free port.
    WebSocketServer(int port, Interfaces interfaces);
    ~WebSocketServer() override;

    /// `onOpened` is given each new connection of the path, to subscribe to. Add services before `Start`.
    void AddService(std::string path, Action<WebSocketConnection&> onOpened);
    /// Handshakes for which this says true are answered "503 Service Unavailable" and never open, as by a server that
    /// cannot be reached for a while. It is asked on the server's own thread. Set it before `Start`.
    void SetTurnedAway(std::function<bool(const WebSocketConnection::Handshake&)> isTurnedAway);

    /// Ask `IsListening` whether it worked.
    void Start();
    /// Cuts every connection, raising its `Closed`.
    void Stop();
    bool IsListening() const { return _listener != nullptr; }
    int Port() const { return _port; }

    /// The open connections of a path, oldest first.
    std::vector<Ref<WebSocketConnection>> Connections(std::string_view path) const;
    /// The open connection with that id, or null.
    Ref<WebSocketConnection> Connection(int id) const;
    void Broadcast(std::string_view path, const std::string& text) const;

private:
    friend class Detail::WebSocketSession;

    void OnDestroy() override { Stop(); }
    void OnOpened(int id, Ref<WebSocketConnection> connection);
    void OnMessage(int id, const std::string& text);
    void OnEnded(int id, const std::string& reason, const std::string& error);

    int _port;
    Interfaces _interfaces;
    std::map<std::string, Action<WebSocketConnection&>> _services;
    std::function<bool(const WebSocketConnection::Handshake&)> _isTurnedAway;
    std::map<int, Ref<WebSocketConnection>> _connections;
    std::unique_ptr<Detail::WebSocketListener> _listener;
};

} // namespace Engine
