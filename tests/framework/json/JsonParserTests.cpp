/*
 * Pins the JSON text that the parser writes and the input that it refuses. A small family of
 * described types covers inheritance, optional members, a member held by interface and a member
 * that can point back to its owner. Read sends text through the shared parser, and the tests
 * compare values, exceptions or the text written again.
 */
#include <gmock/gmock.h>

#include "framework/json/JsonConverters.h"
#include "framework/json/JsonParser.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {
namespace {

// Abstract, so a reader needs a "$type" to know what to create; an empty object is refused below.
struct IFinish {
    virtual ~IFinish() = default;
    virtual bool IsShiny() const = 0;
};

struct Gloss final : IFinish {
    int Level = 0;
    bool IsShiny() const override { return true; }
    // IsShiny is described too, but the expected text holds Level alone: the computed value is not
    // written.
    DESCRIBE(Gloss, Level, IsShiny)
};

struct Piece {
    std::string Id;
    DESCRIBE(Piece, Id)
};

struct PaintedPiece : Piece {
    Color Paint;
    Vector2 Size;
    std::optional<DateTime> Made;
    std::optional<std::string> Note;
    std::shared_ptr<IFinish> Finish;
    std::shared_ptr<PaintedPiece> Twin;
    // Members of the base come first in the text, and empty ones such as Note and Twin are left
    // out.
    DESCRIBE_DERIVED(PaintedPiece, Piece, Paint, Size, Made, Note, Finish, Twin)
};

const JsonSubtype<Gloss, IFinish> GLOSS("Test.Gloss, Test");
// Registered without IFinish, which gives the tests a known name that still does not fit the
// Finish member.
const JsonSubtype<Piece> PIECE("Test.Piece, Test");

template <class T>
T Read(std::string_view json) {
    return JsonParser::Parser().DeserializeJson<T>(json);
}

TEST(JsonFacade, WritesTheStatedFormAndReadsItBack) {
    const auto gloss = std::make_shared<Gloss>();
    gloss->Level = 2;
    // A tick is 100 nanoseconds, so 1,200,000 ticks are 0.12 seconds, written as .12 without
    // trailing zeros.
    const PaintedPiece piece{{"p"}, {0.5f, 0.25f, 1, 1}, {1, 2}, DateTime(2024, 3, 5) + TimeSpan(1'200'000), {}, gloss,
                             {}};
    const std::string text = JsonParser::Parser().SerializeToJson(piece);
    EXPECT_EQ(text, R"({
  "Id": "p",
  "Paint": {
    "a": 1.0,
    "r": 0.5,
    "g": 0.25,
    "b": 1.0
  },
  "Size": {
    "x": 1.0,
    "y": 2.0
  },
  "Made": "2024-03-05T00:00:00.12Z",
  "Finish": {
    "$type": "Test.Gloss, Test",
    "Level": 2
  }
})");
    // Writing the value again and comparing texts checks each written member without needing an
    // equality operator on the types.
    EXPECT_EQ(JsonParser::Parser().SerializeToJson(Read<PaintedPiece>(text)), text);
}

TEST(JsonFacade, TypeNamesMustBeRegisteredAndFit) {
    // In order: an unregistered name, a registered one of the wrong type, no name for an
    // interface, and a root name that does not fit the requested type.
    for (const char* text :
         {R"({"Finish":{"$type":"System.Launcher, System"}})", R"({"Finish":{"$type":"Test.Piece, Test"}})",
          R"({"Finish":{}})", R"({"$type":"Test.Gloss, Test"})"}) {
        EXPECT_THROW(Read<PaintedPiece>(text), JsonException) << text;
    }
    // The name on a list needs no registration; the entries are taken from "$values".
    EXPECT_EQ(Read<std::vector<int>>(R"({"$type":"List","$values":[1]})"), std::vector{1});
}

TEST(JsonFacade, ConvertersKeepTheirRules) {
    EXPECT_THROW(Read<Vector3>(R"({"x":1,"y":2})"), JsonException);
    EXPECT_THROW(Read<Color32>(R"({"r":256,"g":0,"b":0,"a":0})"), JsonException);
    EXPECT_EQ(Read<Color>("null").a, 0);
    // A number in quotes is accepted, but member names are case-sensitive here, so "W" leaves w at
    // 0.
    EXPECT_EQ(Read<Quaternion>(R"({"x":"1","W":1})").w, 0);
    EXPECT_THROW(Read<Quaternion>("null"), JsonException);

    using Date = std::optional<DateTime>;
    // The smallest date stands for no date.
    EXPECT_EQ(Read<Date>(R"("0001-01-01T00:00:00Z")"), std::nullopt);
    // The month comes first, so this is the 5th of March.
    EXPECT_EQ(Read<Date>(R"("3/5/2024 1:02:03 PM")"), DateTime(2024, 3, 5, 13, 2, 3));
    EXPECT_THAT(
        [] { Read<Date>(R"("2024-03-05")"); },
        testing::ThrowsMessage<JsonException>("Unexpected datetime string when parsing date. String was: 2024-03-05"));
}

TEST(JsonFacade, LoopsFailUnlessIgnoredForThatCall) {
    const auto piece = std::make_shared<PaintedPiece>();
    piece->Twin = piece;
    EXPECT_FALSE(JsonValue::Parse(JsonParser::Parser().SerializeToJson(piece, true)).Contains("Twin"));
    // Follows the call that ignored loops, which shows that the flag did not stick to the shared
    // parser.
    EXPECT_THROW(JsonParser::Parser().SerializeToJson(piece), JsonException);
    // The piece owns itself through Twin; without this reset its count would never reach zero.
    piece->Twin.reset();
}

TEST(JsonFacade, AcceptsOnlyConvertersAsSettings) {
    const Testing::LogCapture log;
    EXPECT_TRUE(JsonParser::Parser().AddSerializationSetting(std::make_shared<ColorConverter>()));
    EXPECT_FALSE(JsonParser::Parser().AddSerializationSetting(std::make_shared<Vector2>()));
    EXPECT_TRUE(log.Has("Unable to add setting. Wrong object type: Engine.Vector2"));
}

} // namespace
} // namespace QudaPlatform
