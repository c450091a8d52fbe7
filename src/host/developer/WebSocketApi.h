#pragma once

#include "engine/net/NetworkInterfaces.h"
#include "engine/scene/Component.h"
#include "host/bridge/NativeBridge.h"

namespace Engine {
class WebSocketConnection;
class WebSocketServer;
} // namespace Engine

namespace QudaPlatform {

inline constexpr int DEVELOPER_PORT = 8080;

/// The host's protocol as JSON messages, for a tool on the same network. It asks for no login and listens on every
/// interface from the moment that it is made, which the library's own start-up never does.
class WebSocketApi final : public Object, public virtual IDisposable {
public:
    static constexpr auto SERVICE_PATH = "/BuilderWebsocketApi";

    explicit WebSocketApi(int port = DEVELOPER_PORT) : _port(port) {}

    /// A connection that ends runs the exit command that was connected when it opened.
    CommandSlots Commands;

    int Port() const { return _port; }
    /// To every connected tool. Log lines are not sent.
    void Send(const EventMessage& message);
    void Dispose() override;

    /// From the first brace after the key to the last of the text.
    static std::string ExtractArgsJson(std::string_view jsonString, std::string_view key);
    /// The command that a tool's message asks for; nothing, with a log line, for a type that is not one. Throws
    /// `JsonException` for a message that is not JSON and `FormatException` for arguments of the wrong kind.
    static std::optional<CommandMessage> ReadCommand(const std::string& text);

private:
    void Construct() override;
    void OnDestroy() override { Dispose(); }
    void OnOpened(WebSocketConnection& connection);
    void OnMessage(const std::string& text);

    int _port;
    Ref<WebSocketServer> _server;
    bool _hasHadConnection = false;
};

/// An echo server on the loopback interface, for trying a client out.
class LocalServerManager final : public Component {
public:
    int Port = DEVELOPER_PORT;

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Ref<WebSocketServer> _server;
};

namespace IpLogger {
/// The last address of that family on a wired or wireless interface.
std::optional<std::string> GetLocalDeviceIP(AddressFamily family);
void LogDeviceIp();
} // namespace IpLogger

} // namespace QudaPlatform
