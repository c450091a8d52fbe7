#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "co-building/protocol/ProtocolJson.h"
#include "co-building/web-socket/WebSocketConnectionEventArg.h"
#include "engine/core/Callback.h"
#include "engine/text/Bytes.h"

namespace QudaPlatform::CoBuilding {

/// What the message handlers need of the connection.
class IMessageHandlerDependency {
public:
    virtual ~IMessageHandlerDependency() = default;

    /// A socket that is open, and no disconnect under way.
    virtual bool IsConnected() const = 0;
    /// Applies the event to the session copy, then raises it.
    virtual void HandleConnectionEvent(WebSocketConnectionEventArg& argument) = 0;
    virtual void Log(const std::string& message) = 0;
};

/// What a handler made of a frame.
struct HandledFrame {
    enum class Kind {
        /// A message of its type, whose event `Raise` raises once the reader has taken the frame as one.
        Message,
        /// No message, for the reason that `Why` gives: a type that nothing reads, or a payload that does not fit it.
        Junk,
        /// Let go unread, as the link goes.
        LetGo,
    };

    static HandledFrame Read(Engine::Action<> raise) { return {Kind::Message, {}, std::move(raise)}; }
    static HandledFrame Refused(std::string why) { return {Kind::Junk, std::move(why), {}}; }
    static HandledFrame LetGo() { return {Kind::LetGo, {}, {}}; }

    Kind What = Kind::Junk;
    std::string Why;
    Engine::Action<> Raise;
    /// The connection's log holds the message's text: all but a response of status 200, which answers every action
    /// that went through.
    bool IsLogged = true;
};

/// Turns the frames of some message types into events.
class IWebSocketMessageHandler {
public:
    virtual ~IWebSocketMessageHandler() = default;

    /// The lower-case types that it claims.
    virtual const std::vector<std::string>& MessageTypes() const = 0;
    /// What it made of the frame: a message, whose event it raises only when told to, junk, or a frame let go.
    /// `header` is the frame read as the plain envelope, its type lower-cased, and `frame` the parsed text of
    /// `rawMessage`.
    virtual HandledFrame HandleMessage(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame,
                                       std::string_view rawMessage) = 0;
};

/// The common part of the handlers: the claimed types, and where events and log lines go.
class BaseMessageHandler : public Engine::Object, public virtual IWebSocketMessageHandler {
public:
    using EventSink = Engine::Action<WebSocketConnectionEventArg&>;

    /// Events go to the dependency unless another sink is given; log lines always do.
    BaseMessageHandler(std::vector<std::string> messageTypes, Engine::Handle<IMessageHandlerDependency> dependency,
                       EventSink handleConnectionEvent = {});

    const std::vector<std::string>& MessageTypes() const override { return _messageTypes; }
    HandledFrame HandleMessage(const WebSocketMessageBroadcast& header, const Engine::JsonValue&,
                               std::string_view) override {
        return NotRead(header);
    }

    /// Unpacks a whole Brotli stream. A stream that unpacks to more than a message may hold fails with
    /// `FormatException`, so that a small frame cannot fill the memory.
    static Engine::Bytes DecompressBrotli(Engine::ByteView bytes);

protected:
    bool Claims(const WebSocketMessageBroadcast& header) const;
    static HandledFrame NotRead(const WebSocketMessageBroadcast& header);
    /// The frame with its compressed payload unpacked in place and "Compression" cleared; nothing when the payload is
    /// missing or empty, and `why` then says so.
    static std::optional<Engine::JsonValue> UnpackedFrame(const WebSocketMessageBroadcast& header,
                                                          const Engine::JsonValue& frame, std::string_view rawMessage,
                                                          std::string& why);
    /// Throws `FormatException` for a frame that holds more than a device takes in: a step history longer than
    /// `Limits::MOST_CO_BUILDING_HISTORY_ENTRIES`, a list of finished sub-builds longer than
    /// `Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS`, or a session or builder list of more than
    /// `Limits::MOST_CO_BUILDING_BUILDERS`, before a record is made of any of its entries.
    static void CheckCeilings(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame);

    std::vector<std::string> _messageTypes;
    Engine::Handle<IMessageHandlerDependency> _dependency;
    EventSink _handleConnectionEvent;
};

/// Reads the frames of its types as the envelope `Message`, unpacking a compressed payload, and raises them as
/// typed events. While the connection is not connected, frames are let go unread.
template <class Message>
class TemplateMessageHandler final : public BaseMessageHandler {
public:
    using BaseMessageHandler::BaseMessageHandler;

    /// Invalid base64, a damaged stream or JSON that does not fit throws; a compressed frame without its payload,
    /// a frame without the payload that its type needs, or a "sessionjoined" that names no session by its id, is
    /// junk.
    HandledFrame HandleMessage(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame,
                               std::string_view rawMessage) override {
        if (!_dependency->IsConnected()) return HandledFrame::LetGo();
        if (!Claims(header)) return NotRead(header);
        std::string why;
        std::optional<Message> message =
            header.IsCompressed() ? ReadCompressed(header, frame, rawMessage, why) : Read(header, frame);
        if (!message) return HandledFrame::Refused(std::move(why));
        // Listeners read the payload of every type but those known by their type alone.
        if (!message->Message && !std::is_same_v<Message, MessageSimpleData>)
            return HandledFrame::Refused("Error: message of type " + *header.MessageType +
                                         " has no 'Message'. Raw: " + std::string(rawMessage));
        // A join names the session that the device is now in: without it there is nothing to load or to come back to.
        if constexpr (std::is_same_v<Message, MessageSessionAndBuilderData>) {
            const auto& session = message->Message->Session;
            if (*header.MessageType == WebSocketMessageBroadcast::MessageSessionJoined &&
                (!session || session->Id.empty()))
                return HandledFrame::Refused("Error: message of type " + *header.MessageType +
                                             " names no 'Session'. Raw: " + std::string(rawMessage));
        }
        auto argument =
            std::make_shared<WebSocketConnectionTemplateEventArg<Message>>(*header.MessageType, std::move(*message));
        return HandledFrame::Read([raise = _handleConnectionEvent, argument] { raise(*argument); });
    }

private:
    static Message Read(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame) {
        CheckCeilings(header, frame);
        return ProtocolJson::FromValue<Message>(frame);
    }

    static std::optional<Message> ReadCompressed(const WebSocketMessageBroadcast& header,
                                                 const Engine::JsonValue& frame, std::string_view rawMessage,
                                                 std::string& why) {
        const std::optional<Engine::JsonValue> unpacked = UnpackedFrame(header, frame, rawMessage, why);
        if (!unpacked) return std::nullopt;
        return Read(header, *unpacked);
    }
};

/// Turns "responsemessage" into a success event, or into an error event of "bad-request" or
/// "internal-server-error" that carries the response's status; one of status 200 is left out of the log. A response
/// without its payload is junk; while the connection is not connected, frames are let go unread.
class ErrorMessageHandler final : public BaseMessageHandler {
public:
    using BaseMessageHandler::BaseMessageHandler;

    HandledFrame HandleMessage(const WebSocketMessageBroadcast& header, const Engine::JsonValue& frame,
                               std::string_view rawMessage) override;
};

} // namespace QudaPlatform::CoBuilding
