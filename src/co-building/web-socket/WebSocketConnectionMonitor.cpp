#include "co-building/web-socket/WebSocketConnectionMonitor.h"

#include <algorithm>
#include <utility>

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/web-socket/IWebSocketConnection.h"
#include "content/loading/NetworkUtils.h"
#include "engine/async/Time.h"
#include "engine/core/Limits.h"

namespace QudaPlatform::CoBuilding {

void WebSocketConnectionMonitor::MessageSent(bool awaitsAnswer) {
    _responseTimer = _responseTimerInterval;
    ++_unansweredMessages;
    ++_sentFrames;
    if (awaitsAnswer && !_awaited.Since) _awaited.Since = _sentFrames;
}

// Any message counts as an answer: the monitor does not pair answers with requests.
bool WebSocketConnectionMonitor::MessageReceived() {
    if (_unansweredMessages > 0) --_unansweredMessages;
    _awaited = {};
    ++_receivedMessages;
    return std::exchange(_isToldOutOfReach, false);
}

void WebSocketConnectionMonitor::JoinSent() { _joinSentAt = Time::UnscaledNow(); }

void WebSocketConnectionMonitor::ForgetUnanswered() {
    _unansweredMessages = 0;
    _awaited = {};
}

void WebSocketConnectionMonitor::Reset() {
    _link.Renew();
    ForgetUnanswered();
    _joinSentAt.reset();
    _checkingConnection = false;
    _isToldOutOfReach = false;
    _responseTimer = _responseTimerInterval;
}

void WebSocketConnectionMonitor::JoinRefused(const Action<std::string>& onFailure) {
    if (_joinSentAt) EndJoin(onFailure);
}

void WebSocketConnectionMonitor::JoinAnswerUnreadable(const Action<std::string>& onFailure) {
    if (!_joinSentAt) return;
    _joinSentAt.reset();
    onFailure(std::string(ResponseMessage::MessageParsingError));
    _communication->LetLinkGoAsync().Forget();
}

void WebSocketConnectionMonitor::EndJoin(const Action<std::string>& onFailure) {
    _joinSentAt.reset();
    GiveUpLink(onFailure);
}

void WebSocketConnectionMonitor::GiveUpLink(const Action<std::string>& onFailure) {
    onFailure(std::string(ResponseMessage::ConnectionError));
    // What the server might still say is no longer waited for. The builder keeps its place: the device comes back.
    _communication->LetLinkGoAsync().Forget();
}

void WebSocketConnectionMonitor::Watch(const Action<std::string>& onFailure) {
    const bool isJoinOver = _enabled && _joinSentAt && _communication->IsConnected() &&
                            Time::UnscaledNow() - *_joinSentAt >= Limits::CO_BUILDING_JOIN_TIMEOUT.count();
    if (!isJoinOver && !IsProbeDue()) return _awaited.ReadUntil.reset();
    if (!HasReadWhatCame()) return;
    if (isJoinOver) return EndJoin(onFailure);
    Probe(onFailure).Forget();
}

bool WebSocketConnectionMonitor::IsProbeDue() {
    if (!_enabled || _unansweredMessages <= 0) return false;
    if (!_communication->IsConnected() || !_communication->IsInSession()) return false;
    _responseTimer -= Time::Delta();
    return _responseTimer <= 0 && !_checkingConnection;
}

// A frame read since is counted whether or not it reads as a message: what no message reads as neither answers nor
// holds the wait. How fast the frames are read is the peer's to decide, as a flood of frames that are each read on a
// worker shows: past the interval the wait goes on as if they had been read, so that the monitor's time holds.
bool WebSocketConnectionMonitor::HasReadWhatCame() {
    const std::size_t waiting = _communication->FramesWaiting();
    std::optional<std::uint64_t>& readUntil = _awaited.ReadUntil;
    if (!readUntil) readUntil = _communication->FramesRead() + waiting;
    const bool isRead = waiting == 0 || _communication->FramesRead() >= *readUntil;
    if (!isRead && _awaited.ReadingWaited < _responseTimerInterval) {
        _awaited.ReadingWaited += Time::Delta();
        return false;
    }
    readUntil.reset();
    return true;
}

Task<> WebSocketConnectionMonitor::Probe(Action<std::string> onFailure) {
    _checkingConnection = true;
    const CancellationToken link = _link.Token();
    co_await CheckConnection(std::move(onFailure));
    // After a reset the flag is the new link's, which may have a probe of its own under way.
    if (!link.IsCancellationRequested()) _checkingConnection = false;
}

Task<> WebSocketConnectionMonitor::CheckConnection(Action<std::string> onFailure) {
    const CancellationTokenSource probe = CancellationTokenSource::Linked({_lifetime.Token(), _link.Token()});
    const int sentBefore = _sentFrames;
    const int receivedBefore = _receivedMessages;
    const bool reachable = co_await NetworkUtils::HasInternetConnection(
        PROBE_TIMEOUT, probe.Token(), _endpoints->GetRestAPIEndPoint_Configuration(), true);
    if (probe.IsCancellationRequested()) co_return;
    if (!reachable) {
        // The server spoke on the link while its endpoint was asked: whatever kept the probe from it, the link holds.
        if (_receivedMessages != receivedBefore) co_return;
        ForgetUnanswered();
        // The link stays open: the server may yet be heard on it, which the connection tells as the link come back.
        _isToldOutOfReach = true;
        onFailure(std::string(ResponseMessage::ConnectionError));
        co_return;
    }
    // The server answered, so what was sent before the probe is not waited for again: only a frame sent since may start
    // the next one, the whole interval after it went. Keepalives are never answered, and a count left up would have
    // every device of every party probe again in the frame after each probe.
    const int sentSince = _sentFrames - sentBefore;
    _unansweredMessages = std::min(_unansweredMessages, sentSince);
    if (sentSince == 0) _responseTimer = _responseTimerInterval;
    // Unless the device asked something before the probe that is still unanswered: a server that answers its probes
    // but not its link would leave the builder waiting for ever. The next probe comes an interval later, as often as
    // for any frame that waits, until the answer comes or the probes run out.
    if (!_awaited.Since || *_awaited.Since > sentBefore) co_return;
    if (++_awaited.ProbesWithoutAnswer >= MOST_PROBES_WITHOUT_ANSWER) {
        ForgetUnanswered();
        co_return GiveUpLink(onFailure);
    }
    _unansweredMessages = std::max(_unansweredMessages, 1);
    _responseTimer = _responseTimerInterval;
}

} // namespace QudaPlatform::CoBuilding
