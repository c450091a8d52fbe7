/*
 * Sends one keepalive action with default session data and does not await the result, so the frame
 * that triggers it goes on at once.
 */
#include "co-building/web-socket/WebSocketKeepAliveHandler.h"

#include "co-building/web-socket/IWebSocketConnection.h"

namespace QudaPlatform::CoBuilding {

void WebSocketKeepAliveHandler::SendKeepAlive() const {
    _webSocketCommunication
        ->SendActionAsync(
            std::make_shared<WebSocketAction>(WebSocketAction::ActionKeepAlive, std::make_shared<ActionSessionData>()),
            std::nullopt)
        .Forget();
}

} // namespace QudaPlatform::CoBuilding
