#include "co-building/protocol/ProtocolJson.h"

#include <algorithm>
#include <cctype>

#include "co-building/protocol/ActionSessionDataConverter.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Limits.h"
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

void CheckValueCount(std::string_view text) {
    std::size_t values = 0;
    bool inString = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char letter = text[index];
        if (inString) {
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

bool IsBlank(char letter) { return letter == ' ' || letter == '\t' || letter == '\n' || letter == '\r'; }

/// Reads the string that opens at `at`, without its quotes, and moves past it; nothing when it does not end.
std::optional<std::string_view> ReadString(std::string_view text, std::size_t& at) {
    const std::size_t start = ++at;
    for (; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            return text.substr(start, at++ - start);
        }
    }
    return std::nullopt;
}

/// Moves past the value that begins at `at`, at whatever depth it nests; false when the text ends inside it.
bool SkipValue(std::string_view text, std::size_t& at) {
    int depth = 0;
    for (; at < text.size(); ++at) {
        const char letter = text[at];
        if (letter == '"') {
            if (!ReadString(text, at)) return false;
            --at;
        } else if (letter == '{' || letter == '[') {
            ++depth;
        } else if (letter == '}' || letter == ']') {
            if (depth == 0) return true;
            if (--depth == 0) return ++at, true;
        } else if (letter == ',' && depth == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> NamedMessageType(std::string_view text) {
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) ++at;
    };
    skipBlanks();
    if (at >= text.size() || text[at] != '{') return std::nullopt;
    ++at;
    while (true) {
        skipBlanks();
        if (at >= text.size() || text[at] != '"') return std::nullopt;
        const std::optional<std::string_view> key = ReadString(text, at);
        skipBlanks();
        if (!key || at >= text.size() || text[at] != ':') return std::nullopt;
        ++at;
        skipBlanks();
        if (*key == "MessageType") {
            if (at >= text.size() || text[at] != '"') return std::nullopt;
            const std::optional<std::string_view> type = ReadString(text, at);
            const bool isPlain = type && !type->empty() && type->size() <= LONGEST_MESSAGE_TYPE &&
                                 std::ranges::all_of(*type, [](char letter) {
                                     return std::isalnum(static_cast<unsigned char>(letter)) != 0;
                                 });
            return isPlain ? std::optional(Strings::ToLower(*type)) : std::nullopt;
        }
        if (!SkipValue(text, at)) return std::nullopt;
        skipBlanks();
        if (at >= text.size() || text[at] != ',') return std::nullopt;
        ++at;
    }
}

std::string PackFrame(JsonValue frame) {
    const std::string payload = frame["Message"].ToString();
    frame.Set("Message", ToBase64(CompressBrotli(AsBytes(payload))));
    frame.Set("Compression", WebSocketMessageBroadcast::BrotliCompression);
    return frame.ToString();
}

WebSocketAction ReadAction(std::string_view frame) {
    JsonOptions options = Reading();
    options.Converters.push_back(std::make_shared<ActionSessionDataConverter>());
    return Json::Deserialize<WebSocketAction>(frame, options);
}

} // namespace QudaPlatform::CoBuilding::ProtocolJson
