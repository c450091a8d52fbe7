#include "engine/core/ScopeExit.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/video/VideoPlayer.h"
#include "host/driver/Tour.h"
#include "single-user/hub/HomeOfYourModelPresentation.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/host/Journey.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/navigation/SliderBagMarkers.h"

namespace Testing {
namespace {

using Engine::Bitmap;
using QudaHostApp::Point;
using QudaHostApp::Tour;

const std::string PATHS[] = {"Foot", "Middle", "Top"};

/// Mostly on the tower of three storeys, each a path locked until the one below it is built: red, white and blue.
class HubOverview : public Journey {
protected:
    Bitmap Screen(const std::string& name) {
        Picture("hub-overview-" + name);
        return Journey::Screen();
    }

    /// The overview once its hotspots stand still, and without the small-parts warning, whose ring counts down.
    void StartOnTheOverview() {
        Start(Sku::LINEAR_FLOW);
        for (const std::string& path : PATHS) Host().WaitForObject("Hotspot " + path);
        // Only the first start of the product shows it. The screen beneath slides up into the top that it gives back.
        if (Host().Has("CloseWarning")) Host().Tap("CloseWarning");
        Host().WaitUntil([] { return QudaPlatform::DisplayUtility::HeldTopOfScreen() == 0; },
                         "the top of the screen that the warning held");
        for (const std::string& path : PATHS) _hotspots[path] = Host().WaitForObject("Hotspot " + path);
    }

    /// Until the hub has come to rest: its cameras stand still, and the icons of the bags have ended their wiggle,
    /// which comes a second after them.
    void HubComesToRest(const std::string& what) {
        ComesToRest(
            [] {
                using Poses = std::vector<std::pair<Engine::Vector3, Engine::Quaternion>>;
                const auto icons = Engine::FindComponents<QudaPlatform::SliderUIBagIcon>();
                if (std::ranges::any_of(icons, [](const auto* icon) { return Engine::Tweens::IsTweening(icon); }))
                    return std::optional<Poses>();
                return std::optional(CameraPoses());
            },
            what);
    }

    /// The screen with each hotspot blanked out, so that only the scene is compared.
    Bitmap Scene(const std::string& name) {
        Bitmap screen = Screen(name);
        for (const auto& [path, centre] : _hotspots) Blank(screen, OnPicture(screen, centre));
        return screen;
    }

    /// How much of the square around the hotspot changes between two screens.
    int ChangesAt(const std::string& path, const Bitmap& a, const Bitmap& b) const {
        const Point centre = OnPicture(a, _hotspots.at(path));
        int changes = 0;
        ForSquare(a, centre, [&](int x, int y) { changes += !AreClose(a.At(x, y), b.At(x, y), 10); });
        return changes;
    }

private:
    static constexpr int HALF = 60;

    /// Screen points count from the top, the rows of a screenshot from the bottom.
    static Point OnPicture(const Bitmap& picture, Point point) { return {point.X, picture.Height - point.Y}; }

    template <typename Visit>
    static void ForSquare(const Bitmap& picture, Point centre, Visit visit) {
        for (int y = std::max(0, int(centre.Y) - HALF); y < std::min(picture.Height, int(centre.Y) + HALF); ++y)
            for (int x = std::max(0, int(centre.X) - HALF); x < std::min(picture.Width, int(centre.X) + HALF); ++x)
                visit(x, y);
    }
    static void Blank(Bitmap& picture, Point centre) {
        ForSquare(picture, centre, [&](int x, int y) { picture.Pixels[size_t(y) * picture.Width + x] = {}; });
    }

