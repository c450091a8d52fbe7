#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Limits.h"
#include "engine/net/IWebSocket.h"
#include "engine/text/Uri.h"

namespace Engine {

namespace Detail {
class WebSocketLink;
struct WebSocketInbox;
struct WebSocketIncoming;
} // namespace Detail

/// A WebSocket client over the network, "ws" or "wss" with the server's certificate verified. Its links run on the
/// network thread and nothing it does blocks the frame; every event, not only the frames, comes from
/// `DispatchMessageQueue`, so that none overtakes another.
class WebSocket final : public Object, public virtual IWebSocket {
public:
    static constexpr std::size_t DEFAULT_MAXIMUM_FRAME_SIZE = Limits::LARGEST_WEBSOCKET_FRAME;
    /// While this many frames of the greatest size wait to be raised, the link reads no further.
    static constexpr std::size_t MOST_QUEUED_LARGEST_FRAMES = 4;
    /// Nor while frames for this many dispatches wait: the rest stay with the peer, and what the owner waits for, the
    /// end of a link that it closes above all, comes within a few frames of its arrival.
    static constexpr std::size_t MOST_QUEUED_DISPATCHES = 8;

    WebSocket();
    ~WebSocket() override;

    WebSocketState State() const override { return _state; }
    WebSocketLinkId CurrentLink() const override { return _linkId; }
    /// Throws `FormatException` for anything but an absolute "ws" or "wss" address.
    void SetURL(std::string url) override;
    void SetHeaders(HttpHeaders headers) override { _headers = std::move(headers); }

    Task<> Connect() override;
    /// Ends as soon as the frame is on its way; a failure to deliver it ends the link instead.
    Task<> SendText(std::string text) override;
    Task<> Close() override;
    void DispatchMessageQueue() override;
    std::size_t QueuedFrames() const override;

    /// A larger frame from the peer ends the link with `TooBig`, before it is read into memory.
    std::size_t MaximumFrameSize = DEFAULT_MAXIMUM_FRAME_SIZE;
    /// How many events one `DispatchMessageQueue` raises at most, one at the least. What may wait before the link
    /// reads no further follows from it and from `MaximumFrameSize` as they stand at `Connect`.
    std::size_t MostEventsPerDispatch = Limits::MOST_WEBSOCKET_EVENTS_A_FRAME;
    /// How long connecting, with its handshakes, may take; and how long the peer may take to answer a close.
    Seconds HandshakeTimeout = 10s;

private:
    void OnDestroy() override;
    void Raise(Detail::WebSocketIncoming& incoming);

    std::optional<Uri> _address;
    HttpHeaders _headers;
    std::shared_ptr<Detail::WebSocketLink> _link;
    WebSocketLinkId _linkId = 0;
    /// Ends when the current link has closed.
    TaskCompletionSource<> _ended;
    // What every frame reads lies last, beside the interface's part of the object: most frames bring nothing, and
    // then the frame reads little memory.
    /// What is being raised: what one call of `DispatchMessageQueue` took from the inbox, and how far it has come.
    std::vector<Detail::WebSocketIncoming> _raising;
    std::size_t _raised = 0;
    std::shared_ptr<Detail::WebSocketInbox> _inbox;
    bool _isDispatching = false;
    WebSocketState _state = WebSocketState::Closed;
};

} // namespace Engine
