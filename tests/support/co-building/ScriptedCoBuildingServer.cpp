/*
 * Runs a WebSocket and REST server whose messages the test writes itself, and devices that reach
 * it through sockets that keep count. Each link that a device opens gets a number, sent in a
 * handshake header, which ties the device's side to the server's peer. What the connections bring
 * passes through TakeIn, which runs it at once or queues it during a hold. WaitFor compares the
 * counts of both sides and goes on running frames while messages are on their way;
 * JoinStartedSession relies on it to script a whole join.
 */
#include "support/co-building/ScriptedCoBuildingServer.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "co-building/configuration/VarnelConfiguration.h"
#include "engine/json/Json.h"
#include "engine/net/WebSocket.h"
#include "engine/text/Format.h"

namespace Testing {

namespace {

/// A network socket that writes down each action that it sends, and counts what crosses each of its links.
class RecordingSocket final : public Object, public virtual Engine::IWebSocket {
public:
    RecordingSocket(Handle<TestDevice> device, ScriptedCoBuildingServer& server)
        : _device(std::move(device)), _server(server) {}

    Engine::WebSocketState State() const override { return _inner->State(); }
    Engine::WebSocketLinkId CurrentLink() const override { return _inner->CurrentLink(); }
    void SetURL(std::string url) override { _inner->SetURL(std::move(url)); }
    void SetHeaders(Engine::HttpHeaders headers) override { _headers = std::move(headers); }
    /// A link of its own, numbered anew: the server tells a link taken in late from the one that followed it.
    Task<> Connect() override {
        // The inner socket raises no more events for the link it leaves, so its count is closed by
        // hand; left open, it could look owed to IsLinkOwed for good.
        _count->IsOpen = false;
        auto [number, count] = _server.CountSocket();
        _count = std::move(count);
        // The server keeps the count longer than the socket may live, so the handle is weak and a
        // socket that is gone has nothing queued.
        _count->Queued = [inner = Handle<Engine::WebSocket>(_inner)] { return inner ? inner->QueuedFrames() : 0; };
        if (_device) _device->Links.push_back(number);
        // The number goes into a copy, so that the stored headers stay as they were set.
        Engine::HttpHeaders headers = _headers;
        headers.Set(ScriptedCoBuildingServer::SOCKET_FIELD, std::to_string(number));
        _inner->SetHeaders(std::move(headers));
        return _inner->Connect();
    }
    Task<> SendText(std::string text) override {
        const JsonValue frame = JsonValue::Parse(text);
        // Noted whatever the socket's state, while Written goes up just for an open link: an
        // action tried on a closed link shows in SentActions, but the server is not expected to
        // hear it.
        if (_device) _device->SentActions.push_back({Time::Now(), frame["action"].AsString()});
        if (_inner->State() == Engine::WebSocketState::Open) ++_count->Written;
        return _inner->SendText(std::move(text));
    }
    Task<> Close() override { return _inner->Close(); }
    void DispatchMessageQueue() override {
        // Held frames stay in the inner socket's queue, where Queued still counts them as arrived,
        // so holding them does not make the link look owed.
        if (!_device || !_device->HoldsFrames) _inner->DispatchMessageQueue();
    }
    std::size_t QueuedFrames() const override { return _inner->QueuedFrames(); }

private:
    // The socket raises only the events of its latest link, whose count is the one at hand.
    void Construct() override {
        _inner->HandshakeTimeout = 2s;
        if (_device) _inner->MostEventsPerDispatch = _device->EventsPerDispatch;
        _inner->Opened += Bind(this, [this](Engine::WebSocketLinkId link) {
            _count->IsOpen = true;
            Opened(link);
        });
        _inner->MessageReceived += Bind(this, [this](Engine::WebSocketLinkId link, Engine::ByteView bytes) {
            ++_count->Read;
            MessageReceived(link, bytes);
        });
        _inner->Failed += Bind(this, [this](Engine::WebSocketLinkId link, const std::string& error) {
            _count->IsOpen = false;
            Failed(link, error);
        });
        _inner->Closed += Bind(
            this, [this](Engine::WebSocketLinkId link, Engine::WebSocketCloseCode code, const std::string& reason) {
                _count->IsOpen = false;
                // Links that fail add no code here; their end shows only in the Failed event.
                if (_device) _device->Ends.push_back(code);
                Closed(link, code, reason);
            });
    }
    // A destroyed socket can read nothing more, so its link must not be waited for.
    void OnDestroy() override { _count->IsOpen = false; }

