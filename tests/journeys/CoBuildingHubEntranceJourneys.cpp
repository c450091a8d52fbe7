#include "journeys/faults/CoBuildingParty.h"

#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "engine/graphics/Display.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;

using CoBuildingHubEntrance = CoBuildingParty;

// The hub draws its model once the server has told it which sub-builds are finished; a loading screen that went
// before that left the 3D view's bare gradient on the screen meanwhile.
TEST_F(CoBuildingHubEntrance, TheLoadingScreenStaysUntilTheHubIsIn) {
    int loadingFrames = 0;
    int bareFrames = 0;
    bool isHubIn = false;
    EachFrame = [&] {
        if (isHubIn || !Experience || !Experience->IsSessionLoaded()) return;
        isHubIn = loadingFrames > 0 && !Engine::ScreenSearch::FindActive("BuildButton").empty();
        if (Experience->VarnelLoadingScreen()->IsShowing())
            ++loadingFrames;
        else if (loadingFrames > 0 && !isHubIn)
            ++bareFrames;
    };
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(PlayUntil([&] { return isHubIn; }, 30s)) << Story();
    EXPECT_GT(loadingFrames, 0);
    EXPECT_EQ(bareFrames, 0) << "frames with neither the loading screen nor the hub";
}

// On a phone held sideways a popup stands between the round buttons in the screen's upper corners: it covered the
// hub's back arrow, its parts list and its gear, and on a step the builder's avatar in that corner.
TEST_F(CoBuildingHubEntrance, APopupLeavesTheUpperCornerButtonsOfAPhoneHeldSidewaysClear) {
    using Engine::ScreenSearch::FindActive;
    using Engine::ScreenSearch::FindTappable;
    constexpr auto AVATAR = "AvatarBubble(Clone)";
    // Where the first object of each name stands on the screen, once there is one of every name.
    const auto placesOf = [](std::vector<std::string> names) {
        return [names]() -> std::optional<std::vector<Engine::Rect>> {
            std::vector<Engine::Rect> places;
            for (const std::string& name : names) {
                const std::vector<Engine::SceneObject*> found = FindActive(name);
                if (found.empty()) return std::nullopt;
                places.push_back(ScreenRectOf(found.front()));
            }
            return places;
        };
    };
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(PlayUntil([&] { return FindTappable("BuildButton") && FindTappable("SettingsButton"); })) << Story();
    ASSERT_TRUE(ComesToRest(placesOf({"BackButton", "ElementListButton", "SettingsButton"}), "the hub's corners"));
    std::vector<Engine::Rect> corners;
    for (const char* button : {"BackButton", "ElementListButton", "SettingsButton"})
        corners.push_back(ScreenRectOf(FindActive(button).at(0)));
    Tap(FindTappable("BuildButton"));
    ASSERT_TRUE(PlayUntil([&] { return FindTappable(AVATAR) && FindTappable("NextButton"); })) << Story();
    ASSERT_TRUE(ComesToRest(placesOf({AVATAR}), "the avatar"));
    corners.push_back(ScreenRectOf(FindTappable(AVATAR)));
    Tap(FindTappable(AVATAR));
    ASSERT_TRUE(PlayUntil([&] { return FindTappable("BuildButton") && FindTappable("BackButton"); })) << Story();
    ASSERT_TRUE(ComesToRest(placesOf({"BackButton"}), "the hub's back button"));
    Tap(FindTappable("BackButton"));
    ASSERT_TRUE(PlayUntil([&] { return Popup() == "QuitSembraPopup"; }, 10s)) << Story();
    ASSERT_TRUE(ComesToRest(placesOf({"Card"}), "the popup"));
    ASSERT_EQ(Popup(), "QuitSembraPopup");
    SavePicture(Engine::Display::Capture(), "popup-between-the-corners");
    const Engine::Rect card = ScreenRectOf(FindActive("Card").at(0));
    for (const Engine::Rect& corner : corners) EXPECT_FALSE(card.Overlaps(corner)) << card << " over " << corner;
}

} // namespace
} // namespace Testing
