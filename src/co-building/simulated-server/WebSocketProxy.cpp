/*
 * Carries text frames between a device and a server in the same process through two queues.
 * SendText fills the server's queue after the latency, SendTextServer fills the device's, and
 * nothing arrives until DispatchMessageQueue empties them. Connect gives each link a new number
 * and then watches, frame by frame, for the state to leave Open or the number to change. Events to
 * the device carry that number, so that late ones can be told from those of the current link.
 */
#include "co-building/simulated-server/WebSocketProxy.h"

#include <exception>

#include "engine/async/Wait.h"
#include "engine/core/Exception.h"
#include "engine/text/Encoding.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {

namespace {
constexpr std::string_view LOGGER = "VarnelExperience.LocalServer";

Bytes ToBytes(std::string_view text) {
    const ByteView bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}
} // namespace

void WebSocketProxy::SetURL(std::string url) { Url = Uri::Parse(url); }

Task<> WebSocketProxy::Connect() {
    // Taken before anything else, so that a RunLink still waiting on an earlier number sees the
    // change and stops.
    const WebSocketLinkId link = ++_link;
    AbnormalClose = false;
    // Open before the server hears of the client, since SendText throws in any other state, even
    // when called from an open handler.
    _state = WebSocketState::Open;
    std::string failure;
    try {
        // Without the header Client.Id keeps its value; a malformed token throws and makes the
        // connect fail.
        if (const auto token = Headers.Find(AuthorizationHeader)) Client.Id = GetClientIdFromToken(*token);
        if (const auto installId = Headers.Find(InstallIdHeader)) Client.InstallId = *installId;
        OnOpenServer(Client);
        Opened(link);
    } catch (const std::exception& exception) {
        failure = exception.what();
        if (failure.empty()) failure = "error";
    }
    if (failure.empty()) co_return co_await RunLink(link);

    _state = WebSocketState::Closed;
    OnErrorServer(Client);
    OnCloseServer(Client);
    Failed(link, failure);
    Closed(link, WebSocketCloseCode::Abnormal, "");
}

Task<> WebSocketProxy::RunLink(WebSocketLinkId link) {
    // Frames travel in the dispatch; the link only has to notice that it has left the open state.
    while (_state == WebSocketState::Open && _link == link) co_await NextFrame();
    if (_link != link) co_return;
    OnCloseServer(Client);
    Closed(link, WebSocketCloseCode::Normal, "");
}

Task<> WebSocketProxy::WaitLatency() {
    // The latency is in milliseconds and Delay takes seconds: 250 becomes 0.25.
    if (_latency > 0) co_await Delay(static_cast<float>(_latency) / 1000.0f);
}

Task<> WebSocketProxy::SendText(std::string text) {
    if (_state != WebSocketState::Open) throw InvalidOperationException("The in-process socket is not open.");
    // The frame joins the queue after the wait, so no dispatch can deliver it early.
    co_await WaitLatency();
    _toServer.push_back(ToBytes(text));
}

Task<> WebSocketProxy::Close() {
    if (_state != WebSocketState::Open) co_return;
    // Closed first, so that a handler that connects again keeps its new link.
    _state = WebSocketState::Closed;
    // Copied because a close handler may connect again and change _link, while the event has to
    // name the link that ended.
    const WebSocketLinkId link = _link;
    OnCloseServer(Client);
    Closed(link, WebSocketCloseCode::Normal, "");
    co_await WaitLatency();
}

void WebSocketProxy::DispatchMessageQueue() {
    while (!_toClient.empty()) {
        const auto [link, frame] = std::move(_toClient.front());
        _toClient.pop_front();
        if (link == _link) MessageReceived(link, frame);
    }
    // One try spans the whole loop: a throwing handler ends this round, and the frames behind it
    // stay queued.
    try {
        while (!_toServer.empty()) {
            // Moved into a local, so the bytes stay valid during the handler even if it queues
            // more frames.
            const Bytes frame = std::move(_toServer.front());
            _toServer.pop_front();
            OnMessageServer(frame, Client);
        }
    } catch (const std::exception& exception) {
        TavoLogger::LogError(LOGGER, "server crash " + std::string(exception.what()));
        OnErrorServer(Client);
        OnCloseServer(Client);
        _state = WebSocketState::Closed;
    }
}

void WebSocketProxy::SendTextServer(std::string text, const ClientConnectInfo&) {
    _toClient.emplace_back(_link, ToBytes(text));
}

void WebSocketProxy::ForceCloseWithError() {
    AbnormalClose = true;
    _state = WebSocketState::Closed;
}

void WebSocketProxy::FakeDisconnect() {
    _state = WebSocketState::Closed;
    const WebSocketLinkId link = _link;
    OnErrorServer(Client);
    OnCloseServer(Client);
    Failed(link, "Fake Disconnect");
}

void WebSocketProxy::FakeReconnect() {
    Opened(_link);
    _state = WebSocketState::Open;
}

std::string WebSocketProxy::GetClientIdFromToken(std::string_view token) {
    // "Bearer a.b.c" splits into "Bearer a", "b" and "c", so the prefix stays in a part that is
    // not read.
    const std::vector<std::string> parts = Strings::Split(token, '.');
    if (parts.size() != 3) throw FormatException("The token is not made of three parts.");
    // The payload is cut at commas and colons, not parsed as JSON: {"iss":"x","sub":"abc"} yields
    // the piece "sub":"abc"}, whose second half becomes abc once quotes and brace are gone.
    for (const std::string& piece : Strings::Split(DecodeFrom64(parts[1]), ',')) {
        if (piece.find("sub") == std::string::npos) continue;
        const std::vector<std::string> pair = Strings::Split(piece, ':');
        if (pair.size() < 2) break;
        std::string subject = pair[1];
        std::erase(subject, '"');
        // The subject may be the payload's last member.
        std::erase(subject, '}');
        return Strings::Trim(subject);
    }
    throw FormatException("The token names no subject.");
}

std::string WebSocketProxy::DecodeFrom64(std::string_view encodedData) {
    std::string padded(encodedData);
    while (padded.size() % 4 != 0) padded += '=';
    const Bytes bytes = FromBase64(padded);
    return std::string(AsText(bytes));
}

std::string WebSocketProxy::EncodeTo64(std::string_view toEncode) { return ToBase64(AsBytes(toEncode)); }

} // namespace QudaPlatform::CoBuilding
