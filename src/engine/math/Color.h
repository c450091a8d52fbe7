#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

/// Hue, saturation and value, each from 0 to 1.
struct Hsv {
    float h = 0;
    float s = 0;
    float v = 0;
};

/// An sRGB colour with straight alpha; transparent black by default.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    static const Color Clear, Black, White, Gray, Red, Green, Blue, Yellow, Cyan, Magenta;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(Vector4 channels) : Color(channels.x, channels.y, channels.z, channels.w) {}
    /// From 0xRRGGBB.
    static constexpr Color FromHex(uint32_t rgb, float alpha = 1) {
        const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255; };
        return {channel(16), channel(8), channel(0), alpha};
    }
    static Color FromHsv(Hsv hsv, float alpha = 1);
    /// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the basic colour names.
    static std::optional<Color> ParseHtml(std::string_view text);

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float MaxColorComponent() const { return Math::Max(r, g, b); }
    Color Linear() const;
    Color Gamma() const;
    /// How bright the colour looks, from its linear channels as the readability guidelines define it: 0 to 1.
    float RelativeLuminance() const;
    /// The readability guidelines' contrast ratio of two opaque colours: 1 for equal, 21 for black on white.
    static float ContrastRatio(Color x, Color y);
    Hsv ToHsv() const;
    /// Upper-case digits without a "#".
    std::string ToHtmlRgb() const;
    std::string ToHtmlRgba() const;
    std::string ToString() const;

    constexpr float& operator[](int index) { return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a)); }
    constexpr float operator[](int index) const { return ToVector4()[index]; }
    friend constexpr Color operator+(Color x, Color y) { return Color(x.ToVector4() + y.ToVector4()); }
    friend constexpr Color operator-(Color x, Color y) { return Color(x.ToVector4() - y.ToVector4()); }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Color operator*(Color color, float factor) { return Color(color.ToVector4() * factor); }
    friend constexpr Color operator*(float factor, Color color) { return color * factor; }
    friend constexpr Color operator/(Color color, float divisor) { return Color(color.ToVector4() / divisor); }
    constexpr Color& operator+=(Color other) { return *this = *this + other; }
    constexpr Color& operator*=(Color other) { return *this = *this * other; }
    constexpr Color& operator*=(float factor) { return *this = *this * factor; }
    /// Tolerant; `Equals` is the exact comparison.
    friend constexpr bool operator==(Color x, Color y) { return x.ToVector4() == y.ToVector4(); }
    constexpr bool Equals(Color other) const { return ToVector4().Equals(other.ToVector4()); }

    static constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
    static constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
};

inline constexpr Color Color::Clear{0, 0, 0, 0};
inline constexpr Color Color::Black{0, 0, 0};
inline constexpr Color Color::White{1, 1, 1};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f};
inline constexpr Color Color::Red{1, 0, 0};
inline constexpr Color Color::Green{0, 1, 0};
inline constexpr Color Color::Blue{0, 0, 1};
inline constexpr Color Color::Yellow{1, 1, 0};
inline constexpr Color Color::Cyan{0, 1, 1};
inline constexpr Color Color::Magenta{1, 0, 1};

/// A colour in four bytes, as pixels and vertices hold it.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// Clamps and rounds.
    explicit Color32(Color color);

    constexpr Color ToColor() const { return Color(r, g, b, a) / 255; }
    constexpr operator Color() const { return ToColor(); }
    friend constexpr bool operator==(Color32, Color32) = default;
};

std::ostream& operator<<(std::ostream& stream, Color color);
std::ostream& operator<<(std::ostream& stream, Color32 color);

} // namespace Engine
