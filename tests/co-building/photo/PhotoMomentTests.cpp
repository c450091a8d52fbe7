/*
 * Plays the whole photo moment on a simulated device and clock: the builders' avatars rise, a
 * countdown ends in a flash, the photo develops, and the editor takes stickers and saves. The
 * fixture opens the moment through the services host and collects the events it raises; tests
 * drive it by taps, drags, acceleration and passing time, and play the host by calling
 * OnPhotoSaved on a collected save. Most checks depend on where the sequence stands, so the waits
 * follow its stages. Saved files are decoded and measured, and parameters repeat some tests for
 * device, server id or overlay window.
 */
#include <filesystem>
#include <regex>

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/photo/IPhotoMomentControl.h"
#include "co-building/photo/PhotoEditController.h"
#include "co-building/photo/PhotoIntroController.h"
#include "co-building/photo/PhotoMomentPresentation.h"
#include "co-building/photo/stickers/StickerController.h"
#include "co-building/protocol/Builder.h"
#include "co-building/protocol/Session.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "engine/async/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextureExtensions.h"
#include "services/events/PlatformEvents.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Gestures.h"
#include "support/rendering/BrickStage.h"
#include "support/samples/SampleService.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace fs = std::filesystem;

// Simulated clock, own data folder and fixed builders make the runs repeatable. Open starts the
// moment and RunToEditor brings it to the editor; the constructor does neither, so a test can
// still choose configuration and images.
struct PhotoMoment : BrickStage {
    explicit PhotoMoment(bool tablet = false, std::string prefix = "sub-6") {
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Folders::SetPersistent(Data);
        Time::Simulate();
        // The calendar's day is what file names carry and what an overlay's window is compared
        // with, so both can be checked as fixed values.
        Time::SetCalendar(std::chrono::sys_days{std::chrono::year{2026} / 2 / 14} + std::chrono::hours{15});
        UseCoBuildingScreens(*Host);
        Images = Make<VarnelImageService>(_main, Lighthouse.Context->ExplosionsManager);
        Session->ProductNumber = "900107";
        std::vector<std::shared_ptr<Builder>> builders;
        // The order of these three is the order in which the intro has to show them.
        for (int avatar : {5, 0, 12}) {
            auto builder = std::make_shared<Builder>();
            builder->Id = "b-" + std::to_string(avatar);
            builder->AvatarIndex = avatar;
            builders.push_back(builder);
        }
        Session->SetBuilders(builders);
        // These lists fill as events arrive, so a test can hold on to them and watch their size
        // grow.
        Saves = Host->Collect<SavePhotoToLibraryEventArgument>();
        Messages = Host->Collect<SnackbarShowEvent>();
        Closes = Host->Collect<PhotoMomentEditCloseButtonClickedEventArgument>();
        Prefix = std::move(prefix);
    }
    // The folder is removed last, once pending work is cancelled and two frames have passed, so
    // that nothing writes into it afterwards.
    ~PhotoMoment() override {
        if (Moment) Moment->Dispose();
        // As the experience's end would, so that no picture is still taken for the moment afterwards.
        Tasks.CancelPending();
        RunFrames(2);
        fs::remove_all(Data);
    }

