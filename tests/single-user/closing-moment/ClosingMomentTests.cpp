/*
 * Drives the closing-moment panel, the statistics view and the sub-model selection through taps
 * and swipes, and judges them by the cards on show, the texts, the events and the pixels drawn.
 * The HubOverlay tests build a host for a phone or a tablet, open a control with chosen options
 * and let time run before they look. Whatever a tap should raise is collected before the tap,
 * because the lists are read right after it. The plain tests at the end cover the equality of
 * options, the first tap winning and the scrolling of a carousel.
 */
#include "content/product/SubModelInfo.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/login/TavoAuthHandler.h"
#include "single-user/closing-moment/IHoYMClosingMomentControl.h"
#include "single-user/closing-moment/StatisticsCard.h"
#include "single-user/model-selection/ISubModelSelectionControl.h"
#include "single-user/statistics/StatisticsTexts.h"
#include "single-user/survey/NetPromoterScoreController.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsSupersetOf;

// 90061 seconds are 25 hours, 1 minute and 1 second, hence 25:01:01 on the card and the singular
// Minute in the statistics view. The height of 1 reads as 1.0 metre, or as 3.3 feet in en-US. 3100
// bricks over some 1501 minutes come to about 2 a minute.
constexpr StatisticsData FIGURES{.TimeSpent = 90061, .StepsCount = 42, .BricksHeight = 1, .BricksCount = 3100};

// The cover is a single pixel of the given colour, so counting that colour in a picture of the
// screen tells whether this model's cover is drawn.
ModelSelectionEntryInfo Model(std::string identifier, Color color) {
    const auto cover = Make<Texture2D>(1, 1);
    cover->SetPixel(0, 0, color);
    cover->Apply();
    return {std::move(identifier), cover};
}

/// The parameter says whether the device is a tablet.
struct HubOverlay : GraphicsTest, testing::WithParamInterface<bool> {
    // The tablet is described before the host is made, so that the host and all it creates find
    // the device already in place. A phone run leaves the device as it is.
    static Ref<ServicesHost> MakeHost() {
        if (GetParam()) Device::Describe(Device::SimulatedTablet());
        return Make<ServicesHost>();
    }

    // Overwrites FranchiseManager and StatisticsData in the caller's options, so a test cannot
    // choose these two itself. The second that runs after showing gives the opening animation time
    // before anything is inspected.
    Ref<IHoYMClosingMomentControl> Open(CreateHoYMClosingMomentOptions options) {
        options.FranchiseManager = Host->Themes;
        options.StatisticsData = [] { return FIGURES; };
        const auto panel = Host->Create<IHoYMClosingMomentControl>(options);
        panel->ShowAnimatedNoVideoClosingMoment();
        RunFor(1s);
        return panel;
    }

    // Lists the active cards in child order, so ElementsAre checks their order as well as their
    // choice. Something named Cards must be in the scene, so call it after Open.
    std::vector<std::string> Cards() const {
        const auto active = Filter(Host->Root->FindDescendant("Cards")->Children(),
                                   [](Transform* card) { return card->GetSceneObject()->ActiveSelf(); });
        return Map(active, &Transform::ObjectName);
    }
    std::vector<std::string> Texts() const { return Map(Host->Root->GetComponentsInChildren<Text>(), &Text::GetText); }

    // The suffix keeps the phone run and the tablet run of one test from writing to the same
    // picture name.
    Bitmap Look(const std::string& name) const {
        const Bitmap picture = Display::Capture();
        SavePicture(picture, name + (GetParam() ? "-tablet" : "-phone"));
        return picture;
    }

    Ref<ServicesHost> Host = MakeHost();
};

// Bool yields false and true, so each HubOverlay test runs once as a phone and once as a tablet.
INSTANTIATE_TEST_SUITE_P(, HubOverlay, testing::Bool());

TEST_P(HubOverlay, TheClosingMomentShowsTheCardsThatApplyAndReopensFromItsHandle) {
    const std::vector models{Model("duck", Color::Red), Model("turtle", Color::Green)};
    const auto panel = Open({.IsLoginRequired = true,
                             .IsSubModelCompleted = true,
                             .VideoUrl = "end.mp4",
                             .ModelSelectionEntryInfos = models,
                             .SelectedModelSelectionEntryInfo = models[1]});
    // While a login is required the login card stands where the statistics card appears after a
    // successful login. The same row is read again further down with only that card changed.
    EXPECT_THAT(Cards(), ElementsAre("ModelMenuCard", "LoginCard", "VideoCard"));
    // The second model is the selected one, so its green cover must fill more than 1000 pixels
    // although the texture holds just one.
    EXPECT_GT(CountPixels(Look("closing-moment"), Color::Green), 1000);
    const auto videos = Host->Collect<PlayVideoEventArgument>();
    Tap("VideoCard");
    EXPECT_EQ(videos->at(0).Configuration.ContentPath, "end.mp4");
    Tap("LoginCard");
    EXPECT_EQ(Host->EventNames.back(), "LoginClickedEventArgument");
    panel->HandleLoginResult({.success = true});
    EXPECT_THAT(Cards(), ElementsAre("ModelMenuCard", "StatisticsCard", "VideoCard"));
    EXPECT_THAT(Texts(), IsSupersetOf({"25:01:01", "1.0 metre", "42 steps"}));

    // Collecting starts here, after the panel has opened, so that first opening is not in the
    // list. The back button then gives false, the handle true and the close button false.
    const auto toggles = Host->Collect<HoYMClosingMomentToggleArgument>();
    Tap("ClosingMomentBack");
    RunFor(2s);
    EXPECT_FALSE(FindTappable("VideoCard"));
    Tap("ModelMenuHandle");
    RunFor(1s);
    Look("closing-moment-reopened");
    Tap("ClosingMomentClose");
    RunFor(1s);
    EXPECT_TRUE(FindTappable("ModelMenuHandle"));
    EXPECT_THAT(Map(*toggles, &HoYMClosingMomentToggleArgument::Opened), ElementsAre(false, true, false));
}

