/*
 * Checks the reading of XML against spelled-out results and against a second reader. The earlier
 * tests parse short texts and look at names, values, navigation, selections, depth and faults. The
 * last two send one text through XmlDocument::Parse and XmlReaders::Library, let Describe turn
 * each document or its fault into a string, and compare the strings, while IsReadOwn tells whether
 * XmlReaders::Own took the text or left it. Elements are looked at while the document they come
 * from is still in scope.
 */
#include <gmock/gmock.h>

#include "engine/core/Collections.h"
#include "engine/math/Random.h"
#include "engine/xml/Xml.h"
#include "engine/xml/XmlReaders.h"

#include <functional>

namespace Engine {
namespace {

using testing::ElementsAre;

TEST(Xml, ReadsElementsAttributesAndText) {
    const auto document = XmlDocument::Parse(R"(<?xml version="1.0"?><!-- top -->
        <Model name="a&amp;b" empty=""><!-- note --><Bag><Brick>x</Brick></Bag><Brick>y</Brick></Model>)");
    const XmlElement root = document.Root();
    EXPECT_EQ(root.Attribute("name"), "a&b");
    EXPECT_EQ(root.Attribute("empty"), "");
    // A missing child gives an empty element, and asking that for a child or an attribute yields
    // nothing again, so a chain needs no check in between.
    EXPECT_EQ(root.Child("Missing").Child("Deeper").Attribute("name"), std::nullopt);
    // Comments count among the child nodes, under the name #comment, yet their text is no part of
    // InnerText, which is just "xy" below.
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
    // An absent attribute gives nullopt, which differs from an empty value. The last two names
    // hold a zero within their length, the longer one being nine letters, so a comparison that
    // stops at a zero would take them for "a" and "position".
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
    // The elements r, c and d lie one inside the next and each has attributes, with "a" on both r
    // and c, so a list that ran on past its own tag would show extra pairs. On r, z comes before
    // a, which rules out sorting.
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
    // Text owns its letters, but the other two fields hold views. What they point at, here
    // literals and longName, has to outlive the list of cases.
    struct Case {
        std::string Text;
        std::string_view Element;
        std::vector<Pair> Attributes;
    };
    const std::string longName(70, 'n');
    // Writes the byte order mark of little-endian UTF-16 and then two bytes a letter, so "<"
    // becomes 3C 00. This holds for ASCII only, as the second byte is always zero.
    const auto utf16 = [](std::string_view text) {
        std::string wide = "\xff\xfe";
        for (const char letter : text) wide += std::string{letter, '\0'};
        return wide;
    };
    // Many values are shorter once read than as written: "x&amp;y" takes seven letters in the text
    // and three as a value. A size taken from the text would therefore be wrong for that value and
    // could mislead the search for the next attribute.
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
        // Child gives one element for a name, so this comparison holds only while no case has two
        // children of the same name under its root.
        for (const XmlElement child : root.Children()) EXPECT_EQ(root.Child(child.Name()), child);
    }
}

TEST(Xml, WalksChildrenAndSelectionsInDocumentOrder) {
    const auto document = XmlDocument::Parse(R"(<r><a n="1"><b n="2"/>t<b n="3"/></a><b n="4"><a n="5"/></b></r>)");
    const XmlElement root = document.Root();
    const XmlElement first = root.Child("a");
    // Each element passed in needs an "n", since the attribute is dereferenced unchecked.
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
    // The second node is the text "t". It is no element and is missing from Children, which counts
    // two, but it still knows its parent.
    EXPECT_EQ((*std::next(first.ChildNodes().begin())).Parent(), first);
    EXPECT_THAT(numbers(root.Descendants()), ElementsAre("1", "2", "3", "4", "5"));
    // Paths may leave the element, and what is no element is left out.
    EXPECT_THAT(numbers(first.Select("//b")), ElementsAre("2", "3", "4"));
    // The result follows the document and not the expression: the left path finds 5 and the right
    // one finds 1, yet 1 comes first. A path that starts with a slash begins at the document,
    // whichever element it is asked of.
    EXPECT_THAT(numbers(first.Select("/r/b/a | ../a")), ElementsAre("1", "5"));
    EXPECT_THAT(first.Select("@n | text()"), testing::IsEmpty());
    EXPECT_FALSE(root.Parent());
    EXPECT_FALSE(XmlElement().Child("a"));
    EXPECT_TRUE(XmlElement().Children().empty());
}

TEST(Xml, MalformedAndBottomlessTextsFail) {
    // Together these make 700,000 letters of nesting, which has to end in an exception and not in
    // an exhausted stack. The message below therefore prints just the first 20 letters.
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
    // Offsets count from zero. The first text has 15 letters, so 14 is its closing quote; the
    // second has eight, so 8 is the place just after its end. A text that parses without a fault
    // has to be reported by hand, because nothing would reach the catch.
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
        // Levels are numbered from 0, so the deepest element carries depth - 1, which shows below
        // that no level was lost. With a limit of 5, five elements pass and so do four around a
        // text, while five around a text fail.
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

/// Everything that readers can learn of a document, or the message of its fault.
std::string Describe(std::string_view text, const std::function<XmlDocument(std::string_view)>& parse) {
    std::string out;
    try {
        const XmlDocument document = parse(text);
        // Kept in a std::function because a lambda has no name by which to call itself. Each level
        // indents by one more space, so the same names at other depths give another string.
        const std::function<void(XmlElement, int)> describe = [&](XmlElement element, int depth) {
            out += std::string(depth, ' ') + std::string(element.Name());
            for (const XmlAttribute& attribute : element.Attributes()) {
                out += " [" + std::string(attribute.Name()) + "]=[" + std::string(attribute.Value()) + "]";
                // Looks each listed attribute up by its name as well, so a name that is listed but
                // cannot be found shows in the string. Just its presence is tested, as a name may
                // occur twice with different values.
                if (element.Attribute(attribute.Name()) == std::nullopt) out += " unfound";
            }
            out += " text=[" + element.InnerText() + "] nodes " + std::to_string(element.ChildNodes().size()) +
                   " elements " + std::to_string(element.Children().size()) + "\n";
            for (const XmlElement child : element.ChildNodes()) {
                if (child.Parent() != element) out += "wrong parent\n";
                // Nodes named with a leading "#", such as #text and #comment, are no elements.
                // They get a line of their own and no descent.
                if (child.Name().starts_with('#')) {
                    out += std::string(depth + 1, ' ') + std::string(child.Name()) + "\n";
                } else {
                    describe(child, depth + 1);
                }
            }
        };
        const XmlElement root = document.Root();
        describe(root, 0);
        out += "descendants";
        for (const XmlElement element : root.Descendants()) out += " " + std::string(element.Name());
        out += "\nselected";
        // Joins every element that has an attribute with the last element directly under the root.
        // In <r><e x="1"/><f/></r> that is e and f.
        for (const XmlElement element : root.Select("//*[@*] | /*/*[last()]")) out += " " + std::string(element.Name());
        out += "\n" + root.OuterXml();
    } catch (const XmlException& error) {
        // Replaces whatever was gathered before the fault, so a failing text is described by its
        // message alone.
        out = std::string("fails: ") + error.what();
    }
    return out;
}

// This and the next function differ only in the reader, so equal strings mean an equal document or
// the same fault in the same words.
std::string ReadByParse(std::string_view text) { return Describe(text, XmlDocument::Parse); }
std::string ReadByLibrary(std::string_view text) { return Describe(text, XmlReaders::Library); }
bool IsReadOwn(std::string_view text) { return XmlReaders::Own(text).has_value(); }

TEST(Xml, TheOwnReadingYieldsWhatTheLibraryReads) {
    struct Case {
        std::string Text;
        bool IsOwn;
    };
    std::string deep;
    for (int level = 0; level < XmlDocument::MAXIMUM_DEPTH; ++level) deep += "<a>";
    std::string closing;
    for (int level = 0; level < XmlDocument::MAXIMUM_DEPTH; ++level) closing += "</a>";
    // Built before deep is closed, as it needs the open tags alone. The text "x" lies one level
    // below the deepest element and so exceeds the limit, while deep itself just meets it.
    const std::string tooDeep = deep + "x" + closing;
    deep += closing;
    // IsOwn says who has to read a text, and several cases differ in one point only. The name
    // latin1 is taken when a UTF-8 mark stands in front, and left to the library without it. The
    // reference &#1114111; is the highest code point there is and is read, while &#x110000; is one
    // beyond it and &#xD800; is half of a surrogate pair, so both are left. A value ending in
    // "\r\r\n" ends in two spaces, one for the lone return and one for the pair.
    const std::vector<Case> cases = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- top -->\n<r a=\"1\" b='2'>\n <e "
         "x=\"&amp;&lt;&gt;&quot;&apos;\"/>"
         "t<![CDATA[ <x> ]]><!--in-->u</r>\n<!-- after -->\n<?tail?>\n",
         true},
        {"\xef\xbb\xbf<?xml version='1.0' encoding='latin1'?><r a='\xc3\xa9'/>", true},
        {"<r  a = \"1\"\n\tb\r\n=\r\n'2' ><e\n/></r >", true},
        // Line ends and tabs in values become spaces, a line end of two letters one space.
        {"<r a=\"1\r\n2\r3\n4\t5\r\r\n\" b=\"&#65;&#x42;&#xe9;&#x20AC;&#x1F600;&#1114111;x\" c='\"&amp;\"'/>", true},
        {"<r a=\"it's\" b='say \"hi\"' c=\"<b>\" d=\"\" e='' a=\"twice\"/>", true},
        {"<r> x <a/> y &amp; z\r\n<b>t&#x41;&#x20ac;\r\r</b><c></c>  \t\r\n <![CDATA[\r\n&amp;]]></r>", true},
        {"<ns:r-1.x _a:b-c.d=\"v\" Z9=\"w\"><_/><:/></ns:r-1.x>", true},
        {"<r a=\"\xe2\x82\xac\">\xc3\xa9<!---->\xf0\x9f\x98\x80<!-- - -- ---></r>", true},
        {"\n\t <r/>\r\n", true},
        {"<r><![CDATA[]]><![CDATA[a]]]]><![CDATA[>]]></r>", true},
        {deep, true},
        // Read as the library reads them, which the own reading leaves to it.
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xe9\"/>", false},
        {"<?xml version='1.0' encoding='Latin1'?><r>\xe9</r>", false},
        {std::string("\xff\xfe<\0r\0/\0>\0", 10), false},
        {"<r a=\"&foo;&#X41;&#x;&#0;&#65\" b=\"&amp\"/>", false},
        {"<r \xc3\xa9=\"1\"><\xc3\xa9/></r>", false},
        {"<r>a &unknown; & b &#0;</r>", false},
        {"<!DOCTYPE r><r/>", false},
        {"x<r/>y", false},
        {"<![CDATA[x]]><r/>", false},
        {"<r><?pi x?></r>", false},
        {"<r a=\"&#x110000;\" b=\"&#xD800;\"/>", false},
        // Faults, told as the library tells them.
        {"", false},
        {"text", false},
        {"<r>", false},
        {"<r></b>", false},
        {"<r/><r/>", false},
        {"<r a=1/>", false},
        {"<r a='1'b='2'/>", false},
        {"<r a='1></r>", false},
        {"<r><!-- x</r>", false},
        {"<r><![CDATA[x</r>", false},
        {"<r></r", false},
        {"<r/", false},
        {"<?xml", false},
        {"<r a", false},
        {"<r a=", false},
        {"</r>", false},
        {"<r><", false},
        {"<r>x", false},
        {std::string("<r><a/></r\0a>", 13), false},
        {std::string("<r a='\0'/>", 10), false},
        {tooDeep, false},
    };
    for (const auto& [text, isOwn] : cases) {
        // Checked first because a text left to the library would be compared with the library's
        // own result, and would agree without showing anything about the own reading.
        EXPECT_EQ(IsReadOwn(text), isOwn) << text;
        EXPECT_EQ(ReadByParse(text), ReadByLibrary(text)) << text;
    }
}