    // Without images the moment gets a null image service, which leads to the failure path.
    void Open(Ref<VarnelConfiguration> configuration = nullptr, bool withImages = true) {
        Host->Tracking->UpdateScreen("DuZE Celebration");
        Moment = Host->Create<IPhotoMomentControl>(CreatePhotoMomentOptions{
            .VarnelFranchiseData = Theme,
            .LocalizationService = Host->Factory->LocalizationService,
            .ImageStep = Lighthouse.Data->Steps.back(),
            .ImageService = withImages ? Images.Get() : nullptr,
            .ImagePrefix = Prefix,
            .SessionData = Session,
            .TrackingService = Host->Tracking,
            .VarnelConfiguration = configuration,
        });
        // The three handles are taken from the new view before the sequence starts, since the
        // tests read its inner parts directly.
        View = Host->Root->GetComponentInChildren<PhotoMomentPresentation>(true);
        Intro = View->_photoIntroController;
        Editor = View->_photoEditController;
        Moment->HideImmediate();
        Moment->Show();
        Moment->StartTakePhotoSequence();
    }
    /// From the countdown to the developed photo, developed by a shake.
    void RunToEditor() {
        // A second for the avatars, three for the digits and 2.2 for the flash and the undeveloped
        // photo; an earlier shake would come before the shake check is on.
        RunFor(1s + 3s + 2.2s);
        // 2.5 g lies above the threshold of 2 g. The return to 1 g, a device at rest, ends the
        // shake, and the five seconds let the photo develop.
        InputInjection::SetAcceleration({0, 2.5f, 0});
        RunFor(0.2s);
        InputInjection::SetAcceleration({0, 1, 0});
        RunFor(5s);
        // The reveal waits for a tap; the 0.7 seconds after it cover the change to the editor.
        Tap(Vector2{Screen::Width() / 2.0f, Screen::Height() / 2.0f});
        RunFor(0.7s);
    }
    // Counts readings that contain the text anywhere. A reading adds one at most, however often
    // the text occurs in it.
    int Tracked(std::string_view text) const {
        int count = 0;
        for (const auto& reading : Host->Tracked)
            count += reading.TrackingData.ToString().find(text) != std::string::npos;
        return count;
    }
    StickerPlacementController* Placement() const { return Editor->_sourceStorageStickerPlacementController; }
    RectTransform* PhotoArea() const { return Placement()->ComposeArea(); }
    // Walks from one corner towards the opposite one, so {0.3, 0.7} is three tenths across and
    // seven tenths up. The default is the centre, which also holds for a turned rectangle, since
    // its diagonal still passes through the middle.
    Vector2 OnScreen(RectTransform* rect, Vector2 fraction = {0.5f, 0.5f}) const {
        const auto corners = rect->WorldCorners();
        const Vector3 span = corners[2] - corners[0];
        return RectTransform::WorldToScreenPoint(corners[0] + Vector3{span.x * fraction.x, span.y * fraction.y, 0});
    }
    // Reads the file itself, so it has to be called before the host reports success, because that
    // deletes the file.
    Bitmap Saved(std::size_t index) const {
        return *ImageCodec::Decode(Files::ReadBytes(Saves->at(index).PersistentDataFilePath));
    }

    // Declared first and therefore destroyed last, after the members whose tasks it covers.
    const TaskScope Tasks;
    // The process id keeps test processes that run at the same time out of each other's folder.
    fs::path Data = fs::temp_directory_path() / ("quda-photo-" + std::to_string(::getpid()));
    SampleTimeline Lighthouse{Sku::LIGHTHOUSE};
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    VarnelFranchiseData* Theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    Ref<VarnelImageService> Images;
    // The member hides the type of the same name, hence the qualified name in the initialiser.
    std::shared_ptr<Session> Session = std::make_shared<CoBuilding::Session>();
    std::string Prefix;
    std::shared_ptr<std::vector<SavePhotoToLibraryEventArgument>> Saves;
    std::shared_ptr<std::vector<SnackbarShowEvent>> Messages;
    std::shared_ptr<std::vector<PhotoMomentEditCloseButtonClickedEventArgument>> Closes;
    Ref<IPhotoMomentControl> Moment;
    Handle<PhotoMomentPresentation> View;
    Handle<PhotoIntroController> Intro;
    Handle<PhotoEditController> Editor;
};

TEST_F(PhotoMoment, AvatarsRiseCountDownFlashAndAShakeAboveTwoGDevelopsThePhotoForTheEditor) {
    Open();
    RunFor(0.3s);
    ASSERT_EQ(Intro->Avatars().size(), 3u) << "every builder of the session";
    EXPECT_EQ(Intro->Avatars()[0]->AvatarIndex, 5);
    EXPECT_EQ(Intro->Avatars()[2]->AvatarIndex, 12);
    // Now 0.9 seconds in. The next two waits of a second each land in the same part of the
    // following digits, away from the change between them.
    RunFor(0.6s);
    EXPECT_EQ(Intro->_countDownText->GetText(), "3");
    RunFor(1s);
    EXPECT_EQ(Intro->_countDownText->GetText(), "2");
    RunFor(1s);
    EXPECT_EQ(Intro->_countDownText->GetText(), "1");
    SavePicture(Display::Capture(), "photo-intro-countdown-phone");
    RunFor(1.05s);
    EXPECT_TRUE(Intro->_flashImage->GetSceneObject()->ActiveInHierarchy());
    EXPECT_GT(Intro->_flashImage->GetColor().a, 0.5f) << "the flash";
    RunFor(2.2s);
    EXPECT_TRUE(Intro->IsShakeCheckEnabled());
    SavePicture(Display::Capture(), "photo-intro-undeveloped-phone");

    InputInjection::SetAcceleration({0, 2, 0});
    // One second at the threshold plus the half second below stays well short of the five after
    // which the photo develops by itself.
    RunFor(1s);
    EXPECT_EQ(Intro->_bgBlack->Alpha(), 0) << "exactly 2 g is no shake";
    // No axis reaches 2 g, but together they do: the root of 2.25 + 2.25 + 1.44 is about 2.44. The
    // strength of the whole vector counts, not a single direction.
    InputInjection::SetAcceleration({1.5f, 1.5f, 1.2f});
    RunFor(0.5s);
    InputInjection::SetAcceleration({0, 1, 0});
    EXPECT_GT(Intro->_bgBlack->Alpha(), 0) << "developing";
    RunFor(4.6s);
    EXPECT_FLOAT_EQ(Intro->_revealPhotoDevelopedContainer->Alpha(), 1);
    SavePicture(Display::Capture(), "photo-intro-developed-phone");
    const Sprite* photo = Intro->_revealedPhotoImage->GetSprite();
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Rect.width, photo->Rect.height) << "a square picture";
    EXPECT_EQ(photo->Rect.height, Screen::Height());

    Tap(Vector2{Screen::Width() / 2.0f, Screen::Height() / 2.0f});
    RunFor(0.7s);
    EXPECT_TRUE(Editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy());
    // The same sprite, compared by address: the editor shows the picture that was revealed, not a
    // new composition.
    EXPECT_EQ(Editor->_editPhotoImage->GetSprite(), photo);
    EXPECT_FALSE(Intro->_takePhotoContainer->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Tracked("PhotoMoment Edit"), 1) << "the edit screen, after the intro";
    EXPECT_EQ(Tracked("PhotoMoment Intro"), 1);
    SavePicture(Display::Capture(), "photo-editor-phone");
}