    Handle<TestDevice> _device;
    ScriptedCoBuildingServer& _server;
    Engine::HttpHeaders _headers;
    /// Of the latest link; before the first, one that is never open.
    std::shared_ptr<ScriptedCoBuildingServer::SocketCount> _count =
        std::make_shared<ScriptedCoBuildingServer::SocketCount>();
    const Ref<Engine::WebSocket> _inner = Make<Engine::WebSocket>();
};

} // namespace

ScriptedCoBuildingServer::ScriptedCoBuildingServer() {
    Rest.Serve("/api/v1/Configuration", {.Body = "{}"});
    Sockets->AddService(PATH, [this](Engine::WebSocketConnection& connection) {
        const int id = connection.Id;
        // A requested hold starts with the next link, and the exchange spends it on that link
        // alone. Asked for 0.5 s and met at 12.0 on the unscaled clock, it lasts until 12.5 and
        // covers this link's own arrival, which is taken in below.
        if (const auto time = std::exchange(_holdNext, std::nullopt)) _heldUntil = Time::UnscaledNow() + time->count();
        // Id and headers are copied, since a held arrival may run after the connection has gone.
        TakeIn(true, [this, id, headers = connection.Request.Headers] {
            // Stays -1 for a client that sends no number; links are numbered from 0, so it matches
            // none of them.
            int link = -1;
            if (const auto number = headers.Find(SOCKET_FIELD)) link = std::stoi(std::string(*number));
            Peers.push_back({.Id = id, .Link = link, .Headers = headers});
        });
        connection.MessageReceived +=
            [this, id](const std::string& text) { TakeIn(false, [this, id, text] { OnMessage(id, text); }); };
        connection.Closed += [this, id](const std::string&) {
            TakeIn(false, [this, id] {
                // The peer is marked and not removed, so what it said can still be looked up and
                // counted.
                const auto peer = std::ranges::find_if(Peers, [id](const Peer& each) { return each.Id == id; });
                if (peer != Peers.end()) peer->IsOpen = false;
            });
        };
    });
    Sockets->Start();
}

void ScriptedCoBuildingServer::OnMessage(int id, const std::string& text) {
    const auto peer = std::ranges::find_if(Peers, [id](const Peer& each) { return each.Id == id; });
    // Messages of a connection that was not taken in as a peer are ignored.
    if (peer == Peers.end()) return;
    const JsonValue frame = JsonValue::Parse(text);
    const std::string action = frame["action"].AsString();
    peer->Actions.push_back(action);
    peer->Frames.push_back(frame);
    // The script runs last, so that HasHeard and CountOf already include this action when it asks.
    if (OnAction) OnAction(*peer, action, frame["data"]);
}

// Runs the news at once only if there is no hold and nothing is waiting. The second condition
// keeps the order: after a hold has run out, a new message must still queue behind the older ones.
void ScriptedCoBuildingServer::TakeIn(bool isAccept, std::function<void()> news) {
    if (!_heldUntil && _held.empty()) return news();
    _held.push_back({isAccept, std::move(news)});
}

void ScriptedCoBuildingServer::ReleaseHeld() {
    if (_heldUntil && Time::UnscaledNow() < *_heldUntil) return;
    _heldUntil.reset();
    // Once the thread goes on, the held link is taken in with what it had brought, and each later link only after
    // its own handshake.
    for (bool hasAccepted = false; !_held.empty();) {
        // Lets one arrival through per call. With link A, its message, link B and its message
        // waiting, the first call takes in A and its message and stops at B; the next call takes
        // in B and the rest.
        if (_held.front().IsAccept && std::exchange(hasAccepted, true)) return;
        const std::function<void()> news = std::move(_held.front().TakeIn);
        // Removed before it runs, so that news which brings further news finds the queue without
        // it.
        _held.pop_front();
        news();
    }
}

// Null for a link that the server has not taken in yet, or that came without a number.
ScriptedCoBuildingServer::Peer* ScriptedCoBuildingServer::PeerOfLink(int link) {
    const auto peer = std::ranges::find_if(Peers, [link](const Peer& each) { return each.Link == link; });
    return peer == Peers.end() ? nullptr : &*peer;
}

bool ScriptedCoBuildingServer::HasHeard(int link, std::string_view action) {
    const Peer* peer = PeerOfLink(link);
    return peer && std::ranges::find(peer->Actions, action) != peer->Actions.end();
}

// The connection handlers capture this server, so the sockets stop before its members go.
ScriptedCoBuildingServer::~ScriptedCoBuildingServer() { Sockets->Stop(); }

std::string ScriptedCoBuildingServer::SocketUrl(const std::string& path) const {
    return Format("ws://127.0.0.1:{0}{1}", Sockets->Port(), path);
}

void ScriptedCoBuildingServer::Send(const Peer& peer, const std::string& text) const {
    if (const Ref<Engine::WebSocketConnection> connection = Sockets->Connection(peer.Id)) {
        // Counted only when there is a connection to send over; a count for a peer that is gone
        // would be a message that no device can read.
        ++_sentTo[peer.Id];
        connection->Send(text);
    }
}

void ScriptedCoBuildingServer::Cut(const Peer& peer) const {
    if (const Ref<Engine::WebSocketConnection> connection = Sockets->Connection(peer.Id)) connection->Cut();
}

// Adds up over all peers, closed ones included.
int ScriptedCoBuildingServer::CountOf(std::string_view action) const {
    int count = 0;
    for (const Peer& peer : Peers) count += static_cast<int>(std::ranges::count(peer.Actions, action));
    return count;
}

// The number is the index in the list, which the other code here relies on to match peers to
// counts. Entries must therefore stay in place, even for links long closed.
std::pair<int, std::shared_ptr<ScriptedCoBuildingServer::SocketCount>> ScriptedCoBuildingServer::CountSocket() {
    _sockets.push_back(std::make_shared<SocketCount>());
    return {static_cast<int>(_sockets.size()) - 1, _sockets.back()};
}

// Tells whether a message is still under way on a link that is open at both ends. If the device
// wrote 3 and the peer has 2 actions, one is owed. If the server sent 5 and the device has read 3,
// a queue of 1 leaves one owed, while a queue of 2 leaves none, as those have arrived.
bool ScriptedCoBuildingServer::IsLinkOwed() const {
    for (std::size_t number = 0; number < _sockets.size(); ++number) {
        const SocketCount& socket = *_sockets[number];
        if (!socket.IsOpen) continue;
        const auto peer =
            std::ranges::find_if(Peers, [&](const Peer& each) { return each.Link == static_cast<int>(number); });
        // The server may not have taken in the link that the device has opened.
        if (peer == Peers.end()) {
            // A link on which nothing was written is not waited for, as the server may stay
            // without it.
            if (socket.Written > 0) return true;
            continue;
        }
        if (!peer->IsOpen) continue;
        const auto sent = _sentTo.find(peer->Id);
        if (socket.Written > static_cast<int>(peer->Actions.size()) ||
            (sent != _sentTo.end() &&
             sent->second > socket.Read + static_cast<int>(socket.Queued ? socket.Queued() : 0)))
            return true;
    }
    return false;
}

bool ScriptedCoBuildingServer::WaitFor(const std::function<bool()>& condition, Engine::Seconds limit) const {
    // Each frame waits for the loopback as long as a frame lasts, so that the devices' clocks do not outrun it; the
    // work that it owes is looked for without that wait's own hold.
    std::optional<Engine::BackgroundWork> talking;
    // The limit is turned into frames, and only frames with nothing owed use it up: a limit of
    // three frames runs three idle ones and gives up at the fourth look. The small subtraction
    // absorbs rounding, so that 60.00001 frames make 60 and not 61. The condition is looked at
    // first, so one that already holds succeeds even with a limit of 0.
    for (auto left = static_cast<long>(std::ceil(limit / FRAME - 1e-4)); !condition();) {
        talking.reset();
        const bool isOwed = Engine::FrameLoop::HasBackgroundWork() || IsLinkOwed();
        if (!isOwed && left-- == 0) return false;
        talking.emplace();
        RunFrames();
    }
    return true;
}

namespace ServerFrames {

// Doubled braces stand for single ones in the result. The index serves as both builder and avatar
// index, and an empty state leaves BuilderState out altogether. The texts go in unescaped, so they
// must not hold quotes or backslashes.
std::string Builder(const std::string& id, const std::string& installId, int index, const std::string& state) {
    return Format(R"({{"Id":"{0}","Name":"Builder","InstallId":"{1}","BuilderIndex":{2},"AvatarIndex":{2}{3}}})", id,
                  installId, index, state.empty() ? "" : Format(R"(,"BuilderState":"{0}")", state));
}

// The first builder becomes the initiator, with its id and install id read back from its JSON;
// without builders both are null. Serializing the ids adds their quotes, which is why the template
// has none around them.
std::string Session(const std::string& id, const std::string& state, const std::vector<std::string>& builders) {
    const JsonValue host = builders.empty() ? JsonValue() : JsonValue::Parse(builders.front());
    return Format(
        R"({{"Id":"{0}","ProductNumber":"70431","SubModelId":"main","State":"{1}","Initiator":{2},"InitiatorInstallId":{3},"MaxBuilders":4,"Builders":[{4}]}})",
        id, state, host.IsNull() ? "null" : Json::Serialize(host["Id"].AsString()),
        host.IsNull() ? "null" : Json::Serialize(host["InstallId"].AsString()), JoinText(builders, ","));
}

// The payload goes in as it is, so it must be complete JSON already.
std::string Message(const std::string& type, const std::string& payload) {
    return Format(R"({{"ProtocolVersion":"1.0","MessageType":"{0}","Message":{1}}})", type, payload);
}

std::string SessionJoined(const std::string& session, const std::string& builder) {
    return Message("sessionjoined", Format(R"({{"Session":{0},"Builder":{1}}})", session, builder));
}

// One number fills both progress fields: step 3 at 40 is named "Step 3" and has 40 in Progress and
// in ProgressDecimals.
std::string BuildStep(const std::string& stepId, int progress) {
    return Message(
        "buildstep",
        Format(R"({{"StepId":"{0}","StepName":"Step {0}","MultiBuildIndex":-1,"Progress":{1},"ProgressDecimals":{1}}})",
               stepId, progress));
}

} // namespace ServerFrames

// Builds the device in the order of its needs: the endpoints come from the configuration, and the
// options must be complete before the connection is made from them. Production leads to the
// scripted server, while the qa socket asks it for another path.
void TestDevice::Construct() {
    Object::Construct();
    Identity = Make<HeldIdentityHandler>(InstallId);
    VarnelJsonConfiguration document{.Version = "1.0"};
    document.SembraServices =
        std::vector<ServiceForEnvironment>{{"production", _server.RestUrl()}, {"qa", "http://127.0.0.1:9"}};
    document.SembraSocketServices =
        std::vector<ServiceForEnvironment>{{"production", _server.SocketUrl()}, {"qa", _server.SocketUrl("/Unknown")}};
    Configuration = Make<VarnelConfiguration>(document);
    Endpoints = Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, *Configuration);
    Options.IdentityHandler = Identity;
    Options.VarnelEndpoints = Endpoints;
    // Has the connection take its sockets from MakeSocket, without which no link would be numbered
    // or counted.
    Options.WebSocketGenerationOverride = Bind(this, &TestDevice::MakeSocket);
    // Otherwise Rest stays null, and the manager below is made without a client.
    if (_withApiClient) {
        Rest = Make<ApiClient>();
        Rest->SetVarnelEndpoints(Endpoints);
        Options.ApiClient = Rest;
    }
    Connection = Make<QudaPlatform::CoBuilding::WebSocketConnection>(Options);
    Manager = Make<ConnectionManager>(Connection, Rest);
}