TEST(Xml, TheOwnReadingYieldsWhatTheLibraryReadsOfChangedTexts) {
    // Texts changed at random in the places and letters where readings may part.
    const std::string seed =
        "<?xml version=\"1.0\"?>\n<!-- m -->\n<M a=\"1\" b='x&amp;y'>\n <B id=\"k\" v=\"1 2\t3\"><P/>"
        "t&lt;<![CDATA[c]]></B>\r\n <B id='&#x41;'\n/><!--e--></M>\n";
    const std::string_view letters[] = {"<",
                                        ">",
                                        "/",
                                        "=",
                                        "\"",
                                        "'",
                                        " ",
                                        "\n",
                                        "\r",
                                        "\t",
                                        "&",
                                        ";",
                                        "#",
                                        "x",
                                        "a",
                                        "-",
                                        "!",
                                        "?",
                                        "[",
                                        "]",
                                        std::string_view("\0", 1),
                                        "\xc3",
                                        "\xa9",
                                        "&amp;",
                                        "&#65;",
                                        "<!--",
                                        "-->",
                                        "<![CDATA[",
                                        "]]>",
                                        "<a/>",
                                        "</B>",
                                        "<?p?>",
                                        "&#x10FFFF;",
                                        "&#xD800;",
                                        "\xef\xbb\xbf",
                                        "encoding='latin1'"};
    // The fixed seed keeps the texts the same from run to run, so a failure can be met again.
    RandomGenerator random(11);
    int own = 0;
    int read = 0;
    const int texts = 4'000;
    for (int count = 0; count < texts; ++count) {
        std::string text = seed;
        // Range leaves out its upper bound, as the index into letters below relies on, so a text
        // gets one to three changes.
        for (int change = random.Range(1, 4); change-- > 0;) {
            // The added 1 lets the place be the very end of the text, where an insertion appends
            // and an erasure removes nothing. One step further, both would throw.
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size()) + 1));
            switch (random.Range(0, 3)) {
            case 0: text.insert(at, letters[random.Range(0, std::size(letters))]); break;
            case 1: text.erase(at, static_cast<std::size_t>(random.Range(1, 4))); break;
            default:
                // Copies up to six letters from one place to another. The start has to lie within
                // a text that is not empty, which holds because three erasures take at most nine
                // letters from a much longer seed.
                text.insert(at,
                            text.substr(static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size()))), 6));
            }
        }
        // Counts the texts that the own reading takes, while read counts those that the library
        // reads without a fault. If 3000 were read, more than 1500 would have to be taken.
        own += IsReadOwn(text) ? 1 : 0;
        const std::string described = ReadByLibrary(text);
        read += described.starts_with("fails: ") ? 0 : 1;
        ASSERT_EQ(ReadByParse(text), described) << text;
    }
    // Most texts that the library still reads are taken by the own reading, so that it is what is compared.
    EXPECT_GT(own, read / 2) << read;
}

} // namespace
} // namespace Engine
