/*
 * Presses each button of the hub menu and compares the events and tracking labels that come out,
 * both in the order of the taps.
 */
#include "single-user/hub-menu/IHoYMMenuControl.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;

TEST(HubMenu, ReportsEachPressAndOffersFigureExploreOnlyWhenEnabled) {
    const auto host = Make<ServicesHost>();
    const auto menu = host->Create<IHoYMMenuControl>(CreateHoYMMenuOptions{});
    bool shown = false;
    // The callback has run by the time ShowImmediate returns, so no frames need to pass.
    menu->ShowImmediate([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(FindTappable("ModelExplorerButton"));

    // Until this call the fourth button cannot be tapped. Its event and label say TokkelinExplore,
    // although the button itself is named ModelExplorerButton.
    menu->SetModelExplorerEnabled(true);
    for (const char* button : {"HomeButton", "ElementsListButton", "SettingsButton", "ModelExplorerButton"})
        Tap(button);
    EXPECT_THAT(host->EventNames, ElementsAre("HomeButtonClickedArgument", "ElementsListButtonClickedArgument",
                                              "SettingsButtonClickedArgument", "TokkelinExploreClickedArgument"));
    EXPECT_THAT(
        Map(host->TrackedData("button_click"), [](const JsonValue& click) { return click["label"].AsString(); }),
        ElementsAre("HoYMMenuHomeButton", "HoYMMenuElementsListButton", "HoYMMenuSettingsButton",
                    "HoYMMenuTokkelinExploreButton"));
    EXPECT_GT(menu->GetLeftOffset(), 0);
}

} // namespace
} // namespace QudaPlatform
