#pragma once

#include <string>

#include "co-building/protocol/ProtocolJson.h"
#include "engine/core/Callback.h"

namespace Engine {
class IWebSocket;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class BaseIdentityHandler;
class IApiClient;
class VarnelEndpoints;
using IIdentityHandler = BaseIdentityHandler;
using IVarnelEndpoints = VarnelEndpoints;

/// What a co-building connection is made from. The identity and the endpoints are required.
struct WebSocketConnectionOptions {
    /// The connection's own log lines also go to the engine log.
    bool EnableDebugLog = true;
    bool EnableKeepAlive = true;
    /// Seconds of frame time in a session between two keepalives.
    float KeepAliveInterval = 30;
    bool EnableConnectionMonitor = true;
    /// Writes every frame sent and received to files.
    bool EnableMessageLogger = false;
    /// One folder for every connect when empty.
    std::string MessageLoggerFolderName;
    /// Seconds that a sent frame may stay unanswered before the server is probed.
    float ConnectionMonitorInterval = 5;
    /// Reconnect once by itself after a link is lost.
    bool ForceReconnectOnAbnormalClose = true;
    /// Sent when hosting.
    std::string SessionIdPrefix;
    /// How actions are written.
    JsonOptions JsonSettings = ProtocolJson::Writing();
    Handle<IIdentityHandler> IdentityHandler;
    /// Optional: fetches the session's progress after sub-build messages.
    Handle<IApiClient> ApiClient;
    Handle<IVarnelEndpoints> VarnelEndpoints;
    /// Makes the socket instead of a network one, as the simulated server does.
    Callback<Ref<IWebSocket>()> WebSocketGenerationOverride;
};

} // namespace QudaPlatform::CoBuilding