TEST_P(HubOverlay, AFullRowOfCardsStaysOnTheScreenAndClearOfItsButtons) {
    const auto store = Make<SkuProgressController>(Make<SkuInfo>("900103"), "ada", Host->Persistence);
    const auto survey =
        Make<NetPromoterScoreController>(store, "Toy Box", "2.0", "en", NpsConfiguration{.NpsEnabled = true});
    const std::vector models{Model("duck", Color::Red), Model("turtle", Color::Green)};
    Open({.NpsConfiguration = survey,
          .SkuProgressController = store,
          .IsLoginRequired = true,
          .IsSubModelCompleted = true,
          .VideoUrl = "end.mp4",
          .SoahVideoUrl = "start.mp4",
          .ModelSelectionEntryInfos = models,
          .SelectedModelSelectionEntryInfo = models[1]});
    RunFor(1s);
    Look("closing-moment-full");
    // This asserts instead of expecting, because the geometry below looks up every card by name
    // and would mean little with a wrong row.
    ASSERT_THAT(Cards(), ElementsAre("ModelMenuCard", "LoginCard", "VideoCard", "SoahVideoCard", "SurveyCard"));

    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    std::vector<std::pair<std::string, Rect>> placed;
    for (const std::string& name : Cards()) placed.emplace_back(name, ScreenRectOf(FindTappable(name)));
    for (const char* name : {"ClosingMomentBack", "ClosingMomentHome"})
        placed.emplace_back(name, ScreenRectOf(FindTappable(name)));
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, rect] = placed[i];
        // Clipping a rectangle to the screen leaves it unchanged only if it lies wholly inside.
        EXPECT_EQ(Rect::Intersection(rect, screen), rect) << name << " at " << rect;
        // Starting at i + 1 compares each pair once and no rectangle with itself. Shrinking one of
        // the two by a unit lets neighbours share an edge without counting as an overlap.
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(rect.Expanded(-1).Overlaps(placed[j].second)) << name << " meets " << placed[j].first;
    }
}

TEST_P(HubOverlay, AnAnsweredSurveyGoesForGoodAndTakesAnEmptyPanelWithIt) {
    // The store writes to the host's persistence, which is what the reload at the end reads back.
    const auto store = Make<SkuProgressController>(Make<SkuInfo>("900103"), "ada", Host->Persistence);
    const auto survey =
        Make<NetPromoterScoreController>(store, "Toy Box", "2.0", "de", NpsConfiguration{.NpsEnabled = true});
    // The ampersand and the equals sign in the model id put the escaping to the test. Left as they
    // are they would add a second lang parameter; as %26 and %3D they stay inside subModelId.
    Host->Tracking->SetContext(std::make_shared<ProductTrackingContext>("900103", "Cat&lang=x"));
    Host->Tracking->SetContext(std::make_shared<AbGroupTrackingContext>("A", "", "door"));
    const auto requests = Host->Collect<OpenUrlEventArgument>();
    const auto panel = Open({.NpsConfiguration = survey, .SkuProgressController = store});

    Tap("SurveyCard");
    EXPECT_THAT(requests->at(0).Url,
                testing::EndsWith("/?tavoproduct&sku=900103&subModelId=Cat%26lang%3Dx&revision=&builderexperience="
                                  "&drommar=1&parentapp=Toy%20Box&appVersion=2.0&lang=de&ABTestArray=door-A"));
    // An answer of false keeps the card. True removes it, and as it was the only card the panel
    // closes too, so the toggle event follows the survey's own. Clearing the names in between
    // keeps earlier events out of the exact list.
    requests->at(0).Callback(false);
    EXPECT_TRUE(panel->HasAnyCards());
    Host->EventNames.clear();
    requests->at(0).Callback(true);
    EXPECT_THAT(Host->EventNames, ElementsAre("CloseNpsEventArgument", "HoYMClosingMomentToggleArgument"));
    // Loading again replaces what is in memory, so the last check holds only if the answer was
    // saved.
    store->Load();
    EXPECT_FALSE(survey->CanAddNpsElement());
}

