/*
 * Checks a small path language for finding scene objects, in which "/" steps to children, "//"
 * searches at any depth, ".." climbs, and brackets hold an index or a condition. The fixture
 * builds one tree with two objects named Panel and an inactive branch, and the helpers reduce
 * results to names so that matches and their order can be compared. The tests without the fixture
 * need no scene: they cover the messages for malformed paths and the building of paths from simple
 * searches.
 */
#include <gmock/gmock.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Widgets.h"
#include "tools/finder/ObjectFinder.h"

using namespace Engine;
using namespace QudaPlatform;
using testing::ElementsAre;
using testing::IsEmpty;
using By = ObjectFinder::By;

namespace {

// Without a parent the object becomes a root of the scene.
SceneObject* Add(std::string name, SceneObject* parent = nullptr) {
    return SceneObject::Create(std::move(name), parent ? parent->GetTransform() : nullptr);
}

std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) names.push_back(object->Name);
    return names;
}

// With enabled true, objects that are inactive, even if only through an ancestor, are left out.
std::vector<std::string> Find(std::string_view path, bool enabled = true) {
    return Names(ObjectFinder::FindObjects(By::Path, path, enabled));
}

// Catches just the path error, so another kind of exception still fails the test. A path that is
// accepted gives "no error", which then shows up in the failed comparison.
std::string ErrorOf(std::string_view path) {
    try {
        ObjectFinder::FindObjects(By::Path, path);
    } catch (const InvalidPathException& error) {
        return error.what();
    }
    return "no error";
}

/// Menu
///   Panel: a, b, c
///   Hidden (inactive): Deep: TogglePanelButton
/// Panel: p, q, r, s, t
class ObjectFinderTest : public testing::Test {
protected:
    // The order of creation is the order of siblings, which the index and depth-first expectations
    // rely on. Only Hidden itself is switched off; Deep and the button below it are inactive
    // through their parent.
    void SetUp() override {
        Menu = Add("Menu");
        auto* inner = Add("Panel", Menu);
        for (const char* name : {"a", "b", "c"}) Add(name, inner);
        auto* root = Add("Panel");
        for (const char* name : {"p", "q", "r", "s", "t"}) Add(name, root);
        Hidden = Add("Hidden", Menu);
        Add("TogglePanelButton", Add("Deep", Hidden))->AddComponent<Button>();
        Hidden->SetActive(false);
    }

    SceneObject* Menu = nullptr;
    SceneObject* Hidden = nullptr;
};

TEST_F(ObjectFinderTest, FindsByNameAtAnyDepthAndLeavesOutWhatIsInactive) {
    EXPECT_THAT(Find("//TogglePanelButton"), IsEmpty());
    EXPECT_THAT(Find("//TogglePanelButton", false), ElementsAre("TogglePanelButton"));
    // Here the inactive button is found: FindObject called without a flag also looks at inactive
    // objects, unlike the Find helper above. The type argument filters as well, so asking for a
    // Text on the same object gives null.
    EXPECT_NE(ObjectFinder::FindObject<Button>(By::Name, "TogglePanelButton"), nullptr);
    EXPECT_EQ(ObjectFinder::FindObject<Text>(By::Name, "TogglePanelButton"), nullptr);
    // Depth first: the Panel under Menu comes before the root Panel.
    EXPECT_EQ(ObjectFinder::FindObject(By::Name, "Panel")->GetTransform()->Parent(), Menu->GetTransform());
    // A single slash looks at direct children only. "/Panel" is the root Panel, whose children are
    // p to t, so it has no b.
    EXPECT_THAT(Find("/Menu/Panel/b"), ElementsAre("b"));
    EXPECT_THAT(Find("/Panel/b"), IsEmpty());
}

TEST_F(ObjectFinderTest, IndexesCountActiveChildrenFromEitherEnd) {
    // The index is applied to each match on its own: the Panel with a, b, c gives c, and the one
    // with p to t gives t.
    EXPECT_THAT(Find("//Panel[-1]"), ElementsAre("c", "t"));
    // Indexes start at 0, and a plus sign and spaces around the number are accepted.
    EXPECT_THAT(Find("//Panel[ +1 ]"), ElementsAre("b", "q"));
    EXPECT_THAT(Find("//Panel[5]"), IsEmpty());
    // Menu has the children Panel and Hidden. Counting active ones only, the last is Panel; with
    // inactive ones included it is Hidden.
    EXPECT_THAT(Find("/Menu[-1]"), ElementsAre("Panel"));
    EXPECT_THAT(Find("/Menu[-1]", false), ElementsAre("Hidden"));
    // Conditions test the candidate, not what an index picked.
    EXPECT_THAT(Find("//Panel[@Name=Other]"), IsEmpty());
    EXPECT_THAT(Find("//Panel[0][@Name=Panel]"), ElementsAre("a", "p"));
}

TEST_F(ObjectFinderTest, ClimbsToParentsAndBackToTheRoots) {
    EXPECT_THAT(Find("//b/.."), ElementsAre("Panel"));
    // The level above a root is no object, so ending there finds nothing, but the search can go
    // down again from it, as the next path does. Climbing once more is an error.
    EXPECT_THAT(Find("//Menu/.."), IsEmpty());
    EXPECT_THAT(Find("/Menu/../Panel"), ElementsAre("Panel"));
    EXPECT_EQ(ErrorOf("/Menu/../.."), "Cannot select a parent of root object");
}

