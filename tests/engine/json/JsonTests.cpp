/*
 * Turns described structs into JSON text and back, and compares the results with exact texts and
 * member values. The structs list their members in DESCRIBE lines, and the tests pass them to the
 * Json functions, with JsonOptions or a separate pair of field functions choosing the dialect.
 * Because whole texts are compared, reordering a DESCRIBE list or changing a default value in a
 * struct breaks expectations in several tests. Tests share these types and the FullBag sample, but
 * each works on values of its own.
 */
#include <gmock/gmock.h>

#include "engine/core/Collections.h"
#include "engine/json/Json.h"

namespace Engine {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// The gap after 0 tells value from position: Lively written as a number must be 4, where its place
// in the list would give 1.
enum class Mode { Calm, Lively = 4 };
DESCRIBE_ENUM(Mode, Calm, Lively)

struct Named {
    std::string Name = "unnamed";
    DESCRIBE(Named, Name)
};

// Pace and Mood share a type so that one text shows both spellings of an enum, the number by
// default and the name through EnumAsName. Number goes by the key "no", and the inherited Name is
// written before the members declared here.
struct Bag : Named {
    int Number = 1;
    float Weight = 0;
    std::optional<std::string> Note;
    Mode Pace = Mode::Calm;
    Mode Mood = Mode::Calm;
    DateTime Opened = DateTime::UnixEpoch();
    std::vector<bool> Seen;
    OrderedMap<int, OrderedSet<std::string>> Parts;
    std::shared_ptr<Bag> Inner;
    std::string Scratch;

    // Listed in DESCRIBE like a member although it is computed: it is written as 2 for a Number of
    // 1. Reading has to accept the key with nowhere to store it, or the round trip below would
    // fail.
    int Twice() const { return Number * 2; }

    DESCRIBE_DERIVED(Bag, Named, (Number, Key("no")), Weight, Note, Pace, (Mood, Key("mood").EnumAsName()), Opened,
                     Seen, Parts, (Inner, NotInFields()), (Scratch, Ignore()), Twice)
};

struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};

struct Square final : Shape {
    int Side = 0;
    int Corners() const override { return 4; }
    DESCRIBE(Square, (Side, Required()))
};

const JsonSubtype<Square, Shape> SQUARE("Test.Square, Test");

/// Reads a bare number as a square.
struct ShapeConverter final : JsonConverterFor<std::shared_ptr<Shape>> {
    // Shape is abstract, so an object must exist before the reader can fill it. A bare 3 is first
    // wrapped as {"Side":3}, which sends both forms down the same path and keeps the check for the
    // required Side in force.
    void Read(const JsonValue& json, std::shared_ptr<Shape>& shape, JsonReader& reader) const override {
        shape = std::make_shared<Square>();
        reader.Read(json.IsNumber() ? JsonValue::Object({{"Side", json}}) : json, *shape);
    }
};

struct Drawing {
    std::vector<std::shared_ptr<Shape>> Shapes;
    // Left out of DESCRIBE, so it neither appears in the text nor is read from it.
    std::size_t CountAfterReading = 0;

    // Records the size at the moment of the call: a hook that ran before the list was filled would
    // leave 0 here.
    void OnDeserialized() { CountAfterReading = Shapes.size(); }

    DESCRIBE(Drawing, (Shapes, Converter(ShapeConverter{})))
};

// The name holds a quote, a line break, a control character and a non-ASCII letter, which are
// escaped differently. Key 9 goes in before 2, and "z" before "a", so that sorting instead of
// keeping insertion order would show.
Bag FullBag() {
    Bag bag;
    bag.Name = "a \"b\"\n\x01é";
    bag.Weight = 0.1f;
    bag.Pace = bag.Mood = Mode::Lively;
    bag.Seen = {true, false};
    bag.Parts[9] = {"z", "a"};
    bag.Parts[2] = {};
    bag.Scratch = "kept out";
    return bag;
}

