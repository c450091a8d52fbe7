/*
 * Checks the text, list, tree and event helpers by comparing what they return with literal values.
 * The text tests first run with the default number format and then under a German locale, which
 * separates helpers that write data from helpers that write for display. The tree test builds a
 * single tree and keeps changing it, so its later checks rely on the earlier steps. The event test
 * likewise depends on the order in which listeners are made, destroyed, disabled and enabled
 * again.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "engine/storage/StringTables.h"
#include "framework/helpers/CollectionHelpers.h"
#include "framework/helpers/EventChannel.h"
#include "framework/helpers/Node.h"
#include "framework/helpers/TextHelpers.h"

namespace QudaPlatform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The values are separate bits, so they can be combined: "light, dark" is expected to parse to 1 |
// 2 = 3.
enum class Shade { None = 0, Light = 1, Dark = 2 };
DESCRIBE_FLAGS(Shade, None, Light, Dark)

TEST(TextHelpers, GiveTheExpectedTexts) {
    // Less obvious rows: a Maya name gets an underscore before a leading digit and keeps an inner
    // colon but not a trailing one. TruncateDecimalString drops trailing zeros without needing a
    // point, so "100" gives "1", yet "000" stays whole. A repeated key keeps its first place and
    // takes its last value, hence b is 3 and comes before a. INT64_MAX is about 9223.37 times
    // 10^15, which gives 9223Q.
    const std::pair<std::string, std::string_view> cases[] = {
        {FirstCharToUpper("éclair"), "Éclair"},
        {Truncate("éclair", 2), "éc"},
        {GetUntilOrEmpty("brick_7", "_"), "brick"},
        {GetUntilOrEmpty("brick", "_"), ""},
        {ToValidFileName("../a:b"), ".._a_b"},
        {ToMayaCompatibleName("2é-a:b"), "_2e_a:b"},
        {ToMayaCompatibleName("ab:"), "ab_"},
        {Utils::TruncateDecimalString("2.000"), "2"},
        {Utils::TruncateDecimalString("100"), "1"},
        {Utils::TruncateDecimalString("000"), "000"},
        {Utils::UrlCombine("a/\\", "/b"), "a/b"},
        {Utils::UrlCombine("", "/b"), "/b"},
        {UriExtensions::Append(Uri::Parse("http://host/a/"), {"/b/", "/c"}).ToString(), "http://host/a/b/c"},
        {Utils::PackDictionaryToString(Utils::PackToDictionary({"b", "a", "b"}, {"1", "2", "3"})),
         R"({"b":"3","a":"2"})"},
        {Utils::PackDictionaryToString({}, {}), "{}"},
        {Utils::PackDictionaryToString(Utils::TextDictionary()), ""},
        {FormatNumberSuffix(0, 1), "0"},
        {FormatNumberSuffix(999, 1), "999"},
        {FormatNumberSuffix(1500, 1), "1.5K"},
        {FormatNumberSuffix(2'500'000, 0), "2M"},
        {FormatNumberSuffix(INT64_MAX, 0), "9223Q"}};
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    // A blank base gives no result, even though there is a segment to join.
    EXPECT_FALSE(Utils::JoinUriSegments(" ", {"a"}));
    EXPECT_TRUE(HasUrlPrefix("HTTPS://host"));
    EXPECT_FALSE(HasUrlPrefix("ftp://host"));
}

TEST(TextHelpers, VectorsReadBackInAnyLocale) {
    // German writes a decimal comma, which is also the separator inside a vector's text; 1234,5
    // would read back as two numbers.
    StringTables::Shipped().SelectedLocale = "de-DE";
    const Vector3 vector(1234.5f, -2000, 0);
    EXPECT_EQ(Utils::Vector3ToString(vector, true), "1234.5,-2000,0");
    EXPECT_EQ(Utils::ReadVector3(Utils::Vector3ToString(vector)), vector);
    EXPECT_EQ(Utils::ReadVector2(Utils::WriteVector2(vector.XY())), vector.XY());
    // The two readers treat bad text differently: ReadVector3 falls back to zero, while
    // ReadVector2 throws.
    EXPECT_EQ(Utils::ReadVector3("1,x"), Vector3::Zero);
    EXPECT_THROW(Utils::ReadVector2("1,x"), FormatException);
    EXPECT_THROW(Utils::StringToIntArray("1,,2"), FormatException);
    // Display text does follow the locale; the same call gives 1.5K in the test above.
    EXPECT_EQ(FormatNumberSuffix(1500, 1), "1,5K");
}

TEST(CollectionHelpers, StepThroughAList) {
    struct Case {
        std::vector<int> List;
        int Current;
        bool Loop;
        int Next;
        int Previous;
    };
    // A result of 0 stands for no neighbour. A current value of 0 counts as nothing chosen yet and
    // gives the first entry both ways, whereas 9, which is not in the list, gives 0. A single
    // entry is its own neighbour even without looping.
    const Case cases[] = {{{1, 2, 3}, 3, false, 0, 2}, {{1, 2, 3}, 3, true, 1, 2}, {{1, 2, 3}, 1, true, 2, 3},
                          {{1, 2, 3}, 1, false, 2, 0}, {{1, 2, 3}, 0, true, 1, 1}, {{1, 2, 3}, 9, true, 0, 0},
                          {{4}, 4, false, 4, 4},       {{}, 0, true, 0, 0}};
    for (const Case& step : cases) {
        EXPECT_EQ(GetNextLoop(step.List, step.Current, step.Loop), step.Next);
        EXPECT_EQ(GetPreviousLoop(step.List, step.Current, step.Loop), step.Previous);
    }
}

TEST(CollectionHelpers, GroupMergeParseAndDraw) {
    // The key is the tens digit. Keys 2 and 1 occur twice and come out grouped in order of first
    // appearance; 35 is alone under key 3 and is left out.
    EXPECT_THAT(Duplicates(std::vector{21, 12, 35, 22, 11}, [](int n) { return n / 10; }), ElementsAre(21, 22, 12, 11));
    const auto merged = DictionaryExtensions::Merge(OrderedMap<char, int>{{'a', 1}, {'b', 2}}, {{'b', 3}});
    EXPECT_THAT(merged, ElementsAre(std::pair('a', 1), std::pair('b', 3)));
    // Parsing ignores case and accepts numbers and comma lists; unknown text becomes 0, which is
    // None.
    const std::pair<const char*, int> shades[] = {{"dARK", 2}, {"1", 1}, {"light, dark", 3}, {"other", 0}};
    for (const auto& [text, value] : shades) EXPECT_EQ(static_cast<int>(Utils::TryParseEnum<Shade>(text)), value);
    EXPECT_TRUE(EnumFromNumber<Shade>(static_cast<int>(EnumExtensions::RandomEnum<Shade>())));

    Random::Seed(1);
    int middles = 0;
    // The middle entry is the 1, so the sum counts how often it is drawn. It is expected in half
    // the draws, not a third, as if a position between 0 and 2 were rounded and the ends got half
    // a share.
    for (int draw = 0; draw < 1000; ++draw) middles += Utils::RandomFromList(std::vector{0, 1, 0});
    EXPECT_NEAR(middles, 500, 60);
}

TEST(Node, IsNavigatedInEveryDirectionAndRefusesCycles) {
    using NodeExtensions::Values;
    const auto root = std::make_shared<Node<int>>(1);
    const auto left = root->AddFirstChild(2);
    const auto right = left->AddLastSibling(3);
    const auto leaf = left->Add(4);
    // Add returns the new node, so 6 goes in front of 5 below node 3. The tree is now 1 with
    // children 2 and 3, 2 with child 4, and 3 with children 6 and 5.
    right->Add(5)->AddFirstSibling(6);
    // All covers the whole tree even when called on a leaf, parents before their children.
    EXPECT_THAT(Values(leaf->All()), ElementsAre(1, 2, 4, 3, 6, 5));
    EXPECT_THAT(Values(leaf->Ancestors()), ElementsAre(2, 1));
    // SameLevel crosses to other parents and leaves out the node itself.
    EXPECT_THAT(Values(leaf->SameLevel()), ElementsAre(6, 5));
    EXPECT_THAT(Values(left->Siblings()), ElementsAre(3));

    // The root has children at 0 and 1, so even the position just past the last one is refused.
    EXPECT_THAT([&] { root->Add(7, 2); }, ThrowsMessage<ArgumentException>(HasSubstr("The index (2)")));
    EXPECT_THAT([&] { leaf->Add(left); }, ThrowsMessage<ArgumentException>(HasSubstr("not a root node")));
    // The root has no parent and so gets past the check that stopped left, but placing it under
    // its own descendant would close a cycle.
    EXPECT_THAT([&] { leaf->Add(root); }, ThrowsMessage<ArgumentException>(HasSubstr("is the rootnode")));
    EXPECT_THROW(root->AddLastSibling(7), NullReferenceException);
    EXPECT_THROW(root->Disconnect(), InvalidOperationException);
    left->Disconnect();
    EXPECT_EQ(leaf->Root(), left);
    // Iterating a node gives its direct children, so 6 and 5 do not appear.
    EXPECT_THAT(Values(*root), ElementsAre(3));
}

TEST(DoubleLinkedListNode, ListsWhatLiesBetweenHeadAndTail) {
    DoubleLinkedListNode<int> head(nullptr, nullptr, 0);
    DoubleLinkedListNode<int> tail(&head, nullptr, 9);
    DoubleLinkedListNode<int> second(&head, &tail, 2);
    // Never read again: constructing it links it in between head and second, which is what the
    // list below relies on.
    const DoubleLinkedListNode<int> first(&head, &second, 1);
    EXPECT_THAT(head.ToStandardList(), ElementsAre(1, 2));
}

TEST(EventChannel, ReachesEnabledListenersOnceInTheOrderOfEnabling) {
    const auto channel = Make<ScriptableObjectEventVoid>();
    std::vector<int> heard;
    const auto listen = [&](int id) {
        auto* listener = SceneObject::Create()->AddComponent<ScriptableObjectEventListenerVoid>(channel);
        // The id is captured by value because the parameter is gone when the event is raised.
        listener->Responses() += [&heard, id] { heard.push_back(id); };
        return listener;
    };
    auto* first = listen(1);
    listen(2);
    listen(3)->DestroyImmediate();
    first->SetEnabled(false);
    channel->Raise();
    // Enabling again puts the listener at the end. The first raise reaches 2 alone, the second
    // reaches 2 and then 1.
    first->SetEnabled(true);
    channel->Raise();
    EXPECT_THAT(heard, ElementsAre(2, 2, 1));
}

} // namespace
} // namespace QudaPlatform
