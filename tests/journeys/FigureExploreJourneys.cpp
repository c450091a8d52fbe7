#include "support/engine/Pixels.h"
#include "support/host/Journey.h"

namespace Testing {
namespace {

using QudaHostApp::Point;
using testing::IsSupersetOf;

/// The parameter says whether the device is a tablet.
class FigureExplore : public Journey, public testing::WithParamInterface<bool> {
protected:
    FigureExplore() {
        if (GetParam()) Options.Device = quda_simulated_tablet();
    }

    /// The screen as the host sees it, also saved under the name.
    Engine::Bitmap Screen(const std::string& name) {
        Picture((GetParam() ? "tablet-" : "phone-") + name);
        return Journey::Screen();
    }

    std::vector<std::string> Values(std::string_view identifier, const char* key) {
        std::vector<std::string> values;
        for (const Engine::JsonValue& data : Tracked(identifier)) values.push_back(data[key].AsString());
        return values;
    }
};

INSTANTIATE_TEST_SUITE_P(, FigureExplore, testing::Bool());

TEST_P(FigureExplore, ALoggedInBuilderWalksAroundTheFinishedModelAndComesBackToTheHub) {
    Options.User = "ada";
    Start(Sku::WORKSHOP);
    Host().WaitForObject("Hotspot Workshop");
    // The hub's swing round the model, its hotspots and its pictures have come to rest.
    Host().WaitForStillScreen();
    const Engine::Bitmap hub = Screen("hub");

    Host().Tap("ModelExplorerButton");
    // The stick takes touches once the camera has dropped to the figure's eyes.
    const Point stick = Host().WaitForObject("Joystick");
    EXPECT_FALSE(Host().Has("Hotspot Workshop"));
    EXPECT_FALSE(Host().Has("HomeButton"));
    const Engine::Bitmap landed = Screen("landed");
    EXPECT_GT(CountDifferences(hub, landed, 30), hub.Width * hub.Height / 4);

    Host().Drag(stick, {stick.X, stick.Y - stick.X});
    Host().Wait(1);
    EXPECT_GT(CountDifferences(landed, Screen("walked"), 30), 1000);
    Host().Tap("UpButton");
    Host().Wait(1);
    Screen("flown");

    Host().Tap("TokkelinExploreBackButton");
    Host().WaitForObject("Hotspot Workshop");
    Host().WaitForStillScreen();
    // The same model from the same place; only the hotspots may have found other bricks.
    EXPECT_LT(CountDifferences(hub, Screen("hub-again"), 30), hub.Width * hub.Height / 20);
    EXPECT_THAT(Values("button_click", "label"),
                IsSupersetOf(
                    {"HoYMMenuTokkelinExploreButton", "TokkelinExploreButton: UpButton", "TokkelinExploreBackButton"}));
    EXPECT_THAT(Values("screen_view", "name"), IsSupersetOf({"Tokkelin Explore"}));
}

TEST_P(FigureExplore, TheHostMayEndTheExperienceWhileTheFigureWalks) {
    Options.User = "ada";
    Start(Sku::WORKSHOP);
    Host().Tap("ModelExplorerButton");
    Host().Wait(1);
    Host().Exit();
}

TEST_P(FigureExplore, IsNotOfferedToAGuest) {
    Start(Sku::WORKSHOP);
    Host().WaitForObject("Hotspot Workshop");
    EXPECT_TRUE(Host().Has("HomeButton"));
    EXPECT_FALSE(Host().Has("ModelExplorerButton"));
}

} // namespace
} // namespace Testing
