#include <cstdio>
#include <cstdlib>

#include "scene/RenderConstants.h"
#include "support/engine/Frames.h"

namespace {

using namespace QudaPlatform;
using namespace RenderConstants;

TEST(RenderLayers, AreNumberedInOrderAndShareNumbersByName) {
    EXPECT_EQ(GHOST_LAYER.GetMask(), 8);
    EXPECT_EQ(DEFAULT_LAYER.GetMask(), 0);
    EXPECT_EQ(BACKGROUND_LAYER.GetMask(), OPAQUE_LAYER.GetMask());
    EXPECT_EQ(EOP_UI_LAYER.GetMask(), Layers::UI);
    EXPECT_EQ(DEBUG_LAYER.GetMask(), 31);
    EXPECT_EQ(RenderingLayer("Late").GetMask(), -1);
}

/// Names a number as the engine would, then has the layers numbered, and exits with 0 when each got its number.
[[noreturn]] void NumberTheLayersAndExit() {
    const Testing::LogCapture log;
    Layers::SetName(20, "GhostBrick");
    const RenderingLayer extra = "OneTooMany";
    const std::array<int, 5> numbers{GHOST_LAYER.GetMask(), ARROW_LAYER.GetMask(), GHOST_TRANSPARENT_LAYER.GetMask(),
                                     extra.GetMask(), log.CountOf("Maximum number of layers exceeded")};
    std::fprintf(stderr, "numbers: %d %d %d %d, overflows: %d\n", numbers[0], numbers[1], numbers[2], numbers[3],
                 numbers[4]);
    std::exit(numbers == std::array<int, 5>{20, 8, 21, 33, 1} ? 0 : 1);
}

TEST(RenderLayers, KeepTheEnginesNumbersAndReportOverflow) {
    // A process of its own: the layers get their numbers once a process, when the first is asked for one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(NumberTheLayersAndExit(), testing::ExitedWithCode(0), "numbers: 20 8 21 33, overflows: 1");
}

TEST(RenderLayers, ARegistryListsItsFreeNumbersAsUnused) {
    Layers::SetName(3, "Walls");
    RenderingLayers registry;
    registry.Init();
    for (const char* name : {"Floor", "Walls", "Floor"}) registry.AddLayer(name);
    registry.PrepareLayers();
    EXPECT_EQ(registry.GetLayer("Walls"), 3);
    EXPECT_EQ(registry.GetLayer("Unknown"), 33);

    const RenderingLayers::Names names = registry.GetSupportedLayers();
    EXPECT_EQ(names[registry.GetLayer("Floor")], "Floor");
    EXPECT_EQ(names[3], "Walls");
    EXPECT_EQ(names[31], "--unused_31");
}

} // namespace
