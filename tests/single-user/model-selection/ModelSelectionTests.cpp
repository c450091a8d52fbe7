/*
 * Drives the model selection screen with taps and checks its cards, the popups it asks for and the
 * results it reports. A shelf holds the progress of some models and hands out entries whose
 * callbacks read and reset it, so a test can see afterwards what was deleted. The fixture opens
 * the screen inside a services host. Tests that follow events collect them from that host before
 * the tap that should cause them, and then let time run, because a pick is reported after a delay.
 * The last test covers the layout helper on its own, without a screen.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "engine/device/Device.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/widgets/ScrollView.h"
#include "single-user/model-selection/IModelSelectionControl.h"
#include "single-user/model-selection/ModelSelectionEntry.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/components/ProgressBar.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Each state has its own colour, so a test can tell from a card's button colour whether the card
// is at rest or selected.
constexpr ModelSelectionColors COLORS{.BackgroundColor = Color::Blue,
                                      .EntryBackgroundColor = Color::White,
                                      .EntrySelectedColor = Color::Yellow,
                                      .EntryPressedColor = Color::Gray};

struct Shelf {
    /// The progress of each model, which a reset sets to 0.
    std::vector<float> Progress;
    // Identifiers in the order in which their delete callbacks ran. A model with progress 0 is
    // listed too if its callback was called.
    std::vector<std::string> Deleted;

    // The callbacks point back at this shelf and hold no copy of the progress, so a reset through
    // an entry shows in Progress and Deleted at once. Identifiers follow the position: the third
    // value belongs to "model-2".
    std::vector<ModelSelectionEntryInfo> Entries() {
        std::vector<ModelSelectionEntryInfo> entries;
        for (std::size_t index = 0; index < Progress.size(); ++index) {
            const std::string identifier = "model-" + std::to_string(index);
            entries.push_back({.Identifier = identifier,
                               .Image = Make<Texture2D>(4, 3),
                               .DebugLabel = identifier,
                               .GetProgress = [this, index] { return Progress[index]; },
                               .DeleteProgress =
                                   [this, index, identifier] {
                                       Progress[index] = 0;
                                       Deleted.push_back(identifier);
                                   }});
        }
        return entries;
    }
};

struct ModelSelection : GraphicsTest {
    // Each call creates one more control in the same host and does not close an earlier one.
    // Collected events therefore run on across several calls within a test.
    Ref<IModelSelectionControl> Open(std::vector<ModelSelectionEntryInfo> entries, ShowOptions options = {}) {
        const auto selection = Host->Create<IModelSelectionControl>(ModelSelectionOptions{COLORS, std::move(entries)});
        selection->ShowModelSelection(std::move(options));
        return selection;
    }
    // Searches the whole host and not a single selection, so a test that has opened a second
    // selection takes the last card to reach the newest one.
    std::vector<ModelSelectionEntry*> Cards() const {
        return Host->Root->GetComponentsInChildren<ModelSelectionEntry>();
    }
    // The part has to exist below the card, as the result of the search is used without a check. A
    // part under an inactive parent counts as not shown.
    static bool Shows(const ModelSelectionEntry* card, const char* part) {
        return card->GetTransform()->FindDescendant(part)->GetSceneObject()->ActiveInHierarchy();
    }
    ScrollView* Scroll() const { return Host->Root->GetComponentInChildren<ScrollView>(); }
    float Middle() const { return ScreenCenterOf(Scroll()).x; }

    Ref<ServicesHost> Host = Make<ServicesHost>();
};

TEST_F(ModelSelection, ShowsProgressOrATickOnEachCardAndTheHomeButtonAtStartUp) {
    Shelf shelf{{0, 0.4f, 1}};
    bool shown = false;
    Open(shelf.Entries(), {.OnComplete = [&] { shown = true; }});
    RunFor(2s);
    EXPECT_TRUE(shown);
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    // Progress 0 shows neither part, 0.4 shows the bar and 1 swaps the bar for the tick.
    EXPECT_THAT(Map(cards, [](auto* card) { return Shows(card, "Progress"); }), ElementsAre(false, true, false));
    EXPECT_THAT(Map(cards, [](auto* card) { return Shows(card, "Completed"); }), ElementsAre(false, false, true));
    EXPECT_FLOAT_EQ(cards[1]->GetComponentInChildren<ProgressBar>()->GetProgress(), 0.4f);
    // The cards carry no text, and their covers keep their shape.
    EXPECT_FALSE(cards[0]->GetTransform()->FindDescendant("Label"));
    EXPECT_TRUE(FindTappable("SelectionHomeButton"));
    EXPECT_FALSE(FindTappable("SelectionCloseButton"));
    // Three cards fit, so they stand in the middle and do not scroll.
    EXPECT_FALSE(Scroll()->Enabled());
    // With three cards the second is the middle one, so its centre has to match that of the scroll
    // view.
    EXPECT_NEAR(ScreenCenterOf(cards[1]).x, Middle(), 1);
    EXPECT_GT(Count(Host->Root->FindDescendant("Decorations")->Children()), 0);
}

// The pick, model-2, is finished, yet the popup comes because model-1 stands at 0.4 and would lose
// its progress. The popup is answered twice by calling its callbacks directly: first to keep the
// progress, then to start over.
TEST_F(ModelSelection, AsksToResetWhenAnotherModelIsBegunAndResetsThemAll) {
    Shelf shelf{{0, 0.4f, 1}};
    Open(shelf.Entries(), {.CloseButton = true});
    RunFor(2s);
    EXPECT_TRUE(FindTappable("SelectionCloseButton"));
    EXPECT_FALSE(FindTappable("SelectionHomeButton"));
    const auto popups = Host->Collect<PopupEventArgument>();
    const auto results = Host->Collect<ModelSelectionEventArgument>();

    Tap(Cards()[2]);
    ASSERT_EQ(popups->size(), 1u);
    EXPECT_EQ(popups->at(0).PopupArguments.PopupName, "ModelSelectionResetProgress");
    EXPECT_TRUE(popups->at(0).PopupArguments.OnSecondaryButtonClicked) << "a way back beside Start over";
    // Keeping the progress takes the pick back and lets the child choose again.
    popups->at(0).PopupArguments.OnCloseButtonClicked();
    RunFor(1s);
    // The card has to drop its selected colour again, otherwise it would look picked although no
    // result was sent.
    EXPECT_EQ(Cards()[2]->Button()->CurrentState().Color, COLORS.EntryBackgroundColor);
    EXPECT_TRUE(results->empty());

    Tap(Cards()[2]);
    ASSERT_EQ(popups->size(), 2u);
    popups->at(1).PopupArguments.OnPrimaryButtonClicked();
    EXPECT_TRUE(results->empty()) << "It waits a moment first.";
    RunFor(1s);
    // Starting over also calls the delete callback of model-0, whose progress was 0 already. Only
    // the finished pick is spared here.
    EXPECT_THAT(shelf.Deleted, ElementsAre("model-0", "model-1")) << "the finished pick stays finished";
    ASSERT_EQ(results->size(), 1u);
    EXPECT_TRUE(results->at(0).Result.ModelSelected);
    EXPECT_EQ(results->at(0).Result.SelectedInfo->Identifier, "model-2");
    EXPECT_EQ(Cards()[2]->Button()->CurrentState().Color, COLORS.EntrySelectedColor);
    EXPECT_EQ(Count(Host->TrackedData("button_click")), 2);
}

// Nothing here lies between 0 and 1: model-1 is finished and model-2 is not begun. Picking model-0
// puts no half-built model at risk, so the result comes without a popup.
TEST_F(ModelSelection, FinishedModelsAreNeitherAskedAboutNorDeleted) {
    Shelf shelf{{1, 1, 0}};
    Open(shelf.Entries());
    RunFor(2s);
    const auto popups = Host->Collect<PopupEventArgument>();
    const auto results = Host->Collect<ModelSelectionEventArgument>();
    Tap(Cards()[0]);
    RunFor(1s);
    EXPECT_TRUE(popups->empty());
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ(results->at(0).Result.SelectedInfo->Identifier, "model-0");
    EXPECT_TRUE(shelf.Deleted.empty());
}

// The one model in progress, at 0.5, is the pick itself, so there is nothing to ask about and its
// progress stays.
TEST_F(ModelSelection, PicksAtOnceWhenOnlyThePickedModelIsBegunAndReportsLeaving) {
    Shelf shelf{{0.5f, 0}};
    Open(shelf.Entries());
    RunFor(2s);
    const auto results = Host->Collect<ModelSelectionEventArgument>();
    Tap(Cards()[0]);
    RunFor(1s);
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ(results->at(0).Result.SelectedInfo->Identifier, "model-0");
    EXPECT_TRUE(shelf.Deleted.empty());

    // Entries of an up-front choice have no progress at all.
    auto choices = Shelf{{0, 0}}.Entries();
    // Both callbacks become empty functions, so the screen has to work with entries that can
    // neither report nor delete progress.
    for (auto& choice : choices) choice.GetProgress = {}, choice.DeleteProgress = {};
    Open(choices);
    RunFor(2s);
    Tap(Cards().back());
    RunFor(1s);
    EXPECT_EQ(results->size(), 2u);
    Open(Shelf{{0}}.Entries(), {.Immediate = true});
    Tap("SelectionHomeButton");
    // Leaving by the home button is reported through the same event as a pick, but with no model
    // selected and no entry attached.
    EXPECT_FALSE(results->back().Result.ModelSelected);
    EXPECT_FALSE(results->back().Result.SelectedInfo);
}

TEST_F(ModelSelection, APickGivesUpNeitherWhatItNeedsNorAnythingForAShutModel) {
    // The first model opens the other two; it is built, and the second is begun.
    Shelf shelf{{1, 0.5f, 0}};
    // The lock callback reads this variable by reference, so its value counts at the moment of the
    // call and not when the entries were made.
    bool isShut = true;
    const auto entries = [&] {
        auto entries = shelf.Entries();
        // Both later models name model-0 as the one that opens them, which protects its progress
        // when one of them is picked.
        for (auto* entry : {&entries[1], &entries[2]}) entry->OpenedBy = {"model-0"};
        entries[2].IsLocked = [&] { return isShut; };
        return entries;
    };
    Open(entries());
    RunFor(2s);
    const auto popups = Host->Collect<PopupEventArgument>();
    const auto results = Host->Collect<ModelSelectionEventArgument>();

    // Deleting progress would not open a shut model: it is reported at once, and nothing is lost.
    Tap(Cards()[2]);
    RunFor(1s);
    EXPECT_TRUE(popups->empty());
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ(results->at(0).Result.SelectedInfo->Identifier, "model-2");
    EXPECT_TRUE(shelf.Deleted.empty());

    // The same pick now meets an open model. Model-1 at 0.5 is in its way, so this time the popup
    // comes.
    isShut = false;
    Open(entries());
    RunFor(2s);
    Tap(Cards().back());
    ASSERT_EQ(popups->size(), 1u);
    popups->at(0).PopupArguments.OnPrimaryButtonClicked();
    RunFor(1s);
    // Unlike a finished pick, the unfinished pick is reset along with model-1. Model-0 is left
    // alone because the pick names it in OpenedBy.
    EXPECT_THAT(shelf.Deleted, ElementsAre("model-1", "model-2")) << "the built model that opens it stays";
    EXPECT_EQ(results->back().Result.SelectedInfo->Identifier, "model-2");
}

TEST_F(ModelSelection, AnOverflowingCarouselHintsThatItScrolls) {
    Open(Shelf{std::vector<float>(9, 0)}.Entries());
    // Short enough to catch the hint while the carousel is still scrolled away from its start. Two
    // seconds later it has to be back at 0.
    RunFor(0.6s);
    ASSERT_TRUE(Scroll()->Enabled());
    EXPECT_GT(Scroll()->HorizontalNormalizedPosition(), 0.1f);
    RunFor(2s);
    EXPECT_NEAR(Scroll()->HorizontalNormalizedPosition(), 0, 0.001f);
}

TEST_F(ModelSelection, AnOverflowingCarouselCentresTheBegunModel) {
    std::vector<float> progress(9, 0);
    // Card 4 of nine has four neighbours on either side, so it can stand in the middle without the
    // carousel running past an end.
    progress[4] = 0.5f;
    Open(Shelf{progress}.Entries(), {.Immediate = true});
    EXPECT_NEAR(ScreenCenterOf(Cards()[4]).x, Middle(), 2);
}

TEST_F(ModelSelection, FadesOrSlidesAwayAndFliesItsCardsIntoATarget) {
    const auto selection = Open(Shelf{{0, 0}}.Entries(), {.Immediate = true});
    auto* target = Kit::Node("Target").Size(10).At(Align::TopRight).Build<RectTransform>(Host->Root);
    bool landed = false;
    selection->AnimateEntriesToTarget(target, [&] { landed = true; });
    RunFor(1s);
    EXPECT_TRUE(landed);
    // The cards shrink to nothing on their way, so after landing the first one has scale zero.
    EXPECT_EQ(Cards()[0]->GetTransform()->LocalScale(), Vector3::Zero);

    for (const bool fade : {true, false}) {
        const auto other = Open(Shelf{{0}}.Entries(), {.Immediate = true});
        bool hidden = false;
        // With Immediate set, the callback has to run before Hide returns, whether the background
        // fades or not; no time passes before the check.
        other->Hide([&] { hidden = true; }, {.FadeBackground = fade, .Immediate = true});
        EXPECT_TRUE(hidden);
    }
}

TEST(ModelMenuLayoutUtil, SpreadsPointsApartAndIntoTheCorners) {
    EXPECT_EQ(ModelMenuLayoutUtil::GeneratePointsInRect({0, 0, 30, 30}, 5).size(), 1u);
    const Rect area(-500, -300, 1000, 600);
    // Two points for each of the four corners make eight, ordered corner by corner.
    const auto points = ModelMenuLayoutUtil::GeneratePointsInQuadrants(2, area, 0.25f);
    ASSERT_EQ(points.size(), 8u);
    // A quarter of 1000 by 600 is 250 by 150. The right corners start at 500 - 250 = 250 and the
    // upper ones at 300 - 150 = 150. Points 0 and 1 belong to the first rectangle, 2 and 3 to the
    // second, hence the index divided by two below.
    const Rect corners[] = {{-500, -300, 250, 150}, {250, -300, 250, 150}, {-500, 150, 250, 150}, {250, 150, 250, 150}};
    for (std::size_t index = 0; index < points.size(); ++index)
        EXPECT_TRUE(corners[index / 2].Contains(points[index])) << points[index];
}

} // namespace
} // namespace QudaPlatform