TEST_F(ObjectFinderTest, MatchesComponentsTextsTagsAndLayers) {
    Add("Label", Menu)->AddComponent<Text>()->SetText("Next step");
    Menu->Tag = "Chrome";
    Layers::SetName(9, "Overlay");
    Add("Layered")->SetLayer(9);

    // A component is matched by its qualified name; the Button search below shows that the bare
    // class name works too.
    EXPECT_THAT(Find("//*[@Component=Engine.Text]"), ElementsAre("Label"));
    EXPECT_THAT(Find("//*[Contains(@Component,Tex)]"), ElementsAre("Label"));
    EXPECT_THAT(Find("//*[@Component=Button]", false), ElementsAre("TogglePanelButton"));
    EXPECT_THAT(Find("//*[Contains(@Text,Next)]"), ElementsAre("Label"));
    // Equality needs the whole text, and the label says "Next step".
    EXPECT_THAT(Find("//*[@Text=Next]"), IsEmpty());
    EXPECT_THAT(Find("//*[@Tag=Chrome]"), ElementsAre("Menu"));
    EXPECT_THAT(Find("//*[@Layer=Overlay]"), ElementsAre("Layered"));
    EXPECT_THAT(Find("//*[Contains(@Layer,Over)]"), ElementsAre("Layered"));
    // An unknown layer name is an empty result and not an error.
    EXPECT_THAT(Find("//*[@Layer=Nowhere]"), IsEmpty());
    // The kinds are numbered from 0 in the order Name, Tag, Layer, Component, Text, so 1 is Tag.
    EXPECT_THAT(Find("//*[@1=Chrome]"), ElementsAre("Menu")) << "a property kind by its number";
}

TEST_F(ObjectFinderTest, EscapesTakeDelimitersAndBracketsLiterally) {
    Add("A/B");
    Add("A[1]");
    Add("Hi!");
    // This name holds both a character that needs an escape and a plain "!". The parser puts "!"
    // in place of an escaped character, as the '!ame' message further down shows, so a real "!"
    // must not be mistaken for that mark.
    Add("x=y!");
    // The C++ literal doubles the backslash; the path itself reads //A\/B.
    EXPECT_THAT(Find("//A\\/B"), ElementsAre("A/B"));
    EXPECT_THAT(Find("//A\\[1\\]"), ElementsAre("A[1]"));
    EXPECT_THAT(Find("//Hi!"), ElementsAre("Hi!"));
    EXPECT_THAT(Find("//*[@Name=x\\=y!]"), ElementsAre("x=y!"));
    EXPECT_THAT(Find("//Hi\\!"), ElementsAre("Hi!"));
}

TEST(ObjectFinderPaths, MalformedPathsSayWhatIsWrong) {
    // Each pair is a path and its full message. Property names are case-sensitive, so "name" is
    // refused where "Name" is known, and an index too large for a 32-bit integer is reported like
    // one that is no number.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "Path must start with delimiter / or //"},
        {"A", "Path must start with delimiter / or //"},
        {"/..A", "Path must start with delimiter / or //"},
        {"//A/", "Path must not end with delimiter / or //"},
        {"//A//", "Path must not end with delimiter / or //"},
        {"//..", "Expected /, // or /..; got //.."},
        {"/A/..B", "Expected /, // or /..; got B"},
        // How the path is cut up is checked before any selector is read.
        {"//[0]//..", "Expected /, // or /..; got //.."},
        {"//[0]/..B", "Expected /, // or /..; got B"},
        {"//A\\", "Final \\ must be escaped. Add another \\ at the end to escape it"},
        {"//[0]", "Expected object name or *. Got `[0]`"},
        {"//A[0", "Condition didn't end with ]. Got `A[0`"},
        {"//A[@Name]", "Expected property selector format `@propertyName=propertyValue` Got @Name"},
        {"//A[Contains(@Name,x]", "Expected property selector format `function(@propertyName,propertyValue)` Got "
                                  "Contains(@Name,x"},
        {"//A[two]", "Expected index as a number got [two]"},
        {"//A[99999999999]", "Expected index as a number got [99999999999]"},
        {"//A[@Colour=red]", "Invalid property type 'Colour'. Expected one of: Name,Tag,Layer,Component,Text"},
        {"//A[@name=red]", "Invalid property type 'name'. Expected one of: Name,Tag,Layer,Component,Text"},
        {"//A[ContainsAll(@Name,x)]", "Invalid function 'ContainsAll'. Expected one of: Contains"},
        {"//A[@\\Name=x]", "Invalid property type '!ame'. Expected one of: Name,Tag,Layer,Component,Text"},
    };
    for (const auto& [path, message] : cases) EXPECT_EQ(ErrorOf(path), message) << path;
}

TEST(ObjectFinderPaths, SimpleSearchesBecomePaths) {
    EXPECT_EQ(ObjectFinderUtils::SetPath(By::Component, "PlatformMainCamera"), "//*[@Component=PlatformMainCamera]");
    // A name becomes a plain path segment, while the other kinds become a condition on "*".
    EXPECT_EQ(ObjectFinderUtils::SetPath(By::Name, "Panel"), "//Panel");
    EXPECT_EQ(ObjectFinderUtils::SetPath(By::Path, "/A/B"), "/A/B");
    EXPECT_EQ(ObjectFinderUtils::SetPathContains(By::Text, "Next"), "//*[Contains(@Text,Next)]");
    // A value outside the enum gives an empty path, which FindObjects would reject for not
    // starting with a delimiter.
    EXPECT_EQ(ObjectFinderUtils::SetPath(static_cast<By>(17), "x"), "");
}

} // namespace