    std::map<std::string, Point> _hotspots;
};

/// Pixels of a strong colour: the red and blue storeys as built, and not as silhouettes or greyed out.
int Reds(const Bitmap& picture) {
    return int(std::ranges::count_if(picture.Pixels, [](auto c) { return c.r > c.g + 80 && c.r > c.b + 80; }));
}
int Blues(const Bitmap& picture) {
    return int(
        std::ranges::count_if(picture.Pixels, [](auto c) { return c.b > 120 && c.b > c.r + 60 && c.b > c.g + 30; }));
}

TEST_F(HubOverview, ShowsAHotspotForEachPathStyledByItsProgressAndOnlyTheOpenOnePulses) {
    StartOnTheOverview();
    EXPECT_TRUE(Host().Has("Hotspot Foot/Enabled"));
    EXPECT_TRUE(Host().Has("Hotspot Middle/Locked"));
    EXPECT_TRUE(Host().Has("Hotspot Top/Locked"));
    // The finished model's own instruction is no path.
    EXPECT_FALSE(Host().Has("Hotspot Finished"));

    // The scenery is on, so the camera stands where it ends from the first frame: only the foot's hotspot moves.
    const Bitmap first = Screen("first");
    const Bitmap scene = Scene("first-scene");
    std::map<std::string, int> changes;
    for (int beat = 0; beat < 8; ++beat) {
        Host().Wait(0.2);
        const Bitmap later = Screen("beat");
        for (const std::string& path : PATHS) changes[path] = std::max(changes[path], ChangesAt(path, first, later));
        EXPECT_EQ(CountDifferences(scene, Scene("beat-scene"), 10), 0) << "beat " << beat;
    }
    EXPECT_GT(changes["Foot"], 100);
    EXPECT_EQ(changes["Middle"], 0);
    EXPECT_EQ(changes["Top"], 0);
}

TEST_F(HubOverview, AFocusedPathZoomsInAndShowsTheRestAsSilhouettesAndALockedPathInGrey) {
    StartOnTheOverview();
    const Bitmap overview = Screen("overview");
    ASSERT_GT(Blues(overview), 1000);

    Host().Tap("Hotspot Foot");
    Host().Wait(0.3);
    const Bitmap halfway = Screen("foot-halfway");
    Host().Wait(0.35);
    const Bitmap zoomed = Screen("foot-zoomed");
    Host().Wait(0.5);
    const Bitmap settled = Screen("foot-settled");
    // The zoom is over in 0.6 s; only the bag's icon still wiggles in front of the foot.
    EXPECT_GT(Reds(zoomed), Reds(halfway) + 20000);
    EXPECT_NEAR(Reds(zoomed), Reds(settled), 200);
    // Nothing of the foot is built, so all of it is solid; the storeys above are silhouettes.
    EXPECT_GT(Reds(settled), 2 * Reds(overview));
    EXPECT_EQ(Blues(settled), 0);

    Host().Tap("DetailsBackButton");
    Host().Tap("Hotspot Top");
    HubComesToRest("the locked path's focus");
    const Bitmap locked = Screen("top-locked");
    EXPECT_EQ(Blues(locked), 0);
    EXPECT_EQ(Reds(locked), 0);
}

TEST_F(HubOverview, ABegunPathIsStyledAsSuchAfterARestartAndGhostedAfterItsSavedStep) {
    StartOnTheOverview();
    Tour tour(Host(), Sku::LINEAR_FLOW);
    Host().Tap("Hotspot Foot");
    HubComesToRest("the foot's focus");
    const int untouched = Reds(Screen("foot-untouched"));
    Host().Tap("BuildButton");
    Host().Tap("BagNextButton");
    tour.BuildToStep(2);
    Host().Exit();

    StartOnTheOverview();
    EXPECT_TRUE(Host().Has("Hotspot Foot/InProgress"));
    Host().Tap("Hotspot Foot");
    HubComesToRest("the begun foot's focus");
    // The foot's last brick is not built yet, so it is ghosted.
    EXPECT_LT(Reds(Screen("foot-begun")), untouched - 5000);
}

TEST_F(HubOverview, TheBricksFlyIntoTheStepsAndBackToWhereTheyStood) {
    StartOnTheOverview();
    Tour tour(Host(), Sku::LINEAR_FLOW);
    const Bitmap before = Scene("before");
    Host().Tap("Hotspot Foot");
    HubComesToRest("the foot's focus");
    const Bitmap focus = Screen("focus");

    // Closing the bag comes back to the focus, and stores nothing.
    Host().Tap("BuildButton");
    Host().Tap("BagCloseButton");
    Host().WaitForObject("BuildButton");
    HubComesToRest("the focus after the bag");
    EXPECT_FALSE(tour.IsInStepView());
    EXPECT_LT(CountDifferences(focus, Screen("focus-again"), 20), 300);

    Host().Tap("BuildButton");
    Host().Tap("BagNextButton");
    Host().WaitUntil([&] { return tour.IsInStepView(); }, "the step view");
    EXPECT_THAT(Last("OnSkuProgressUpdated")["openedBagsList"].Items(), testing::SizeIs(1));
    const auto entered = Tracked("custom-hoym_vanilla_path_enter");
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back()["path_name"].AsString(), "Foot");