TEST_F(PhotoMoment, ATapOrFiveSecondsDevelopThePhotoAndADelayedTapEndsTheReveal) {
    Open();
    RunFor(1s + 3s + 2.2s);
    // Still short of the five seconds. The 0.6 after it make up the full five since the end of the
    // flash, and developing must have begun by then.
    RunFor(4.4s);
    EXPECT_EQ(Intro->_bgBlack->Alpha(), 0);
    RunFor(0.6s);
    EXPECT_GT(Intro->_bgBlack->Alpha(), 0) << "five seconds without a shake or a tap";
    RunFor(5s);
    EXPECT_FALSE(Editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy()) << "waits for a tap";
    // A corner of the screen, far from the photo: the tap need not hit it.
    Tap(Vector2{10, 10});
    RunFor(0.7s);
    EXPECT_TRUE(Editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy());
}

TEST_F(PhotoMoment, AStickerDraggedPinchedAndTwistedIsInTheSavedPictureAndTheFileGoesOnceTheHostHasIt) {
    Open();
    RunToEditor();
    ASSERT_TRUE(Editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy());
    // A square of a colour that nothing else in the photo has.
    StickerDataFiller* tray = Editor->_stickerDataFiller;
    // The tray's stickers are replaced by a single magenta square and loaded again, so the pixels
    // of the sticker can later be told from the rest.
    tray->_stickerDataManager = Make<StickerDataManager>(std::vector<StickerData>{
        {"magenta", "Magenta", SpriteBuilder(64, 64, 1).Fill(Shape::Box({0, 0, 64, 64}), Color::Magenta).Build()}});
    tray->LoadStickerData("");
    RunFrames(2);
    Drag(OnScreen(tray->Stickers()[0]->GetRectTransform()), OnScreen(PhotoArea(), {0.3f, 0.7f}));
    RunFrames(2);
    ASSERT_EQ(Placement()->PlacedStickers().size(), 1u);
    StickerController* square = Placement()->PlacedStickers()[0];
    const Vector2 at = OnScreen(square->GetRectTransform());
    // Two fingers are fed straight to the placement controller, told apart by ids 7 and 8. The
    // first rests on the sticker's centre while the second moves.
    Placement()->OnPointerDown(7, at);
    Placement()->OnPointerDown(8, at + Vector2{60, 0});
    // The pinch spreads the fingers from 60 to 60 + 20 * 10 = 260 pixels along a line, so it
    // scales without turning.
    for (int step = 1; step <= 20; ++step) Placement()->OnDrag(8, at + Vector2{60 + step * 10.0f, 0});
    // The twist keeps the distance of 260, where the pinch ended, and turns in 8 steps of 5
    // degrees to 40. Staying below 45 matters to the corner measured in the saved picture.
    for (int step = 1; step <= 8; ++step) {
        const float angle = step * 5 * Math::DEG_TO_RAD;
        Placement()->OnDrag(8, at + Vector2{std::cos(angle), std::sin(angle)} * 260);
    }
    Placement()->OnPointerUp(8, at);
    Placement()->OnPointerUp(7, at);
    // Taken before saving, as the values the file is measured against. The bounds below ask just
    // for a clear effect, not for the exact ratio of the fingers.
    const StickerSnapshotData record = Placement()->ComputeStickersData()[0];
    EXPECT_GT(square->GetTransform()->LocalScale().x, 1.2f);
    EXPECT_GT(record.Rotation, 10);
    SavePicture(Display::Capture(), "photo-editor-sticker-phone");

    Tap(Editor->_doneButton.Get());
    RunFor(1s);
    SavePicture(Display::Capture(), "photo-editor-save-phone");
    Tap(Editor->_saveButton.Get());
    RunFrames(2);
    // The event is already there although the host has not answered, and the file it names is
    // still on disk.
    ASSERT_EQ(Saves->size(), 1u);
    EXPECT_EQ(Closes->size(), 1u) << "save closes the moment without waiting for the host";
    const fs::path file = Saves->at(0).PersistentDataFilePath;
    EXPECT_EQ(file.parent_path(), Data);
    EXPECT_TRUE(
        std::regex_match(file.filename().string(), std::regex(R"(sub-6_celebration_composed_20260214_\d{6}\.png)")))
        << file.filename();
    const Bitmap picture = Saved(0);
    SavePicture(picture, "photo-saved");
    const int side = Screen::Height();
    EXPECT_EQ(picture.Width, side);
    EXPECT_EQ(picture.Height, side);
    EXPECT_THAT(PixelAt(picture, {1, side / 2.0f}), IsColor(Color::White)) << "framed";

    // The square lies where it lay on the photo, as large as it was shown and turned as far, in fractions.
    Vector2 sum;
    // Sums and counts the magenta pixels and remembers the right-most one; centre, size and turn
    // of the square all follow from these.
    int count = 0;
    float highest = 0, rightmostY = 0, rightmost = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (AreClose(picture.At(x, y), Color32(Color::Magenta), 30)) {
                sum = sum + Vector2{float(x), float(y)};
                ++count;
                if (y > highest) highest = float(y);
                if (x > rightmost) rightmost = float(x), rightmostY = float(y);
            }
    ASSERT_GT(count, 100);
    // The recorded fractions refer to the content within the frame, so the frame is taken off both
    // sides before dividing.
    const float inset = side / 1024.0f * 12 * Screen::Density();
    const float content = side - 2 * inset;
    const Vector2 centre = sum / float(count);
    // Positions count from the middle of the content: 0 is the centre and 0.5 the edge.
    EXPECT_NEAR((centre.x - side / 2.0f) / content, record.PercentPosition.x, 0.02f);
    EXPECT_NEAR((centre.y - side / 2.0f) / content, record.PercentPosition.y, 0.02f);
    // The number of pixels is the square's area, which turning does not change, so its root is the
    // side. The tolerance absorbs blended edge pixels.
    EXPECT_NEAR(std::sqrt(count) / content, std::sqrt(record.PercentSize.x * record.PercentSize.y), 0.02f);
    // The right-most corner of a square turned by a counter-clockwise angle below 45 degrees lies below its centre.
    const float turned = std::atan2(rightmostY - centre.y, rightmost - centre.x) * Math::RAD_TO_DEG + 45;
    EXPECT_NEAR(turned, record.Rotation, 4);

    // Playing the host's answer: success removes the file, tells the user and is tracked, all
    // before the call returns.
    Saves->at(0).OnPhotoSaved(true);
    EXPECT_FALSE(Files::Exists(file)) << "the host has it";
    ASSERT_FALSE(Messages->empty());
    EXPECT_EQ(Messages->back().Message, "Photo saved");
    EXPECT_EQ(Messages->back().IconId, "icon_success");
    EXPECT_EQ(Tracked("vn-photomoment-save-photo-success"), 1);
    EXPECT_EQ(Tracked("placed_from_source_to_photo"), 1);
}

