#include "agents/parts-panel/ElementOverviewSubscriberButton.h"
#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "host/driver/Tour.h"
#include "samples/art/Scenery.h"
#include "samples/parts/Parts.h"
#include "scene/SceneBrick.h"
#include "support/engine/Gestures.h"
#include "support/host/Journey.h"

#include <algorithm>
#include <ranges>
#include <set>
#include <sstream>

// What a child must see on the screen is not under something else, and is large enough to make out: the parts that a
// step brings, and the buttons beneath a popup or a film.

namespace Testing {
namespace {

using namespace Engine;
using QudaPlatform::SceneBrick;

struct Device {
    const char* Name;
    bool IsTablet;
};

void PrintTo(const Device& device, std::ostream* out) { *out << device.Name; }

const auto DEVICES = testing::Values(Device{"Phone", false}, Device{"Tablet", true});

Rect RectOf(std::string_view path) {
    const std::vector<SceneObject*> found = ScreenSearch::FindActive(path);
    if (found.empty()) throw std::runtime_error(fmt::format("no '{}' on the screen", path));
    return ScreenRectOf(found.front());
}

/// Where the bricks are drawn, by their bounds as the main camera projects them, in pixels from the bottom left.
Rect ScreenRectOfBricks(const std::vector<SceneBrick*>& bricks) {
    const Camera& camera = Require(Camera::Main());
    Vector2 low{Math::MAX_FLOAT, Math::MAX_FLOAT};
    Vector2 high{Math::MIN_FLOAT, Math::MIN_FLOAT};
    for (SceneBrick* brick : bricks)
        for (const Handle<Renderer>& renderer : brick->Renderers) {
            if (!renderer) continue;
            const Bounds& bounds = renderer->WorldBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
                const Vector3 seen = camera.WorldToScreenPoint(bounds.Center + Vector3::Scale(bounds.Extents, sign));
                low = Vector2::Min(low, {seen.x, seen.y});
                high = Vector2::Max(high, {seen.x, seen.y});
            }
        }
    return Rect::FromMinMax(low.x, low.y, high.x, high.y);
}

/// The bricks that the step view shows as they are, not as ghosts, silhouettes or not at all. A large model's bricks
/// that no step changes any more may be drawn together by an object of their own, and their own are then inactive.
std::vector<SceneBrick*> ShownBricks(bool includeDrawnTogether = false) {
    std::vector<SceneBrick*> shown;
    for (SceneBrick* brick : FindComponents<SceneBrick>(includeDrawnTogether))
        if (brick->IsVisible()) shown.push_back(brick);
    return shown;
}

class InSight : public Journey, public testing::WithParamInterface<Device> {
protected:
    InSight() {
        if (GetParam().IsTablet) Options.Device = quda_simulated_tablet();
    }

    /// Presses Next until the condition holds, a press at a time as a child who looks at each screen; false when it
    /// never does within that many presses.
    bool PressNextUntil(const std::function<bool()>& condition, int presses = 60) {
        for (int press = 0; press < presses; ++press) {
            TapForward();
            if (condition()) return true;
        }
        return false;
    }

    /// Taps the way forward where a finger can reach it: the arrow, or on the last step the check in its place, while
    /// the arrow slides off the screen.
    void TapForward() {
        const char* forward = nullptr;
        Host().WaitUntil(
            [&] {
                for (const char* name : {"NextButton", "CompletionButton"})
                    if (FindTappable(name)) return (forward = name) != nullptr;
                return false;
            },
            "the step's Next or its check");
        Play(fmt::format("tap {}\nwait 1.5", forward));
    }

    /// A step's 3D view comes after its parts shown over the whole screen; its close button shows only in the former.
    /// The button goes with the top panel, which slides off the screen while a bag waits and back after a step
    /// change: the view is the step's wherever the panel stands, so nothing but the button itself may lie over it.
    static bool IsInStepView() {
        return std::ranges::any_of(ScreenSearch::FindActive("TimelineView_CloseButtonId"), ScreenSearch::IsUncovered);
    }

    void NextStep() {
        ASSERT_TRUE(PressNextUntil(IsInStepView, 3));
        WaitUntilTheCamerasStandStill();
    }

