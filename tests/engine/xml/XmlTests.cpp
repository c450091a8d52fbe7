#include <gmock/gmock.h>

#include "engine/core/Collections.h"
#include "engine/xml/Xml.h"

namespace Engine {
namespace {

using testing::ElementsAre;

TEST(Xml, ReadsElementsAttributesAndText) {
    const auto document = XmlDocument::Parse(R"(<?xml version="1.0"?><!-- top -->
        <Model name="a&amp;b" empty=""><!-- note --><Bag><Brick>x</Brick></Bag><Brick>y</Brick></Model>)");
    const XmlElement root = document.Root();
    EXPECT_EQ(root.Attribute("name"), "a&b");
    EXPECT_EQ(root.Attribute("empty"), "");
    EXPECT_EQ(root.Child("Missing").Child("Deeper").Attribute("name"), std::nullopt);
    EXPECT_THAT(Map(root.ChildNodes(), &XmlElement::Name), ElementsAre("#comment", "Bag", "Brick"));
    EXPECT_THAT(Map(root.Descendants("Brick"), &XmlElement::InnerText), ElementsAre("x", "y"));
    EXPECT_EQ(root.SelectFirst("Bag/Brick").Parent(), root.Child("Bag"));
    EXPECT_EQ(root.InnerText(), "xy");
}

TEST(Xml, AnAttributeIsFoundByItsWholeNameOnly) {
    // Names that share their first eight letters, or are the start of another, or of one length.
    const auto document = XmlDocument::Parse(R"(<Part a="1" ab="2" position="3" positionX="4" positionY="5")"
                                             R"( designID="6" partType="7" transformation="8" transformed="9"/>)");
    const XmlElement part = document.Root();
    const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> cases = {
        {"a", "1"},
        {"ab", "2"},
        {"position", "3"},
        {"positionX", "4"},
        {"positionY", "5"},
        {"designID", "6"},
        {"partType", "7"},
        {"transformation", "8"},
        {"transformed", "9"},
        {"", std::nullopt},
        {"b", std::nullopt},
        {"abc", std::nullopt},
        {"positio", std::nullopt},
        {"positionZ", std::nullopt},
        {"transform", std::nullopt},
        {"transformationX", std::nullopt},
        {"PartType", std::nullopt},
        {std::string_view("a\0", 2), std::nullopt},
        {std::string_view("position\0", 9), std::nullopt}};
    for (const auto& [name, value] : cases) EXPECT_EQ(part.Attribute(name), value) << name;
    EXPECT_EQ(XmlElement().Attribute("a"), std::nullopt);
}

TEST(Xml, AnElementsAttributesAreItsOwnInTheOrderOfTheText) {
    const auto document = XmlDocument::Parse(R"(<r z="1" a="&lt;2&gt;"><e/><c b="" a="4"><d x="5"/></c></r>)");
    const XmlElement root = document.Root();
    const auto pairs = [](XmlElement element) {
        return Map(element.Attributes(), [](const XmlAttribute& a) { return std::pair(a.Name(), a.Value()); });
    };
    using Pair = std::pair<std::string_view, std::string_view>;
    EXPECT_THAT(pairs(root), ElementsAre(Pair("z", "1"), Pair("a", "<2>")));
    EXPECT_THAT(pairs(root.Child("c")), ElementsAre(Pair("b", ""), Pair("a", "4")));
    EXPECT_THAT(pairs(root.Child("c").Child("d")), ElementsAre(Pair("x", "5")));
    EXPECT_TRUE(root.Child("e").Attributes().empty());
    EXPECT_TRUE(XmlElement().Attributes().empty());
}

TEST(Xml, NamesAndValuesKeepTheirSizesHoweverTheyAreWritten) {
    using Pair = std::pair<std::string_view, std::string_view>;
    struct Case {
        std::string Text;
        std::string_view Element;
        std::vector<Pair> Attributes;
    };
    const std::string longName(70, 'n');
    const auto utf16 = [](std::string_view text) {
        std::string wide = "\xff\xfe";
        for (const char letter : text) wide += std::string{letter, '\0'};
        return wide;
    };
    const std::vector<Case> cases = {
        {R"(<Brick uuid="b1" designID="3001;A" itemNos="7"/>)",
         "Brick",
         {{"uuid", "b1"}, {"designID", "3001;A"}, {"itemNos", "7"}}},
        // Blanks of every kind and number around names, "=" and values.
        {"<Brick  uuid = \"b1\"\tdesignID ='x'\n\n itemNos= \"\"   a=\"1\" />",
         "Brick",
         {{"uuid", "b1"}, {"designID", "x"}, {"itemNos", ""}, {"a", "1"}}},
        // Entities and line ends that the parser shortens, before the last value and as it.
        {"<e a=\"x&amp;y\" b=\"&#x41;&lt;\" c=\"1\r\n2\" d=\"3\t4\" f=\"&quot;\"/>",
         "e",
         {{"a", "x&y"}, {"b", "A<"}, {"c", "1 2"}, {"d", "3 4"}, {"f", "\""}}},
        {R"(<e a="" b="" c=""><f/></e>)", "e", {{"a", ""}, {"b", ""}, {"c", ""}}},
        {R"(<Steps><Step/></Steps>)", "Steps", {}},
        {"<" + longName + " " + longName + "=\"" + longName + "\" b=\"2\"/>",
         longName,
         {{longName, longName}, {"b", "2"}}},
        // A text that the parser converts into a buffer of its own.
        {utf16(R"(<Part uuid="p1" partType = "rigid"><Bone/></Part>)"),
         "Part",
         {{"uuid", "p1"}, {"partType", "rigid"}}},
    };
    for (const Case& test : cases) {
        const auto document = XmlDocument::Parse(test.Text);
        const XmlElement root = document.Root();
        EXPECT_EQ(root.Name(), test.Element) << test.Text;
        EXPECT_EQ(Map(root.Attributes(), [](const XmlAttribute& a) { return Pair(a.Name(), a.Value()); }),
                  test.Attributes)
            << test.Text;
        for (const auto& [name, value] : test.Attributes) EXPECT_EQ(root.Attribute(name), value) << name;
        for (const XmlElement child : root.Children()) EXPECT_EQ(root.Child(child.Name()), child);
    }
}

TEST(Xml, WalksChildrenAndSelectionsInDocumentOrder) {
    const auto document = XmlDocument::Parse(R"(<r><a n="1"><b n="2"/>t<b n="3"/></a><b n="4"><a n="5"/></b></r>)");
    const XmlElement root = document.Root();
    const XmlElement first = root.Child("a");
    const auto numbers = [](const auto& elements) {
        return Map(elements, [](XmlElement e) { return *e.Attribute("n"); });
    };
    EXPECT_THAT(numbers(first.Children("b")), ElementsAre("2", "3"));
    EXPECT_EQ(first.Children().size(), 2);
    EXPECT_TRUE(first.Children("c").empty());
    EXPECT_THAT(Map(first.ChildNodes(), &XmlElement::Name), ElementsAre("b", "#text", "b"));
    EXPECT_EQ(first.ChildNodes().size(), 3);
    EXPECT_EQ(first.Child("b").ChildNodes().size(), 0);
    EXPECT_EQ(first.Child("c").ChildNodes().size(), 0);
    EXPECT_EQ((*std::next(first.ChildNodes().begin())).Parent(), first);
    EXPECT_THAT(numbers(root.Descendants()), ElementsAre("1", "2", "3", "4", "5"));
    // Paths may leave the element, and what is no element is left out.
    EXPECT_THAT(numbers(first.Select("//b")), ElementsAre("2", "3", "4"));
    EXPECT_THAT(numbers(first.Select("/r/b/a | ../a")), ElementsAre("1", "5"));
    EXPECT_THAT(first.Select("@n | text()"), testing::IsEmpty());
    EXPECT_FALSE(root.Parent());
    EXPECT_FALSE(XmlElement().Child("a"));
    EXPECT_TRUE(XmlElement().Children().empty());
}

TEST(Xml, MalformedAndBottomlessTextsFail) {
    std::string opening;
    std::string closing;
    for (int depth = 0; depth < 100'000; ++depth) {
        opening += "<a>";
        closing += "</a>";
    }
    // A zero inside the last tag of a text whose last letter is ">" ends no text early.
    const std::string zero("<r><a/></r\0a>", 13);
    for (const std::string& text :
         std::vector<std::string>{"", "text", "<a>", "<a></b>", "<a/><b/>", opening + closing, zero}) {
        EXPECT_THROW(XmlDocument::Parse(text), XmlException) << text.substr(0, 20);
    }
    // A text cut off after its last value ends in an unfinished tag, not in a bad value; one without an element ends
    // where the text does.
    const std::pair<std::string_view, std::string_view> cutOff[] = {
        {"<Brick uuid='1'", "Invalid XML at offset 14: Error parsing start element tag."},
        {"<!-- -->", "Invalid XML at offset 8: No document element found."},
    };
    for (const auto& [text, message] : cutOff) {
        try {
            XmlDocument::Parse(text);
            ADD_FAILURE() << text;
        } catch (const XmlException& error) {
            EXPECT_EQ(error.what(), message) << text;
        }
    }
}

TEST(Xml, NodesNestAtMostTheirLimitDeep) {
    struct Case {
        int Depth;
        std::string_view Inside;
        bool Fails;
    };
    const int most = XmlDocument::MAXIMUM_DEPTH;
    // A text is a node a level below its element.
    for (const auto& [depth, inside, fails] :
         {Case{most, "", false}, Case{most - 1, "x", false}, Case{most, "x", true}, Case{most + 1, "", true}}) {
        std::string text;
        for (int level = 0; level < depth; ++level) text += "<a n='" + std::to_string(level) + "'>";
        text += inside;
        for (int level = 0; level < depth; ++level) text += "</a>";
        if (fails) {
            EXPECT_THROW(XmlDocument::Parse(text), XmlException) << depth;
            continue;
        }
        const XmlDocument document = XmlDocument::Parse(text);
        XmlElement deepest = document.Root();
        while (deepest.Child("a")) deepest = deepest.Child("a");
        EXPECT_EQ(deepest.Attribute("n"), std::to_string(depth - 1));
        EXPECT_EQ(deepest.InnerText(), inside);
    }
}

} // namespace
} // namespace Engine
