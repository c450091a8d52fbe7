#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "co-building/protocol/WebSocketAction.h"
#include "engine/json/Json.h"

// The JSON dialect of the co-building socket, for both of its ends.

namespace QudaPlatform::CoBuilding::ProtocolJson {

/// Null members are left out; numbers and booleans are always written.
const Engine::JsonOptions& Writing();
/// Keys are read exactly as written; absent and null members keep their defaults, and unknown ones are skipped.
const Engine::JsonOptions& Reading();

template <class T>
std::string Write(const T& value) {
    return Engine::Json::Serialize(value, Writing());
}

/// Throws `JsonException` for text that is not JSON or does not fit `T`.
template <class T>
T Read(std::string_view text) {
    return Engine::Json::Deserialize<T>(text, Reading());
}

template <class T>
T FromValue(const Engine::JsonValue& json) {
    return Engine::Json::FromValue<T>(json, Reading());
}

/// Throws `FormatException` for a text that holds more than `Limits::MOST_CO_BUILDING_MESSAGE_VALUES` JSON values, so
/// that a frame that a device would take seconds and a gigabyte to parse is refused before it is parsed. It counts
/// the objects, arrays and separators outside strings, in one quick pass.
void CheckValueCount(std::string_view text);

/// The "MessageType" that a frame's text gives at its top level, read up to it and no further: so that a frame
/// refused before it is parsed, or cut short after its type, still says what it answers. Lower-cased, as the type of
/// every frame that is read. Nothing when the text names none there, or none that is a plain name.
std::optional<std::string> NamedMessageType(std::string_view text);

/// A written message frame with its payload packed as a server sends a compressed one: the payload's JSON text in
/// Brotli, as base64, and "Compression" set to "Brotli".
std::string PackFrame(Engine::JsonValue frame);

/// A message as a server sends it compressed.
template <class Message>
std::string WriteCompressed(const Message& message) {
    return PackFrame(Engine::Json::ToValue(message, Writing()));
}

/// An action frame as a server reads it, with the data record that its name calls for.
WebSocketAction ReadAction(std::string_view frame);

} // namespace QudaPlatform::CoBuilding::ProtocolJson