    /// Steps back as the back button does, which on a step whose parts were shown over the whole screen shows them so
    /// again first, and goes to the step before on the next press: the key is pressed until the step before is saved,
    /// three times at most, each once the button stands still where a touch could reach it, as a tap waits for it.
    /// As the button, the key does nothing while the button still comes in.
    void StepBack() {
        const QudaHostApp::Tour tour(Host(), Sku::CASTLE);
        const int step = tour.CurrentPath().Step;
        for (int press = 0; press < 3 && tour.CurrentPath().Step >= step; ++press) {
            Host().WaitForObject("BackButton");
            Play("key LeftArrow\nwait 1.5");
        }
        if (!IsInStepView()) NextStep();
    }

    /// The room that the step screen leaves the model: above its bottom row of buttons, right of the parts panel and
    /// below its top row.
    static Rect FreeRoom() {
        const Rect back = RectOf("BackButton");
        const float left = ScreenSearch::FindActive("Track").empty() ? back.XMax() : RectOf("Track").x;
        return Rect::FromMinMax(left, back.YMax(), float(Screen::Width()), float(Screen::Height()));
    }

    /// Inside the free room, and under none of the buttons around it.
    static void ExpectInTheRoom(Rect shown) {
        const Rect room = FreeRoom();
        EXPECT_EQ(Rect::Intersection(shown, room), shown) << shown << " outside " << room;
        for (const char* button : {"TimelineView_CloseButtonId", "NextButton"})
            EXPECT_FALSE(shown.Overlaps(RectOf(button))) << shown << " under the " << button;
    }

    /// A film of the parts' own plays in its card.
    static bool IsFilmUp() {
        for (const SceneObject* player : ScreenSearch::FindActive("VideoPlayer(Clone)"))
            for (const SceneObject* card : ScreenSearch::FindActive("VideoCard"))
                if (player->GetTransform()->IsChildOf(card->GetTransform())) return true;
        return false;
    }

