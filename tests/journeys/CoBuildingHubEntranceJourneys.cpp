#include "journeys/faults/CoBuildingParty.h"

#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "engine/input/ScreenSearch.h"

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

} // namespace
} // namespace Testing
