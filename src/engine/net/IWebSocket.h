#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Describe.h"
#include "engine/net/Http.h"
#include "engine/text/Bytes.h"

namespace Engine {

enum class WebSocketState { Connecting, Open, Closing, Closed };

DESCRIBE_ENUM(WebSocketState, Connecting, Open, Closing, Closed)

/// The close codes of RFC 6455. A peer may send any other number, which the enum holds as well.
enum class WebSocketCloseCode {
    NotSet = 0,
    Normal = 1000,
    Away = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    Undefined = 1004,
    NoStatus = 1005,
    Abnormal = 1006,
    InvalidData = 1007,
    PolicyViolation = 1008,
    TooBig = 1009,
    MandatoryExtension = 1010,
    ServerError = 1011,
    TlsHandshakeFailure = 1015,
};

DESCRIBE_ENUM(WebSocketCloseCode, NotSet, Normal, Away, ProtocolError, UnsupportedData, Undefined, NoStatus, Abnormal,
              InvalidData, PolicyViolation, TooBig, MandatoryExtension, ServerError, TlsHandshakeFailure)

/// Which of a socket's links an event is of. Each `Connect` numbers its link above every link of the socket before it;
/// 0 is no link.
using WebSocketLinkId = std::uint64_t;

/// The client end of a WebSocket link, over the network or inside the process.
///
/// Events are raised on the main thread, and frames only from `DispatchMessageQueue`. Each carries the number of its
/// link, so that an owner that keeps an event for later still knows whose it is. A link raises `Opened` once it is
/// open, `MessageReceived` for each frame, and `Closed` last. One that fails or is lost raises `Failed` first and then
/// `Closed` with a code other than `Normal` (`Abnormal` when the peer vanished); one that ends in good order, `Close`
/// included, raises only `Closed`.
class IWebSocket {
public:
    virtual ~IWebSocket() = default;

    Event<WebSocketLinkId> Opened;
    /// The frame's bytes, valid during the call.
    Event<WebSocketLinkId, ByteView> MessageReceived;
    /// Why the link failed; `Closed` follows.
    Event<WebSocketLinkId, const std::string&> Failed;
    /// With the peer's reason, which may be empty.
    Event<WebSocketLinkId, WebSocketCloseCode, const std::string&> Closed;

    /// As the events so far have told it.
    virtual WebSocketState State() const = 0;
    /// The number of the latest link, which `Connect` gives it before it raises anything of it; 0 before the first.
    virtual WebSocketLinkId CurrentLink() const = 0;

    virtual void SetURL(std::string url) = 0;
    /// Sent with the opening handshake of every later `Connect`.
    virtual void SetHeaders(HttpHeaders headers) = 0;

    /// Opens a new link, closing the current one first if there is one: that one then raises nothing more, not even
    /// the frames that had come from it. Ends when the new link closes, also when it never opened.
    virtual Task<> Connect() = 0;
    /// Sends a text frame; throws `InvalidOperationException` unless the link is open.
    virtual Task<> SendText(std::string text) = 0;
    /// Ends the link in good order: `Closed` is raised with `Normal`. Ends at once when there is no link.
    virtual Task<> Close() = 0;

    /// Raises the events that have come in since the last call, in order; a socket may raise only a share of them and
    /// leave the rest to the next calls, so that a peer that sends faster than they are handled cannot hold a frame.
    /// Each leaves the queue before it is raised, so what a handler throws loses only that event; it is passed on, and
    /// the next call goes on with the rest.
    virtual void DispatchMessageQueue() = 0;
    /// How many frames have come in and wait for a later `DispatchMessageQueue`, as a running count that the calls
    /// take down. A socket that raises all it has in each call never has any after one.
    virtual std::size_t QueuedFrames() const { return 0; }
};

} // namespace Engine