    std::string Name(const std::string& what) const { return what + "-" + GetParam().Name; }
};

// The castle's last steps plant flowers along its wall and its towers, up to four a step. Framed with the whole castle,
// a phone drew each new flower a few pixels wide: so it drew the steps whose flowers stood on opposite sides of the
// castle, and later one whose flowers stood apart round a tower, in a bag near the end. Hence every step of the garden.
TEST_P(InSight, TheFlowersOfEveryStepOfTheCastlesGardenAreLargeEnoughToSeeAndStandTogether) {
    Start(Sku::CASTLE);
    Play("tap PathCard Castle\ntap NextButton\nwait 1.5\ntap NextButton\nwait 1");
    const Rect track = RectOf("Track");
    const QudaHostApp::Point screen = Host().ScreenSize();
    const float y = screen.Y - track.Center().y;
    Host().Drag({track.x + track.height / 2, y}, {track.x + track.width, y});
    Play("wait 2");
    if (!IsInStepView()) NextStep();
    // The end of the track may stand for the finished castle as well as for its last step: both show every brick.
    StepBack();
    WaitUntilTheCamerasStandStill();

    const std::string flowerId = std::to_string(QudaPlatform::Samples::Flower().Type->Id);
    // From the last step back to the roofs, which come just before the garden: until a step back takes no flower away.
    for (bool tookFlowers = true; tookFlowers;) {
        const std::vector<SceneBrick*> before = ShownBricks(true);
        StepBack();
        WaitUntilTheCamerasStandStill();
        const std::vector<SceneBrick*> after = ShownBricks(true);
        const std::set<SceneBrick*> shown(after.begin(), after.end());
        ASSERT_LT(after.size(), before.size()) << "a step back took nothing away";
        tookFlowers = std::ranges::any_of(
            before, [&](SceneBrick* brick) { return !shown.contains(brick) && brick->Id() == flowerId; });
    }

    // The parts over the whole screen hide the model.
    const auto wholeCastle = [] { return ShownBricks(true).size() > 4000; };
    int stepsBefore = 0;
    // What each step of the garden showed; only the screen after the last step tells which that was.
    struct GardenStep {
        Rect Room;
        Rect Together;
        std::vector<Rect> Flowers;
        std::vector<Rect> Buttons;
    };
    std::vector<GardenStep> garden;
    for (;;) {
        Host().WaitUntil(wholeCastle, "the castle");
        const auto before = ShownBricks(true);
        TapForward();
        NextStep();
        Host().WaitUntil(wholeCastle, "the castle");
        const std::set<SceneBrick*> old(before.begin(), before.end());
        std::vector<SceneBrick*> added;
        std::vector<SceneBrick*> flowers;
        for (SceneBrick* brick : ShownBricks(true)) {
            if (old.contains(brick)) continue;
            added.push_back(brick);
            if (brick->Id() == flowerId) flowers.push_back(brick);
        }
        // Past the last step, which shows the whole castle: the finished castle adds nothing, and has no Next.
        if (!garden.empty() && (added.empty() || ScreenSearch::FindActive("NextButton").empty())) break;
        if (flowers.empty()) {
            ASSERT_TRUE(garden.empty()) << "a step in the garden plants no flowers";
            ++stepsBefore;
            continue;
        }
        if (garden.size() % 10 == 0) Picture(Name(fmt::format("castle-garden-{}", garden.size() + 1)));
        GardenStep& step = garden.emplace_back();
        step.Room = FreeRoom();
        step.Together = ScreenRectOfBricks(flowers);
        for (SceneBrick* flower : flowers) step.Flowers.push_back(ScreenRectOfBricks({flower}));
        for (const char* button : {"TimelineView_CloseButtonId", "NextButton"}) step.Buttons.push_back(RectOf(button));
    }
    EXPECT_GT(stepsBefore, 0) << "the walk back stopped in the garden";
    ASSERT_GE(garden.size(), 50) << "the garden has fifty steps and more";
    garden.pop_back();
    for (int number = 0; number < Count(garden); ++number) {
        SCOPED_TRACE(fmt::format("the garden's step {} of {}", number + 1, garden.size() + 1));
        const GardenStep& step = garden[number];
        EXPECT_EQ(Rect::Intersection(step.Together, step.Room), step.Together)
            << step.Together << " outside " << step.Room;
        for (const Rect button : step.Buttons)
            EXPECT_FALSE(step.Together.Overlaps(button)) << step.Together << " under " << button;
        EXPECT_LT(step.Together.width, step.Room.width / 2) << "the flowers of one step stand apart";
        for (const Rect seen : step.Flowers)
            EXPECT_GE(seen.height, step.Room.height / 30) << seen << " in " << step.Room;
    }
}

// The castle's towers and roofs grow by steps of four bricks, shown close up in the middle of the model around them.
// Pictures taken half a second into such a step showed one outlined brick of four, and the model filling the screen
// around it. The bricks fly in one after another, half a second apart; once they have, each is in the free room.
// The steps are those of the pictures: one that finishes a course of the keep's tower, and two of the corner towers.
TEST_P(InSight, EveryBrickOfTheCastlesStepsOfFourIsInTheRoomOnceTheyHaveFlownIn) {
    Start(Sku::CASTLE);
    Play("tap PathCard Castle\ntap NextButton\nwait 1.5\ntap NextButton\nwait 1");
    const QudaHostApp::Tour tour(Host(), Sku::CASTLE);
    for (const int wanted : {831, 1021, 1096}) {
        SCOPED_TRACE(fmt::format("step {}", wanted));
        // The track's handle stands for the step in proportion along it; a few steps short of the one wanted.
        const Rect track = RectOf("Track");
        const QudaHostApp::Point screen = Host().ScreenSize();
        const float y = screen.Y - track.Center().y;
        const float handle = track.height / 2;
        const auto xOf = [&](int step) {
            const float along = float(step - 1) / float(tour.CurrentPath().StepCount - 1);
            return track.x + handle + along * (track.width - 2 * handle);
        };
        Host().Drag({xOf(tour.CurrentPath().Step), y}, {xOf(wanted - 4), y});
        Play("wait 2");
        if (!IsInStepView()) NextStep();
        ASSERT_LT(tour.CurrentPath().Step, wanted) << "the track went past the step";

        std::vector<SceneBrick*> before;
        while (tour.CurrentPath().Step < wanted) {
            WaitUntilTheCamerasStandStill();
            before = ShownBricks(true);
            Play("tap NextButton\nwait 1.5");
            NextStep();
        }
        ASSERT_EQ(tour.CurrentPath().Step, wanted);
        // Four fly-ins half a second apart, of 0.6 s each.
        Play("wait 3");
        WaitUntilTheCamerasStandStill();
        Picture(Name(fmt::format("castle-step-{}", wanted)));

        const std::set<SceneBrick*> old(before.begin(), before.end());
        std::vector<SceneBrick*> added;
        for (SceneBrick* brick : ShownBricks(true))
            if (!old.contains(brick)) added.push_back(brick);
        ASSERT_EQ(added.size(), 4u) << "the step brings four bricks";
        ExpectInTheRoom(ScreenRectOfBricks(added));
        const Rect room = FreeRoom();
        for (SceneBrick* brick : added) {
            const Rect seen = ScreenRectOfBricks({brick});
            EXPECT_GE(seen.height, room.height / 30) << seen << " in " << room;
        }
    }
}

// A step with a click icon kept room for it left and below the model, which on a phone left the machine the top third
// of the room and two thirds of the view empty. Each click step of the machine's path is looked at: the two gears' and
// the pin's.
TEST_P(InSight, EveryClickStepShowsTheMachineInTheMiddleOfTheRoom) {
    Start(Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    Play("wait 3");
    const auto isClickStep = [] { return IsInStepView() && !ScreenSearch::FindActive("ClickBillboard").empty(); };
    for (int clickStep = 1; clickStep <= 3; ++clickStep) {
        SCOPED_TRACE(fmt::format("click step {}", clickStep));
        ASSERT_TRUE(PressNextUntil(isClickStep)) << "no click step";
        WaitUntilTheCamerasStandStill();
        Picture(Name("click-step-" + std::to_string(clickStep)));
        ASSERT_TRUE(isClickStep()) << "not a click step";

        const Rect room = FreeRoom();
        const Rect machine = ScreenRectOfBricks(ShownBricks());
        ExpectInTheRoom(machine);
        EXPECT_GE(machine.height, room.height * 0.4f) << machine << " in " << room;
        EXPECT_LT(std::abs(machine.Center().y - room.Center().y), room.height / 6) << machine << " in " << room;
        ASSERT_TRUE(PressNextUntil([&] { return !isClickStep(); }, 3));
    }
}

// The dialog of a product that does not exist came over the loading screen's back button on a phone.
TEST_P(InSight, TheUnknownProductsPopupLeavesTheLoadingScreensBackButtonClear) {
    Host().Start({"123"});
    Play("wait-for OnLoadingError\nwait 1");
    Picture(Name("unknown-product"));
    const Rect card = RectOf("Card");
    const Rect back = RectOf("BackButtonNaturalScale");
    EXPECT_FALSE(card.Overlaps(back)) << card << " over " << back;
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
}

// The gear's film plays in a card over its parts, shown over the whole screen; on a phone the card stood so high that
// the badge on the gear's picture stood half out from behind it, and later over the lower half of the gear.
TEST_P(InSight, ASpecialElementsFilmLeavesThePartsBadgesWholeAboveIt) {
    Start(Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    Play("wait 3");
    // The first gear's parts, over which its film plays.
    ASSERT_TRUE(PressNextUntil(IsFilmUp)) << "no film over the parts";
    Play("wait 1");
    Picture(Name("special-element-film"));
    const Rect card = RectOf("VideoCard");
    int badges = 0;
    for (const auto* badge : FindComponents<QudaPlatform::ElementOverviewSubscriberButton>()) {
        const Rect rect = ScreenRectOf(badge);
        if (rect.width <= 0) continue;
        ++badges;
        EXPECT_FALSE(card.Overlaps(rect)) << rect << " under " << card;
    }
    EXPECT_GT(badges, 0) << "not the gear's film";
    // Nor does it cover the gear's picture, which stands in the middle of the screen as tall as it allows.
    const std::vector<SceneObject*> pictures = ScreenSearch::FindActive("EopElement(Clone)/Brick");
    ASSERT_FALSE(pictures.empty()) << "no parts over the whole screen";
    for (const SceneObject* picture : pictures)
        EXPECT_FALSE(card.Overlaps(ScreenRectOf(picture))) << card << " over the part at " << ScreenRectOf(picture);
}

// The gear's film plays once the first gear's step is reached, and stays in its card at its end. The card stood in the
// middle of the room, over the machine that the step frames there, on a phone and on a tablet.
TEST_P(InSight, TheGearsFilmLeavesTheMachineAndTheStepsButtonsInSight) {
    Start(Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    Play("wait 3");
    ASSERT_TRUE(PressNextUntil([] { return IsInStepView() && IsFilmUp(); })) << "no film over a step";
    WaitUntilTheCamerasStandStill();
    Picture(Name("gear-film"));

    const SceneObject* cardObject = ScreenSearch::FindActive("VideoCard").front();
    const Rect card = ScreenRectOf(cardObject);
    const Rect screen(0, 0, float(Screen::Width()), float(Screen::Height()));
    EXPECT_EQ(Rect::Intersection(card, screen), card) << card << " beyond the screen";
    const std::vector<SceneBrick*> machine = ShownBricks();
    ASSERT_GE(machine.size(), 3u) << "not the bearing, its axle and the gear";
    for (SceneBrick* brick : machine) {
        const Rect drawn = ScreenRectOfBricks({brick});
        EXPECT_FALSE(card.Overlaps(drawn)) << card << " over " << brick->Id() << " at " << drawn;
    }
    // The step's buttons, and its slider and parts panel where they show; the player has a track of its own.
    for (const char* name : {"BackButton", "TimelineView_CloseButtonId", "NextButton", "Track", "HandleOpen"})
        for (const SceneObject* other : ScreenSearch::FindActive(name))
            if (!other->GetTransform()->IsChildOf(cardObject->GetTransform()))
                EXPECT_FALSE(card.Overlaps(ScreenRectOf(other))) << card << " over the " << name;
}

// A film's words rise above its scrubber while its controls are up, and its play button stands in its middle. The
// gear's film plays in a small card, over its parts and then over its step, where the raised words came up under that
// button: as the film began its fading play button lay on its first words, and at its end the replay button on its
// last, on a phone and on a tablet. In no frame of the opening film or of the gear's may the words' band be seen under
// the button while the button is seen.
TEST_P(InSight, AFilmsWordsNeverLieUnderItsPlayButton) {
    int framesWithBoth = 0;
    std::vector<std::string> faults;
    const std::string player = "VideoPlayer(Clone)/";
    Host().AfterFrame = [&] {
        const auto face =
            ScreenSearch::FindActive(player + "Playback/PlaybackButton/State/Background/GraphicsRoot/BaseGraphic");
        // The dark band that the words stand on shows only while there are words.
        const auto band = ScreenSearch::FindActive(player + "SafeArea/SubtitleRoom/Subtitles/Backing");
        if (face.empty() || band.empty()) return;
        const auto button = ScreenSearch::LookAt(face.front(), false);
        const auto text = ScreenSearch::LookAt(band.front()->GetTransform()->Parent()->Find("Text"), false);
        if (!button || !text || button->Opacity < 0.05f || text->Opacity < 0.05f) return;
        const Rect words = ScreenRectOf(band.front());
        ++framesWithBoth;
        if (!words.Overlaps(button->ScreenRect) || faults.size() >= 5) return;
        std::ostringstream fault;
        fault << "the words at " << words << " under the play button at " << button->ScreenRect << ", seen at "
              << button->Opacity;
        faults.push_back(fault.str());
    };
    const Engine::ScopeExit unhook([&] { Host().AfterFrame = nullptr; });
    const auto filmEnded = [] {
        return std::ranges::any_of(FindComponents<VideoPlayer>(), [](const VideoPlayer* film) {
            return film->IsFinished() && film->GetSceneObject()->ActiveInHierarchy();
        });
    };

    Start(Sku::WORKSHOP);
    Host().WaitForObject("VideoPlayer(Clone)");
    Host().WaitUntil(filmEnded, "the end of the opening film");
    Picture(Name("opening-film-end"));
    Host().WaitUntil([&] { return !Host().Has("VideoPlayer(Clone)"); }, "the hub after the opening film");
    Play("wait 10\ntap Hotspot Machine/Enabled\ntap BuildButton\nwait 3");
    ASSERT_TRUE(PressNextUntil([] { return IsInStepView() && IsFilmUp(); })) << "no film over a step";
    Host().WaitUntil(filmEnded, "the end of the gear's film");
    Picture(Name("gear-film-end"));
    EXPECT_GT(framesWithBoth, 0) << "the words and the play button were never seen together";
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A film's words stand on a dark band as large as they are. The band was fitted in the view's turn of the frame and
// the words were set after it, so that each line of the opening film stood a frame without its band, and its band a
// frame without it, on a phone and on a tablet. In every frame of the film the words lie on their band, and the band
// stands only under words.
TEST_P(InSight, AFilmsWordsStandOnTheirBandInEveryFrame) {
    std::set<std::string> lines;
    int framesWithWords = 0;
    std::vector<std::string> faults;
    Host().AfterFrame = [&] {
        const auto found = ScreenSearch::FindActive("VideoPlayer(Clone)/SafeArea/SubtitleRoom/Subtitles");
        if (found.empty()) return;
        const Transform& subtitles = *found.front()->GetTransform();
        const SceneObject* band = Require(subtitles.Find("Backing")).GetSceneObject();
        const Text& text = *Require(subtitles.Find("Text")).GetSceneObject()->RequireComponent<Text>();
        const bool isBandShown = band->ActiveInHierarchy();
        std::ostringstream fault;
        fault << "frame " << Host().Frames() << ", '" << text.GetText() << "': ";
        if (text.GetText().empty()) {
            if (isBandShown) faults.push_back(fault.str() + "the band stands without words");
            return;
        }
        const auto drawn = ScreenSearch::LookAt(text.GetSceneObject(), false);
        if (!drawn || drawn->Opacity < 0.05f) return;
        ++framesWithWords;
        lines.insert(text.GetText());
        if (!isBandShown) return faults.push_back(fault.str() + "the words stand without their band");
        // The words are set in the middle of the foot of their rectangle.
        const float width = text.GetRectTransform()->Width();
        const Vector2 size = text.PreferredSize(width) * (drawn->ScreenRect.width / width);
        const Rect words(drawn->ScreenRect.Center().x - size.x / 2, drawn->ScreenRect.y, size.x, size.y);
        const Rect under = ScreenRectOf(band);
        constexpr float SLACK = 1;
        if (under.x > words.x + SLACK || under.XMax() < words.XMax() - SLACK || under.y > words.y + SLACK ||
            under.YMax() < words.YMax() - SLACK) {
            fault << "the words at " << words << " stand beyond their band at " << under;
            faults.push_back(fault.str());
        }
    };
    const Engine::ScopeExit unhook([&] { Host().AfterFrame = nullptr; });

    Start(Sku::WORKSHOP);
    Host().WaitForObject("VideoPlayer(Clone)");
    Host().WaitUntil(
        [] {
            return std::ranges::any_of(FindComponents<VideoPlayer>(), [](const VideoPlayer* film) {
                return film->IsFinished() && film->GetSceneObject()->ActiveInHierarchy();
            });
        },
        "the end of the opening film");
    EXPECT_EQ(lines.size(), 2u) << "the film's two lines were not both seen";
    EXPECT_GT(framesWithWords, 60);
    for (const std::string& fault : faults | std::views::take(6)) ADD_FAILURE() << fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " frames in all";
}

// The turtle's greeting is a picture over the whole screen, under the step screen's slider and buttons; its turtle
// stood so low that a phone's slider hid its feet.
TEST_P(InSight, TheTurtlesGreetingShowsTheTurtleAboveTheSlider) {
    Start(Sku::ANIMALS);
    Play("tap SubModelCard sm01");
    ASSERT_TRUE(PressNextUntil([] { return !ScreenSearch::FindActive("Choice").empty(); })) << "no choice of a friend";
    Play("tap Choice\nwait 2\ntap Choice\nwait 4");
    Picture(Name("turtle-greeting"));

    const std::vector<SceneObject*> pictures = ScreenSearch::FindActive("StoryPicture");
    ASSERT_FALSE(pictures.empty()) << "no story picture on the screen";
    const RawImage* picture = pictures.front()->RequireComponent<RawImage>();
    // The part of the picture that the screen shows, and where its bricks stand in it.
    const Rect shown = ScreenRectOf(picture);
    const Rect uv = picture->UvRect();
    const Rect subject = QudaPlatform::Samples::PostcardSubject();
    const auto onScreen = [&](Vector2 share) {
        return Vector2(shown.x + (share.x - uv.x) / uv.width * shown.width,
                       shown.y + (share.y - uv.y) / uv.height * shown.height);
    };
    const Vector2 low = onScreen({subject.x, subject.y});
    const Vector2 high = onScreen({subject.XMax(), subject.YMax()});
    const Rect turtle = Rect::FromMinMax(low.x, low.y, high.x, high.y);
    for (const char* control : {"Track", "BackButton", "NextButton"})
        EXPECT_FALSE(turtle.Overlaps(RectOf(control))) << control << " at " << RectOf(control) << " over " << turtle;
}

INSTANTIATE_TEST_SUITE_P(, InSight, DEVICES, [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace Testing