TEST_F(PhotoMoment, AFailedSaveKeepsTheFileAndASecondSaveWaitsForTheFirstAnswerWithAFileOfItsOwn) {
    Open();
    RunToEditor();
    // Both within one second of the clock.
    const auto second = std::chrono::sys_days{std::chrono::year{2026} / 2 / 14} + std::chrono::hours{16};
    Time::SetCalendar(second);
    Tap(Editor->_quickSaveButton.Get());
    RunFor(1.1s);
    // The wait of 1.1 seconds passes the button's cooldown but would also move the clock on.
    // Setting it back gives both photos the same time stamp, so their names would collide.
    Time::SetCalendar(second);
    Tap(Editor->_quickSaveButton.Get());
    RunFrames(2);
    EXPECT_TRUE(Closes->empty()) << "quick save stays in the editor";
    ASSERT_EQ(Saves->size(), 1u) << "the second waits for the host's answer about the first";
    Saves->at(0).OnPhotoSaved(false);
    EXPECT_EQ(Messages->back().IconId, "icon_error");
    EXPECT_EQ(Messages->back().Message, "The photo couldn't be saved.");
    EXPECT_EQ(Tracked("vn-photomoment-save-photo-fail"), 1);
    EXPECT_TRUE(Files::Exists(Saves->at(0).PersistentDataFilePath)) << "kept after a failure";
    // The answer to the first save releases the waiting one at once, failure or not; no frame runs
    // in between.
    ASSERT_EQ(Saves->size(), 2u) << "now the second";
    EXPECT_EQ(fs::path(Saves->at(1).PersistentDataFilePath).stem().string(),
              fs::path(Saves->at(0).PersistentDataFilePath).stem().string() + "_2")
        << "a file of its own";
    Saves->at(1).OnPhotoSaved(true);
    EXPECT_FALSE(Files::Exists(Saves->at(1).PersistentDataFilePath));
    // The second answer concerns its own file alone; the one kept after the failure is still
    // there.
    EXPECT_TRUE(Files::Exists(Saves->at(0).PersistentDataFilePath));

    // A sticker thrown off the photo fades away and is reported.
    Drag(OnScreen(Editor->_stickerDataFiller->Stickers()[2]->GetRectTransform()), OnScreen(PhotoArea()));
    RunFrames(2);
    StickerController* sticker = Placement()->PlacedStickers().at(0);
    // The near corner of the screen lies outside the photo. A few frames later the sticker is
    // fading but still there; after a second it is gone from the list.
    Drag(OnScreen(sticker->GetRectTransform()), Vector2{4, 4});
    RunFrames(3);
    EXPECT_LT(sticker->_alphaGroup->Alpha(), 1);
    RunFor(1s);
    EXPECT_TRUE(Placement()->PlacedStickers().empty());
    EXPECT_EQ(Tracked("deleted"), 1);
}

