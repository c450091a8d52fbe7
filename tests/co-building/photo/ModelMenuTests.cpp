/*
 * Shows the model menu with its survey, photo and video cards on a simulated phone or tablet, and
 * checks its events, its tracking and its look. Open makes the menu and leaves it hidden; a test
 * then shows it or starts the automatic film, and acts through taps, keys and notifications. The
 * menu moves in and out over time, so the tests run frames between a step and its check. The
 * fixture's collectors gather the events that the menu raises, and the counts in them add up over
 * a whole test. The parameterised tests at the end measure captured pixels on both kinds of
 * device.
 */
#include <limits>
#include <map>

#include "agents/video-player/VideoPlayerPresentation.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/photo/IPhotoMomentControl.h"
#include "co-building/photo/PhotoMomentPresentation.h"
#include "co-building/photo/model-menu/IModelMenuControl.h"
#include "co-building/photo/model-menu/ModelMenuPresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct ModelMenu : GraphicsTest {
    explicit ModelMenu(bool tablet = false) {
        // The name before :: is looked up among types and namespaces only, so this is the engine's
        // Device and not the member of that name. The screen is described before Open builds the
        // menu on it.
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        UseCoBuildingScreens(*Host);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        // The three collectors are attached before a menu exists, so they miss none of its events.
        Hidden = Host->Collect<ModelMenuHiddenEventArgument>();
        PhotoCards = Host->Collect<PhotoMomentCardClickedEventArgument>();
        Surveys = Host->Collect<NpsCardClickedEventArgument>();
    }
    ~ModelMenu() override {
        // Runs before the members are destroyed, while the host and the settings that the menu was
        // given still exist.
        if (Menu) Menu->Dispose();
    }

    // An empty videoUrl leaves the menu without a film. With connected set to false it gets no
    // connection manager, and so has no session to note a survey under.
    void Open(std::string videoUrl = {}, bool connected = true) {
        if (connected) {
            Device->Connection->SetConnectionMonitor(false);
            // Joined before the menu is made. "party-1" is the session under which a completed
            // survey is looked up later.
            Device->JoinStartedSession("party-1", "b-1");
        }
        Menu = Host->Create<IModelMenuControl>(CreateModelMenuOptions{
            .FranchiseManager = Themes,
            .ExperienceOptions = {.AssemblyVideoUrl = std::move(videoUrl), .AssemblyVideoCoverUrl = "https://x/c.png"},
            .PlatformAppSettingsController = AppSettings,
            .VarnelSettingsController = Settings,
            .ConnectionManager = connected ? Device->Manager.Get() : nullptr,
            .TrackingService = Host->Tracking,
        });
        View = Host->Root->GetComponentInChildren<ModelMenuPresentation>(true);
        // Puts the menu in its hidden state without raising a hidden event, so the first hide that
        // a test causes is counted as 1.
        Menu->HideImmediate();
    }
    // Each call makes a new picture, so two results differ even when they are given the same
    // colour.
    std::shared_ptr<PhotoMomentCardData> CardData(Color light) const {
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        auto data = std::make_shared<PhotoMomentCardData>();
        data->StepImage = Make<RenderTexture>(64, 64);
        data->ButtonText = "Klikora";
        data->BxLight = light;
        data->BxDark = Colors::Purple1000;
        // Icons and indexes are added in step, so that entry i of one list belongs to entry i of
        // the other.
        for (int index : {2, 7}) {
            data->Avatars.push_back(theme->GetAvatarsData()->GetIcon(index).FullIcon);
            data->AvatarIndexes.push_back(index);
        }
        data->FranchiseData = theme;
        return data;
    }
    // Counts readings and not occurrences: the comparison adds 0 or 1 for each reading. It matches
    // any part of the text, so pass a whole event name, as a shared beginning would count several
    // kinds.
    int Tracked(std::string_view text) const {
        int count = 0;
        for (const auto& reading : Host->Tracked)
            count += reading.TrackingData.ToString().find(text) != std::string::npos;
        return count;
    }

    // Members are built in the order of their declaration: the device needs this server, and both
    // settings controllers need the host's persistence. Keep that order when adding one.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    Ref<PlatformAppSettingsController> AppSettings = Make<PlatformAppSettingsController>(Host->Persistence);
    Ref<VarnelSettingsController> Settings = Make<VarnelSettingsController>(Host->Persistence, "user");
    Ref<IModelMenuControl> Menu;
    Handle<ModelMenuPresentation> View;
    std::shared_ptr<std::vector<ModelMenuHiddenEventArgument>> Hidden;
    std::shared_ptr<std::vector<PhotoMomentCardClickedEventArgument>> PhotoCards;
    std::shared_ptr<std::vector<NpsCardClickedEventArgument>> Surveys;
};

