/*
 * Reads colours from hexadecimal text and scales the saturation or brightness of a colour,
 * limiting the scaled parts to the range 0 to 1.
 */
#include "ui-kit/tokens/ColorExtensions.h"

#include <charconv>

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

namespace QudaPlatform::ColorExtensions {

Color HexToColor(std::string_view hex) {
    const std::string digits = Strings::Replace(hex, "#", "");
    if (digits.size() < 6) throw ArgumentOutOfRangeException("A colour needs six hexadecimal digits: " + digits);
    const auto channel = [&digits](int index) {
        const char* first = digits.data() + 2 * index;
        std::uint8_t value = 0;
        // Both characters must be consumed: "1G" stops after the first and is rejected.
        if (std::from_chars(first, first + 2, value, 16).ptr != first + 2)
            throw FormatException("Not a hexadecimal colour: " + digits);
        return value / 255.0f;
    };
    // Only exactly eight digits carry an alpha; with seven, or more than eight, the surplus is
    // ignored and the colour is opaque. "FF800080" gives about (1, 0.5, 0, 0.5).
    return {channel(0), channel(1), channel(2), digits.size() == 8 ? channel(3) : 1};
}

Color AdjustSaturation(Color color, float factor) {
    Hsv hsv = color.ToHsv();
    hsv.s = Math::Clamp01(hsv.s * factor);
    return Color::FromHsv(hsv);
}

Color AdjustBrightness(Color color, float adjustmentFactor) {
    const Color scaled = color * adjustmentFactor;
    // Takes alpha from the original colour, because the multiplication above may have scaled it as
    // well.
    return {Math::Clamp01(scaled.r), Math::Clamp01(scaled.g), Math::Clamp01(scaled.b), color.a};
}

} // namespace QudaPlatform::ColorExtensions