TEST_F(PhotoMoment, ABuilderWhoLeavesTheSessionAfterThePhotoWasTakenStaysInTheSavedFile) {
    Open();
    RunToEditor();
    Tap(Editor->_quickSaveButton.Get());
    RunFrames(2);
    ASSERT_EQ(Saves->size(), 1u);
    // Reporting a failure serves two ends: the first file stays for the comparison, and the next
    // save need not wait.
    Saves->at(0).OnPhotoSaved(false);
    RunFor(1.1s);
    // As the session hears that a builder left the party, who saved and went home.
    Session->RemoveBuilder(*Session->Builders().back());
    Tap(Editor->_quickSaveButton.Get());
    RunFrames(2);
    ASSERT_EQ(Saves->size(), 2u);
    // The figures sway between the two pictures, so the pictures are compared by how much of each colour they hold: a
    // figure left out takes away a tenth of the picture's colours, the sway a fiftieth.
    const auto colours = [](const Bitmap& picture) {
        std::map<int, int> counts;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = 0; x < picture.Width; ++x) {
                const Color32 pixel = picture.At(x, y);
                // Four bits of each channel make one key, so close shades fall together: (255,
                // 128, 0) becomes 15, 8, 0 and the key 3968.
                ++counts[(pixel.r >> 4) << 8 | (pixel.g >> 4) << 4 | pixel.b >> 4];
            }
        return counts;
    };
    const Bitmap before = Saved(0);
    const Bitmap after = Saved(1);
    ASSERT_EQ(after.Width, before.Width);
    std::map<int, int> apart = colours(before);
    // A colour that occurs in the second picture alone starts from zero and goes negative, so it
    // counts as well once the absolute values are summed.
    for (const auto& [colour, count] : colours(after)) apart[colour] -= count;
    int differing = 0;
    for (const auto& [colour, count] : apart) differing += std::abs(count);
    // The limit of a thirtieth of the pixels lies between the sway's fiftieth and the tenth that a
    // missing figure would cost.
    EXPECT_LT(differing, before.Width * before.Height / 30) << "the builders that the editor showed, all three";
}

/// A sub-model id from the server, and how the photo's name begins with it.
using ServerPrefix = std::pair<std::string, std::string>;

struct PhotoMomentPrefix : PhotoMoment, testing::WithParamInterface<ServerPrefix> {
    // GetParam is static, so it can be called here although the interface it comes from is
    // constructed after PhotoMoment.
    PhotoMomentPrefix() : PhotoMoment(false, GetParam().first) {}
};

