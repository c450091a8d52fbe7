/*
 * Runs a WebSocket server that turns JSON messages from tools into host commands and sends host
 * events back as JSON. Incoming text is parsed, its type looked up in a fixed table and its args
 * turned into text for `CommandMessage::Parse`, and the result runs through `Commands`. Outgoing
 * events pass through `Send`, which pairs the event's name with its value and broadcasts both.
 * `_server` is the shared state: once `Dispose` has emptied it, `Send` and the disconnect handler
 * do nothing towards tools or host. The start-up and logging helpers also serve a loopback echo
 * server.
 */
#include "host/developer/WebSocketApi.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"

namespace QudaPlatform {
namespace {

using enum HostCommand;

// Names are matched exactly and cannot be derived from the enumerators: most drop the leading
// `On`, but `OnLoginComplete` and the device popup commands keep it. A command that is not listed
// here cannot be reached from a tool.
const std::map<std::string, HostCommand> MESSAGE_TYPES = {
    {"StartVanillaExperience", OnStartVanillaExperience},
    {"StartVarnelExperience", OnStartVarnelExperience},
    {"RequestExperienceExit", OnRequestExperienceExit},
    {"CancelLoading", OnCancelLoading},
    {"SetCurrentOrientation", OnSetCurrentOrientation},
    {"SetUrlPassed", OnSetUrlPassed},
    {"SaveToPhotoLibraryHandled", OnSaveToPhotoLibraryHandled},
    {"OnLoginComplete", OnLoginComplete},
    {"OnDeviceBarelySupportedPopupExited", OnDeviceBarelySupportedPopupExited},
    {"OnDeviceBarelySupportedPopupContinued", OnDeviceBarelySupportedPopupContinued},
    {"OnDeviceNotSupportedPopupExited", OnDeviceNotSupportedPopupExited},
    {"StartBuildingFromModelPreviewer", OnStartBuildingFromModelPreviewer},
    {"SetModelPreviewerDragValue", OnSetModelPreviewerDragValue},
};

std::string ArgumentText(HostCommand command, const JsonValue& args) {
    // These commands take JSON text, so even a string argument keeps its JSON form, quotes
    // included. For the others a string is unwrapped: args of `"abc"` arrive as the bare text abc.
    const bool takesJson =
        command == OnStartVanillaExperience || command == OnStartVarnelExperience || command == OnLoginComplete;
    return args.IsString() && !takesJson ? args.AsString() : args.ToString();
}

JsonValue ValueOf(const EventMessage& message) {
    // The order of the checks decides: a number wins over any text, no text at all becomes JSON
    // null, and a second text makes a pair of named members.
    if (message.Number) return *message.Number;
    if (!message.Text) return nullptr;
    if (message.SecondText)
        return JsonValue::Object({{"trackingEvent", *message.Text}, {"contexts", *message.SecondText}});
    // The text of these two events is not JSON and goes out as a string. Any other text must be
    // JSON already, and is parsed so that it is nested as a value instead of an escaped string.
    const bool isPlainText =
        message.Event == HostEvent::OnSkuLoaded || message.Event == HostEvent::OnOrientationChangeRequested;
    return isPlainText ? JsonValue(*message.Text) : JsonValue::Parse(*message.Text);
}

bool Start(WebSocketServer& server) {
    server.Start();
    if (!server.IsListening()) Log::Error("Failed to start WebSocket server.");
    return server.IsListening();
}

std::string NetworkAddresses() {
    std::string list;
    // Loopback addresses are left out because a tool on another device cannot reach them. The
    // separator goes before each address but the first.
    for (const InterfaceAddress& address : InterfaceAddresses(AddressFamily::IPv4))
        if (!address.IsLoopback) list += (list.empty() ? "" : ", ") + address.Address;
    return list.empty() ? "unknown" : list;
}

void LogReceived(const std::string& text) { Log::Info("Received message from client: " + text); }

} // namespace

void WebSocketApi::Construct() {
    _server = Make<WebSocketServer>(_port, WebSocketServer::Interfaces::All);
    // The service is registered before the server starts, so that the first client already finds
    // it.
    _server->AddService(SERVICE_PATH, Bind(this, &WebSocketApi::OnOpened));
    if (!Start(*_server)) return;
    // Read back so that `Port` and the log line give what the server reports. After a failed start
    // `_port` keeps the requested value.
    _port = _server->Port();
    Log::Info(Format("WebSocket server ready — connect your app to one of: {0}:{1}", NetworkAddresses(), _port));
}

void WebSocketApi::Dispose() {
    // `_server` is emptied before `Stop`, so a connection that closes because of the stop finds it
    // null and does not request an exit. A second call does nothing, which lets `OnDestroy` follow
    // an explicit `Dispose`.
    if (const Ref<WebSocketServer> server = std::exchange(_server, nullptr)) server->Stop();
}

void WebSocketApi::OnOpened(WebSocketConnection& connection) {
    _hasHadConnection = true;
    const std::string endPoint = connection.Request.RemoteEndPoint;
    Log::Info("Client connected: " + endPoint);
    connection.MessageReceived += Bind(this, &WebSocketApi::OnMessage);
    connection.Failed += [](const std::string& error) { Log::Error("WebSocket error: " + error); };
    // The end point and the exit handler are copied now: the first is still needed once the
    // connection has gone, and connecting another handler later does not change what this
    // connection runs.
    connection.Closed += Bind(
        this, [this, endPoint, requestExit = Commands.HandlerOf(OnRequestExperienceExit)](const std::string& reason) {
            Log::Info("Client disconnected: " + endPoint + " Reason: " + reason);
            if (_server) requestExit({OnRequestExperienceExit});
        });
}

void WebSocketApi::OnMessage(const std::string& text) {
    // Logged before parsing, so that a message which makes the parser throw is in the log too.
    LogReceived(text);
    if (const std::optional<CommandMessage> message = ReadCommand(text)) Commands.Run(*message);
}

std::optional<CommandMessage> WebSocketApi::ReadCommand(const std::string& text) {
    const JsonValue json = JsonValue::Parse(text);
    // A type that does not read as a string becomes empty text, which the table does not hold, so
    // it ends as an unknown type.
    const std::string type = json["type"].TryAs<std::string>().value_or("");
    Log::Info("Received command: " + type);
    const HostCommand* command = Find(MESSAGE_TYPES, type);
    if (!command) {
        Log::Error("Unknown message type: " + type);
        return std::nullopt;
    }
    std::optional<CommandMessage> message = CommandMessage::Parse(*command, ArgumentText(*command, json["args"]));
    if (!message) throw FormatException("The args of " + type + " are of the wrong kind.");
    return message;
}

void WebSocketApi::Send(const EventMessage& message) {
    // Sending writes log lines itself, so passing log events on could feed back into this method.
    // Until a first client has connected, events are dropped without being converted or logged.
    if (message.Event == HostEvent::OnVexelLog || !_server || !_hasHadConnection) return;
    const std::string text =
        JsonValue::Object({{"type", EnumName(message.Event)}, {"value", ValueOf(message)}}).ToString();
    Log::Info("Sending message to all clients: " + text);
    // `_hasHadConnection` stays true after the last client leaves, so the current connections are
    // checked as well.
    if (_server->Connections(SERVICE_PATH).empty()) return Log::Info("No connected clients, not sending message");
    _server->Broadcast(SERVICE_PATH, text);
}

std::string WebSocketApi::ExtractArgsJson(std::string_view jsonString, std::string_view key) {
    const std::size_t keyStart = jsonString.find(key);
    if (keyStart == std::string_view::npos)
        throw ArgumentException(Format("Key '{0}' not found in the given JSON string.", key));
    const std::size_t first = jsonString.find('{', keyStart);
    const std::size_t last = jsonString.rfind('}');
    // A missing opening brace is caught here too: `first` is then `npos`, the largest value, and
    // so greater than `last`.
    if (last == std::string_view::npos || first > last) throw FormatException("No object follows the key.");
    return std::string(jsonString.substr(first, last - first + 1));
}

void LocalServerManager::OnFirstFrame() {
    _server = Make<WebSocketServer>(Port, WebSocketServer::Interfaces::Loopback);
    _server->AddService("/Echo", [](WebSocketConnection& connection) {
        connection.MessageReceived += LogReceived;
        connection.MessageReceived += Bind(&connection, &WebSocketConnection::Send);
    });
    if (!Start(*_server)) return;
    Port = _server->Port();
    Log::Info(Format("WebSocket server listening on port {0}", Port));
}

void LocalServerManager::OnDestroy() {
    // Null only when the first frame never came or the server was already stopped. A server that
    // failed to start is still held, and is stopped here as well.
    if (!_server) return;
    std::exchange(_server, nullptr)->Stop();
    Log::Info("WebSocket server stopped.");
}

std::optional<std::string> IpLogger::GetLocalDeviceIP(AddressFamily family) {
    std::optional<std::string> found;
    for (const InterfaceAddress& address : InterfaceAddresses(family))
        if (address.IsEthernet) found = address.Address;
    return found;
}

void IpLogger::LogDeviceIp() {
    const std::optional<std::string> address = GetLocalDeviceIP(AddressFamily::IPv4);
    // IPv6 is asked for only when there is no IPv4 address; with neither, the line ends after its
    // label.
    Log::Info("Device IP: " + (address ? *address : GetLocalDeviceIP(AddressFamily::IPv6).value_or("")));
}

} // namespace QudaPlatform
