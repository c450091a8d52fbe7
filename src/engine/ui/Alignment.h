/*
 * Gives interface code its axes, its nine alignments and its edge insets as small constexpr
 * values, with y counted upwards.
 */
#pragma once

#include "engine/math/Rect.h"

namespace Engine {

enum class Axis { Horizontal, Vertical };

constexpr float& On(Axis axis, Vector2& vector) { return vector[static_cast<int>(axis)]; }
constexpr float On(Axis axis, const Vector2& vector) { return vector[static_cast<int>(axis)]; }

// The order matters: PointOf reads it as rows of three from the top. BottomRight is 8, so column 2
// and row 2, which gives (1, 0).
enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// The place in a unit square, measured from its bottom left corner.
constexpr Vector2 PointOf(Align align) {
    const int index = static_cast<int>(align);
    const int column = index % 3, row = index / 3;
    return {static_cast<float>(column) / 2, 1 - static_cast<float>(row) / 2};
}

/// A distance inwards from each edge of a rectangle.
struct Insets {
    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;

    constexpr Insets() = default;
    constexpr Insets(float all) : Insets(all, all) {}
    constexpr Insets(float horizontal, float vertical) : Insets(horizontal, horizontal, vertical, vertical) {}
    constexpr Insets(float left, float right, float top, float bottom)
        : Left(left), Right(right), Top(top), Bottom(bottom) {}

    constexpr Vector2 Total() const { return {Left + Right, Top + Bottom}; }
    // Insets of 10, 20, 5, 5 turn a 100 by 50 rectangle at the origin into 70 by 40 at (10, 5).
    // Insets larger than the rectangle are not clamped here.
    constexpr Rect Shrink(Rect rect) const { return {rect.Min() + Vector2(Left, Bottom), rect.Size() - Total()}; }
    friend constexpr bool operator==(const Insets&, const Insets&) = default;
};

} // namespace Engine
