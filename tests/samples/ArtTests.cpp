#include "engine/device/Device.h"
#include "samples/art/Painter.h"
#include "samples/art/Scenery.h"
#include "samples/products/Catalogue.h"

#include <gtest/gtest.h>

using namespace QudaPlatform;
using namespace QudaPlatform::Samples;

namespace {

/// The smallest box around the pixels that are no longer white.
struct Ink {
    int Left = 1 << 20, Right = -1, Bottom = 1 << 20, Top = -1;
};

Ink InkOf(const Bitmap& picture) {
    Ink ink;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            if (picture.At(x, y).r > 200) continue;
            ink = {std::min(ink.Left, x), std::max(ink.Right, x), std::min(ink.Bottom, y), std::max(ink.Top, y)};
        }
    }
    return ink;
}

} // namespace

TEST(Painter, WritesALineOfWordsCentredOnItsPoint) {
    // Row 0 of a picture is its bottom, so a line placed low must ink the low rows.
    const Bitmap picture =
        Painter({400, 200}, Color::White).Words(U"Tell us", {1, 0.25f}, 0.2f, Color::Black).Picture();
    const Ink ink = InkOf(picture);
    ASSERT_GE(ink.Right, 0) << "no ink at all";
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 200, 6);
    EXPECT_NEAR((ink.Bottom + ink.Top) / 2.0, 50, 8);
    EXPECT_GT(ink.Right - ink.Left, 80) << "the line is one glyph wide";
    EXPECT_LT(ink.Top - ink.Bottom, 40) << "taller than the em";
}

TEST(Painter, WordsPastTheEdgeAreCutOff) {
    const Bitmap picture =
        Painter({60, 40}, Color::White).Words(U"A line far too long", {0.75f, 0.5f}, 0.8f, Color::Black).Picture();
    EXPECT_EQ(picture.Pixels.size(), 60u * 40u);
    EXPECT_GE(InkOf(picture).Right, 0);
}

/// The story player fills the screen with a picture and crops what lies beyond it.
TEST(Scenery, AStoryPictureFillsPhoneAndTabletAtTheirOwnPixelsAndShowsItsModelOnBoth) {
    const Product car = CarProduct();
    const Model& model = *car.SubModels.front().Plan;
    const Bitmap empty = Postcard(TOWN_THEME.Colours, model, {});
    const Bitmap postcard = Postcard(TOWN_THEME.Colours, model, model.FinishedBricks());
    ASSERT_EQ(postcard.Pixels.size(), empty.Pixels.size());

    Ink bricks;
    for (int y = 0; y < postcard.Height; ++y) {
        for (int x = 0; x < postcard.Width; ++x) {
            if (postcard.At(x, y) == empty.At(x, y)) continue;
            bricks = {std::min(bricks.Left, x), std::max(bricks.Right, x), std::min(bricks.Bottom, y),
                      std::max(bricks.Top, y)};
        }
    }
    ASSERT_GE(bricks.Right, 0) << "no model";

    for (const DeviceFacts& device : {Device::SimulatedPhone(), Device::SimulatedTablet()}) {
        const float width = float(device.Display.LongSide), height = float(device.Display.ShortSide);
        const float scale = std::max(width / postcard.Width, height / postcard.Height);
        EXPECT_LE(scale, 1.0f) << device.Name << " enlarges the picture";
        // What the screen shows of the picture, in its pixels.
        const float shownWidth = width / scale, shownHeight = height / scale;
        const float left = (postcard.Width - shownWidth) / 2, bottom = (postcard.Height - shownHeight) / 2;
        EXPECT_GE(bricks.Left, left) << device.Name;
        EXPECT_LE(bricks.Right, left + shownWidth) << device.Name;
        EXPECT_GE(bricks.Bottom, bottom) << device.Name;
        // The story's headline covers the top fifth of the screen.
        EXPECT_LE(bricks.Top, bottom + 0.8f * shownHeight) << device.Name;
    }
}