TEST_P(HubOverlay, StatisticsShowFourCardsThatSnapWithTheirDots) {
    // The locale is set before the control is created and shown, since the expected texts depend
    // on it, such as feet in place of metres.
    Host->Factory->LocalizationService->SetCurrentLocale("en-US");
    Host->Create<IStatisticsControl>(StatisticsOptions{.StatisticsData = FIGURES})->Show();
    RunFor(1s);
    EXPECT_THAT(Texts(), IsSupersetOf({"25", "Hours", "Minute", "42 steps", "2 bricks", "3.3 feet"}));
    Look("statistics");
    // The close button stands clear of the cards, the neighbours that peek in beside the middle one too.
    const auto cardsUnderClose = [&] {
        // Both lookups are repeated on every call, so the count is right before the swipe and
        // after it.
        const Rect close = ScreenRectOf(FindTappable("CloseStatistics"));
        const Transform* cards = Host->Root->FindDescendant("Cards");
        int count = 0;
        for (int card = 0; card < cards->ChildCount(); ++card)
            count += ScreenRectOf(cards->GetChild(card)).Overlaps(close);
        return count;
    };
    EXPECT_EQ(cardsUnderClose(), 0);

    const Vector2 middle(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
    // A swipe of 600 pixels to the left. The finger then rests for half a second, so the cards are
    // let go at a standstill and not in a flick.
    Press(middle + Vector2(300, 0));
    MoveTo(middle - Vector2(300, 0));
    RunFor(0.5s);
    Release();
    RunFor(1s);
    EXPECT_NEAR(ScreenCenterOf(Host->Root->FindDescendant("Cards")->GetChild(1)).x, middle.x, 1);
    EXPECT_EQ(Host->Root->FindDescendant("Pagination")->GetChild(1)->GetChild(0)->LocalScale(), Vector3::One);
    EXPECT_EQ(cardsUnderClose(), 0);
    Tap("CloseStatistics");
    EXPECT_THAT(Host->EventNames, ElementsAre("StatisticsCloseArgument"));
}

TEST(ClosingMomentOptions, AreEqualWhenTheyWouldGiveTheSamePanel) {
    const CreateHoYMClosingMomentOptions plain{.ModelSelectionEntryInfos = {{Model("duck", Color::Red)}}};
    auto other = plain;
    // A different callback and a different cover still compare equal, whereas the number of
    // entries counts, as clearing the list shows.
    other.StatisticsData = [] { return FIGURES; };
    other.ModelSelectionEntryInfos = {{Model("duck", Color::Blue)}};
    EXPECT_EQ(plain, other);
    other.ModelSelectionEntryInfos->clear();
    EXPECT_NE(plain, other);
    // Plain division would give 30 bricks a minute here, yet 0 is expected, so any change to the
    // rate has to keep this case.
    EXPECT_EQ(StatisticsTexts::BricksPerMinute({.TimeSpent = 240, .BricksCount = 120}), 0);
}

TEST(SubModelSelection, GivesTheFirstSubModelThatIsTapped) {
    const std::vector subModels{Make<SubModelInfo>(), Make<SubModelInfo>()};
    subModels[0]->Name = "Duck";
    subModels[1]->Name = "Turtle";
    const auto host = Make<AgentHost>();
    // The wait begins before the taps and keeps its first answer: the later tap on Duck must not
    // replace Turtle.
    const auto selection = host->Create<ISubModelSelectionControl>()->WaitForSubModelSelection(subModels);
    Tap("Turtle");
    Tap("Duck");
    EXPECT_EQ(selection.Result(), subModels[1]);
}

TEST(StatisticsHoymCardAutoscroll, ScrollsOnlyItemsThatDoNotFitAndNeverDividesByZero) {
    const auto host = Make<AgentHost>();
    // Each item is 300 wide, like the carousel. With none or one the row must stay at 0; three
    // need 900 and must have moved left within the three seconds.
    for (const int items : {0, 1, 3}) {
        std::vector<Ui::Node> row;
        for (int item = 0; item < items; ++item) row.push_back(Ui::Node("Item").Size(300, 80));
        auto* carousel =
            Ui::Node("Carousel")
                .Size(300, 100)
                .Children(
                    {Ui::Node("Items").At(Align::Left).Row().Fit().With<StatisticsHoymCardAutoscroll>().Children(row)})
                .Build<RectTransform>(host->Root);
        carousel->GetComponentInChildren<StatisticsHoymCardAutoscroll>()->Setup({});
        RunFor(3s);
        const float x = RectOf(carousel->GetChild(0))->AnchoredPosition().x;
        // Dividing by a count or width of zero would show up here as NaN or infinity.
        EXPECT_TRUE(std::isfinite(x)) << items;
        if (items == 3)
            EXPECT_LT(x, -1);
        else
            EXPECT_EQ(x, 0) << items;
        carousel->GetSceneObject()->Destroy();
    }
}

} // namespace
} // namespace QudaPlatform