TEST(Json, DefaultDialectRoundTripsInDeclarationOrder) {
    const std::string text = Json::Serialize(FullBag());
    // Weight must come out as 0.1: a float widened to double before printing would read
    // 0.10000000149011612. Scratch is set in the sample but absent here because of Ignore.
    EXPECT_EQ(text, R"({"Name":"a \"b\"\n\u0001é","no":1,"Weight":0.1,"Note":null,"Pace":4,"mood":"Lively",)"
                    R"("Opened":"1970-01-01T00:00:00Z","Seen":[true,false],"Parts":{"9":["z","a"],"2":[]},)"
                    R"("Inner":null,"Twice":2})");
    // Bag has no equality operator, so the second text stands in for comparing the objects.
    EXPECT_EQ(Json::Serialize(Json::Deserialize<Bag>(text)), text);
}

TEST(Json, ReadingIsLenientAboutKeysAndScalars) {
    // The byte order mark sits in an ordinary literal because a raw one would not process its
    // escapes. The rest mixes key case, a comment, a trailing comma, an unknown key, a number in
    // quotes, a number for a string, and 3.0 for an int.
    const auto bag = Json::Deserialize<Bag>(
        "\xEF\xBB\xBF"
        R"({"NO":"7", /* odd */ "pace":"lively", "mood":4, "note":12, "other":[{}], "Inner":{"no":3.0},})");
    EXPECT_EQ(bag.Name, "unnamed");
    EXPECT_EQ(bag.Number, 7);
    EXPECT_EQ(bag.Pace, Mode::Lively);
    EXPECT_EQ(bag.Mood, Mode::Lively);
    EXPECT_EQ(bag.Note, "12");
    EXPECT_EQ(bag.Inner->Number, 3);
}

TEST(Json, ExactKeysReadOnlyTheKeyAsWritten) {
    const JsonOptions exact{.ExactKeys = true};
    const auto bag = Json::Deserialize<Bag>(R"({"NO":7,"Weight":2,"name":"other"})", exact);
    EXPECT_EQ(bag.Number, 1);
    EXPECT_EQ(bag.Weight, 2.0f);
    EXPECT_EQ(bag.Name, "unnamed");
    // Read exactly, "side" is an unknown key, so the required Side counts as missing. The same
    // text passes below with default options.
    EXPECT_THAT([&] { Json::Deserialize<Square>(R"({"side":3})", exact); },
                ThrowsMessage<JsonException>(HasSubstr("the member 'Side'")));
    EXPECT_EQ(Json::Deserialize<Square>(R"({"side":3})").Side, 3);
}

/// A record with what the dialects treat differently: null against empty, default lists, dates, nested text.
struct Party {
    std::optional<std::string> SessionId;
    std::optional<int> Seats;
    std::vector<std::string> Themes = {"sun", "moon"};
    DateTime Since = DateTime::UnixEpoch();
    Guid Id;
    Mode Pace = Mode::Calm;
    std::optional<Square> Table;
    DESCRIBE(Party, SessionId, Seats, Themes, Since, Id, (Pace, EnumAsName()),
             (Table, Converter(JsonTextConverter<Square>{})))
};

