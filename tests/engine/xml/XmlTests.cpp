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
    EXPECT_EQ(root.SelectFirst("Bag/Brick").Parent(), root.Children().at(0));
    EXPECT_EQ(root.InnerText(), "xy");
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
