#include "samples/co-building/HostileFrames.h"

#include <algorithm>
#include <array>

#include <limits>

#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/core/Limits.h"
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
constexpr std::size_t HUGE_HISTORY_ENTRIES = 1'000'000;
constexpr int CROWD = 15'000;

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

/// Numbers past the ends of the integers that a reader takes, by turns.
JsonValue OutOfRange(const JsonValue& value, int& turn) {
    if (value.IsObject()) {
        JsonValue object = JsonValue::Object();
        for (const JsonMember& member : value.Members()) object.Add(member.Key, OutOfRange(member.Value, turn));
        return object;
    }
    if (value.IsArray()) {
        JsonValue array = JsonValue::Array();
        for (const JsonValue& item : value.Items()) array.Add(OutOfRange(item, turn));
        return array;
    }
    if (!value.IsNumber()) return value;
    switch (turn++ % 3) {
    case 0: return std::int64_t{1} << 32;
    case 1: return std::numeric_limits<std::uint64_t>::max() / 2 + 1;
    default: return std::numeric_limits<std::int64_t>::min();
    }
}

/// An entry with every member that a history's entry has, of a step that no product holds.
constexpr std::string_view FULL_ENTRY =
    R"({"StepId":"step-of-no-product","StepName":"Step","MultiBuildIndex":-1,"MultiBuildProgress":{"Current":0,)"
    R"("Total":1,"SubBuildIdForMultiBuildWidget":"sub-build"},"Progress":50,"ProgressDecimals":50.5,"Receive":[],)"
    R"("BagsToOpen":[1],"BagsToOpenUuid":["bag-1"],"HasHandover":false,"EstimatedRemainingBuildTime":1.5,)"
    R"("CompletedAt":"2026-12-30T12:00:00Z","Type":"stephistory"})";

/// The frame's history, unpacked when it came packed, with copies of `entry` after its own (the oldest end) up to
/// `entries`; packed again when asked. Made as text, so that the server spends little time on it.
std::string PaddedHistory(const std::string& message, std::size_t entries, bool packed, std::string_view entry) {
    JsonValue frame = JsonValue::Parse(message);
    if (frame["Compression"].IsString() &&
        frame["Compression"].AsString() == CoBuilding::WebSocketMessageBroadcast::BrotliCompression) {
        frame.Set("Message", JsonValue::Parse(AsText(DecompressBrotli(FromBase64(frame["Message"].AsString())))));
        frame.Set("Compression", nullptr);
    }
    JsonValue payload = frame["Message"];
    JsonValue steps = payload["StepHistory"].IsArray() ? payload["StepHistory"] : JsonValue::Array();
    const std::size_t own = steps.Size();
    if (own >= entries) return message;
    steps.Add("PADDING");
    payload.Set("StepHistory", std::move(steps));
    std::string text = payload.ToString();
    std::string padding;
    padding.reserve((entry.size() + 1) * (entries - own));
    for (std::size_t added = own; added < entries; ++added) {
        if (added > own) padding += ',';
        padding += entry;
    }
    text.replace(text.find("\"PADDING\""), 9, padding);
    if (packed) {
        // The fastest packing: the server packs it while the device waits.
        BrotliPacker packer(1);
        packer.Add(AsBytes(text));
        frame.Set("Message", ToBase64(packer.Finish()));
        frame.Set("Compression", CoBuilding::WebSocketMessageBroadcast::BrotliCompression);
        return frame.ToString();
    }
    frame.Set("Message", "PAYLOAD");
    std::string written = frame.ToString();
    written.replace(written.find("\"PAYLOAD\""), 9, text);
    return written;
}

/// Every member named as an id, the session's and each builder's, turned into a path that leads out of its folder.
JsonValue Climbing(const JsonValue& value) {
    if (value.IsArray()) {
        JsonValue array = JsonValue::Array();
        for (const JsonValue& item : value.Items()) array.Add(Climbing(item));
        return array;
    }
    if (!value.IsObject()) return value;
    JsonValue object = JsonValue::Object();
    for (const JsonMember& member : value.Members()) {
        const bool isId = member.Key.ends_with("Id") && member.Value.IsString() && !member.Value.AsString().empty();
        object.Add(member.Key, isId ? JsonValue("../../" + member.Value.AsString()) : Climbing(member.Value));
    }
    return object;
}

