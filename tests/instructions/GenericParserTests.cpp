/*
 * Checks the attribute readers of GenericParser on one-element XML documents that the fixture
 * parses from short attribute texts. Results are compared with fixed values, or with a plainer way
 * of reading the same text. The tests also settle, reader by reader, which odd input gives a
 * default and which throws FormatException.
 */
#include "ReaderTest.h"
#include "engine/core/Collections.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "instructions/reader/GenericParser.h"

namespace Testing {
namespace {

using namespace Internal::GenericParser;
using Engine::FormatException;

class GenericParserTest : public testing::Test {
protected:
    Engine::XmlElement Element(const std::string& attributes) {
        // Replaces the document of the previous call, so a test is done with one element before it
        // asks for the next.
        _document = Engine::XmlDocument::Parse("<e " + attributes + "/>");
        return _document.Root();
    }

    /// An element whose attribute "v" has this text.
    Engine::XmlElement Value(const std::string& text) { return Element("v='" + text + "'"); }

private:
    // Kept in the fixture so that the document outlives the call that returns its root.
    Engine::XmlDocument _document;
};

// Names of one length, prefixes of each other, longer than a word and of a word's length.
constexpr std::array<std::string_view, 8> KNOWN{
    "version", "itemNos", "id", "idx", "designID", "design", "decorationBriefVersion", "a"};

TEST_F(GenericParserTest, FindsKnownAttributesAsALookUpOfEachNameDoes) {
    const std::string longest(70, 'a');
    // Near misses are a name one letter short, one letter long or in another case. The expected
    // value is whatever Attribute returns, so for a repeated name the test demands agreement, not
    // a particular winner.
    for (const std::string& attributes : std::vector<std::string>{
             "",
             "version='1' itemNos='2' id='' idx='3'",
             "itemNos='x' version='y'",
             "design='d' designID='7;A' decorationBriefVersion='v' a='0'",
             "decorationBriefVersio='no' decorationBriefVersionX='no' designid='no' Version='no' ids='no'",
             "other='1' " + longest + "='2' a='3'",
             "a='first' a='second' id='1' id='2'",
         }) {
        const Engine::XmlElement element = Element(attributes);
        const KnownAttributes<KNOWN> known(element);
        for (std::size_t index = 0; index < KNOWN.size(); ++index)
            EXPECT_EQ(known[index], element.Attribute(KNOWN[index])) << attributes << ": " << KNOWN[index];
    }
    EXPECT_EQ(KnownAttributes<KNOWN>(Engine::XmlElement())[0], std::nullopt);
}

TEST_F(GenericParserTest, ReadsScalars) {
    for (const char* text : {"YES", "True", "1"}) EXPECT_TRUE(ReadBoolean(Value(text), "v")) << text;
    // Text that is present but unknown reads as false, not as nullopt; a leading blank is enough
    // to spoil the 1.
    for (const char* text : {" 1", "2", "on", ""}) EXPECT_EQ(ReadOptionalBoolean(Value(text), "v"), false) << text;
    EXPECT_EQ(ReadReference({}, "v"), -1);
    EXPECT_EQ(ReadInt(Value(" +7 "), "v"), 7);
    // The comma is passed over and not taken as a decimal point, so the result is 15 and not 1.5.
    EXPECT_EQ(ReadFloat(Value("1,5"), "v"), 15);
    EXPECT_THAT(ReadIntList(Value(""), "v"), IsEmpty());
    EXPECT_THROW(ReadInt(Value(""), "v"), FormatException);
    EXPECT_THROW(ReadIntList(Value("1,,2"), "v"), FormatException);
}

TEST_F(GenericParserTest, AListOfTheWrongLengthGivesItsDefaultButABadPieceFails) {
    EXPECT_EQ(ReadVector3(Value("1.5e2, -0.25 ,3"), "v"), Vector3(150, -0.25f, 3));
    EXPECT_EQ(ReadVector3(Value("1,2"), "v", {9, 9, 9}), Vector3(9, 9, 9));
    EXPECT_EQ(ReadOptionalBox(Value("1,2,3,4,5"), "v"), std::nullopt);
    EXPECT_EQ(ReadMatrix(Value("1"), "absent"), RowMatrix::Identity());
    // An absent attribute gives the identity, an empty one a default-made matrix.
    EXPECT_EQ(ReadMatrix(Value(""), "v"), RowMatrix());
    EXPECT_THROW(ReadVector3(Value("1,,3"), "v"), FormatException);
}

TEST_F(GenericParserTest, AListReadsAsItsPiecesDo) {
    // 1e39 is beyond the largest float (about 3.4e38) and 1e-50 is below the smallest, so both
    // ends of the range are covered.
    for (const char* text : {"0.70710678,-1e-3,12.800000", "+1,2,3", "1, 2,3 ", "1e39,-1e39,1e-50", "inf,-0,.5"}) {
        const Vector3 read = ReadVector3(Value(text), "v");
        // Exactly, infinities included.
        EXPECT_THAT(
            (std::array{read.x, read.y, read.z}),
            testing::ElementsAreArray(Engine::Map(Engine::Strings::Split(text, ','), Engine::Numbers::Parse<float>)))
            << text;
    }
    // The trailing comma makes a fourth, empty piece. The wrong count decides first, so the
    // default comes back and nothing is thrown.
    EXPECT_EQ(ReadVector3(Value("1,2,3,"), "v", {9, 9, 9}), Vector3(9, 9, 9));
    EXPECT_THROW(ReadVector3(Value("1,2,3x"), "v"), FormatException);
}

TEST_F(GenericParserTest, ReadsTransformations) {
    EXPECT_EQ(ReadTransformation({}), Transformation({0, 0, 0}, {0, 0, 0, 1}));
    // The first nine numbers are the rotation, here a half turn about Y, and the last three the
    // position. The position attribute loses to them.
    EXPECT_EQ(ReadTransformation(Element("transformation='-1,0,0,0,1,0,0,0,-1,4,5,6' position='1,1,1'")),
              Transformation({4, 5, 6}, {0, 1, 0, 0}));
    EXPECT_EQ(ReadTransformation(Element("transformation='1,2,3'")), Transformation({0, 0, 0}, {0.5f, 0, 0, 0}));
    // With a prefix, only the prefixed attributes count: the plain position is ignored.
    EXPECT_EQ(ReadTransformation(Element("position='1,1,1' explosionRotation='0,0,2,0'"), "explosion"),
              Transformation({0, 0, 0}, {0, 0, 2, 0}));
}

TEST_F(GenericParserTest, ReadsDescriptionListsAndSkipsPiecesThatAreNoPairs) {
    using enum SurfaceDescription::Shader;
    Arena arena;
    // Skipped are 5, which has no colon, and 1:2:3, which has two. A shader may be given by name
    // in any case or by number, as 10 for Metallic.
    EXPECT_THAT(ReadSurfaceDescriptions(Value("26:ShinyPlastic,5,21:glitter,1:2:3,4:10"), "v", arena),
                ElementsAre(SurfaceDescription{26, ShinyPlastic}, SurfaceDescription{21, Glitter},
                            SurfaceDescription{4, Metallic}));
    EXPECT_THAT(
        ReadDecorationDescriptions(Value("a;3:top,b:side,c"), "v"),
        ElementsAre(DecorationDescription{"a;3", "top", "a", "3"}, DecorationDescription{"b", "side", "b", ""}));
}

} // namespace
} // namespace Testing
