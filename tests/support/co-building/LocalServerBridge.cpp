/*
 * Carries frames and REST answers between devices on a loopback network and the simulated server
 * in the same process. A link that opens gets a proxy, and from then on the events of each drive
 * the other. The pump dispatches the proxies once a frame and then has RefreshAnswers copy the
 * server's state into a map of JSON bodies. REST requests are answered from that map, under a
 * lock, without touching the server itself.
 */
#include "support/co-building/LocalServerBridge.h"

#include <algorithm>

#include "engine/async/PlayerLoop.h"
#include "engine/json/Json.h"
#include "engine/text/Bytes.h"

namespace Testing {

using namespace Engine;
using namespace QudaPlatform::CoBuilding;

/// Dispatches the proxies every frame, for as long as the bridge lives.
struct LocalServerBridge::Pump final : IPlayerLoopItem {
    explicit Pump(LocalServerBridge* bridge) : Bridge(bridge) {}

    bool MoveNext() override {
        // The player loop shares the pump, which may outlive the bridge; a cleared pointer ends
        // the item at its next turn.
        if (!Bridge) return false;
        for (const Ref<WebSocketProxy>& proxy : Bridge->_proxies) proxy->DispatchMessageQueue();
        Bridge->RefreshAnswers();
        return true;
    }

    LocalServerBridge* Bridge;
};

LocalServerBridge::LocalServerBridge(LocalServerOptions options)
    : Server(Make<LocalServer>(std::move(options))), _pump(std::make_shared<Pump>(this)) {
    Sockets->AddService(PATH, [this](Engine::WebSocketConnection& connection) { OnOpened(connection); });
    Sockets->Start();
    PlayerLoop::AddItem(FrameStage::Update, _pump);
    const std::string configuration = REST_PREFIX + std::string("/Configuration");
    _served.push_back(configuration);
    // Until the first frame has filled the answers, this path gives 404.
    Rest.ServeWith(configuration, [this](const LoopbackServer::Request& request) { return AnswerFor(request.Path); });
}

LocalServerBridge::~LocalServerBridge() {
    _pump->Bridge = nullptr;
    Sockets->Stop();
    Server->Dispose();
}

std::string LocalServerBridge::SocketUrl() const { return "ws://127.0.0.1:" + std::to_string(Sockets->Port()) + PATH; }

void LocalServerBridge::OnOpened(Engine::WebSocketConnection& connection) {
    ++Links;
    const Ref<Engine::WebSocketConnection> link = &connection;
    const Ref<IWebSocket> socket = Server->GenerateWebSocketProxy();
    const Ref<WebSocketProxy> proxy = Server->WebSocket;
    _proxies.push_back(proxy);
    proxy->SetHeaders(connection.Request.Headers);
    proxy->MessageReceived += [link](WebSocketLinkId, ByteView bytes) { link->Send(std::string(AsText(bytes))); };
    // A proxy that fails has lost its link, as a network does: the device hears no close frame.
    proxy->Failed += [link](WebSocketLinkId, const std::string&) { link->Cut(); };
    proxy->Closed += [link](WebSocketLinkId, WebSocketCloseCode code, const std::string&) {
        if (code == WebSocketCloseCode::Normal) link->Close();
    };
    // Weak, because the proxy's handlers hold the link: a strong reference back would make a cycle
    // that keeps both alive.
    const Handle<WebSocketProxy> weakProxy = proxy;
    connection.MessageReceived += [weakProxy](const std::string& text) {
        // Text that comes while the proxy is not open is dropped.
        if (weakProxy && weakProxy->State() == WebSocketState::Open) weakProxy->SendText(text).Forget();
    };
    connection.Closed += [weakProxy](const std::string&) {
        if (weakProxy) weakProxy->Close().Forget();
    };
    // It ends only when the link does.
    proxy->Connect().Forget();
}

// Builds the answers anew each frame, so a session that has gone is gone from REST too: its path
// stays served, but AnswerFor finds no body and gives 404. The callbacks fill a local map, which
// needs them to run before each call returns.
void LocalServerBridge::RefreshAnswers() {
    std::map<std::string, std::string> answers;
    Server->GetServerProtocolVersion(
        [&](const Protocol& protocol) {
            answers[REST_PREFIX + std::string("/Configuration")] = Json::Serialize(protocol);
        },
        {});
    if (const auto& session = Server->CurrentSession()) {
        const std::string path = REST_PREFIX + std::string("/Sessions/") + session->Id;
        Server->GetSessionData(session->Id,
                               [&](const SessionResponse& response) { answers[path] = Json::Serialize(response); }, {});
        if (!session->ProductNumber.empty()) {
            const std::string metadata =
                REST_PREFIX + std::string("/BuildingInstructions/metadata/") + session->ProductNumber;
            Server->GetSkuMetadata(
                session->ProductNumber,
                [&](const SkuMetadataResponse& response) { answers[metadata] = Json::Serialize(response); }, {});
        }
    }
    for (const auto& [path, body] : answers) {
        // A path is registered once; later bodies reach it through the map, which the handler
        // looks up at each request.
        if (std::ranges::find(_served, path) != _served.end()) continue;
        _served.push_back(path);
        Rest.ServeWith(path, [this](const LoopbackServer::Request& request) { return AnswerFor(request.Path); });
    }
    // Taken just for the swap, so that requests do not wait while the JSON is written.
    const std::lock_guard lock(_answersLock);
    _answers = std::move(answers);
}

LoopbackServer::Answer LocalServerBridge::AnswerFor(const std::string& path) const {
    const std::lock_guard lock(_answersLock);
    const auto found = _answers.find(path);
    if (found == _answers.end()) return {.Status = 404};
    return {.Body = found->second, .Headers = {{"Content-Type", "application/json"}}};
}

} // namespace Testing
