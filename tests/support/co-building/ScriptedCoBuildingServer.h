#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "engine/core/Limits.h"
#include "engine/json/JsonValue.h"
#include "engine/net/WebSocketServer.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"

namespace Testing {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

/// A co-building server of a few lines on loopback, which the test scripts frame by frame, beside a REST endpoint
/// that answers the reachability probe.
class ScriptedCoBuildingServer {
public:
    static constexpr auto PATH = "/ws";

    /// One socket that a device opened.
    struct Peer {
        int Id = -1;
        Engine::HttpHeaders Headers;
        /// The names of its actions, in order, and the frames themselves.
        std::vector<std::string> Actions;
        std::vector<JsonValue> Frames;
        bool IsOpen = true;
    };

    ScriptedCoBuildingServer();
    ~ScriptedCoBuildingServer();

    std::string SocketUrl(const std::string& path = PATH) const;
    /// The REST base that the configuration names.
    std::string RestUrl() const { return Rest.Url(); }

    /// Answers each action as it arrives.
    std::function<void(Peer& peer, const std::string& action, const JsonValue& data)> OnAction;

    /// Oldest first; a reconnect adds one.
    std::deque<Peer> Peers;
    Peer& Last() { return Peers.back(); }
    void Send(const Peer& peer, const std::string& text) const;
    /// Ends the link without a close frame.
    void Cut(const Peer& peer) const;
    int CountOf(std::string_view action) const;

    /// Runs frames no faster than real time until the condition holds.
    bool WaitFor(const std::function<bool()>& condition, Engine::Seconds limit = std::chrono::seconds(20)) const;

    LoopbackServer Rest;
    Ref<Engine::WebSocketServer> Sockets =
        Make<Engine::WebSocketServer>(0, Engine::WebSocketServer::Interfaces::Loopback);
};

/// Frames as the co-building server writes them.
namespace ServerFrames {

std::string Builder(const std::string& id, const std::string& installId, int index, const std::string& state = "");
/// A session of the builders, whose first one hosts.
std::string Session(const std::string& id, const std::string& state, const std::vector<std::string>& builders);
std::string Message(const std::string& type, const std::string& payload);
std::string SessionJoined(const std::string& session, const std::string& builder);
std::string BuildStep(const std::string& stepId, int progress = 10);

} // namespace ServerFrames

/// One device of a co-building party: its identity, its connection to the scripted server, and its manager.
class TestDevice : public Object {
public:
    /// With a REST client, the device asks the server's REST endpoint for its session's progress.
    TestDevice(ScriptedCoBuildingServer& server, std::string installId, bool withApiClient = false)
        : InstallId(std::move(installId)), _server(server), _withApiClient(withApiClient) {}

    const std::string InstallId;
    WebSocketConnectionOptions Options;
    Ref<ManualIdentityHandler> Identity;
    Ref<VarnelConfiguration> Configuration;
    Ref<VarnelEndpoints> Endpoints;
    Ref<ApiClient> Rest;
    Ref<QudaPlatform::CoBuilding::WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;

    /// Every action written to an open socket, with the frame time at which it was written.
    struct Sent {
        double Time;
        std::string Action;
    };
    std::vector<Sent> SentActions;
    int SocketsMade = 0;
    /// How many events a frame takes from each socket made from now on.
    std::size_t EventsPerDispatch = Engine::Limits::MOST_WEBSOCKET_EVENTS_A_FRAME;
    /// While set, its sockets raise nothing: what comes in waits in their queues.
    bool HoldsFrames = false;

    std::vector<double> TimesOf(std::string_view action) const;
    /// Hosts, or joins, and waits until the server has the device in a started session with this builder.
    void JoinStartedSession(const std::string& sessionId, const std::string& builderId);

protected:
    void Construct() override;
    void OnDestroy() override;

private:
    Ref<Engine::IWebSocket> MakeSocket();

    ScriptedCoBuildingServer& _server;
    bool _withApiClient;
};

} // namespace Testing
