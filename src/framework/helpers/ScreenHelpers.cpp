/*
 * Converts between pixels, fractions of the screen and inches, reading the screen's size afresh on
 * each call but its density only once.
 */
#include "framework/helpers/ScreenHelpers.h"

#include "engine/device/Screen.h"

namespace QudaPlatform::Utils {
namespace {

constexpr float FALLBACK_DPI = 72;
constexpr float WIDEST_TABLET_ASPECT = 1.45f;

Vector2 ScreenSize() { return Vector2Int{Screen::Width(), Screen::Height()}.ToVector2(); }

} // namespace

float GetScreenDpi() {
    static const float dpi = Screen::Dpi() != 0 ? Screen::Dpi() : FALLBACK_DPI;
    return dpi;
}

float GetPhysicalScreenDiagonalSize() { return ScreenSize().Magnitude() / GetScreenDpi(); }

// Held wide, 2048 by 1536 gives 1.33 and counts as a tablet; 1920 by 1080 gives 1.78 and does not.
bool IsTablet() { return ScreenSize().x / ScreenSize().y < WIDEST_TABLET_ASPECT; }

std::pair<Vector2, Vector2> GetSafeArea(const Rect& rect) {
    return {rect.Min() / ScreenSize(), rect.Max() / ScreenSize()};
}

Rect RelScreenRect(const Rect& rect) { return RelAddTwoRects({Vector2::Zero, ScreenSize()}, rect); }

Rect RelAddTwoRects(const Rect& r1, const Rect& r2) {
    // With `r1` at (100, 0) sized (200, 100), an `r2` at (0.5, 0.5) sized (0.5, 0.5) lands at
    // (200, 50) with size (100, 50).
    return {r1.Position() + r1.Size() * r2.Position(), r1.Size() * r2.Size()};
}

// On a screen 1080 high, y 100 becomes 980; a second call gives 100 again.
Vector2 InputToScreen(Vector2 position) { return position.WithY(ScreenSize().y - position.y); }

} // namespace QudaPlatform::Utils
