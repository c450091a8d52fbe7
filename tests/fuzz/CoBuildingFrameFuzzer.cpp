// A frame from the co-building server, as the device's connection takes it: read by the handler of its type, packed
// ones unpacked, merged into the session copy and heard by the connection manager, as the screens would hear it.

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "co-building/web-socket/WebSocketMessageProcessor.h"
#include "engine/async/FrameLoop.h"
#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace QudaPlatform::CoBuilding;

/// The device's connection with its link open: the handlers drop what comes while it is not.
class OpenLink final : public Engine::Object, public IMessageHandlerDependency {
public:
    explicit OpenLink(Engine::Handle<WebSocketConnection> connection) : _connection(std::move(connection)) {}

    bool IsConnected() const override { return true; }
    void HandleConnectionEvent(WebSocketConnectionEventArg& argument) override {
        _connection->HandleConnectionEvent(argument);
    }
    void Log(const std::string&) override {}

private:
    Engine::Handle<WebSocketConnection> _connection;
};

/// One device, which hears every frame of the run: what one frame leaves in the session copy meets the next.
struct Device {
    Device() {
        VarnelJsonConfiguration document{.Version = "1.0"};
        document.SembraServices =
            std::vector<QudaPlatform::ServiceForEnvironment>{{"production", "http://127.0.0.1:9"}};
        document.SembraSocketServices =
            std::vector<QudaPlatform::ServiceForEnvironment>{{"production", "ws://127.0.0.1:9"}};
        Configuration = Engine::Make<VarnelConfiguration>(document);
        Endpoints = Engine::Make<VarnelEndpoints>(QudaPlatform::ServiceBackend::PRODUCTION, *Configuration);
        WebSocketConnectionOptions options;
        options.EnableDebugLog = false;
        options.EnableKeepAlive = false;
        options.EnableConnectionMonitor = false;
        options.ForceReconnectOnAbnormalClose = false;
        options.IdentityHandler = Identity;
        options.VarnelEndpoints = Endpoints;
        Connection = Engine::Make<WebSocketConnection>(options);
        Manager = Engine::Make<ConnectionManager>(Connection, nullptr);
        Link = Engine::Make<OpenLink>(Connection);
        for (const auto& handler : CreateMessageHandlers(Link)) Processor.RegisterHandler(handler);
    }

    Engine::Ref<ManualIdentityHandler> Identity =
        Engine::Make<ManualIdentityHandler>("", "b-1", "Builder", true, "install-1");
    Engine::Ref<VarnelConfiguration> Configuration;
    Engine::Ref<VarnelEndpoints> Endpoints;
    Engine::Ref<WebSocketConnection> Connection;
    Engine::Ref<ConnectionManager> Manager;
    Engine::Ref<OpenLink> Link;
    WebSocketMessageProcessor Processor;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Device device;
    const std::string_view text = Fuzzing::AsText(data, size);
    // The type that a frame names, as it is read of one that is refused or cut short.
    static_cast<void>(ProtocolJson::NamedMessageType(text));
    try {
        ProtocolJson::CheckValueCount(text);
        const Engine::JsonValue frame = Engine::JsonValue::Parse(text);
        const std::optional<WebSocketMessageBroadcast> header = ReadMessageHeader(frame);
        if (header) {
            // Only a message is heard: junk and what is let go leave the session copy as it was.
            const HandledFrame handled = device.Processor.ProcessMessage(*header, frame, text);
            if (handled.What == HandledFrame::Kind::Message) handled.Raise();
        }
    } catch (const Engine::JsonException&) {
    } catch (const Engine::FormatException&) {
    }
    Engine::FrameLoop::RunFrame(std::chrono::milliseconds(16));
    return 0;
}