TEST(Json, DialectsReadTheSameTextTheirOwnWay) {
    // The rows keep references to these options, so they must be named objects that outlive the
    // loop, not temporaries.
    const JsonOptions lenient{}, exact{.ExactKeys = true}, appending{.AppendToLists = true},
        keepingOnNull{.IgnoreNulls = true};
    using Check = std::function<void(const Party&)>;
    const struct {
        const char* Text;
        const JsonOptions& Options;
        Check Expect;
    } cases[] = {
        {R"({})", lenient,
         [](const Party& party) {
             EXPECT_EQ(party.SessionId, std::nullopt);
             // An absent key leaves the default list alone. A list that is present replaces it,
             // unless AppendToLists puts the new items after the defaults.
             EXPECT_EQ(party.Themes, (std::vector<std::string>{"sun", "moon"}));
         }},
        {R"({"SessionId":""})", lenient, [](const Party& party) { EXPECT_EQ(party.SessionId, ""); }},
        {R"({"SessionId":null,"Seats":null})", lenient,
         [](const Party& party) {
             EXPECT_EQ(party.SessionId, std::nullopt);
             EXPECT_EQ(party.Seats, std::nullopt);
         }},
        {R"({"seats":4,"sessionid":"x"})", lenient,
         [](const Party& party) {
             EXPECT_EQ(party.Seats, 4);
             EXPECT_EQ(party.SessionId, "x");
         }},
        // Both spellings reach the one member, and the later wins; read exactly, only one does.
        {R"({"seats":4,"Seats":5})", lenient, [](const Party& party) { EXPECT_EQ(party.Seats, 5); }},
        {R"({"seats":4,"Seats":5})", exact, [](const Party& party) { EXPECT_EQ(party.Seats, 5); }},
        {R"({"seats":4})", exact, [](const Party& party) { EXPECT_EQ(party.Seats, std::nullopt); }},
        {R"({"Themes":["star"]})", lenient,
         [](const Party& party) { EXPECT_EQ(party.Themes, std::vector<std::string>{"star"}); }},
        {R"({"Themes":["star"]})", appending,
         [](const Party& party) { EXPECT_EQ(party.Themes, (std::vector<std::string>{"sun", "moon", "star"})); }},
        {R"({"Themes":null})", appending, [](const Party& party) { EXPECT_TRUE(party.Themes.empty()); }},
        {R"({"Themes":null})", keepingOnNull, [](const Party& party) { EXPECT_EQ(party.Themes.size(), 2u); }},
        {R"({"Since":"2026-06-01T12:30:00+02:00"})", lenient,
         [](const Party& party) { EXPECT_EQ(party.Since, DateTime(2026, 6, 1, 10, 30)); }},
        {R"({"Since":"2026-06-01"})", lenient,
         [](const Party& party) { EXPECT_EQ(party.Since, DateTime(2026, 6, 1)); }},
        {R"({"Id":"6f1c2a8e-0d4b-4e7a-9c3f-2b5d8e1a7c40"})", lenient,
         [](const Party& party) { EXPECT_EQ(party.Id.ToString(), "6f1c2a8e-0d4b-4e7a-9c3f-2b5d8e1a7c40"); }},
        {R"({"Pace":"Lively"})", lenient, [](const Party& party) { EXPECT_EQ(party.Pace, Mode::Lively); }},
        {R"({"Pace":4})", lenient, [](const Party& party) { EXPECT_EQ(party.Pace, Mode::Lively); }},
        {R"({"Table":"{\"Side\":3}"})", lenient, [](const Party& party) { EXPECT_EQ(party.Table->Side, 3); }},
    };
    for (const auto& row : cases) {
        // The checks run inside lambdas shared by one loop, so without this trace a failure would
        // not say which text caused it.
        SCOPED_TRACE(row.Text);
        row.Expect(Json::Deserialize<Party>(row.Text, row.Options));
    }
}

TEST(Json, DialectsWriteNullsIndentsAndNestedTextTheirOwnWay) {
    Party party;
    party.Table = Square{};
    party.Table->Side = 2;
    party.Themes = {"sun"};
    // IgnoreNulls drops the two empty optionals but still writes the default date and Id. With
    // Indented, the nested text is indented as well, its line breaks escaped inside the string.
    const struct {
        JsonOptions Options;
        const char* Text;
    } cases[] = {
        {{},
         R"({"SessionId":null,"Seats":null,"Themes":["sun"],"Since":"1970-01-01T00:00:00Z",)"
         R"("Id":"00000000-0000-0000-0000-000000000000","Pace":"Calm","Table":"{\"Side\":2}"})"},
        {{.IgnoreNulls = true},
         R"({"Themes":["sun"],"Since":"1970-01-01T00:00:00Z",)"
         R"("Id":"00000000-0000-0000-0000-000000000000","Pace":"Calm","Table":"{\"Side\":2}"})"},
        {{.Indented = true, .IgnoreNulls = true},
         "{\n  \"Themes\": [\n    \"sun\"\n  ],\n  \"Since\": \"1970-01-01T00:00:00Z\",\n"
         "  \"Id\": \"00000000-0000-0000-0000-000000000000\",\n  \"Pace\": \"Calm\",\n"
         "  \"Table\": \"{\\n  \\\"Side\\\": 2\\n}\"\n}"},
    };
    for (const auto& [options, text] : cases) {
        EXPECT_EQ(Json::Serialize(party, options), text);
        EXPECT_EQ(Json::Deserialize<Party>(text, options).Table->Side, 2);
    }
}

