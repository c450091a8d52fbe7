#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "co-building/simulated-server/LocalServer.h"
#include "engine/net/WebSocketServer.h"
#include "support/engine/LoopbackServer.h"

namespace Testing {

/// Puts the simulated co-building server behind a real loopback WebSocket and REST API, so that a device reaches it
/// as it reaches a real server:
///
///     LocalServerBridge bridge;   // bridge.SocketUrl() and bridge.RestUrl() for the device's configuration
///
/// Each device link gets a proxy of its own, given the link's handshake headers; frames pass both ways, and the proxies
/// are dispatched every frame. A failed proxy cuts the link, so that the device hears 1006; a closed one closes it.
class LocalServerBridge {
public:
    static constexpr auto PATH = "/co-building";
    /// What the endpoints put after the REST base.
    static constexpr auto REST_PREFIX = "/api/v1";

    explicit LocalServerBridge(QudaPlatform::CoBuilding::LocalServerOptions options = {});
    ~LocalServerBridge();

    std::string SocketUrl() const;
    std::string RestUrl() const { return Rest.Url(); }

    Engine::Ref<QudaPlatform::CoBuilding::LocalServer> Server;
    LoopbackServer Rest;
    Engine::Ref<Engine::WebSocketServer> Sockets =
        Engine::Make<Engine::WebSocketServer>(0, Engine::WebSocketServer::Interfaces::Loopback);
    /// How many links have come.
    int Links = 0;

private:
    struct Pump;

    void OnOpened(Engine::WebSocketConnection& connection);
    /// The server's REST answers for what it holds now, for the HTTP threads to give.
    void RefreshAnswers();
    LoopbackServer::Answer AnswerFor(const std::string& path) const;

    std::shared_ptr<Pump> _pump;
    std::vector<Engine::Ref<QudaPlatform::CoBuilding::WebSocketProxy>> _proxies;
    mutable std::mutex _answersLock;
    std::map<std::string, std::string> _answers;
    std::vector<std::string> _served;
};

} // namespace Testing