TEST_F(ModelMenu, AnOpenedSurveyIsNotOfferedAgainInThatSession) {
    Open();
    EXPECT_TRUE(Menu->HasContent()) << "the survey is still to answer";
    Menu->Show();
    RunFor(1.1s);
    ASSERT_TRUE(View->NpsCard()->ActiveSelf());
    Tap(View->NpsCard()->GetComponentInChildren<ConfigurableButton>());
    RunFrames(2);
    ASSERT_EQ(Surveys->size(), 1u);
    EXPECT_EQ(Tracked("vn-modelmenu-nps-click"), 1);
    // The event carries a callback through which its receiver reports whether the survey opened.
    // False must leave the card usable, and the wait is longer than a hide takes, so a menu that
    // closed wrongly would be noticed.
    Surveys->at(0).Callback(false);
    RunFor(1s);
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf()) << "a survey that did not open leaves the menu open";
    EXPECT_TRUE(Hidden->empty());

    // The same callback serves again for the second report. Only now is the survey marked as done
    // for the session.
    Surveys->at(0).Callback(true);
    RunFor(0.6s);
    EXPECT_EQ(Hidden->size(), 1u);
    EXPECT_FALSE(View->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Tracked("vn-modelmenu-nps-successful"), 1);
    EXPECT_TRUE(Settings->WasNpsCompletedForSession("party-1"));
    EXPECT_FALSE(Menu->HasContent()) << "no video, no photo and the survey done";
    // Show does not refuse an empty menu; it comes up with the survey card switched off.
    Menu->Show();
    RunFor(1.1s);
    EXPECT_FALSE(View->NpsCard()->ActiveSelf());
}

TEST_F(ModelMenu, WithoutASessionTheSurveyCountsAsNotDoneAndCloseHidesAfterTwoPasses) {
    Open({}, false);
    EXPECT_TRUE(Menu->HasContent());
    Menu->Show();
    RunFor(1.1s);
    Tap(View->CloseButton());
    // Long enough for the menu to leave once, as after a successful survey. The close button takes
    // about twice that, so the event is due only within the next half second.
    RunFor(0.6s);
    EXPECT_TRUE(Hidden->empty()) << "the first pass";
    RunFor(0.5s);
    EXPECT_EQ(Hidden->size(), 1u) << "about a second after the tap";
}

TEST_F(ModelMenu, TheBackKeyClosesItAsItsCloseButtonDoes) {
    Open({}, false);
    Menu->Show();
    RunFor(1.1s);
    PressKey(KeyCode::Escape);
    // Covers both passes in one wait, since only the end result is compared with the close
    // button's.
    RunFor(1.1s);
    EXPECT_EQ(Hidden->size(), 1u);
}

TEST_F(ModelMenu, ThePhotoCardShowsGradientModelAndAvatarsKeepsItsFirstDataAndOpensThePhoto) {
    Open();
    Menu->SetPhotoMomentData(CardData(Color::FromHex(0x55D6FF)));
    PhotoMomentCard* card = View->PhotoCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->AvatarCount(), 2);
    EXPECT_EQ(card->ActionButton->GetOptions()->text, "Klikora");
    EXPECT_TRUE(card->_stepImage->GetSprite()) << "the model's picture";
    // Remembered as a pointer. The second data has another picture and another colour, so if it
    // were taken, both the sprite and the gradient would change.
    const Sprite* first = card->_stepImage->GetSprite();
    Menu->SetPhotoMomentData(CardData(Color::Red));
    EXPECT_EQ(card->_stepImage->GetSprite(), first) << "the card keeps the data it was first given";
    EXPECT_EQ(card->_gradientBackground->GetOptions().Color1, Color::FromHex(0x55D6FF));

    Menu->Show();
    RunFor(1.1s);
    SavePicture(Display::Capture(), "model-menu-photo-card");
    Tap(card->ActionButton.Get());
    RunFrames(2);
    EXPECT_EQ(PhotoCards->size(), 1u);
}

