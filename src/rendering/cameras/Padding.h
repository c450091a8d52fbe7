#pragma once

#include "engine/math/Vector.h"

namespace QudaPlatform {

using namespace Engine;

/// What must stay clear at each edge of the screen, in pixels unless it was normalised.
struct Padding {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;

    constexpr Padding() = default;
    constexpr Padding(float left, float bottom, float right, float top)
        : Left(left), Bottom(bottom), Right(right), Top(top) {}
    constexpr Padding(Vector4 sides) : Padding(sides.x, sides.y, sides.z, sides.w) {}

    constexpr operator Vector4() const { return {Left, Bottom, Right, Top}; }
    constexpr float SqrMagnitude() const { return Vector4(*this).SqrMagnitude(); }
    friend constexpr Padding operator+(Padding padding, Vector4 more) { return Vector4(padding) + more; }
};

} // namespace QudaPlatform
