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

TEST(RenderLayers, KeepTheEnginesNumbersAndReportOverflow) {
    const Testing::LogCapture log;
    Layers::SetName(20, "GhostBrick");
    const RenderingLayer extra = "OneTooMany";
    EXPECT_EQ(GHOST_LAYER.GetMask(), 20);
    EXPECT_EQ(ARROW_LAYER.GetMask(), 8);
    EXPECT_EQ(GHOST_TRANSPARENT_LAYER.GetMask(), 21);
    EXPECT_EQ(extra.GetMask(), 33);
    EXPECT_EQ(log.CountOf("Maximum number of layers exceeded"), 1);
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