// The server's id names the photo, but never leads it out of the data folder, nor, by a zero byte where the system
// would end the name, over whatever file of the folder bears the name before it.
TEST_P(PhotoMomentPrefix, AServerIdCannotLeadThePhotoOutOfTheDataFolder) {
    Open();
    RunToEditor();
    Tap(Editor->_quickSaveButton.Get());
    RunFrames(2);
    ASSERT_EQ(Saves->size(), 1u);
    const fs::path file = Saves->at(0).PersistentDataFilePath;
    // Had a separator survived in the id, the file would lie in some other folder than Data.
    EXPECT_EQ(file.parent_path(), Data);
    const std::string name = file.filename().string();
    EXPECT_TRUE(name.starts_with(GetParam().second + "_celebration_composed_20260214_")) << name;
    EXPECT_TRUE(name.ends_with(".png")) << name;
}

// Each separator, forward or backward, and the zero byte become an underscore, while dots stay.
// The explicit length of 6 is needed, since the string would otherwise end at the zero byte after
// "sub".
INSTANTIATE_TEST_SUITE_P(FromTheServer, PhotoMomentPrefix,
                         testing::Values(ServerPrefix{"../..\\sub/6", ".._.._sub_6"},
                                         ServerPrefix{std::string("sub\0/6", 6), "sub__6"}));

TEST_F(PhotoMoment, WithoutAPictureTheMomentSaysSoAndClosesAndAsksTheHostNothing) {
    LogCapture log;
    Open(nullptr, false);
    // Past the point where the photo would have been shown: by then the moment has to have given
    // up by itself, without a tap.
    RunFor(1s + 3s + 2.5s);
    EXPECT_EQ(Closes->size(), 1u);
    ASSERT_EQ(Messages->size(), 1u);
    EXPECT_EQ(Messages->back().IconId, "icon_error");
    EXPECT_TRUE(Saves->empty());
    _log.Entries.clear();
}

struct PhotoMomentOverlay : PhotoMoment, testing::WithParamInterface<bool> {};

TEST_P(PhotoMomentOverlay, ADressingInItsWindowChangesThePictureAndTheStickersAndOutsideItDoesNot) {
    const bool inWindow = GetParam();
    VarnelJsonConfiguration document;
    // Both windows end after the simulated day, so it is the start alone that decides whether the
    // day lies within.
    document.PhotoMomentOverlays = {{.Id = "valentines26",
                                     .StartTimestamp = inWindow ? "2026-02-10T00:00:00Z" : "2026-03-01T00:00:00Z",
                                     .EndTimestamp = "2026-03-15T00:00:00Z"}};
    Open(Make<VarnelConfiguration>(document));
    RunToEditor();
    const auto& stickers = Editor->_stickerDataFiller->Stickers();
    ASSERT_FALSE(stickers.empty());
    // Equality with inWindow checks both directions: the overlay's stickers inside the window, and
    // none of them first in the tray outside it.
    EXPECT_EQ(stickers[0]->GetStickerData()->Id().starts_with("v26-"), inWindow);
    const Sprite* photo = Editor->_editPhotoImage->GetSprite();
    const Bitmap picture = static_cast<Texture2D*>(photo->Texture.Get())->ToBitmap();
    SavePicture(picture, inWindow ? "photo-dressed" : "photo-undressed");
    // Sampled close to the top edge, where the theme's light colour stands unless the overlay
    // replaces it.
    EXPECT_EQ(AreClose(PixelAtFraction(picture, 0.5f, 0.995f), Color32(Theme->BxLight()), 12), !inWindow)
        << "the dressing's colours instead of the theme's";
}

INSTANTIATE_TEST_SUITE_P(Window, PhotoMomentOverlay, testing::Bool());

// True stands for the tablet and false for the phone; the tests that follow run on both.
struct PhotoMomentLook : PhotoMoment, testing::WithParamInterface<bool> {
    PhotoMomentLook() : PhotoMoment(GetParam()) {}
};

