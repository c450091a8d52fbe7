/*
 * Drives the path selection screen, and some of its cards on their own, over sample products, and
 * checks what a user would see and what the services are told. The fixture builds a host, loads a
 * product into a progress store and a set of options, and opens the screen from those options.
 * Tests change progress records directly, tap objects by name, run simulated time for the
 * animations, and then read the state back from the scene, the store and the collected events.
 * Load must come before anything that uses the store or the options.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Device.h"
#include "engine/graphics/Sprite.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "framework/helpers/TextureHelpers.h"
#include "rendering/TavoRenderPipeline.h"
#include "single-user/cards/ExperienceUtility.h"
#include "single-user/choose-your-path/ChooseYourPathCardStackControl.h"
#include "single-user/choose-your-path/IBuildingStatsControl.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// The real screen over a sample product. Its parameter says whether the device is a tablet.
struct PathChooser : GraphicsTest, testing::WithParamInterface<bool> {
    // Called while the fixture's members are being initialised. The device has to be described
    // first, because the host is created for whatever device is current.
    static Ref<ServicesHost> MakeHost() {
        if (GetParam()) Device::Describe(Device::SimulatedTablet());
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        return Make<ServicesHost>();
    }

    // Any error logged during a test fails it, even when its own checks pass. This runs before the
    // members are destroyed, so errors from their destruction are not covered.
    void TearDown() override { EXPECT_THAT(Log.Errors(), IsEmpty()); }

    // Replaces the options as a whole, so a test must make its own changes to them after this
    // call. The progress locks and the screen work on the same store, which is why a record
    // changed by a test affects both.
    void Load(const std::string& product) {
        Sample.Load(product);
        const Ref<SkuInfo> sku = Sample.Product.Accessor->SkuInfo;
        // Waited for here, so that the cover assets are already present when the first card is
        // made.
        Await(ExperienceUtility::DownloadCardCoverAssets(Sample.Product.Accessor, {}, {}));
        Store = Make<SkuProgressController>(sku, "builder", Host->Persistence);
        Store->Load();
        Options = {.SkuInfo = sku,
                   .AudioManager = Host->Factory->AudioManager,
                   .FranchiseManager = Host->Themes,
                   .SkuProgressController = Store,
                   .PlatformAppSettings = Host->Factory->PlatformAppSettingsController,
                   .ExperienceRootTransform = Host->Root,
                   .EnrichmentAssets = Await(Sample.Product.Accessor->LoadEnrichmentAssets({})),
                   .LanguageLocale = "en-US",
                   .SubModelInfos = sku->SubModels,
                   .ProgressLockImplementation = ProgressLockFactory::Create(sku, sku->SubModels, Store),
                   .NaturalScaleRootCanvas = Host->Root};
        // Only the sample's own sub-model gets building instructions.
        Options.SubModelToBuildingInstructionInfos[Sample.SubModel] = {Sample.Info};
    }

    // Starts a new screen from the current options, after disposing the one before. The three
    // seconds let the opening animations settle, and they also count as time spent on the screen.
    void Open() {
        if (Screen) Screen->Dispose();
        Screen = Host->Create<IChooseYourPathControl>(Options);
        Screen->Show();
        RunFor(3s);
    }

    // Gives a handle to the store's own record, so writing through it changes what the screen
    // reads next. An index out of range throws.
    PathProgress Record(int path, int subModel = 0) const {
        SubModelInfo* model = Options.SubModelInfos.at(subModel);
        return Store->GetPathProgress(model, PathsOf(*model).at(path));
    }

    /// For a card of its own, outside any stack.
    PathCardCreateOptions FirstPathCard(Ref<Texture2D> cover = nullptr) const {
        // Without a cover the card falls back to plain grey. The path must have a name, since it
        // is read without a check.
        PathCardCreateOptions options{.SubBuild = PathsOf(*Sample.SubModel).front()};
        options.Name = *options.SubBuild->Name;
        options.SubModelInfo = Sample.SubModel;
        options.SkuInfo = Options.SkuInfo;
        options.SkuProgressController = Store;
        options.FranchiseData = Host->Themes->CurrentFranchiseData();
        options.CoverTexture = std::move(cover);
        return options;
    }

    // Steps count from zero, so index 10 is the last of 11 and means complete; index 5 is about
    // halfway. The record is changed in memory, with no save asked for.
    static void Build(const PathProgress& path, int step = 10) {
        path->started = true;
        path->totalSteps = 11;
        path->savedStepIndex = step;
    }

    /// Leaves the screen, completes the path and comes back.
    void Complete(int path) {
        // Progress has to change while the screen is hidden: it is on Show that the cards notice a
        // newly finished path and start celebrating. Seven seconds cover the celebration and the
        // unlocking after it.
        Screen->Hide();
        Build(Record(path));
        Screen->Show();
        RunFor(7s);
    }

    // Call this before Open, since the framework in the factory is replaced.
    void JoinTest(const std::string& title, TestType group) {
        // Stored in advance, so the framework finds a group already given and does not draw one;
        // the chance of 50 then plays no part.
        AbTestPlayerPrefsSerializationHandler().SaveTestType(title, group);
        Host->Factory->AbTestFramework = Make<AbTestFramework>(
            AbTestFrameworkConfig{{{title, true, 50, {"en-us"}}}},
            AbTestTrackingHandler{[this](const std::string& name, const JsonValue&) { AbEvents.push_back(name); }});
    }

    // The space after "Card" matters: it admits "PathCard Left" and "SubModelCard sm01" but keeps
    // out "SurveyCard" and "CollapsedCards".
    std::vector<std::string> Cards() const {
        const auto names = Map(Host->Root->GetComponentsInChildren<Button>(), &Button::ObjectName);
        return Filter(names, [](const std::string& name) { return name.find("Card ") != std::string::npos; });
    }
    // Climbs from the named button to the card's animator and searches down from there, so parts
    // that are not under the button are found as well. The card must exist.
    static Transform* PartOf(const std::string& card, std::string_view part) {
        return SceneObject::Find(card)->GetComponentInParent<Animator>()->GetTransform()->FindDescendant(part);
    }
    static const Texture2D* CoverOf(const std::string& card) {
        return PartOf(card, "MainImage")->GetComponent<Image>()->GetSprite()->Texture.As<Texture2D>();
    }
    /// Whether the picture shows all of its subject, with nothing along its edges.
    static bool HasClearEdges(const Texture2D& picture) {
        // Looks at the outermost row or column on each of the four sides. One pixel there that is
        // not fully transparent means the subject touches the frame and may be cut off.
        const int right = picture.Width() - 1;
        const int top = picture.Height() - 1;
        for (int x = 0; x <= right; ++x)
            if (picture.GetPixel(x, 0).a > 0 || picture.GetPixel(x, top).a > 0) return false;
        for (int y = 0; y <= top; ++y)
            if (picture.GetPixel(0, y).a > 0 || picture.GetPixel(right, y).a > 0) return false;
        return true;
    }
    // The lock fades, so a value close to 1 is taken as locked; a card halfway through unlocking
    // no longer counts.
    static bool LooksLocked(const std::string& card) {
        return PartOf(card, "Lock")->GetComponent<CanvasGroup>()->Alpha() > 0.9f;
    }
    // The completed mark grows into view, so its scale is what tells whether it is showing.
    static bool LooksCompleted(const std::string& card) { return PartOf(card, "Completed")->LocalScale().x > 0.9f; }
    // The fill keeps its full width and the mask uncovers part of it, so the ratio is the
    // progress: 0 is empty and 1 is full.
    static float BarOf(const std::string& card) {
        return RectOf(PartOf(card, "Mask"))->Width() / RectOf(PartOf(card, "Fill"))->Width();
    }
    // Saves a picture for people to look at and checks nothing. The suffix keeps the tablet and
    // phone runs from overwriting each other.
    static void Look(const std::string& name) {
        SavePicture(Display::Capture(), name + (GetParam() ? "-tablet" : "-phone"));
    }

    // Members are initialised in the order they are declared: the log comes first so that it also
    // catches errors from creating the host, and the host comes before the click collector that
    // needs it.
    LogCapture Log;
    Ref<ServicesHost> Host = MakeHost();
    SampleTimeline Sample;
    Ref<SkuProgressController> Store;
    CreateChooseYourPathOptions Options;
    Ref<IChooseYourPathControl> Screen;
    // Grows over the whole test, also across several calls of JoinTest.
    std::vector<std::string> AbEvents;
    std::shared_ptr<std::vector<CardClickedEventArgument>> Clicks = Host->Collect<CardClickedEventArgument>();
};

/// For what does not depend on the device.
struct CardStack : PathChooser {};

// Runs each of these tests twice, for a phone and for a tablet.
INSTANTIATE_TEST_SUITE_P(, PathChooser, testing::Bool());
// Runs each of these once, as a tablet.
INSTANTIATE_TEST_SUITE_P(, CardStack, testing::Values(true));

TEST_P(PathChooser, ShowsARenderedCoverForEachPathAndOpensTheOneThatIsTapped) {
    Load(Sku::LIGHTHOUSE);
    Options.AnimateInStack = true;
    Build(Record(0), 5);
    Open();
    Look("lighthouse-cards");
    EXPECT_THAT(Cards(), ElementsAre("PathCard Harbour", "PathCard Cottage", "PathCard Lighthouse"));
    EXPECT_NEAR(BarOf("PathCard Harbour"), 0.5f, 0.05f);
    // The bar stands under the subtitle with room between them, not against its letters.
    const RectTransform* subtitle = RectOf(PartOf("PathCard Harbour", "Subtitle"));
    // Corner 0 is at the bottom and corner 1 at the top, so this is the bottom of the subtitle
    // minus the top of the bar. With a subtitle 40 high the gap must be more than 20.
    const float gap =
        subtitle->WorldCorners()[0].y - RectOf(PartOf("PathCard Harbour", "ProgressBar"))->WorldCorners()[1].y;
    EXPECT_GT(gap, (subtitle->WorldCorners()[1].y - subtitle->WorldCorners()[0].y) / 2);
    const Texture2D* cover = CoverOf("PathCard Harbour");
    EXPECT_EQ(cover->Height(), CoverImageHandler::VIEWPORT_HEIGHT);
    // Opaque near the middle and transparent in the corner: the model was really rendered, on a
    // clear background.
    EXPECT_GT(cover->GetPixelBilinear(0.5f, 0.45f).a, 0.9f);
    EXPECT_EQ(cover->GetPixel(0, 0).a, 0);
    for (const std::string& card : Cards()) EXPECT_TRUE(HasClearEdges(*CoverOf(card))) << card;

    const auto idleTaps = Host->Collect<InputWithoutResponseEvent>();
    // Lands in a corner where nothing responds. The report must count this tap and leave out the
    // one that opens the card.
    Tap(Vector2(4, 4));
    Tap("PathCard Harbour");
    ASSERT_THAT(*Clicks, SizeIs(1));
    EXPECT_EQ(Clicks->front().PathId, PathsOf(*Sample.SubModel).front()->PersistentId);
    EXPECT_EQ(Store->GetLastEnteredSubModelAndPath().SubBuildName, "Harbour");
    ASSERT_THAT(*idleTaps, SizeIs(1));
    EXPECT_EQ(idleTaps->front().TapCount, 1);
}

TEST_P(PathChooser, CelebratesAFinishedPathOnceAndThenUnlocksTheNext) {
    Load(Sku::MODULAR);
    const auto celebrations = Host->Collect<PathCompletedEventArgument>();
    Open();
    Look("story-cards");
    EXPECT_FALSE(LooksLocked("PathCard Left"));
    // Showing the screen again without new progress must not unlock anything.
    Screen->Hide();
    Screen->Show();
    RunFor(1s);
    EXPECT_TRUE(LooksLocked("PathCard Right"));
    Tap("PathCard Right");
    EXPECT_THAT(*Clicks, IsEmpty());

    Screen->Hide();
    Build(Record(0));
    Screen->Show();
    // Stops in the middle of the celebration for the picture; the four seconds after it let the
    // animation finish and the next card unlock.
    RunFor(1.1s);
    Look("celebration");
    RunFor(4s);
    EXPECT_TRUE(Record(0)->finishedCompletedAnimation);
    EXPECT_FALSE(LooksLocked("PathCard Right"));
    // A rebuilt screen finds the record marked as celebrated, so the count stays at one.
    Open();
    EXPECT_THAT(*celebrations, SizeIs(1));
    EXPECT_TRUE(LooksCompleted("PathCard Left"));

    // Only a card ticked gives the reset of the selected something to do.
    Tap("CYPResetProgressButton");
    RunFor(0.5s);
    EXPECT_FALSE(FindTappable("CYPResetSelectedProgressButton")) << "offered with nothing selected";
    EXPECT_TRUE(FindTappable("CYPResetAllProgressButton"));
    // Taps in reset mode tick and untick the card instead of opening it. The last turn leaves it
    // ticked, which the reset below needs.
    for (const bool ticked : {true, false, true}) {
        Tap("PathCard Left");
        RunFor(0.5s);
        EXPECT_EQ(FindTappable("CYPResetSelectedProgressButton") != nullptr, ticked) << "ticked: " << ticked;
    }
    Look("reset-mode");
    Tap("CYPResetSelectedProgressButton");
    RunFor(1s);
    EXPECT_THAT(*Clicks, IsEmpty());
    EXPECT_FALSE(Record(0)->started);
    EXPECT_FALSE(LooksCompleted("PathCard Left"));
    EXPECT_EQ(BarOf("PathCard Left"), 0);
    // With the first path started over, the one after it is locked again.
    EXPECT_TRUE(LooksLocked("PathCard Right"));
    EXPECT_TRUE(PartOf("PathCard Left", "PlayVideo")->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(PartOf("PathCard Right", "PlayVideo")->GetSceneObject()->ActiveSelf());
}

TEST_P(CardStack, APathCardSavesOnlyWhatChangesAndReportsEveryRefreshOfItsProgress) {
    Load(Sku::LIGHTHOUSE);
    Build(Record(0), 5);
    const auto card = Host->Create<IPathCardControl>(FirstPathCard());
    std::vector<float> refreshes;
    // Attached after the card was created, so the refresh that came with creation is not in the
    // list.
    card->UpdateProgress +=
        [&](PathCardControl* refreshed) { refreshes.push_back(refreshed->Abstraction->GetProgress()); };
    int saves = 0;
    Store->SettingsSaved += [&](const SkuProgressSettings&) { ++saves; };

    SceneObject* view = card->Presentation->GetSceneObject();
    // The record changes while the view is inactive; activating it again must lead to exactly one
    // refresh, with the new value of 1.
    view->SetActive(false);
    Build(Record(0));
    view->SetActive(true);
    ASSERT_THAT(refreshes, SizeIs(1));
    EXPECT_FLOAT_EQ(refreshes.front(), 1);
    EXPECT_EQ(BarOf("PathCard Harbour"), 1);

    // The second call repeats the first, and the three together may save just twice.
    for (const bool locked : {true, true, false}) card->SetLockedState(locked);
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(Record(0)->unlocked && Record(0)->playedUnlockAnimation);

    const auto celebrations = Host->Collect<PathCompletedEventArgument>();
    // The first call starts the celebration, reports it and returns true, but does not yet mark it
    // finished. The second returns false and sets the mark, without reporting again.
    EXPECT_TRUE(card->TriggerConfettiOnPathCompleted());
    EXPECT_FALSE(Record(0)->finishedCompletedAnimation);
    EXPECT_FALSE(card->TriggerConfettiOnPathCompleted());
    EXPECT_TRUE(Record(0)->finishedCompletedAnimation);
    ASSERT_THAT(*celebrations, SizeIs(1));
    EXPECT_EQ(celebrations->front().PathName, Record(0)->pathName);
}

TEST_P(CardStack, ACardWithoutALivingCoverShowsGreyAndSoDoesAHiddenOne) {
    Load(Sku::LIGHTHOUSE);
    // Compares one pixel's red and green with 0.5. The red cover has 1 and 0 there, so it cannot
    // pass for grey.
    const auto isGrey = [](const PathCardControl& card) {
        const auto* image = card.Presentation->GetTransform()->FindDescendant("MainImage")->GetComponent<Image>();
        const Color pixel = image->GetSprite()->Texture.As<Texture2D>()->GetPixel(0, 0);
        return std::abs(pixel.r - 0.5f) < 0.01f && std::abs(pixel.g - 0.5f) < 0.01f;
    };
    const Ref<Texture2D> red = Utils::CreateTextureForColor(Color::Red, 4, 4);
    const Ref<Texture2D> destroyed = Utils::CreateTextureForColor(Color::Red, 4, 4);
    // The reference is still set although the texture is gone, so a check for null alone would not
    // be enough.
    destroyed->Destroy();
    for (const Ref<Texture2D>& cover : {Ref<Texture2D>(), destroyed, red}) {
        const auto card = Host->Create<IPathCardControl>(FirstPathCard(cover));
        EXPECT_EQ(isGrey(*card), cover != red);
        card->Hide();
        card->Show();
        // Holds for the red cover too: hiding lets go of it, and showing the card does not bring
        // it back by itself.
        EXPECT_TRUE(isGrey(*card));
        card->Dispose();
    }
}

TEST_P(CardStack, AFlowLocksTheAssemblyUntilItsPartsAreBuiltAndResettingAllAsksFirst) {
    Load(Sku::PARALLEL_FLOW);
    Open();
    const std::string assembly = "PathCard Join";
    EXPECT_TRUE(LooksLocked(assembly));
    Complete(0);
    // The assembly depends on both parts, so finishing one of them must leave it locked.
    EXPECT_TRUE(LooksLocked(assembly));
    Complete(1);
    EXPECT_FALSE(LooksLocked(assembly));

    const auto popups = Host->Collect<PopupEventArgument>();
    Tap("CYPResetProgressButton");
    Tap("CYPResetAllProgressButton");
    // Nothing is reset until the popup is confirmed. The test takes the popup's arguments from the
    // event and presses its primary button by calling the handler.
    EXPECT_TRUE(Record(0)->IsCompleted());
    popups->at(0).PopupArguments.OnPrimaryButtonClicked();
    RunFor(2s);
    EXPECT_EQ(Store->GetPathCompletionPercentage(), 0);
    EXPECT_TRUE(LooksLocked(assembly));
    // Back in the default top row, with nothing left to start over.
    EXPECT_TRUE(FindTappable("ElementListButton"));
    EXPECT_FALSE(FindTappable("CYPResetProgressButton"));
}

TEST_P(CardStack, ASubModelsCardLeadsToItsPathsAndBackReturnsAndThenExits) {
    Load(Sku::MIXED);
    const auto times = Host->Collect<ChooseYourPathTrackingEventArgument>();
    const auto exits = Host->Collect<ExitChooseYourPathEventArgument>();
    Build(Record(0), 5);
    Open();
    const std::vector<std::string> models = Cards();
    ASSERT_THAT(models, SizeIs(2));
    Tap(models.front());
    // A card for a sub-model opens its list of paths and reports no click.
    EXPECT_THAT(Cards(), SizeIs(PathsOf(*Sample.SubModel).size()));
    EXPECT_THAT(*Clicks, IsEmpty());
    Tap("BackButton");
    EXPECT_EQ(Cards(), models);
    EXPECT_THAT(*exits, IsEmpty());
    Tap("BackButton");
    EXPECT_THAT(*exits, SizeIs(1));
    // Each list reports when it is left: the models, the paths of the tapped one, then the models
    // again. The list of models has no sub-model name.
    EXPECT_THAT(Map(*times, &ChooseYourPathTrackingEventArgument::SubModelName),
                ElementsAre("", Sample.SubModel->Name, ""));
    // Open ran three seconds before the first list was left.
    EXPECT_GT(times->at(0).TimeSpent, 2.5f);
    EXPECT_EQ(times->at(1).ProgressStatus, ProgressType::InProgress);
}

TEST_P(CardStack, AFinishedSubModelIsCelebratedAndUnlocksThoseThatDependOnIt) {
    Load(Sku::ANIMALS);
    // Franchise data with nothing filled in: the cards still have to find colours of their own
    // that are not white.
    Host->Themes->SetFranchiseData(Make<FranchiseData>());
    Open();
    EXPECT_TRUE(LooksLocked("SubModelCard sm02"));
    // As after a story choice.
    Screen->Hide();
    Screen->Refresh();
    RunFor(1s);
    // One built path is enough to finish the first sub-model, which in turn unlocks the second.
    Complete(0);
    EXPECT_TRUE(LooksCompleted("SubModelCard sm01"));
    EXPECT_EQ(BarOf("SubModelCard sm01"), 1);
    for (const char* part : {"Completed", "Fill"})
        EXPECT_NE(PartOf("SubModelCard sm01", part)->GetComponent<Image>()->GetColor(), Color::White)
            << "in a theme without colours";
    EXPECT_FALSE(LooksLocked("SubModelCard sm02"));
}

TEST_P(CardStack, TheSurveyIsOfferedAtItsThresholdUntilItsGateIsPassed) {
    Load(Sku::CAR);
    Options.NpsConfiguration =
        Make<NetPromoterScoreController>(Store, "App", "1", "en-US", Sample.Product.GlobalData->NpsConfiguration);
    const auto pages = Host->Collect<OpenUrlEventArgument>();
    Open();
    EXPECT_FALSE(SceneObject::Find("SurveyCard"));
    Complete(0);
    Look("survey");
    // A failed gate leaves the survey open and its card in place, which the second turn needs in
    // order to tap it again. Passing the gate marks it as completed.
    for (const bool isPassed : {false, true}) {
        Tap("SurveyCard");
        EXPECT_THAT(pages->back().Url, HasSubstr("?tavoproduct&sku="));
        EXPECT_TRUE(pages->back().UseParentalGate);
        pages->back().Callback(isPassed);
        EXPECT_EQ(Store->IsNpsCompleted(), isPassed);
    }
    // Leaves and comes back once more, so that the screen decides afresh whether to offer the
    // survey.
    Complete(0);
    EXPECT_FALSE(SceneObject::Find("SurveyCard"));
}

TEST_P(CardStack, TheSurveyWaitsForTheShareOfPathsBuiltAndNamesTheGroupsInItsAddress) {
    Load(Sku::LIGHTHOUSE);
    ASSERT_THAT(PathsOf(*Options.SubModelInfos.at(0)), SizeIs(3));
    // Makes a new controller for each question, so whatever carries over between them is held in
    // the store.
    const auto survey = [&](int condition) {
        return Make<NetPromoterScoreController>(
            Store, "Brick Club", "2.1", "en-US",
            NpsConfiguration{.NpsEnabled = true, .NpsCompletionCondition = condition});
    };
    EXPECT_TRUE(survey(0)->CanAddNpsElement()) << "a threshold of nothing is met before the first brick";
    Build(Record(0));
    // One of three paths is 33.3 percent, cut to 33. A threshold equal to that is met, and 34 is
    // not.
    const std::tuple<int, bool> thresholds[] = {{33, true}, {34, false}, {100, false}};
    for (const auto& [condition, isOffered] : thresholds)
        EXPECT_EQ(survey(condition)->CanAddNpsElement(), isOffered) << condition;
    EXPECT_EQ(survey(0)->Completion(), 33) << "a third of the paths, in whole percent";
    EXPECT_FALSE(
        Make<NetPromoterScoreController>(Store, "", "", "", NpsConfiguration{.NpsEnabled = false})->CanAddNpsElement());
    Store->CompleteNps();
    EXPECT_FALSE(survey(0)->CanAddNpsElement()) << "a survey taken is not offered again";

    // The old value is captured as the guard is created, which has to happen before the setting is
    // changed; it is put back even if a check ends the test early.
    const ScopeExit restore([before = Settings::Get("surveyEndpoint")] { Settings::Set("surveyEndpoint", before); });
    Settings::Set("surveyEndpoint", "https://survey.example/");
    const std::string address = survey(0)->BuildUrl("900102", "sm01", "3", "Vanilla", {});
    // The space in the app's name is escaped as %20.
    EXPECT_EQ(address, "https://survey.example/?tavoproduct&sku=900102&subModelId=sm01&revision=3&"
                       "builderexperience=Vanilla&drommar=1&parentapp=Brick%20Club&appVersion=2.1&lang=en-US");
    const std::vector<AbGroupTrackingContext> groups{{.Segment = "A", .Name = "hard"},
                                                     {.Segment = "B", .Name = "speed"}};
    // Each group is written as name-segment, one after the other with nothing between: "hard-A"
    // and "speed-B" become "hard-Aspeed-B".
    EXPECT_EQ(survey(0)->BuildUrl("900102", "sm01", "3", "Vanilla", groups), address + "&ABTestArray=hard-Aspeed-B");
}

TEST_P(CardStack, OnlyGroupASeesTheSpeedBuildingButton) {
    Load(Sku::CAR);
    JoinTest("SpeedBuilding_FakeDoor", TestType::B);
    Open();
    EXPECT_FALSE(FindTappable("SpeedBuildingTopPanelButton"));
    JoinTest("SpeedBuilding_FakeDoor", TestType::A);
    // Something built, so that the top bar offers to start over.
    Build(Record(0), 5);
    Open();
    Tap("SpeedBuildingTopPanelButton");
    RunFor(0.5s);
    Look("fake-door");
    Tap("Cross");
    EXPECT_FALSE(SceneObject::Find("FakeDoorTestPanel"));
    // The list also covers the time in group B, so it shows that B reported nothing. Showing the
    // button gives the exposure and tapping it gives the other event.
    EXPECT_THAT(AbEvents, ElementsAre(AbTrackingConstants::CustomAbTestExposure, AbTrackingConstants::CustomAbTest));

    // The button stays: a second tap reports again, and so does every rebuilt top bar.
    Tap("SpeedBuildingTopPanelButton");
    RunFor(0.5s);
    EXPECT_TRUE(SceneObject::Find("FakeDoorTestPanel"));
    Tap("Close");
    EXPECT_FALSE(SceneObject::Find("FakeDoorTestPanel"));
    Tap("CYPResetProgressButton");
    EXPECT_FALSE(FindTappable("SpeedBuildingTopPanelButton"));
    // Leaving reset mode rebuilds the top bar, which brings the button back and adds the fourth
    // entry, another exposure.
    Tap("BackButton");
    EXPECT_THAT(AbEvents, ElementsAre(AbTrackingConstants::CustomAbTestExposure, AbTrackingConstants::CustomAbTest,
                                      AbTrackingConstants::CustomAbTest, AbTrackingConstants::CustomAbTestExposure));
}

TEST_P(PathChooser, OnlyGroupAChoosesADifficulty) {
    Load(Sku::ANIMALS);
    // Settings stay for the rest of the process: the later tests of the animals would see the experiment too.
    const ScopeExit restore([before = Settings::Get("difficultyExperimentProduct")] {
        Settings::Set("difficultyExperimentProduct", before);
    });
    Settings::Set("difficultyExperimentProduct", Sku::ANIMALS);
    JoinTest("hard_BI_experiment", TestType::B);
    Open();
    EXPECT_THAT(Cards(), ElementsAre("SubModelCard sm01"));
    Tap("SubModelCard sm01");
    // In group B the tap goes straight to the first path, without a choice of difficulty.
    EXPECT_EQ(Clicks->at(0).SubBuild, PathsOf(*Sample.SubModel).front());

    JoinTest("hard_BI_experiment", TestType::A);
    Build(Record(0), 5);
    Open();
    Tap("SubModelCard sm01");
    Tap("Hard");
    RunFor(0.5s);
    Look("difficulty");
    Tap("Build");
    // The hard choice leads to the second sub-model, which had no card of its own.
    EXPECT_EQ(Clicks->at(1).SubModelInfo->Name, "sm02");

    // The hard sub-model is looked up by name. Once it is renamed, Build closes the panel and
    // reports no click, so the count stays at two.
    Options.SubModelInfos[1]->Name = "gone";
    Tap("SubModelCard sm01");
    Tap("Hard");
    Tap("Build");
    RunFor(0.5s);
    EXPECT_THAT(*Clicks, SizeIs(2));
    EXPECT_FALSE(SceneObject::Find("Hard"));
}

TEST_P(CardStack, AModularCardCollapsesItsBuiltPathsAndStartsTheAssembly) {
    Load(Sku::MODULAR);
    Build(Record(0));
    // The stack is created alone, without the screen around it, in the mode that shows a
    // sub-model's paths together with their assembly.
    const auto stack = Host->Create<IChooseYourPathCardStackControl>(
        CreateChooseYourPathCardStackOptions{Options, ChooseYourPathCardStackMode::Modular});
    RunFor(1s);
    EXPECT_TRUE(LooksLocked("PathCard modularPath"));
    stack->Show();
    RunFor(8s);
    Look("modular");
    const RectTransform* left = RectOf(SceneObject::Find("Sub Card 1 - Left"));
    // After the animation the built path has shrunk to 100 wide; tapping the collapsed cards opens
    // it out again.
    EXPECT_FLOAT_EQ(left->Width(), 100);
    Tap("CollapsedCards");
    RunFor(2s);
    EXPECT_GT(left->Width(), 500);

    // Starts at 1 because path 0 is already built. The assembly can be started once all of them
    // are.
    for (int path = 1; path < Count(PathsOf(*Sample.SubModel)); ++path) Build(Record(path));
    stack->Show();
    RunFor(12s);
    const auto starts = Host->Collect<ModularCardClickedEventArgument>();
    Tap("PathCard modularPath");
    EXPECT_THAT(*starts, SizeIs(1));
}

TEST_P(CardStack, TheStatisticsOverlayRoundsTimeAndSpeed) {
    // Figures are bricks and seconds. Half a minute counts as one, so 100 bricks give 100 a minute
    // rather than 200; 5 bricks in two minutes are 2.5 and show as 2. A full hour has no minutes
    // left over but still shows 1.
    const std::tuple<BuildingStatsCreateOptions, std::string, std::string> cases[] = {
        {{100, 30}, "1 minutes", "100"},
        {{5, 120}, "2 minutes", "2"},
        {{600, 3600}, "1 hour 1 minutes", "10"},
        {{0, 90000}, "25 hours 1 minutes", "0"}};
    for (const auto& [figures, time, speed] : cases) {
        const auto overlay = Host->Create<IBuildingStatsControl>(figures);
        EXPECT_EQ(SceneObject::Find("BuildTime")->GetComponent<Text>()->GetText(), "Build time: " + time);
        EXPECT_EQ(SceneObject::Find("SpeedTime")->GetComponent<Text>()->GetText(),
                  "Average Building Speed: " + speed + " bricks per minute");
        // The next turn finds its texts by name, so this overlay has to be gone from the scene by
        // then.
        overlay->Dispose();
        RunFrames();
    }
}

} // namespace
} // namespace QudaPlatform
