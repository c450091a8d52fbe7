#include "co-building/protocol/ProtocolJson.h"

#include "co-building/protocol/ActionSessionDataConverter.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Limits.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"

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
