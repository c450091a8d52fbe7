/*
 * Lays out boxes at known places on the screen and asks the search functions which can be tapped,
 * which are covered, what they say and how much of them shows. Siblings listed later lie over
 * earlier ones, so the order of the children decides what covers what. Sizes and offsets are
 * chosen so that the expected numbers follow from simple sums.
 */
#include "engine/device/Screen.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Selectable.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"

#include <gtest/gtest.h>

namespace Engine::ScreenSearch {
namespace {

/// Takes taps without being one of the engine's controls.
struct CardButton : Component, IPointerClickHandler {
    // Does nothing, since the search looks for the handler and never needs the click itself.
    void OnPointerClick(PointerEventData&) override {}
};

TEST(TappableButtons, AreTheControlsAndClickHandlersThatATouchReaches) {
    using namespace Ui;
    // A box's own edge or corner is set against the screen's, then shifted by the offset. `Edge`
    // therefore sticks out 40 of its 100 units on the right, while `Beside`, shifted by 200,
    // starts 100 past the border. `Label` is in plain view but has no handler.
    Node()
        .Screen()
        .Children({
            Box("Plain", Color::Gray).At(Align::Left).Size(100).With<Button>(),
            Box("Card", Color::Red).At(Align::Right).Size(100).With<CardButton>(),
            Box("Card", Color::Red).At(Align::Center).Size(100).With<CardButton>(),
            Box("Label", Color::Blue).At(Align::Top).Size(100),
            Box("Hidden", Color::Red).At(Align::Bottom).Size(100).With<CardButton>(),
            Box("Cover", Color::Black).At(Align::Bottom).Size(120),
            Box("Edge", Color::Gray).At(Align::TopRight, {40, 0}).Size(100).With<Button>(),
            Box("Beside", Color::Gray).At(Align::TopRight, {200, 0}).Size(100).With<Button>(),
            Box("Below", Color::Gray).At(Align::BottomLeft, {0, -200}).Size(100).With<Button>(),
        })
        .Build();
    // The names list `Card` once, while the buttons themselves count both: three names, four
    // buttons.
    EXPECT_EQ(TappableButtonNames(), (std::vector<std::string>{"Plain", "Card", "Edge"}));
    EXPECT_EQ(TappableButtons().size(), 4u) << "both cards, though they share a name";
    for (const char* name : {"Plain", "Card", "Edge"}) EXPECT_NE(FindTappable(name), nullptr) << name;
    EXPECT_EQ(FindTappable("Hidden"), nullptr) << "it lies under the cover";
    for (const char* name : {"Beside", "Below"}) EXPECT_EQ(FindTappable(name), nullptr) << name << " is off the screen";
    // A finger touches the edge's button on what of it the screen shows.
    const std::optional<Vector2> edge = TouchPointOf(FindTappable("Edge"));
    ASSERT_TRUE(edge);
    // 60 units of `Edge` remain on the screen, and their middle lies 30 from the right border. The
    // box's own middle would be only 10 from it.
    EXPECT_NEAR(edge->x, float(Screen::Width()) - 30, 1);
}

TEST(KeysButtons, AreUncoveredWhereverTheyStandWhileAFingerReachesOnlyTheScreen) {
    using namespace Ui;
    // `Away` and its cover both lie wholly off the screen, which shows that covering counts there
    // too. `Beside` and `Below` are just as far out of a finger's reach but have nothing over
    // them.
    Node()
        .Screen()
        .Children({
            Box("Shown", Color::Gray).At(Align::Left).Size(100).With<Button>(),
            Box("Hidden", Color::Red).At(Align::Bottom).Size(100).With<Button>(),
            Box("Cover", Color::Black).At(Align::Bottom).Size(120),
            Box("Beside", Color::Gray).At(Align::TopRight, {200, 0}).Size(100).With<Button>(),
            Box("Below", Color::Gray).At(Align::BottomLeft, {0, -200}).Size(100).With<Button>(),
            Box("Away", Color::Gray).At(Align::Right, {400, 0}).Size(100).With<Button>(),
            Box("AwayCover", Color::Black).At(Align::Right, {400, 0}).Size(120),
        })
        .Build();
    // Gives null unless exactly one active object has the name, so a doubled name cannot stand in
    // for the one meant.
    const auto only = [](const char* name) {
        const std::vector<SceneObject*> found = FindActive(name);
        return found.size() == 1 ? found.front() : nullptr;
    };
    // As a panel's close button that slid off the screen with it: a key still presses it, a finger cannot.
    for (const char* name : {"Shown", "Beside", "Below"}) {
        ASSERT_NE(only(name), nullptr) << name;
        EXPECT_TRUE(IsUncovered(only(name))) << name;
        EXPECT_EQ(IsTappable(only(name)), std::string_view(name) == "Shown") << name;
    }
    for (const char* name : {"Hidden", "Away"}) EXPECT_FALSE(IsUncovered(only(name))) << name << " lies under a cover";
    // Null counts as not uncovered, so a failed lookup can be passed straight on.
    EXPECT_FALSE(IsUncovered(nullptr));
}

TEST(Words, AreTheTextsThatAnObjectAndWhatLiesInItShow) {
    using namespace Ui;
    Node()
        .Screen()
        .Children({
            Node("Card").Stretch().Children({
                PlainText("Title", "This party is over"),
                PlainText("Empty", ""),
                PlainText("Hidden", "Not shown").Inactive(),
                Node("Body").Stretch().Children({PlainText("Description", "Host a new one.")}),
            }),
            PlainText("Other", "Elsewhere"),
        })
        .Build();
    // Texts come in the order of the tree, at any depth shown here. The empty one and the inactive
    // one leave no entry, and `Other` lies outside the card.
    EXPECT_EQ(WordsOf("Card"), (std::vector<std::string>{"This party is over", "Host a new one."}));
    // A path with a slash picks the inner object, which leaves out the title beside it.
    EXPECT_EQ(WordsOf("Card/Body"), (std::vector<std::string>{"Host a new one."}));
    // A name that matches nothing gives an empty list.
    EXPECT_TRUE(WordsOf("Nowhere").empty());
}

struct LookingAtPictures : Testing::GraphicsTest {
    // Looks up the one active object of that name. The count is checked with `EXPECT_EQ` because
    // gtest's `ASSERT` macros can't be used in a function that returns a value; an empty `Drawn`
    // then lets the test go on without reading from an empty list.
    static Drawn Look(std::string_view name) {
        const std::vector<SceneObject*> found = FindActive(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? Drawn{} : LookAt(found.front(), true).value_or(Drawn{});
    }
};

// A picture is seen where it is drawn as it would be alone: not where another covers it or lies off the screen. Its
// opacity is its own with the groups around it.
TEST_F(LookingAtPictures, TellWhereAPictureIsAndHowMuchOfItTheScreenShows) {
    using namespace Ui;
    // `Cover` is shifted by 50, so it hides half of the 100 wide `Half`. `Over` spans 10 to 130 on
    // both axes and so hides all of `Under`, which spans 20 to 120.
    Node()
        .Screen()
        .Children({
            Box("Whole", Color::Red).At(Align::TopLeft, {20, -20}).Size(100),
            Box("Half", Color::Red).At(Align::Center).Size(100),
            Box("Cover", Color::Black).At(Align::Center, {50, 0}).Size(100),
            Box("Under", Color::Blue).At(Align::BottomLeft, {20, 20}).Size(100),
            Box("Over", Color::Green).At(Align::BottomLeft, {10, 10}).Size(120),
            Box("Edge", Color::Red).At(Align::Right, {50, 0}).Size(100),
            Node("Faded")
                .At(Align::Top)
                .Size(100)
                .Group()
                .Children({
                    Box("Faint", Color::Red.WithAlpha(0.5f)).Stretch(),
                }),
        })
        .Build();
    // The group's alpha is set after the build, and a frame runs before anything is looked at.
    FindActive("Faded").front()->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    Testing::RunFrames(1);

    const Drawn whole = Look("Whole");
    EXPECT_NEAR(whole.Seen, 1, 0.01f);
    EXPECT_EQ(whole.Opacity, 1);
    EXPECT_NEAR(whole.ScreenRect.XMin(), 20, 1);
    // Screen y grows upwards, so a box 20 below the top border has its upper edge at the height
    // less 20.
    EXPECT_NEAR(whole.ScreenRect.YMax(), float(Screen::Height()) - 20, 1);
    EXPECT_NEAR(whole.ScreenRect.width, 100, 1);
    EXPECT_NEAR(Look("Half").Seen, 0.5f, 0.02f);
    EXPECT_EQ(Look("Under").Seen, 0) << "the other lies over it all";
    // The picture's 0.5 times the group's 0.5 gives 0.25.
    EXPECT_NEAR(Look("Faint").Opacity, 0.25f, 0.001f);
    EXPECT_NEAR(Look("Faint").Seen, 1, 0.01f) << "as faint as it would be alone";
    const Drawn edge = Look("Edge");
    // The rectangle is not cut at the border: it keeps the 50 units that the screen doesn't show.
    EXPECT_NEAR(edge.ScreenRect.XMax(), float(Screen::Width()) + 50, 1) << "half off the screen";
    EXPECT_FALSE(LookAt(nullptr, true));
}

} // namespace
} // namespace Engine::ScreenSearch