TEST(Json, APlainNestedTextOrAWrongShapeFailsWithTheMember) {
    // Table travels as a string that holds JSON, so a plain object is refused under the member's
    // name. "{oops" is a valid string whose content fails to parse, and there the message is
    // checked for "JSON" instead.
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {R"({"Table":{"Side":3}})", "'Table'"},  {R"({"Table":"{oops"})", "JSON"},
        {R"({"Themes":{"a":1}})", "'Themes'"},   {R"({"Seats":"many"})", "'Seats'"},
        {R"({"Since":"yesterday"})", "'Since'"}, {R"({"Id":"6f1c"})", "'Id'"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { Json::Deserialize<Party>(text); }, ThrowsMessage<JsonException>(HasSubstr(message))) << text;
    }
}

TEST(Json, PopulateKeepsWhatIsNotMentioned) {
    Bag bag = FullBag();
    bag.Note = "note";
    // The same null has two outcomes: ignored here, it leaves Note as it was, while the default
    // options below clear it. Seen is replaced rather than extended, from two items to one.
    Json::Populate(R"({"Seen":[false],"Note":null})", bag, {.IgnoreNulls = true});
    EXPECT_EQ(bag.Seen, std::vector{false});
    EXPECT_EQ(bag.Note, "note");
    Json::Populate(R"({"Note":null})", bag);
    EXPECT_EQ(bag.Note, std::nullopt);
    EXPECT_EQ(bag.Weight, 0.1f);
}

TEST(Json, FieldDialectRoundTrips) {
    Bag bag;
    bag.Mood = Mode::Lively;
    const std::string text = Json::SerializeFields(bag);
    // This dialect writes an empty optional as "" and mood as 4 in spite of EnumAsName. Opened,
    // Parts, Inner and Twice are left out.
    EXPECT_EQ(text, R"({"Name":"unnamed","no":1,"Weight":0.0,"Note":"","Pace":0,"mood":4,"Seen":[]})");
    // An empty optional is itself written as "", so equal texts do not tell whether Note came back
    // empty or as an empty string.
    EXPECT_EQ(Json::SerializeFields(Json::DeserializeFields<Bag>(text)), text);
    EXPECT_EQ(Json::DeserializeFields<Bag>(R"({"NO":5})").Number, 1);
}

struct LaunchText {
    std::string Locale = "en-us";
    std::optional<std::string> Revision;
    DESCRIBE(LaunchText, Locale, Revision)
};

TEST(Json, ListsMembersOneLineEachInDeclarationOrder) {
    EXPECT_EQ(Json::PublicFieldValuesToString(LaunchText{}), "Locale : en-us\nRevision : \n");
}

TEST(Json, AnalyticsAndLogsUseTheSameTable) {
    const JsonValue data = Json::ToValue(Bag{}, JsonOptions::Analytics());
    EXPECT_EQ(data["Pace"], "Calm");
    EXPECT_FALSE(data.Contains("Note"));
    // Looking up a missing key also yields null, so Contains must be checked first: IsNull alone
    // would pass if Seen were absent.
    EXPECT_TRUE(data.Contains("Seen") && data["Seen"].IsNull());
    // This listing uses the member name Number, not the key "no", and includes Scratch although
    // JSON ignores it.
    EXPECT_THAT(Json::PublicFieldValuesToString(FullBag()),
                testing::AllOf(HasSubstr("Number : 1\n"), HasSubstr("Scratch : kept out\n")));
}

