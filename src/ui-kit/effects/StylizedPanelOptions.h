#pragma once

#include "engine/math/Color.h"
#include "ui-kit/tokens/Scales.h"

namespace QudaPlatform {

/// A panel's look in plain numbers.
struct StylizedPanelOptions {
    /// The rounding that makes a pill of a panel of any size.
    static constexpr float FULLY_ROUND = 2 * Morvik::Border::Radius::Round;

    Color PrimaryColor = Color::White;
    /// The inset band's. White stands for a darker shade of the primary colour.
    Color SecondaryColor = Color::White;
    /// Twice the corner radius.
    float Rounding = 0;
    /// The band's widths: left, right, top, bottom.
    Vector4 Padding;
    bool ShadowEnabled = true;
    /// How far the shadow reaches: right, left, up, down.
    Vector4 ShadowSize{0, 0, 0, 5};

    StylizedPanelOptions Copy() const { return *this; }
};

/// A token for each side.
template <class Token>
struct TokenSides {
    Token left{};
    Token right{};
    Token top{};
    Token bottom{};

    constexpr Vector4 ToPoints(const auto& scale) const {
        return {scale[left], scale[right], scale[top], scale[bottom]};
    }
};

using BorderWidthVector4 = TokenSides<BorderWidth>;
using ShadowSizeVector4 = TokenSides<ShadowLevel>;

/// A panel's look in design tokens.
struct StylizedPanelMorvikOptions {
    Color PrimaryColor = Color::White;
    Color SecondaryColor = Color::White;
    BorderRadius Rounding = BorderRadius::None;
    BorderWidthVector4 Padding;
    bool ShadowEnabled = true;
    ShadowSizeVector4 ShadowSize{.bottom = ShadowLevel::Level1};

    StylizedPanelMorvikOptions Copy() const { return *this; }
    StylizedPanelOptions ToStylizedPanelOptions() const;
};

/// A panel's look in both forms. The tokens hold until a plain number is set.
struct ConfigurableStylizedPanelOptions {
    StylizedPanelMorvikOptions morvikOptions;
    bool overrideMorvik = false;
    StylizedPanelOptions overrideOptions;

    StylizedPanelOptions GetOptions() const;
    bool IsOverridingDefaults() const { return overrideMorvik; }
    /// Switching it on starts from what the tokens gave.
    void SetOverRideMorvik(bool overrides);
    void SetOverrides(const StylizedPanelOptions& options);
    void SetOptions(const StylizedPanelMorvikOptions& tokens);
    void SetPrimaryColor(Color color) { morvikOptions.PrimaryColor = overrideOptions.PrimaryColor = color; }
    void SetSecondaryColor(Color color) { morvikOptions.SecondaryColor = overrideOptions.SecondaryColor = color; }
    void SetShadowEnabled(bool enabled) { morvikOptions.ShadowEnabled = overrideOptions.ShadowEnabled = enabled; }
    /// While plain numbers hold, the token's radius is taken as the rounding, not doubled.
    void SetRounding(BorderRadius rounding);
    void SetRounding(float rounding);
    void SetPadding(BorderWidthVector4 padding);
    void SetPadding(Vector4 padding);
    void SetShadowSize(ShadowSizeVector4 size);
    void SetShadowSize(Vector4 size);
};

namespace StylizedPanelOptionsVariants {
inline constexpr StylizedPanelOptions ElevatedEnabled{.ShadowSize = {0, -5, 0, 0}};
inline constexpr StylizedPanelOptions ElevatedPressed = ElevatedEnabled;
} // namespace StylizedPanelOptionsVariants

/// The shade that a colour's inset band has.
constexpr Color BandColorOf(Color color, float alpha) { return (color * 0.8f).WithAlpha(alpha); }

} // namespace QudaPlatform
