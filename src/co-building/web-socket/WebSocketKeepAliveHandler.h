#pragma once

#include <limits>

#include "engine/async/Time.h"
#include "engine/core/Handle.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IWebSocketCommunication;

/// Tells the server now and then that this device is still in its session.
class WebSocketKeepAliveHandler {
public:
    /// The countdown of a switched-off keepalive, which no frame wears down.
    static constexpr float PARKED = std::numeric_limits<float>::max();
    /// Seconds of frame time in a session before the first keepalive.
    static constexpr float FIRST_DELAY = 1;

    WebSocketKeepAliveHandler(float keepAliveTimerInterval, Handle<IWebSocketCommunication> webSocketCommunication)
        : _keepAliveTimerInterval(keepAliveTimerInterval), _webSocketCommunication(std::move(webSocketCommunication)) {}

    /// Once a frame, told whether the connection is connected and in a session: only then does the countdown run.
    void Tick(bool isInSession) {
        if (!isInSession) return;
        _keepAliveTimer -= Time::Delta();
        if (_keepAliveTimer > 0) return;
        _keepAliveTimer = _keepAliveTimerInterval;
        SendKeepAlive();
    }
    void SendKeepAlive() const;
    void SetEnable(bool enabled) { _keepAliveTimer = enabled ? FIRST_DELAY : PARKED; }

private:
    float _keepAliveTimerInterval;
    float _keepAliveTimer = 5;
    Handle<IWebSocketCommunication> _webSocketCommunication;
};

} // namespace QudaPlatform::CoBuilding
