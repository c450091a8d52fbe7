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

/// A network socket that writes down each action that it sends, and counts what crosses it.
class RecordingSocket final : public Object, public virtual Engine::IWebSocket {
public:
    RecordingSocket(Handle<TestDevice> device, int number, std::shared_ptr<ScriptedCoBuildingServer::SocketCount> count)
        : _device(std::move(device)), _number(number), _count(std::move(count)) {}

    Engine::WebSocketState State() const override { return _inner->State(); }
    void SetURL(std::string url) override { _inner->SetURL(std::move(url)); }
    void SetHeaders(Engine::HttpHeaders headers) override {
        headers.Set(ScriptedCoBuildingServer::SOCKET_FIELD, std::to_string(_number));
        _inner->SetHeaders(std::move(headers));
    }
    Task<> Connect() override { return _inner->Connect(); }
    Task<> SendText(std::string text) override {
        const JsonValue frame = JsonValue::Parse(text);
        if (_device) _device->SentActions.push_back({Time::Now(), frame["action"].AsString()});
        if (_inner->State() == Engine::WebSocketState::Open) ++_count->Written;
        return _inner->SendText(std::move(text));
    }
    Task<> Close() override { return _inner->Close(); }
    void DispatchMessageQueue() override {
        if (!_device || !_device->HoldsFrames) _inner->DispatchMessageQueue();
    }
    std::size_t QueuedFrames() const override { return _inner->QueuedFrames(); }

private:
    void Construct() override {
        _inner->HandshakeTimeout = 2s;
        if (_device) _inner->MostEventsPerDispatch = _device->EventsPerDispatch;
        _count->Queued = [inner = Handle<Engine::WebSocket>(_inner)] { return inner ? inner->QueuedFrames() : 0; };
        _inner->Opened += Bind(this, [this] {
            _count->IsOpen = true;
            Opened();
        });
        _inner->MessageReceived += Bind(this, [this](Engine::ByteView bytes) {
            ++_count->Read;
            MessageReceived(bytes);
        });
        _inner->Failed += Bind(this, [this](const std::string& error) {
            _count->IsOpen = false;
            Failed(error);
        });
        _inner->Closed += Bind(this, [this](Engine::WebSocketCloseCode code, const std::string& reason) {
            _count->IsOpen = false;
            Closed(code, reason);
        });
    }
    void OnDestroy() override { _count->IsOpen = false; }

    Handle<TestDevice> _device;
    const int _number;
    const std::shared_ptr<ScriptedCoBuildingServer::SocketCount> _count;
    const Ref<Engine::WebSocket> _inner = Make<Engine::WebSocket>();
};

} // namespace

ScriptedCoBuildingServer::ScriptedCoBuildingServer() {
    Rest.Serve("/api/v1/Configuration", {.Body = "{}"});
    Sockets->AddService(PATH, [this](Engine::WebSocketConnection& connection) {
        Peers.push_back({.Id = connection.Id, .Headers = connection.Request.Headers});
        const int id = connection.Id;
        const auto peer = [this, id]() -> Peer& {
            return *std::ranges::find_if(Peers, [id](const Peer& each) { return each.Id == id; });
        };
        connection.MessageReceived += [this, peer](const std::string& text) {
            const JsonValue frame = JsonValue::Parse(text);
            const std::string action = frame["action"].AsString();
            peer().Actions.push_back(action);
            peer().Frames.push_back(frame);
            if (OnAction) OnAction(peer(), action, frame["data"]);
        };
        connection.Closed += [peer](const std::string&) { peer().IsOpen = false; };
    });
    Sockets->Start();
}

ScriptedCoBuildingServer::~ScriptedCoBuildingServer() { Sockets->Stop(); }

std::string ScriptedCoBuildingServer::SocketUrl(const std::string& path) const {
    return Format("ws://127.0.0.1:{0}{1}", Sockets->Port(), path);
}

void ScriptedCoBuildingServer::Send(const Peer& peer, const std::string& text) const {
    if (const Ref<Engine::WebSocketConnection> connection = Sockets->Connection(peer.Id)) {
        ++_sentTo[peer.Id];
        connection->Send(text);
    }
}

void ScriptedCoBuildingServer::Cut(const Peer& peer) const {
    if (const Ref<Engine::WebSocketConnection> connection = Sockets->Connection(peer.Id)) connection->Cut();
}

int ScriptedCoBuildingServer::CountOf(std::string_view action) const {
    int count = 0;
    for (const Peer& peer : Peers) count += static_cast<int>(std::ranges::count(peer.Actions, action));
    return count;
}

