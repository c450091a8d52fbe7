/*
 * Rectangles kept as a corner and a size, with the far edges worked out on demand. Moving a near
 * edge therefore has to change corner and size together. Sizes are not checked, so a negative
 * width or height can occur and counts as empty.
 */
#pragma once

#include "engine/math/Vector.h"

namespace Engine {

/// An axis-aligned rectangle, given by its bottom left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static const Rect Zero, Unit;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
    // The corners are not sorted: a `min` beyond `max` gives a negative size.
    static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min, max - min}; }
    static constexpr Rect FromMinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    static constexpr Rect FromCenter(Vector2 center, Vector2 size) { return {center - size / 2, size}; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

    /// These four move one edge and leave the opposite one.
    constexpr void SetXMin(float value) { *this = {value, y, XMax() - value, height}; }
    // The braces are evaluated before the assignment, so YMax() still reads the old edge. With y 2
    // and height 4, SetYMin(3) leaves y 3 and height 3.
    constexpr void SetYMin(float value) { *this = {x, value, width, YMax() - value}; }
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    constexpr void SetPosition(Vector2 position) { *this = {position, Size()}; }
    // The bottom left corner stays, so the centre moves.
    constexpr void SetSize(Vector2 size) { *this = {Position(), size}; }
    constexpr void SetCenter(Vector2 center) { *this = FromCenter(center, Size()); }

    /// The left and bottom edges count as inside, the other two do not.
    constexpr bool Contains(Vector2 point) const {
        // Of two rectangles that share an edge, a point on it belongs to just one. An empty
        // rectangle contains no point.
        return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
    }
    // Strict on all sides, so rectangles that merely touch do not overlap: one from 0 to 2 and one
    // from 2 to 4 fail on 2 < 2.
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
    }
    /// Moves every edge outwards.
    constexpr Rect Expanded(float margin) const {
        // The size grows by the margin twice, once for each side. A negative margin shrinks, and
        // may go past empty: Unit with -1 becomes (1, 1, -1, -1).
        return {x - margin, y - margin, width + 2 * margin, height + 2 * margin};
    }
    /// Both are clamped to the rectangle.
    Vector2 NormalizedToPoint(Vector2 normalized) const;
    Vector2 PointToNormalized(Vector2 point) const;
    /// Has no area when the two do not overlap.
    static Rect Intersection(const Rect& a, const Rect& b);
    static Rect Union(const Rect& a, const Rect& b);
    static Rect LerpUnclamped(const Rect& from, const Rect& to, float t);

    // Exact, with no tolerance for rounding.
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
    std::string ToString() const;
};

// Defined after the struct, since a constexpr object needs the complete type.
inline constexpr Rect Rect::Zero{};
inline constexpr Rect Rect::Unit{0, 0, 1, 1};

/// A rectangle of pixels.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // One past the last column of pixels: x 0 and width 4 cover 0 to 3 and give 4.
    constexpr int XMax() const { return x + width; }
    constexpr int YMax() const { return y + height; }
    constexpr Rect ToRect() const { return {Vector2Int{x, y}.ToVector2(), Vector2Int{width, height}.ToVector2()}; }
    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Rect& rect);

} // namespace Engine
