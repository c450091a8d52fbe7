/*
 * Defines the spacing, size, border and shadow scales twice over: as named constants for code that
 * knows its step, and as a Values table for code that receives the step as an enumeration value.
 * The table turns the enumerator's position into an array index, so enumerators, constants and
 * table entries have to keep the same order and number. Everything is constexpr and nothing is
 * looked up by name at run time.
 */
#pragma once

#include <array>

#include "ui-kit/tokens/Types.h"

namespace QudaPlatform {

// The position of a step is its index: Xs3 is 3, which gives 12 points in Space::Around, 8 in
// Space::Between and 24 in Size. A step inserted here shifts the later ones, so it needs an entry
// at the same place in those three tables.
enum class SpaceSize { None, Xs5, Xs4, Xs3, Xs2, Xs, Sm, Md, Lg, Xl, Xl2, Xl3, Xl4, Xl5 };
enum class BorderRadius { None, Xxs, Xs, Sm, Md, Lg, Xl, Xxl, Round };
enum class BorderWidth { None, Thin, Subtle, Medium, Bold, Chunky };
enum class ShadowLevel { None, Level1, Level2, Level3, Level4, Level5 };

/// The points that each step of a scale stands for.
template <class Token, std::size_t Count>
struct TokenScale {
    std::array<float, Count> Points;

    // A token cast from a number beyond the table makes at() throw; in a constant expression it
    // fails to compile instead.
    constexpr float operator[](Token token) const { return Points.at(static_cast<std::size_t>(token)); }
};

/// Holds the tokens whose plain names the engine uses too. A scale is read by name or by its enumeration:
/// `Morvik::Space::Around::Md`, `Morvik::Border::Radius::Values[radius]`. All are in points.
namespace Morvik {

// clang-format off
namespace Space::Around {
    inline constexpr int None = 0, Xs5 = 4, Xs4 = 8, Xs3 = 12, Xs2 = 16, Xs = 20, Sm = 24, Md = 32, Lg = 40, Xl = 48,
        Xl2 = 56, Xl3 = 64, Xl4 = 72, Xl5 = 80;
    // A table with too many entries does not compile, but one with too few does, and its last
    // steps then read as 0.
    inline constexpr TokenScale<SpaceSize, 14> Values{{None, Xs5, Xs4, Xs3, Xs2, Xs, Sm, Md, Lg, Xl, Xl2, Xl3, Xl4,
        Xl5}};
}

namespace Space::Between {
    inline constexpr int None = 2, Xs5 = 2, Xs4 = 4, Xs3 = 8, Xs2 = 12, Xs = 16, Sm = 20, Md = 24, Lg = 32, Xl = 40,
        Xl2 = 48, Xl3 = 56, Xl4 = 64, Xl5 = 72;
    inline constexpr TokenScale<SpaceSize, 14> Values{{None, Xs5, Xs4, Xs3, Xs2, Xs, Sm, Md, Lg, Xl, Xl2, Xl3, Xl4,
        Xl5}};
    inline constexpr SpaceSize Default = SpaceSize::Xs3;
}

namespace Size {
    inline constexpr int None = 2, Xs5 = 8, Xs4 = 16, Xs3 = 24, Xs2 = 32, Xs = 40, Sm = 48, Md = 56, Lg = 64, Xl = 72,
        Xl2 = 80, Xl3 = 96, Xl4 = 112, Xl5 = 128;
    inline constexpr TokenScale<SpaceSize, 14> Values{{None, Xs5, Xs4, Xs3, Xs2, Xs, Sm, Md, Lg, Xl, Xl2, Xl3, Xl4,
        Xl5}};
}

namespace Border::Radius {
    inline constexpr int None = 0, Xxs = 4, Xs = 8, Sm = 16, Md = 20, Lg = 24, Xl = 32, Xxl = 40, Round = 999;
    inline constexpr TokenScale<BorderRadius, 9> Values{{None, Xxs, Xs, Sm, Md, Lg, Xl, Xxl, Round}};
}

namespace Border::Width {
    inline constexpr int None = 0, Thin = 1, Subtle = 2, Medium = 3, Bold = 4, Chunky = 8;
    inline constexpr TokenScale<BorderWidth, 6> Values{{None, Thin, Subtle, Medium, Bold, Chunky}};
}

namespace Shadow::Size {
    inline constexpr float None = 0, Level1 = 2, Level2 = 3, Level3 = 5, Level4 = 7, Level5 = 12;
    inline constexpr TokenScale<ShadowLevel, 6> Values{{None, Level1, Level2, Level3, Level4, Level5}};
}

namespace Dimension {
    // From Size100 up, the number in the name is a percentage of 8 points: Size350 is 28 and
    // Size6000 is 480. These have no enumeration or table, so they are read by name only.
    inline constexpr int Size10 = 1, Size25 = 2, Size40 = 3, Size50 = 4, Size65 = 6, Size75 = 6, Size100 = 8,
        Size125 = 10, Size150 = 12, Size175 = 14, Size200 = 16, Size225 = 18, Size250 = 20, Size275 = 22, Size300 = 24,
        Size350 = 28, Size400 = 32, Size450 = 36, Size500 = 40, Size550 = 44, Size600 = 48, Size650 = 52, Size700 = 56,
        Size800 = 64, Size900 = 72, Size1000 = 80, Size1200 = 96, Size1400 = 112, Size1600 = 128, Size1800 = 144,
        Size2000 = 160, Size2400 = 192, Size2800 = 224, Size3400 = 272, Size4000 = 320, Size4600 = 368, Size5200 = 416,
        Size6000 = 480;
}
// clang-format on

} // namespace Morvik

} // namespace QudaPlatform
