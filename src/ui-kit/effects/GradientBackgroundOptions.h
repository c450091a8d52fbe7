#pragma once

#include "engine/math/Color.h"

namespace QudaPlatform {
using namespace Engine;

/// What all two-colour gradients have.
struct GradientBackgroundOptions {
    Color Color1 = Color::White;
    Color Color2 = Color::White;
    /// Where the second colour is reached.
    float GradientEnd = 1;
};

struct LinearGradientBackgroundOptions : GradientBackgroundOptions {
    static constexpr int RIGHTWARDS = 0;
    static constexpr int DOWNWARDS = 1;
    static constexpr int LEFTWARDS = 2;
    static constexpr int UPWARDS = 3;

    float GradientStart = 0;
    int Direction = DOWNWARDS;
};

struct RadialGradientBackgroundOptions : GradientBackgroundOptions {
    /// Both are fractions of the rectangle; the centre is measured from its top left corner.
    Vector2 Center = Vector2::Half;
    Vector2 GradientSize = Vector2::One;
};

} // namespace QudaPlatform
