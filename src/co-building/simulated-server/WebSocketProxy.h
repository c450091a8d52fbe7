#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/net/IWebSocket.h"
#include "engine/text/Uri.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The device at the other end of an in-process socket, as its handshake named it.
struct ClientConnectInfo {
    /// The subject of the access token; empty without one.
    std::string Id;
    std::string InstallId;

    const std::string& Name() const { return Id; }
};

/// The server's end of an in-process socket: what the device does, and how the server answers or breaks the link.
class IWebSocketServer {
public:
    virtual ~IWebSocketServer() = default;

    Event<const ClientConnectInfo&> OnOpenServer;
    /// The bytes are valid during the call.
    Event<ByteView, const ClientConnectInfo&> OnMessageServer;
    Event<const ClientConnectInfo&> OnErrorServer;
    Event<const ClientConnectInfo&> OnCloseServer;

    /// Queued for the device's next dispatch; one socket serves one device, whichever record is given.
    virtual void SendTextServer(std::string text, const ClientConnectInfo& client) = 0;
    /// Ends the link from the server's side: the device hears a normal close within a frame.
    virtual void CloseSocketServer() = 0;
    /// Milliseconds of frame time that each frame from the device takes to arrive.
    virtual void SetLatency(int latency) = 0;
    virtual int GetLatency() const = 0;
    virtual void ForceCloseWithError() = 0;
    /// The device hears the error, and the link stays as it is.
    virtual void ForceError(std::string error) = 0;
};

/// A WebSocket inside the app that joins the device's connection to the simulated server, with a latency and
/// faults to order. Every way out of the open state ends in a server close and a normal close for the device.
class WebSocketProxy final : public Object,
                             public virtual IWebSocket,
                             public virtual IWebSocketServer,
                             public virtual IDisposable {
public:
    static constexpr std::string_view AuthorizationHeader = "Authorization";
    static constexpr std::string_view InstallIdHeader = "x-tavo-sembra-installid";

    ClientConnectInfo Client;
    /// Kept only to be read back.
    std::optional<Uri> Url;
    HttpHeaders Headers;
    /// Set by `ForceCloseWithError`.
    bool AbnormalClose = false;

    WebSocketState State() const override { return _state; }
    WebSocketLinkId CurrentLink() const override { return _link; }
    /// Throws `FormatException` for text that is no address.
    void SetURL(std::string url) override;
    void SetHeaders(HttpHeaders headers) override { Headers = std::move(headers); }
    Task<> Connect() override;
    Task<> SendText(std::string text) override;
    Task<> Close() override;
    /// Hands the device its frames, then the server its frames. Each leaves its queue before it is handed over, so
    /// that a handler that throws loses only its own frame. What the server sent over a link that a later connect has
    /// replaced goes unread.
    void DispatchMessageQueue() override;

    void SendTextServer(std::string text, const ClientConnectInfo& client) override;
    void CloseSocketServer() override { _state = WebSocketState::Closed; }
    void SetLatency(int latency) override { _latency = latency; }
    int GetLatency() const override { return _latency; }
    void ForceCloseWithError() override;
    void ForceError(std::string error) override { Failed(_link, error); }

    /// The link drops as if the network went: errors on both sides, then the ending link's normal close.
    void FakeDisconnect();
    /// The device hears an open again, but the link is not run anew.
    void FakeReconnect();
    void Dispose() override { Close().Forget(); }

    /// The subject of a signed token ("Bearer " may stand before it). Throws `FormatException` for a text that is not
    /// three parts, a payload that is not base64, or one without "sub".
    static std::string GetClientIdFromToken(std::string_view token);
    /// Pads the base64 text as needed and reads it as UTF-8.
    static std::string DecodeFrom64(std::string_view encodedData);
    static std::string EncodeTo64(std::string_view toEncode);

private:
    Task<> RunLink(WebSocketLinkId link);
    Task<> WaitLatency();

    WebSocketState _state = WebSocketState::Connecting;
    /// Each frame with the link that the server sent it over.
    std::deque<std::pair<WebSocketLinkId, Bytes>> _toClient;
    std::deque<Bytes> _toServer;
    int _latency = 0;
    /// Which connect the link belongs to; one that a later connect replaced ends without a word.
    WebSocketLinkId _link = 0;
};

} // namespace QudaPlatform::CoBuilding
