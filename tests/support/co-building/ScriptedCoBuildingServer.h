#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/ApiClient.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Limits.h"
#include "engine/json/JsonValue.h"
#include "engine/net/WebSocketServer.h"
#include "support/co-building/HeldIdentityHandler.h"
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

    /// One link that a device opened.
    struct Peer {
        int Id = -1;
        /// The number that the device gave the link (`SOCKET_FIELD`), or -1.
        int Link = -1;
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

    /// Oldest first, in the order in which the server took them in; a reconnect adds one.
    std::deque<Peer> Peers;
    Peer& Last() { return Peers.back(); }
    /// The server's end of the link of that number, once the server has taken it in; or null.
    Peer* PeerOfLink(int link);
    /// Whether the server has heard the action on the link of that number.
    bool HasHeard(int link, std::string_view action);
    void Send(const Peer& peer, const std::string& text) const;
    /// Ends the link without a close frame.
    void Cut(const Peer& peer) const;
    int CountOf(std::string_view action) const;

    /// Runs frames no faster than real time until the condition holds. The limit is counted on the devices' clock, in
    /// the frames in which nothing is owed: every frame that either end wrote on a link open at both ends has been read
    /// at the other, and no request, worker or socket of the library is under way. A machine that is slow to carry
    /// them only makes the wait longer.
    bool WaitFor(const std::function<bool()>& condition, Engine::Seconds limit = std::chrono::seconds(20)) const;

    /// Holds back what the server takes in from the next link that it accepts for this long of the devices' clock, as
    /// a server whose thread is busy elsewhere does: that link, and everything that comes after it on any link, reaches
    /// the script only then, in order, and each link taken in after it a frame after the one before.
    void HoldNextAccept(Engine::Seconds time) { _holdNext = time; }

    /// What crossed one link of a device, which its handshake names: every connect of a socket opens a new one.
    struct SocketCount {
        int Written = 0;
        /// Raised to the device, and come in but not raised yet.
        int Read = 0;
        std::function<std::size_t()> Queued;
        bool IsOpen = false;
    };
    /// A new link's number and count, and the header field that names it to the server.
    static constexpr auto SOCKET_FIELD = "x-test-socket";
    std::pair<int, std::shared_ptr<SocketCount>> CountSocket();
    /// Whether a frame is on its way between an open link and its peer.
    bool IsLinkOwed() const;

    LoopbackServer Rest;
    Ref<Engine::WebSocketServer> Sockets =
        Make<Engine::WebSocketServer>(0, Engine::WebSocketServer::Interfaces::Loopback);

private:
    /// Takes in what the server's thread has posted, unless it is held.
    void TakeIn(bool isAccept, std::function<void()> news);
    void ReleaseHeld();
    void OnMessage(int id, const std::string& text);

    struct News {
        bool IsAccept;
        std::function<void()> TakeIn;
    };
    std::optional<Engine::Seconds> _holdNext;
    std::optional<double> _heldUntil;
    std::deque<News> _held;
    Engine::FrameHook _release{Engine::FrameStage::Input, [this] { ReleaseHeld(); }};
    std::vector<std::shared_ptr<SocketCount>> _sockets;
    /// By the peer's id, the frames that the server sent it.
    mutable std::map<int, int> _sentTo;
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
    Ref<HeldIdentityHandler> Identity;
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
    /// The numbers of the links that its sockets opened, oldest first.
    std::vector<int> Links;
    /// The close code of each link's end that its sockets raised, oldest first.
    std::vector<Engine::WebSocketCloseCode> Ends;
    /// How many events a frame takes from each socket made from now on.
    std::size_t EventsPerDispatch = Engine::Limits::MOST_WEBSOCKET_EVENTS_A_FRAME;
    /// While set, its sockets raise nothing: what comes in waits in their queues.
    bool HoldsFrames = false;

    std::vector<double> TimesOf(std::string_view action) const;
    /// Joins the session on a new link, answers on the link that carried that join, and waits until the device is in
    /// the started session as this builder. Throws, saying where it stopped, when that does not come.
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