TEST_F(ModelMenu, TheAutomaticVideoShrinksIntoItsCardRunsTheCallbackAndHidesButOneFromTheCardKeepsTheMenuOpen) {
    // Nothing is served at this address. The test itself tells the menu how the film ended, so no
    // real playback is needed.
    Open("https://x/assembly.mp4");
    bool completed = false;
    Menu->PlayEOAHVideoIfAvailable([&] { completed = true; });
    RunFrames(2);
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf());
    VideoClosedEventArgument closed;
    Menu->Notify(closed);
    // The callback runs once the film has shrunk into its card, and the menu hides after that,
    // which is why the two are awaited apart.
    RunFor(1.2s);
    EXPECT_TRUE(completed);
    RunFor(0.6s);
    EXPECT_EQ(Hidden->size(), 1u);

    Menu->Show();
    RunFor(1.1s);
    ASSERT_TRUE(View->VideoCard());
    // The card goes back to the room that the menu's row gives it.
    const Rect laidOut = ScreenRectOf(View->VideoCard()->GetSceneObject());
    Tap(View->VideoCard()->_playButton.Get());
    RunFor(0.8s);
    // The automatic film was closed by hand; this one plays to its end, so both ways of ending are
    // used.
    VideoPlaybackCompletedEventArgument ended;
    Menu->Notify(ended);
    // It shrinks into that room, which it overshoots a little as it comes, rather than into a smaller one from which
    // it jumps to its place at the end.
    float smallest = std::numeric_limits<float>::max();
    // Looks at each frame, because a card that shrank too far and jumped back would have the right
    // size again by the end. For a card 300 wide, the limit of 0.8 allows nothing at or below 240.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        smallest = std::min(smallest, ScreenRectOf(View->VideoCard()->GetSceneObject()).width);
    }
    EXPECT_GT(smallest, 0.8f * laidOut.width) << "the card shrank to " << smallest << " of " << laidOut.width;
    EXPECT_NEAR(ScreenRectOf(View->VideoCard()->GetSceneObject()).width, laidOut.width, 1);
    // Still the one from the automatic film: a film that was started from its card leaves the menu
    // open.
    EXPECT_EQ(Hidden->size(), 1u) << "no hidden event";
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(View->NpsCard()->ActiveSelf());
}

// The child closes the automatic film and taps its card at once, as the film shrinks into it: the film plays again,
// and the celebration, which waits for the first film's end, hears of it all the same and goes on. A tap on the card
// as the menu leaves starts no film, and the menu goes.
TEST_F(ModelMenu, ACardTappedAsTheFilmShrinksPlaysItAgainAndTheCelebrationGoesOnButNotOneTappedAsTheMenuGoes) {
    // A real film is served here, because the test needs the player itself to start, stop and
    // start again.
    Testing::SampleService service;
    Open(service.Origin() + "/files/" + Samples::Paths::InProduct(Sku::FUNFAIR, "FairOpen.mp4"));
    // A counter and not a flag, so that a callback run a second time would show.
    int completed = 0;
    Menu->PlayEOAHVideoIfAvailable([&] { ++completed; });
    RunFrames(2);
    const auto* player = Host->Root->GetComponentInChildren<VideoPlayerPresentation>(true);
    ASSERT_TRUE(player && player->GetSceneObject()->ActiveSelf());
    VideoClosedEventArgument closed;
    Menu->Notify(closed);
    // Only two frames, so that the tap falls while the film is still shrinking.
    RunFrames(2);
    ASSERT_TRUE(View->VideoCard());
    Tap(View->VideoCard()->GetSceneObject());
    RunFor(1.5s);
    EXPECT_EQ(completed, 1) << "the celebration never heard that its film had ended";
    EXPECT_TRUE(player->GetSceneObject()->ActiveSelf()) << "the film did not play again";
    // Ends the replay. The callback belongs to the automatic film and has already run, so the
    // count must stay at 1.
    Menu->Notify(closed);
    RunFor(1.5s);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf()) << "the menu closed after the film that the child asked for";

    Tap(View->CloseButton());
    // A moment into the hide, when the card is still there to be tapped but the menu is already
    // leaving.
    RunFor(0.1s);
    Tap(View->VideoCard()->GetSceneObject());
    RunFor(1.5s);
    EXPECT_FALSE(player->GetSceneObject()->ActiveSelf()) << "the leaving card started the film";
    EXPECT_FALSE(View->GetSceneObject()->ActiveSelf());
    // The close button caused this one. The hide that follows an automatic film was given up when
    // its card was tapped.
    EXPECT_EQ(Hidden->size(), 1u);
}

