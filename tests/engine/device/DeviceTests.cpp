#include "engine/device/Device.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using enum ScreenOrientation;

TEST(Device, AFixedOrientationReshapesTheScreenAndMovesTheCutOut) {
    EXPECT_GT(Screen::Width(), Screen::Height());
    const int cutOut = Screen::SafeInsets().Left;
    ASSERT_GT(cutOut, 0);

    Screen::SetOrientation(LandscapeRight);
    EXPECT_EQ(Screen::SafeInsets().Right, cutOut);

    Screen::SetOrientation(Portrait);
    Device::Hold(LandscapeLeft);
    EXPECT_LT(Screen::Width(), Screen::Height());
    EXPECT_EQ(Screen::SafeInsets().Top, cutOut);
}

TEST(Device, AutoRotationFollowsTheHandOnlyWhereAllowed) {
    Screen::SetAutoRotation({.Portrait = false, .PortraitUpsideDown = false});
    Device::Hold(LandscapeRight);
    EXPECT_EQ(Screen::Orientation(), LandscapeRight);
    Device::Hold(Portrait);
    EXPECT_EQ(Screen::Orientation(), LandscapeRight);
    Screen::SetAutoRotation({});
    EXPECT_EQ(Screen::Orientation(), Portrait);
}

TEST(Device, TheSurfaceTakesTheShapeThatTheHostGivesIt) {
    Device::Resize(300, 500);
    EXPECT_EQ(Screen::CurrentResolution(), (Resolution{300, 500, 60}));
    EXPECT_EQ(Screen::Orientation(), Portrait);
}

} // namespace
} // namespace Engine
