#pragma once

#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::Morvik {

/// What goes with each colour style when it is used as a surface.
namespace Background {

struct ColorConfiguration {
    Color Background;
    Color Text;
    /// For a button that stands on this surface.
    Types::ColorStyle DefaultButtonColorStyle;
};

extern const ColorConfiguration Primary, Secondary, SecondaryOnWhite, Emphasis, Accent, Negative, VarnelSecondary,
    TonalOnLight, TonalOnWhite, TransparentOnLight, TonalOnDark, TransparentOnDark, Positive, VarnelStrong,
    VarnelSecondaryOnDefault;

/// Throws for the styles that only buttons have.
const ColorConfiguration& GetColorConfiguration(Types::ColorStyle style);

} // namespace Background

/// What goes with each colour style when it is used for a button.
namespace Button {

struct State {
    Color Background;
    Color Text;
    /// Clear where the progress colour follows from the background.
    Color Progress;
    float ContentAlpha = 1;
    float RootStateAlpha = 1;

    Color BackgroundProgress() const;
};

struct ColorConfiguration {
    State Enabled;
    State Pressed;
    State Disabled;

    const State& GetState(Types::ButtonState state) const;
};

/// Elevated buttons keep their colour when pressed, since they sink instead.
ColorConfiguration GetColorConfiguration(Types::Appearance appearance, Types::ColorStyle style);
bool IsTonalStyle(Types::ColorStyle style);

} // namespace Button

} // namespace QudaPlatform::Morvik
