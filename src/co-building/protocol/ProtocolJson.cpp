#include "co-building/protocol/ProtocolJson.h"

#include "co-building/protocol/ActionSessionDataConverter.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/text/Encoding.h"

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