TEST(Json, WrongValuesFailWithTheirPath) {
    // Each text breaks one rule. For instance, 3000000000 exceeds the largest int, 2147483647, and
    // 1.5 has a fraction, whereas 3.0 was accepted above. "x" cannot be an int key, and a list
    // cannot fill a struct.
    for (const char* text :
         {R"({"no":null})", R"({"no":1.5})", R"({"no":3000000000})", R"({"Name":[]})", R"({"Seen":{}})",
          R"({"Pace":"Odd"})", R"({"Opened":"soon"})", R"({"Parts":{"x":[]}})", "[]"}) {
        EXPECT_THROW(Json::Deserialize<Bag>(text), JsonException) << text;
    }
    // The path is built from JSON keys, so it ends in "no" and not in Number.
    EXPECT_THAT([] { Json::Deserialize<Bag>(R"({"Inner":{"no":"x"}})"); },
                ThrowsMessage<JsonException>(HasSubstr("'Inner.no'")));
}

TEST(Json, MalformedAndBottomlessTextsFail) {
    for (const std::string& text :
         std::vector<std::string>{"", "{", R"({"a":})", "{} x", "nul", std::string(100'000, '[')}) {
        // The last text is 100,000 brackets long, so the failure message shows just its beginning.
        EXPECT_THROW(JsonValue::Parse(text), JsonException) << text.substr(0, 20);
    }
}

TEST(Json, ConvertersCreatePolymorphicItems) {
    const auto drawing = Json::Deserialize<Drawing>(R"({"Shapes":[3,{"side":5}]})");
    EXPECT_EQ(drawing.CountAfterReading, 2u);
    // The converter overrides Read alone, so the bare 3 is written back as an object like its
    // neighbour.
    EXPECT_EQ(Json::Serialize(drawing), R"({"Shapes":[{"Side":3},{"Side":5}]})");
    EXPECT_THROW(Json::Deserialize<Drawing>(R"({"Shapes":[{}]})"), JsonException);
}

TEST(JsonValue, KeepsOrderAndNumbers) {
    // 18446744073709551615 is the largest unsigned 64-bit value, which neither a double nor a
    // signed integer can hold exactly. The fraction needs all 17 digits to return to the same
    // double.
    JsonValue json = JsonValue::Parse(R"({"z":0.30000000000000004,"a":[18446744073709551615,-1],"e":{}})");
    // Setting an existing key keeps its place, so "a" stays second while the new "b" goes last.
    // The new value comes from inside the list it replaces, and must survive that list's removal.
    json.Set("a", json["a"][0]).Set("b", JsonValue::Array({1.0f, "x"}));
    EXPECT_EQ(json.ToIndentedString(),
              "{\n  \"z\": 0.30000000000000004,\n  \"a\": 18446744073709551615,\n  \"e\": {},\n"
              "  \"b\": [\n    1.0,\n    \"x\"\n  ]\n}");
    EXPECT_TRUE(json["missing"]["deeper"][3].IsNull());
}

TEST(Json, ReadsNestingUpToItsDepthAndRefusesOneLevelMore) {
    // A depth of 2 gives "[[]]", which is well formed at any depth, so nothing but the nesting can
    // make the parser refuse it.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(JsonValue::Parse(nested(JsonValue::MAXIMUM_DEPTH)));
    EXPECT_THAT([&] { JsonValue::Parse(nested(JsonValue::MAXIMUM_DEPTH + 1)); },
                ThrowsMessage<JsonException>(HasSubstr("too deep")));
    // A hostile document is refused as soon as it is too deep, however deep it would go.
    EXPECT_THROW(JsonValue::Parse(nested(1'000'000)), JsonException);
}

} // namespace
} // namespace Engine