TEST_P(PhotoMomentLook, TheStagesOnPhoneAndTablet) {
    const std::string device = GetParam() ? "tablet" : "phone";
    Open();
    RunFor(2.5s);
    SavePicture(Display::Capture(), "photo-countdown-" + device);
    RunFor(3.8s);
    const Bitmap undeveloped = Display::Capture();
    SavePicture(undeveloped, "photo-undeveloped-" + device);
    const Text& description = *Require(SceneObject::Find("Undeveloped/Texts/Description")).RequireComponent<Text>();
    // Measures the text as drawn, line by line, from the captured screen.
    const std::vector<int> lines = WidthsOfInkedLines(undeveloped, ScreenRectOf(description.GetRectTransform()), true);
    ASSERT_FALSE(lines.empty()) << description.GetText();
    // The last line must be at least half as wide as the widest, so that no single word is left
    // over: with 400 as the widest, 180 would fail.
    EXPECT_GE(lines.back(), std::ranges::max(lines) / 2) << description.GetText();
    // Here a tap develops the photo, without a shake and before the five seconds are over.
    Tap(Vector2{10, 10});
    RunFor(5.2s);
    SavePicture(Display::Capture(), "photo-developed-" + device);
    // The developed photo says how to go on, clear of the photo, and its button goes on.
    ASSERT_TRUE(Intro->_continueButton);
    EXPECT_TRUE(IsTappable(Intro->_continueButton.Get())) << device;
    const Engine::Text* words = Intro->_continueButton->GetSceneObject()->GetComponentInChildren<Engine::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->GetText(), "Continue");
    EXPECT_FALSE(ScreenRectOf(Intro->_continueButton->GetRectTransform())
                     .Overlaps(ScreenRectOf(Intro->_revealedPhotoImage->GetRectTransform())))
        << device;
    Tap(Intro->_continueButton.Get());
    RunFor(0.7s);
    // The tray stands beside the photo, its stickers within the photo's height, and on a tablet the two stand
    // together in the middle of the screen: the tray once ran down the whole left edge and the photo stood against
    // the right one, with a wide empty band between them.
    const Rect frame = ScreenRectOf(Editor->_polaroid.Get());
    // The start values are the far ends of the screen, so the first sticker replaces both.
    float trayRight = 0, trayLeft = static_cast<float>(Engine::Screen::Width());
    for (const auto& sticker : Editor->_stickerDataFiller->Stickers()) {
        const Rect placed = ScreenRectOf(sticker->GetRectTransform());
        // Eight pixels of tolerance at the lower and upper edge of the photo.
        EXPECT_GE(placed.YMin(), frame.YMin() - 8) << device << " " << placed << " beside " << frame;
        EXPECT_LE(placed.YMax(), frame.YMax() + 8) << device << " " << placed << " beside " << frame;
        trayLeft = std::min(trayLeft, placed.XMin());
        trayRight = std::max(trayRight, placed.XMax());
        // Each as large as its row of the four allows: a tablet's were a third of that, tiny beside the photo.
        EXPECT_GE(std::min(placed.width, placed.height), 0.6f * frame.height / 4) << device << " " << placed;
    }
    EXPECT_LE(trayRight, frame.XMin()) << device;
    if (GetParam()) {
        // The tablet's layout is checked as one group: the gap between tray and photo is at most a
        // tenth of the screen's width, and the margins left and right of the pair differ by no
        // more than that.
        EXPECT_LE(frame.XMin() - trayRight, 0.1f * Engine::Screen::Width()) << "the tray stands apart from the photo";
        EXPECT_NEAR(trayLeft, Engine::Screen::Width() - frame.XMax(), 0.1f * Engine::Screen::Width())
            << "the tray and the photo stand in the middle";
    }
    // A sticker is placed before the capture, so that the picture of the editor shows one on the
    // photo.
    Drag(OnScreen(Editor->_stickerDataFiller->Stickers()[4]->GetRectTransform()), OnScreen(PhotoArea(), {0.7f, 0.3f}));
    RunFrames(3);
    SavePicture(Display::Capture(), "photo-edit-" + device);
    EXPECT_TRUE(IsTappable(Editor->_doneButton.Get()));
    EXPECT_TRUE(IsTappable(Editor->_closeButton.Get()));
    Tap(Editor->_doneButton.Get());
    RunFor(1s);
    SavePicture(Display::Capture(), "photo-save-" + device);
    // The saved photo keeps clear of the screen's edges: on a tablet it once stood against the right one.
    const Rect photo = ScreenRectOf(Editor->_polaroid.Get());
    const Rect screen(0, 0, static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    constexpr float CLEARANCE = 8;
    EXPECT_GE(photo.x, screen.x + CLEARANCE) << photo;
    EXPECT_GE(photo.y, screen.y + CLEARANCE) << photo;
    EXPECT_LE(photo.XMax(), screen.XMax() - CLEARANCE) << photo;
    EXPECT_LE(photo.YMax(), screen.YMax() - CLEARANCE) << photo;
    // The photo must leave the save button free, besides keeping its distance from the edges.
    EXPECT_FALSE(photo.Overlaps(ScreenRectOf(Editor->_saveButton->GetRectTransform()))) << photo;
    EXPECT_TRUE(IsTappable(Editor->_saveButton.Get()));
    EXPECT_TRUE(IsTappable(Editor->_skipSaveButton.Get()));
    EXPECT_TRUE(IsTappable(Editor->_backSaveButton.Get()));
}