std::pair<int, std::shared_ptr<ScriptedCoBuildingServer::SocketCount>> ScriptedCoBuildingServer::CountSocket() {
    _sockets.push_back(std::make_shared<SocketCount>());
    return {static_cast<int>(_sockets.size()) - 1, _sockets.back()};
}

bool ScriptedCoBuildingServer::IsLinkOwed() const {
    for (std::size_t number = 0; number < _sockets.size(); ++number) {
        const SocketCount& socket = *_sockets[number];
        if (!socket.IsOpen) continue;
        const auto peer = std::ranges::find_if(
            Peers, [&](const Peer& each) { return each.Headers.Find(SOCKET_FIELD) == std::to_string(number); });
        // The server may not have taken in the link that the device has opened.
        if (peer == Peers.end()) {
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

std::string Builder(const std::string& id, const std::string& installId, int index, const std::string& state) {
    return Format(R"({{"Id":"{0}","Name":"Builder","InstallId":"{1}","BuilderIndex":{2},"AvatarIndex":{2}{3}}})", id,
                  installId, index, state.empty() ? "" : Format(R"(,"BuilderState":"{0}")", state));
}

std::string Session(const std::string& id, const std::string& state, const std::vector<std::string>& builders) {
    const JsonValue host = builders.empty() ? JsonValue() : JsonValue::Parse(builders.front());
    return Format(
        R"({{"Id":"{0}","ProductNumber":"70431","SubModelId":"main","State":"{1}","Initiator":{2},"InitiatorInstallId":{3},"MaxBuilders":4,"Builders":[{4}]}})",
        id, state, host.IsNull() ? "null" : Json::Serialize(host["Id"].AsString()),
        host.IsNull() ? "null" : Json::Serialize(host["InstallId"].AsString()), JoinText(builders, ","));
}

std::string Message(const std::string& type, const std::string& payload) {
    return Format(R"({{"ProtocolVersion":"1.0","MessageType":"{0}","Message":{1}}})", type, payload);
}

std::string SessionJoined(const std::string& session, const std::string& builder) {
    return Message("sessionjoined", Format(R"({{"Session":{0},"Builder":{1}}})", session, builder));
}

std::string BuildStep(const std::string& stepId, int progress) {
    return Message(
        "buildstep",
        Format(R"({{"StepId":"{0}","StepName":"Step {0}","MultiBuildIndex":-1,"Progress":{1},"ProgressDecimals":{1}}})",
               stepId, progress));
}

} // namespace ServerFrames

void TestDevice::Construct() {
    Object::Construct();
    Identity = Make<ManualIdentityHandler>("", "", "Builder", true, InstallId);
    VarnelJsonConfiguration document{.Version = "1.0"};
    document.SembraServices =
        std::vector<ServiceForEnvironment>{{"production", _server.RestUrl()}, {"qa", "http://127.0.0.1:9"}};
    document.SembraSocketServices =
        std::vector<ServiceForEnvironment>{{"production", _server.SocketUrl()}, {"qa", _server.SocketUrl("/Unknown")}};
    Configuration = Make<VarnelConfiguration>(document);
    Endpoints = Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, *Configuration);
    Options.IdentityHandler = Identity;
    Options.VarnelEndpoints = Endpoints;
    Options.WebSocketGenerationOverride = Bind(this, &TestDevice::MakeSocket);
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
    auto [number, count] = _server.CountSocket();
    return Make<RecordingSocket>(this, number, std::move(count));
}

std::vector<double> TestDevice::TimesOf(std::string_view action) const {
    std::vector<double> times;
    for (const Sent& sent : SentActions)
        if (sent.Action == action) times.push_back(sent.Time);
    return times;
}

void TestDevice::JoinStartedSession(const std::string& sessionId, const std::string& builderId) {
    const std::string me = ServerFrames::Builder(builderId, InstallId, 0);
    const std::string joined = ServerFrames::SessionJoined(ServerFrames::Session(sessionId, "Started", {me}), me);
    const std::size_t before = _server.Peers.size();
    Manager->JoinSessionWithSessionId(sessionId, "70431");
    if (!_server.WaitFor([&] { return _server.Peers.size() > before && !_server.Last().Actions.empty(); }))
        throw std::runtime_error(
            Format("The server never heard {0} ask to join, over {1} links.", InstallId, SocketsMade));
    _server.Send(_server.Last(), joined);
    if (!_server.WaitFor([&] { return Connection->IsInSession(); }))
        throw std::runtime_error(Format("{0} was not in its session once nothing was on its way any more.", InstallId));
}

} // namespace Testing
