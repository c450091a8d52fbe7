#pragma once

#include "engine/math/Color.h"

#include <string>

namespace QudaPlatform::Samples {

/// The colour ids of the library's built-in colour table.
enum Colour {
    White = 1,
    Black = 2,
    LightGrey = 3,
    DarkGrey = 4,
    Red = 10,
    DarkRed = 11,
    Orange = 12,
    Yellow = 13,
    Lime = 14,
    Green = 15,
    DarkGreen = 16,
    Teal = 17,
    Azure = 18,
    Blue = 19,
    Navy = 20,
    Purple = 30,
    Pink = 31,
    Sand = 32,
    Caramel = 33,
    Brown = 34,
    Peach = 35,
    TyreBlack = 50,
    Clear = 60,
    ClearBlue = 61,
    ClearRed = 62,
    ClearYellow = 63,
    ClearGreen = 64,
    ClearOrange = 65,
    GlitterPurple = 70,
    OpalBlue = 71,
    Steel = 80,
    Gold = 297,
    Glow = 329,
};

/// A row of the colour table.
struct Plastic {
    Engine::Color Tint;
    std::string Shader;
};

const Plastic& PlasticOf(Colour colour);

} // namespace QudaPlatform::Samples
