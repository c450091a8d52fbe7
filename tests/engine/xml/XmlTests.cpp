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
    for (const std::string& text :
         std::vector<std::string>{"", "text", "<a>", "<a></b>", "<a/><b/>", opening + closing}) {
        EXPECT_THROW(XmlDocument::Parse(text), XmlException) << text.substr(0, 20);
    }
}

} // namespace
} // namespace Engine
