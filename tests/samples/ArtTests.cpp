#include "samples/art/Painter.h"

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
