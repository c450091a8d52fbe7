#pragma once

#include <utility>

#include "engine/math/Rect.h"

namespace QudaPlatform {

using namespace Engine;

namespace Utils {

/// Asks the device once; 72 when it does not know.
float GetScreenDpi();
/// In inches.
float GetPhysicalScreenDiagonalSize();
/// By the screen's shape alone, as it is turned now.
bool IsTablet();
/// A rectangle of pixels as anchor minimum and maximum.
std::pair<Vector2, Vector2> GetSafeArea(const Rect& rect);
/// From fractions of the screen to pixels.
Rect RelScreenRect(const Rect& rect);
/// From fractions of `r1` to the space that `r1` is in.
Rect RelAddTwoRects(const Rect& r1, const Rect& r2);
/// Counts y from the other edge.
Vector2 InputToScreen(Vector2 position);

} // namespace Utils
} // namespace QudaPlatform