// The service sends the funfair's assembly film damaged. The player cannot play it, and the menu skips it as one that
// has ended, with one warning: the celebration goes on, in place of a player that stands at its start for good. From
// its card, the child may ask for it again, and is told the same and left in the menu.
TEST_F(ModelMenu, ADamagedAssemblyFilmIsSkippedWithOneWarningAndTheCelebrationGoesOn) {
    Testing::SampleService service;
    // Set before Open, so that the first request for the film already gets the damaged one.
    service.Inject({.Route = "FairOpen.mp4", .Harm = Samples::Fault::Damage::Corrupt});
    LogCapture log;
    Open(service.Origin() + "/files/" + Samples::Paths::InProduct(Sku::FUNFAIR, "FairOpen.mp4"));
    bool completed = false;
    Menu->PlayEOAHVideoIfAvailable([&] { completed = true; });
    // Returns as soon as the callback runs. The minute is only an upper bound for a player that
    // never reports the damage.
    ASSERT_TRUE(RunUntil([&] { return completed; }, 60s)) << "the film stands";
    RunFor(0.6s);
    // One request: the menu does not fetch the damaged film again by itself.
    EXPECT_EQ(service.CountOf("FairOpen.mp4"), 1);
    EXPECT_EQ(Hidden->size(), 1u) << "the menu hides as after the film";
    EXPECT_EQ(log.CountOf("The assembly film"), 1);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    Menu->Show();
    RunFor(1.1s);
    ASSERT_TRUE(View->VideoCard());
    Tap(View->VideoCard()->_playButton.Get());
    // The log is not cleared in between, so the second failure brings the count to 2. The wait
    // after it shows that no third warning follows and that the menu stays.
    ASSERT_TRUE(RunUntil([&] { return log.CountOf("The assembly film") == 2; }, 60s));
    RunFor(1.5s);
    EXPECT_EQ(Hidden->size(), 1u);
    EXPECT_TRUE(View->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(log.CountOf("The assembly film"), 2) << "once for each time that it was asked for";
}

struct ModelMenuLook : ModelMenu, testing::WithParamInterface<bool> {
    // GetParam is static and GoogleTest sets the value before it makes the fixture, so it can be
    // read while the base class is still being built. True means tablet.
    ModelMenuLook() : ModelMenu(GetParam()) {}
};

TEST_P(ModelMenuLook, TheMenuWithItsThreeCardsOnPhoneAndTablet) {
    Open("https://x/assembly.mp4");
    Menu->SetPhotoMomentData(CardData(Color::FromHex(0x55D6FF)));
    Menu->Show();
    RunFor(1.2s);
    SavePicture(Display::Capture(), GetParam() ? "model-menu-tablet" : "model-menu-phone");
    Transform* photo = View->PhotoCard()->GetTransform();
    // The cards stand in the order of their siblings, so the highest index, one less than the
    // number of children, is the last place.
    EXPECT_EQ(photo->SiblingIndex(), photo->Parent()->ChildCount() - 1) << "the photo card comes last";
    // The list's type is spelled out because the three pointers have different types, from which
    // none could be deduced.
    for (auto* node : std::initializer_list<const SceneNode*>{View->VideoCard()->_playButton.Get(), View->CloseButton(),
                                                              View->PhotoCard()->ActionButton.Get()})
        EXPECT_TRUE(IsTappable(node)) << node;

    // The cards stand in the middle of the screen, and again when the menu comes back, as after the photo.
    const auto expectCentred = [&](std::string_view when) {
        // Centred means that both margins are equal: on a screen 1000 wide, cards from 100 to 900
        // leave 100 on each side. Two pixels of difference are allowed for rounding.
        const Rect cards = ScreenRectOf(View->Cards());
        EXPECT_NEAR(cards.XMin(), Screen::Width() - cards.XMax(), 2)
            << when << ": " << cards.XMin() << " to " << cards.XMax() << " of " << Screen::Width();
    };
    expectCentred("shown");
    Menu->Hide();
    RunFor(0.6s);
    Menu->Show();
    RunFor(1.2s);
    expectCentred("shown again");

    // The survey's question left its last word alone on a tablet.
    const Text& question = *Require(View->NpsCard()->GetTransform()->Find("Title")).RequireComponent<Text>();
    // Measures the drawn ink and not the text box, since only the picture shows where the lines
    // were broken.
    const std::vector<int> lines = WidthsOfInkedLines(Display::Capture(), ScreenRectOf(question.GetRectTransform()));
    ASSERT_FALSE(lines.empty()) << question.GetText();
    // The last line must be at least half as wide as the widest: with lines of 400 and 180 the
    // test fails, as 180 is below 200. A question on a single line passes, being its own widest.
    EXPECT_GE(lines.back(), std::ranges::max(lines) / 2) << question.GetText();
}

// The film's title is written in white over its cover, which may be as light as the sky of its first picture.
TEST_P(ModelMenuLook, TheFilmsTitleCanBeReadOnALightCover) {
    Open("https://x/assembly.mp4");
    Menu->Show();
    RunFor(1.2s);
    // White is the hardest cover for a white title. The 256 colours fill the 16 by 16 pixels.
    const auto cover = Make<Texture2D>(16, 16);
    cover->SetPixels({0, 0, 16, 16}, std::vector(256, Color::White));
    View->VideoCard()->SetCover(cover);
    RunFor(0.2s);
    const Text& title = *Require(View->VideoCard()->GetTransform()->Find("Title")).RequireComponent<Text>();
    ASSERT_FALSE(title.GetText().empty());

    // The words' ink is white; the ground that they stand on is the commonest colour between their ends.
    const Bitmap screen = Display::Capture();
    const Rect room = ScreenRectOf(title.GetRectTransform());
    const auto isInk = [](Color32 pixel) { return pixel.r > 250 && pixel.g > 250 && pixel.b > 250; };
    Rect ink{};
    bool hasInk = false;
    std::map<std::uint32_t, int> grounds;
    // Rounding the start up and the end down keeps to pixels that lie wholly in the room: from
    // 10.4 to 20.6, rows 11 to 19 are read.
    for (int y = Math::CeilToInt(room.y); y < Math::FloorToInt(room.YMax()); ++y) {
        for (int x = Math::CeilToInt(room.x); x < Math::FloorToInt(room.XMax()); ++x) {
            if (!isInk(screen.At(x, y))) continue;
            const Rect pixel{float(x), float(y), 1, 1};
            // The first pixel replaces the empty rectangle. A union with that one, which lies at
            // 0,0, would stretch the ink to the corner of the screen.
            ink = hasInk ? Rect::Union(ink, pixel) : pixel;
            hasInk = true;
        }
    }
    ASSERT_TRUE(hasInk) << "no words at " << room;
    for (int y = Math::FloorToInt(ink.y); y < Math::FloorToInt(ink.YMax()); ++y) {
        for (int x = Math::FloorToInt(ink.x); x < Math::FloorToInt(ink.XMax()); ++x) {
            const Color32 pixel = screen.At(x, y);
            // Packs the colour as 0xRRGGBB, the form that Color::FromHex takes below. The blended
            // edges of the letters are counted too, but they spread over many shades and do not
            // outnumber the ground.
            if (!isInk(pixel)) ++grounds[std::uint32_t(pixel.r) << 16 | std::uint32_t(pixel.g) << 8 | pixel.b];
        }
    }
    // Compares the entries by their count and takes the colour of the largest. If two are equally
    // common, the lower colour value wins, as the map is sorted by it.
    const auto ground = std::ranges::max_element(grounds, {}, &std::pair<const std::uint32_t, int>::second)->first;
    const Color groundColour = Color::FromHex(ground);
    // Two equal colours have a ratio of 1, so a title left on the bare white cover would be far
    // below this limit.
    EXPECT_GE(Color::ContrastRatio(Color::White, groundColour), 4.5f)
        << "on " << groundColour << " at " << ink << " of " << title.GetText();
}

// testing::Bool gives false and true, so each TEST_P above runs once as a phone and once as a
// tablet.
INSTANTIATE_TEST_SUITE_P(Devices, ModelMenuLook, testing::Bool());

} // namespace
} // namespace QudaPlatform::CoBuilding
