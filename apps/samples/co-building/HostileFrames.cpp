#include "samples/co-building/HostileFrames.h"

#include "engine/json/JsonValue.h"
#include "engine/net/WebSocket.h"
#include "engine/text/Encoding.h"

namespace QudaPlatform::Samples {

using namespace Engine;

namespace {

constexpr std::size_t UNPACKED_BOMB_SIZE = std::size_t{2} << 30;
constexpr int NESTING = 100'000;
/// Every this many bytes one is changed, which breaks any JSON text.
constexpr std::size_t DAMAGE_SPACING = 9;

/// An empty JSON object of two gigabytes, mostly blanks, packed once for the whole process.
const std::string& PackedBomb() {
    static const std::string packed = [] {
        BrotliPacker packer(1);
        packer.Add(AsBytes("{"));
        const Bytes blanks(std::size_t{1} << 20, ' ');
        for (std::size_t packedSize = 0; packedSize < UNPACKED_BOMB_SIZE; packedSize += blanks.size())
            packer.Add(blanks);
        packer.Add(AsBytes("}"));
        return ToBase64(packer.Finish());
    }();
    return packed;
}

JsonValue Mistyped(const JsonValue& value) {
    if (value.IsObject()) {
        JsonValue object = JsonValue::Object();
        for (const JsonMember& member : value.Members()) object.Add(member.Key, Mistyped(member.Value));
        return object;
    }
    if (value.IsArray()) return "a list";
    if (value.IsString()) return 7;
    if (value.IsNull()) return JsonValue::Array();
    if (value.IsBool()) return "yes";
    return "seven";
}

} // namespace

std::string HostileFrame(FrameHarm harm, const std::string& message) {
    switch (harm) {
    case FrameHarm::Damage: {
        std::string damaged = message;
        for (std::size_t index = 0; index < damaged.size(); index += DAMAGE_SPACING) damaged[index] = '#';
        return damaged;
    }
    case FrameHarm::Truncate: return message.substr(0, message.size() / 2);
    case FrameHarm::Oversize: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Padding", std::string(WebSocket::DEFAULT_MAXIMUM_FRAME_SIZE, 'x'));
        return frame.ToString();
    }
    case FrameHarm::Mistype: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Message", Mistyped(frame["Message"]));
        return frame.ToString();
    }
    case FrameHarm::BrotliBomb: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Compression", "Brotli");
        frame.Set("Message", PackedBomb());
        return frame.ToString();
    }
    case FrameHarm::DeepNesting: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Message", "NESTING");
        std::string text = frame.ToString();
        text.replace(text.find("\"NESTING\""), 9, std::string(NESTING, '[') + std::string(NESTING, ']'));
        return text;
    }
    case FrameHarm::UnknownType: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("MessageType", "fireworks");
        return frame.ToString();
    }
    }
    return message;
}

} // namespace QudaPlatform::Samples
