/*
 * Holds the JSON settings for both directions and the steps around parsing: counting values,
 * peeking at the message type, packing a payload and reading an action. The count and the peek
 * work on raw text and build no JSON tree, so they can run before a parse or without one.
 */
#include "co-building/protocol/ProtocolJson.h"

#include <algorithm>
#include <cctype>

#include "co-building/protocol/ActionSessionDataConverter.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Limits.h"
#include "engine/json/TopLevelString.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::CoBuilding::ProtocolJson {

using namespace Engine;

const JsonOptions& Writing() {
    static const JsonOptions options{.IgnoreNulls = true};
    return options;
}

const JsonOptions& Reading() {
    static const JsonOptions options{.IgnoreNulls = true, .ExactKeys = true};
    return options;
}

// For {"a":[1,2]} the count is 3: the brace, the bracket and the comma. A text that reaches the
// limit exactly still passes.
void CheckValueCount(std::string_view text) {
    std::size_t values = 0;
    bool inString = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char letter = text[index];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and the commas after
            // it are not counted as separators.
            if (letter == '\\')
                ++index;
            else if (letter == '"')
                inString = false;
            continue;
        }
        if (letter == '"')
            inString = true;
        else if (letter == '{' || letter == '[' || letter == ',')
            ++values;
    }
    if (values > Limits::MOST_CO_BUILDING_MESSAGE_VALUES)
        throw FormatException(Format("A message of more than {0} values is more than a device takes in.",
                                     Limits::MOST_CO_BUILDING_MESSAGE_VALUES));
}

namespace {

/// The longest message type that `NamedMessageType` gives: every type of the protocol is a short word.
constexpr std::size_t LONGEST_MESSAGE_TYPE = 64;

} // namespace

std::optional<std::string> NamedMessageType(std::string_view text) {
    const std::optional<std::string> type = Json::TopLevelString(text, "MessageType", LONGEST_MESSAGE_TYPE);
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes. A type such as "Pin-Code" fails on its hyphen and gives nothing.
    const bool isPlain = type && !type->empty() && std::ranges::all_of(*type, [](char letter) {
                             return std::isalnum(static_cast<unsigned char>(letter)) != 0;
                         });
    return isPlain ? std::optional(Strings::ToLower(*type)) : std::nullopt;
}

std::string PackFrame(JsonValue frame) {
    // Taken before the next step replaces "Message" with the packed text. The frame is a by-value
    // parameter that is changed in place.
    const std::string payload = frame["Message"].ToString();
    frame.Set("Message", ToBase64(CompressBrotli(AsBytes(payload))));
    frame.Set("Compression", WebSocketMessageBroadcast::BrotliCompression);
    return frame.ToString();
}

WebSocketAction ReadAction(std::string_view frame) {
    // A copy, because the converter is wanted for this read only and Reading() hands out one
    // object shared by all callers.
    JsonOptions options = Reading();
    options.Converters.push_back(std::make_shared<ActionSessionDataConverter>());
    return Json::Deserialize<WebSocketAction>(frame, options);
}

} // namespace QudaPlatform::CoBuilding::ProtocolJson
