#include "co-building/web-socket/WebSocketConnectionMonitor.h"

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/web-socket/IWebSocketConnection.h"
#include "content/loading/NetworkUtils.h"
#include "engine/async/Time.h"
#include "engine/core/Limits.h"

namespace QudaPlatform::CoBuilding {

void WebSocketConnectionMonitor::MessageSent() {
    _responseTimer = _responseTimerInterval;
    ++_unansweredMessages;
}

void WebSocketConnectionMonitor::MessageReceived() {
    if (_unansweredMessages > 0) --_unansweredMessages;
}

void WebSocketConnectionMonitor::JoinSent() { _joinSentAt = Time::UnscaledNow(); }

void WebSocketConnectionMonitor::Reset() {
    _unansweredMessages = 0;
    _joinSentAt.reset();
    _checkingConnection = false;
    _responseTimer = _responseTimerInterval;
}

void WebSocketConnectionMonitor::JoinRefused(const Action<std::string>& onFailure) {
    if (_joinSentAt) EndJoin(onFailure);
}

void WebSocketConnectionMonitor::EndJoin(const Action<std::string>& onFailure) {
    _joinSentAt.reset();
    onFailure(std::string(ResponseMessage::ConnectionError));
    // What the server might still say is no longer waited for.
    _communication->DoDisconnectAsync().Forget();
}

void WebSocketConnectionMonitor::Watch(const Action<std::string>& onFailure) {
    if (_enabled && _joinSentAt && _communication->IsConnected() &&
        Time::UnscaledNow() - *_joinSentAt >= Limits::CO_BUILDING_JOIN_TIMEOUT.count())
        return EndJoin(onFailure);
    if (!_enabled || _unansweredMessages <= 0) return;
    if (!_communication->IsConnected() || !_communication->IsInSession()) return;
    _responseTimer -= Time::Delta();
    if (_responseTimer > 0 || _checkingConnection) return;
    Probe(onFailure).Forget();
}

Task<> WebSocketConnectionMonitor::Probe(Action<std::string> onFailure) {
    _checkingConnection = true;
    co_await CheckConnection(std::move(onFailure));
    _checkingConnection = false;
}

Task<> WebSocketConnectionMonitor::CheckConnection(Action<std::string> onFailure) {
    const CancellationToken lifetime = _lifetime.Token();
    const bool reachable = co_await NetworkUtils::HasInternetConnection(
        PROBE_TIMEOUT, lifetime, _endpoints->GetRestAPIEndPoint_Configuration(), true);
    if (reachable || lifetime.IsCancellationRequested()) co_return;
    _unansweredMessages = 0;
    onFailure(std::string(ResponseMessage::ConnectionError));
}

} // namespace QudaPlatform::CoBuilding
