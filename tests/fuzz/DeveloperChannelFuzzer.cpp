// A message of a tool on the developer channel, read as the channel reads it into one of the host's commands.

#include "engine/core/Exception.h"
#include "engine/json/JsonValue.h"
#include "fuzz/FuzzSupport.h"
#include "host/developer/WebSocketApi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(Fuzzing::AsText(data, size));
    try {
        QudaPlatform::WebSocketApi::ReadCommand(text);
    } catch (const Engine::JsonException&) {
    } catch (const Engine::FormatException&) {
    }
    try {
        QudaPlatform::WebSocketApi::ExtractArgsJson(text, "args");
    } catch (const Engine::ArgumentException&) {
    } catch (const Engine::FormatException&) {
    }
    return 0;
}