void TestDevice::OnDestroy() {
    if (Manager) Manager->Dispose();
    if (Connection) Connection->Dispose();
}

Ref<Engine::IWebSocket> TestDevice::MakeSocket() {
    ++SocketsMade;
    return Make<RecordingSocket>(this, _server);
}

std::vector<double> TestDevice::TimesOf(std::string_view action) const {
    std::vector<double> times;
    for (const Sent& sent : SentActions)
        if (sent.Action == action) times.push_back(sent.Time);
    return times;
}

// Has the device ask to join and answers as a server would whose session has already started, with
// this device as its one builder and so its initiator. Throws if the request is not heard or the
// answer does not bring the device into the session.
void TestDevice::JoinStartedSession(const std::string& sessionId, const std::string& builderId) {
    const std::string me = ServerFrames::Builder(builderId, InstallId, 0);
    const std::string joined = ServerFrames::SessionJoined(ServerFrames::Session(sessionId, "Started", {me}), me);
    // With links 0 and 1 in the list this is 2, so the search below looks at the third link and
    // later ones, newest first. A join must open a link of its own to be found.
    const std::size_t before = Links.size();
    Manager->JoinSessionWithSessionId(sessionId, "70431");
    // A link of the device's that the server takes in late may carry an earlier join, on a link that the device has
    // let go of since; only one that this join opened may be answered.
    ScriptedCoBuildingServer::Peer* carrier = nullptr;
    const auto isHeard = [&] {
        for (std::size_t index = Links.size(); index > before && !carrier; --index)
            if (_server.HasHeard(Links[index - 1], "joinsession")) carrier = _server.PeerOfLink(Links[index - 1]);
        return carrier != nullptr;
    };
    if (!_server.WaitFor(isHeard))
        throw std::runtime_error(
            Format("The server never heard {0} ask to join, over {1} links.", InstallId, Links.size() - before));
    _server.Send(*carrier, joined);
    if (!_server.WaitFor([&] { return Connection->IsInSession(); }))
        throw std::runtime_error(Format("{0} was not in its session once nothing was on its way any more.", InstallId));
}

} // namespace Testing
