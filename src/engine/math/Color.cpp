/*
 * Converts colours between float channels, bytes, HTML text, HSV and linear light. Text comes in
 * through `ParseHtml`, which picks the digit or the name reader by a leading '#'. It goes out
 * through the hex formatters, which share one rounding helper with `Color32`. Contrast builds on
 * luminance, which in turn builds on the linear channels.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <ostream>

namespace Engine {
namespace {

constexpr std::pair<std::string_view, uint32_t> NAMED_COLORS[] = {
    {"aqua", 0x00FFFF},     {"black", 0x000000},     {"blue", 0x0000FF},   {"brown", 0xA52A2A},   {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B}, {"fuchsia", 0xFF00FF},   {"gray", 0x808080},   {"green", 0x008000},   {"grey", 0x808080},
    {"lime", 0x00FF00},     {"lightblue", 0xADD8E6}, {"maroon", 0x800000}, {"magenta", 0xFF00FF}, {"navy", 0x000080},
    {"olive", 0x808000},    {"orange", 0xFFA500},    {"purple", 0x800080}, {"red", 0xFF0000},     {"silver", 0xC0C0C0},
    {"teal", 0x008080},     {"white", 0xFFFFFF},     {"yellow", 0xFFFF00}};

// Clamping comes first because the cast would otherwise wrap: 1.5 gives 255, not 382 cut to a
// byte.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(Math::RoundToInt(Math::Clamp01(channel) * 255)); }

std::optional<Color> ParseName(std::string_view text) {
    // Only the text is lowered, so names in the table must be lower case to be found.
    const auto toLower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const auto& [name, rgb] : NAMED_COLORS)
        if (std::ranges::equal(name, text, {}, {}, toLower)) return Color::FromHex(rgb);
    return std::nullopt;
}

std::optional<Color> ParseDigits(std::string_view digits) {
    // "F80" is three channels of one digit, "FF8000" three of two.
    const size_t width = digits.size() > 4 ? 2 : 1;
    const size_t channels = digits.size() / width;
    // Five or seven digits fail the remainder test, and an empty string fails the channel count.
    if (digits.size() % width != 0 || channels < 3 || channels > 4) return std::nullopt;
    // Opaque black leaves alpha at 1 when the text has only three channels.
    Color color = Color::Black;
    for (size_t channel = 0; channel < channels; ++channel) {
        const char* first = digits.data() + channel * width;
        unsigned value = 0;
        // `from_chars` stops at the first character that is no hex digit, so the end pointer
        // rejects "1G" as well as "G1".
        if (std::from_chars(first, first + width, value, 16).ptr != first + width) return std::nullopt;
        // Multiplying by 0x11 doubles the digit: 8 becomes 0x88 and F becomes 0xFF, so a short
        // form still reaches full intensity.
        color[static_cast<int>(channel)] = static_cast<float>(width == 1 ? value * 0x11 : value) / 255;
    }
    return color;
}

} // namespace

Color Color::FromHsv(Hsv hsv, float alpha) {
    // Each channel is the same wave, shifted by its phase. For hue 0 red gets sector 5, which
    // clamps to 0 and gives v, while green (3) and blue (1) clamp to 1 and give v * (1 - s).
    const auto channel = [hsv](float phase) {
        const float sector = Math::Repeat(phase + hsv.h * 6, 6);
        return hsv.v * (1 - hsv.s * Math::Clamp01(Math::Min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), alpha};
}

std::optional<Color> Color::ParseHtml(std::string_view text) {
    return text.starts_with('#') ? ParseDigits(text.substr(1)) : ParseName(text);
}

Color Color::Linear() const { return {Math::GammaToLinear(r), Math::GammaToLinear(g), Math::GammaToLinear(b), a}; }

Color Color::Gamma() const { return {Math::LinearToGamma(r), Math::LinearToGamma(g), Math::LinearToGamma(b), a}; }

float Color::RelativeLuminance() const {
    const Color linear = Linear();
    return 0.2126f * linear.r + 0.7152f * linear.g + 0.0722f * linear.b;
}

float Color::ContrastRatio(Color x, Color y) {
    const float first = x.RelativeLuminance(), second = y.RelativeLuminance();
    // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21. Taking
    // the larger first makes the order of the arguments irrelevant.
    return (Math::Max(first, second) + 0.05f) / (Math::Min(first, second) + 0.05f);
}

Hsv Color::ToHsv() const {
    const float value = MaxColorComponent();
    const float chroma = value - Math::Min(r, g, b);
    // Greys have no hue, and leaving here avoids dividing by a zero chroma.
    if (chroma == 0 || value == 0) return {0, 0, value};
    // Sectors count sixths of the circle from red at 0, green at 2 and blue at 4. Magenta gives
    // -1, which `Repeat` turns into a hue of 5/6.
    const float sector = value == r ? (g - b) / chroma : (value == g ? 2 + (b - r) / chroma : 4 + (r - g) / chroma);
    return {Math::Repeat(sector / 6, 1), chroma / value, value};
}

std::string Color::ToHtmlRgb() const { return fmt::format("{:02X}{:02X}{:02X}", ToByte(r), ToByte(g), ToByte(b)); }

std::string Color::ToHtmlRgba() const { return fmt::format("{}{:02X}", ToHtmlRgb(), ToByte(a)); }

std::string Color::ToString() const { return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", r, g, b, a); }

Color32::Color32(Color color) : Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)) {}

std::ostream& operator<<(std::ostream& stream, Color color) { return stream << color.ToString(); }

std::ostream& operator<<(std::ostream& stream, Color32 color) { return stream << '#' << color.ToColor().ToHtmlRgba(); }

} // namespace Engine