// The builders stand in the middle of the screen, and every digit of the countdown drops and comes to rest on the
// screen without hiding a face, on a phone held sideways and on a tablet.
TEST_P(PhotoMomentLook, TheCountdownFallsOnTheScreenAboveTheBuildersWhoStandInTheMiddle) {
    // Simulated time, so the loop's end at 4.5 seconds does not depend on how fast the machine
    // renders.
    const double opened = Time::Now();
    Open();
    // The faces are measured after the avatars have risen, and serve as fixed areas for the rest
    // of the countdown.
    RunFor(0.9s);
    ASSERT_EQ(Intro->Avatars().size(), 3u);
    std::vector<Rect> faces;
    for (const Handle<AvatarFullImage>& figure : Intro->Avatars()) {
        const Rect body = ScreenRectOf(figure->_image.Get());
        // The head and its hair take the top two fifths of a figure.
        faces.push_back({body.XMin(), body.YMax() - body.height * 0.4f, body.width, body.height * 0.4f});
    }
    const float middle = Screen::Width() / 2.0f;
    EXPECT_NEAR(middle - faces.front().Center().x, faces.back().Center().x - middle, 3)
        << "the outer builders stand as far from the middle on both sides";

    int digits = 0;
    float lowest = Screen::Height();
    // Goes frame by frame, because a digit could cover a face or leave the screen for a moment in
    // the middle of its fall. The empty start text makes the first digit count as a change too.
    for (std::string shown; Time::Now() - opened < 4.5;) {
        RunFrames(1);
        if (!Intro->_countDownParent->GetSceneObject()->ActiveInHierarchy()) continue;
        if (Intro->_countDownText->GetText() != shown) ++digits, shown = Intro->_countDownText->GetText();
        ASSERT_FALSE(ScreenSearch::FindActive("TakePhoto/CountDown").empty()) << "where a host's tour looks for it";
        const Rect digit = ScreenRectOf(Intro->_countDownParent.Get());
        // Compared before lowest is updated, so a capture is taken while the last digit is at or
        // below the deepest point so far, and the final one shows it fallen.
        if (shown == "1" && digit.YMin() <= lowest)
            SavePicture(Display::Capture(), "photo-countdown-fallen-" + std::string(GetParam() ? "tablet" : "phone"));
        lowest = std::min(lowest, digit.YMin());
        ASSERT_GE(digit.YMin(), 0) << shown << " leaves the screen";
        ASSERT_LE(digit.YMax(), Screen::Height()) << shown;
        // The assertions end the test at the first bad frame instead of repeating the failure for
        // those that follow.
        for (const Rect& face : faces) ASSERT_FALSE(digit.Overlaps(face)) << shown << " hides a face";
    }
    EXPECT_EQ(digits, 3);
    // Staying on the screen would also hold for digits that hang still at the top, so the bottom
    // edge must have come below three quarters of the height.
    EXPECT_LT(lowest, Screen::Height() * 0.75f) << "each digit drops";
}

// The device's back key does what the editor's own buttons do: from saving it leads back to the stickers, as the back
// button does, and there it closes the editor, as its close button does.
TEST_P(PhotoMomentLook, TheBackKeyLeadsBackFromSavingAndThenClosesTheEditor) {
    const std::string device = GetParam() ? "tablet" : "phone";
    Open();
    RunToEditor();
    Tap(Editor->_doneButton.Get());
    RunFor(1s);
    // Reads the state anew at each call, as it is asked before and after the key.
    const auto isSaving = [&] { return Editor->_saveButtonsContainer->GetSceneObject()->ActiveInHierarchy(); };
    ASSERT_TRUE(isSaving());
    PressKey(KeyCode::Escape);
    RunFor(1s);
    SavePicture(Display::Capture(), "photo-editor-back-key-" + device);
    EXPECT_FALSE(isSaving()) << "the key did not lead back from saving";
    EXPECT_TRUE(Editor->_editPhotoContainer->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(Closes->empty()) << "one press also closed the editor";
    // No time passes between this press and the check: closing is reported at once, unlike the way
    // back, which is given a second to slide.
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Closes->size(), 1u) << "the key did not close the editor";
    // Leaving by the key must not save the photo on the way out.
    EXPECT_TRUE(Saves->empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, PhotoMomentLook, testing::Bool());

} // namespace
} // namespace QudaPlatform::CoBuilding
