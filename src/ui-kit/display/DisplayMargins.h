#pragma once

#include <string>

#include "engine/core/Describe.h"

namespace QudaPlatform {
using namespace Engine;

/// An inset on each side of the screen. Mind the order: top, left, right, bottom.
struct DisplayMargins {
    float Top = 0;
    float Left = 0;
    float Right = 0;
    float Bottom = 0;

    friend constexpr DisplayMargins operator+(DisplayMargins a, DisplayMargins b) {
        return {a.Top + b.Top, a.Left + b.Left, a.Right + b.Right, a.Bottom + b.Bottom};
    }
    friend constexpr DisplayMargins operator-(DisplayMargins a, DisplayMargins b) { return a + b * -1; }
    friend constexpr DisplayMargins operator*(DisplayMargins margins, float factor) {
        return {margins.Top * factor, margins.Left * factor, margins.Right * factor, margins.Bottom * factor};
    }
    friend constexpr DisplayMargins operator/(DisplayMargins margins, float divisor) {
        return {margins.Top / divisor, margins.Left / divisor, margins.Right / divisor, margins.Bottom / divisor};
    }
    friend constexpr bool operator==(DisplayMargins, DisplayMargins) = default;

    /// The larger of the two on each side.
    static DisplayMargins Max(DisplayMargins a, DisplayMargins b);
    std::string ToString() const;
};

} // namespace QudaPlatform