/// The frame's session with builders of its own after the session's, up to `count`.
std::string Crowded(const std::string& message, int count) {
    JsonValue frame = JsonValue::Parse(message);
    JsonValue payload = frame["Message"];
    JsonValue session = payload["Session"];
    JsonValue builders = session["Builders"].IsArray() ? session["Builders"] : JsonValue::Array();
    for (int builder = static_cast<int>(builders.Size()); builder < count; ++builder) {
        JsonValue stranger = JsonValue::Object();
        stranger.Add("Id", "stranger-" + std::to_string(builder));
        stranger.Add("Name", "Stranger");
        stranger.Add("InstallId", "install-of-stranger-" + std::to_string(builder));
        stranger.Add("BuilderIndex", builder);
        stranger.Add("AvatarIndex", builder % 16);
        stranger.Add("BuilderState", "Connected");
        builders.Add(std::move(stranger));
    }
    session.Set("Builders", std::move(builders));
    payload.Set("Session", std::move(session));
    frame.Set("Message", std::move(payload));
    return frame.ToString();
}

} // namespace

constexpr std::array<std::string_view, 16> HARMS{
    "damaged",         "truncated",           "oversized",        "mistyped",
    "Brotli bomb",     "deep nesting",        "unknown type",     "out of range",
    "huge history",    "huge packed history", "longest history",  "crowd",
    "fullest session", "climbing ids",        "past the ceiling", "missing fields"};

std::string_view HarmName(FrameHarm harm) { return HARMS[static_cast<std::size_t>(harm)]; }

std::optional<FrameHarm> HarmNamed(std::string_view name) {
    for (std::size_t harm = 0; harm < HARMS.size(); ++harm) {
        std::string written(HARMS[harm]);
        std::ranges::replace(written, ' ', '-');
        if (written == name) return static_cast<FrameHarm>(harm);
    }
    return std::nullopt;
}

std::size_t LongestHistoryEntries() { return Limits::MOST_CO_BUILDING_HISTORY_ENTRIES; }

std::span<const std::string_view> JunkFrames() {
    static constexpr std::string_view JUNK[]{
        "null",
        "42",
        "[]",
        R"("text")",
        "not json {",
        "{}",
        R"({"Message":{}})",
        R"({"MessageType":"fireworks"})",
        R"({"MessageType":"buildstep"})",
        R"({"MessageType":"buildstep","Message":{"Progress":"lots"}})",
        R"({"MessageType":"stephistory","Compression":"Brotli","Message":""})",
    };
    return JUNK;
}

std::string_view JunkFrame(std::size_t index) { return JunkFrames()[index % JunkFrames().size()]; }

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
    case FrameHarm::OutOfRange: {
        JsonValue frame = JsonValue::Parse(message);
        int turn = 0;
        frame.Set("Message", OutOfRange(frame["Message"], turn));
        return frame.ToString();
    }
    case FrameHarm::HugeHistory: return PaddedHistory(message, HUGE_HISTORY_ENTRIES, false, "{}");
    case FrameHarm::HugeHistoryPacked: return PaddedHistory(message, HUGE_HISTORY_ENTRIES, true, "{}");
    case FrameHarm::LongestHistory: return PaddedHistory(message, LongestHistoryEntries(), true, FULL_ENTRY);
    case FrameHarm::Crowd: return Crowded(message, CROWD);
    case FrameHarm::FullestSession: return Crowded(message, static_cast<int>(Limits::MOST_CO_BUILDING_BUILDERS));
    case FrameHarm::PastTheCeiling: return Crowded(message, static_cast<int>(Limits::MOST_CO_BUILDING_BUILDERS) + 1);
    case FrameHarm::MissingFields: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Message", JsonValue::Object());
        return frame.ToString();
    }
    case FrameHarm::Climbing: {
        JsonValue frame = JsonValue::Parse(message);
        frame.Set("Message", Climbing(frame["Message"]));
        return frame.ToString();
    }
    }
    return message;
}

} // namespace QudaPlatform::Samples