    tour.BuildToEnd();
    Host().WaitForObject("Hotspot Middle/Enabled");
    HubComesToRest("the overview after the foot");
    EXPECT_TRUE(Host().Has("Hotspot Foot/Completed"));
    const Bitmap af = Scene("after");
    // Only the light differs a little: the shadows are on now.
    EXPECT_LT(CountDifferences(before, af, 20), 200);
}

TEST_F(HubOverview, AnUpFrontChoiceIsOfferedAsModelsToPickAndOpensOnThePickedOne) {
    Start(Sku::UPFRONT_PATHS);
    Host().WaitForObject("SelectionHomeButton");
    HubComesToRest("the models to pick");
    const Bitmap selection = Screen("upfront-selection");
    Host().Tap(Point{Host().ScreenSize().X * 0.75f, Host().ScreenSize().Y / 2});
    Host().WaitForObject("BuildButton");
    HubComesToRest("the picked model's focus");
    EXPECT_FALSE(Host().Has("SelectionHomeButton"));
    // The tall post is green, the short one orange; only the picked one is left. The buttons at the edges, such as the
    // yellow handle of the model menu, are no posts.
    const auto count = [](const Bitmap& picture, auto isOfColour) {
        int found = 0;
        for (int y = 0; y < picture.Height; ++y)
            for (int x = picture.Width * 15 / 100; x < picture.Width * 85 / 100; ++x)
                found += isOfColour(picture.At(x, y));
        return found;
    };
    const auto green = [](auto c) { return c.g > c.r + 60 && c.g > c.b + 40; };
    const auto orange = [](auto c) { return c.r > 200 && c.g > 80 && c.g < 170 && c.b < 90; };
    const Bitmap picked = Screen("upfront-picked");
    EXPECT_GT(count(selection, orange), 1000);
    EXPECT_GT(count(picked, green), 4 * count(selection, green));
    EXPECT_EQ(count(picked, orange), 0);
}

/// The workshop opens with its start film.
TEST_F(HubOverview, TheStartFilmPlaysOnceAcrossRestarts) {
    const auto startAndWatch = [&] {
        Start(Sku::WORKSHOP);
        bool filmed = false;
        Host().WaitUntil(
            [&] {
                filmed = filmed || Host().Has("Track");
                return Host().Has("Hotspot Workshop");
            },
            "the hub's hotspots");
        return filmed;
    };
    EXPECT_TRUE(startAndWatch());
    Host().Exit();
    EXPECT_FALSE(startAndWatch());
}

TEST_F(HubOverview, AScriptsTapOnANameThatIsNotThereDuringTheStartFilmListsTheFilmsButtons) {
    Start(Sku::WORKSHOP);
    Host().WaitForObject("CloseButton");
    try {
        Play("tap Unicorn");
        ADD_FAILURE() << "there is no unicorn";
    } catch (const QudaHostApp::HostError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("CloseButton"));
    }
}

/// The parameter says whether the device is a tablet.
class StartFilm : public HubOverview, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, StartFilm, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

