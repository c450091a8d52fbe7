#include "co-building/web-socket/WebSocketKeepAliveHandler.h"

#include "co-building/web-socket/IWebSocketConnection.h"
#include "engine/async/Time.h"

namespace QudaPlatform::CoBuilding {

void WebSocketKeepAliveHandler::Tick() {
    if (!_webSocketCommunication->IsConnected() || !_webSocketCommunication->IsInSession()) return;
    _keepAliveTimer -= Time::Delta();
    if (_keepAliveTimer > 0) return;
    _keepAliveTimer = _keepAliveTimerInterval;
    SendKeepAlive();
}

void WebSocketKeepAliveHandler::SendKeepAlive() const {
    _webSocketCommunication
        ->SendActionAsync(
            std::make_shared<WebSocketAction>(WebSocketAction::ActionKeepAlive, std::make_shared<ActionSessionData>()),
            std::nullopt)
        .Forget();
}

} // namespace QudaPlatform::CoBuilding