TEST_P(StartFilm, ItsWhiteCloseButtonStandsOnTheSkyAndNotOnACloud) {
    if (GetParam()) Options.Device = quda_simulated_tablet();
    Start(Sku::WORKSHOP);
    Host().WaitForObject("CloseButton");
    // Until the button has come in whole, and the film, which opens as fast as a busy machine lets it, has played its
    // first second.
    ComesToRest([] { return AsDrawn("CloseButton"); }, "the film's close button");
    Host().WaitUntil(
        [] {
            const auto* film = Engine::FindComponent<Engine::VideoPlayer>();
            return film && film->IsPlaying() && film->Picture() && film->CurrentTime() >= 1;
        },
        "the film's first second");
    const Bitmap screen = Screen(GetParam() ? "start-film-tablet" : "start-film-phone");
    const Engine::Rect button = ScreenRectOf(Engine::ScreenSearch::FindActive("CloseButton").at(0));
    // A band around the button, a little way out from its edge: the sky there is paler than white, a cloud white.
    int white = 0;
    for (int y = std::max(0, int(button.YMin()) - 16); y < std::min(screen.Height, int(button.YMax()) + 16); ++y) {
        for (int x = std::max(0, int(button.XMin()) - 16); x < std::min(screen.Width, int(button.XMax()) + 16); ++x) {
            const bool isNearTheButton =
                x > button.XMin() - 4 && x < button.XMax() + 4 && y > button.YMin() - 4 && y < button.YMax() + 4;
            const Engine::Color32 pixel = screen.At(x, y);
            if (!isNearTheButton && pixel.r > 250 && pixel.g > 250 && pixel.b > 250) ++white;
        }
    }
    EXPECT_LT(white, 20) << "at " << button;
}

// The start film slides down off the hub, which stands ready beneath it: the hub began only once the film was out of
// sight, so that the slide uncovered an empty pale 3D view, for seconds where a busy machine drew its frames slowly.
TEST_P(StartFilm, SlidesAwayFromTheHubThatStandsBeneathIt) {
    if (GetParam()) Options.Device = quda_simulated_tablet();
    Start(Sku::WORKSHOP);
    Host().WaitForObject("CloseButton");
    const Engine::ScopeExit unhook([&] { Host().AfterFrame = nullptr; });
    // In each frame of the slide that has uncovered more than a third of the screen, how much of what it uncovered has
    // the model's strong colours: the backdrop's are pale or greyish, and so is an empty view.
    std::vector<std::pair<float, float>> uncovered;
    bool isOut = false;
    Host().AfterFrame = [&] {
        const auto* hub = Engine::FindComponent<QudaPlatform::HomeOfYourModelPresentation>();
        const float height = Host().ScreenSize().Y;
        if (!hub || isOut || ScreenRectOf(hub->FullscreenContainer()).YMax() > height * 2 / 3) return;
        const Bitmap screen = Journey::Screen();
        const int top = std::clamp(int(ScreenRectOf(hub->FullscreenContainer()).YMax()), 0, screen.Height);
        isOut = top == 0;
        int strong = 0;
        for (int y = top; y < screen.Height; ++y)
            for (int x = 0; x < screen.Width; ++x) {
                const Engine::Color32 pixel = screen.At(x, y);
                strong += std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b}) > 100;
            }
        const float share = float(screen.Height - top) / float(screen.Height);
        uncovered.emplace_back(share, float(strong) / float((screen.Height - top) * screen.Width));
        if (uncovered.size() == 1) Screen(GetParam() ? "film-slides-away-tablet" : "film-slides-away-phone");
    };
    Host().Tap("CloseButton");
    Host().WaitUntil([this] { return Host().Has("Hotspot Workshop"); }, "the hub's hotspots");
    Host().AfterFrame = nullptr;
    ASSERT_FALSE(uncovered.empty()) << "the film did not slide away";
    std::vector<std::string> empty;
    for (const auto& [share, strong] : uncovered)
        if (strong < 0.02f)
            empty.push_back(
                fmt::format("{:.0f} % of the screen uncovered, {:.1f} % of it strong", share * 100, strong * 100));
    EXPECT_THAT(empty, testing::IsEmpty());
}

} // namespace
} // namespace Testing
