/*
 * Maps a colour style to concrete colours, once for surfaces and once for buttons. The Background
 * half returns references to fixed constants and throws for a style it doesn't know. The Button
 * half builds a new configuration per call: ColorsOf picks the colours of the three states, then
 * GetColorConfiguration adjusts the pressed state for elevation and fades the disabled one. A
 * button then picks one state through GetState and takes its progress colour from
 * BackgroundProgress. The same style can have different colours in the two halves, so a change
 * usually has to be considered in both.
 */
#include "ui-kit/tokens/ColorConfigurations.h"

#include "engine/core/Exception.h"
#include "engine/text/Format.h"
#include "ui-kit/tokens/ColorExtensions.h"

namespace QudaPlatform::Morvik {

using Types::ColorStyle;

namespace Background {

// The values are positional: surface, text, and the style for a button on that surface. Throughout
// this table black or near-black text goes with TransparentOnLight and white text with
// TransparentOnDark; keep the pair together when changing a text colour.
const ColorConfiguration Primary{Colors::Action::Primary::Enabled, Colors::Text::On::Primary::Enabled,
                                 ColorStyle::TransparentOnLight};
const ColorConfiguration Secondary{Colors::Action::Secondary::Enabled, Colors::Text::On::Secondary::Enabled,
                                   ColorStyle::TransparentOnLight};
const ColorConfiguration SecondaryOnWhite{Colors::Action::SecondaryOnWhite::Enabled,
                                          Colors::Text::On::Secondary::Enabled, ColorStyle::TransparentOnLight};
const ColorConfiguration Emphasis{Colors::Action::Emphasis::Enabled, Colors::Text::On::Emphasis::Enabled,
                                  ColorStyle::TransparentOnDark};
const ColorConfiguration Accent{Colors::Accent::Enabled, Colors::Text::On::Accent::Enabled,
                                ColorStyle::TransparentOnDark};
const ColorConfiguration Negative{Colors::Action::Negative::Enabled, Colors::Text::On::Negative::Enabled,
                                  ColorStyle::TransparentOnDark};
// This is the entry for ColorStyle::Varnel. The surface is Purple1200, one step darker than the
// Purple1100 of an enabled Varnel button, so such a button stands out on it.
const ColorConfiguration VarnelSecondary{Colors::Layer::Varnel::Default, Colors::Text::Varnel::On::Secondary::Enabled,
                                         ColorStyle::TransparentOnDark};
// The surface is white at alpha 0x75 / 255, about 0.46, so whatever lies behind it shows through
// and affects how readable the text is.
const ColorConfiguration TonalOnLight{Colors::Action::TonalOnLight::Enabled, Colors::Text::Strong,
                                      ColorStyle::TransparentOnLight};
// Translucent white would not show on white, so this surface is the opaque Gray50.
const ColorConfiguration TonalOnWhite{Colors::Layer::Subdued, Colors::Text::Strong, ColorStyle::TransparentOnLight};
// Nothing is painted here but the text. A button on it gets the same style, so it too stays
// without a background until it is pressed.
const ColorConfiguration TransparentOnLight{Colors::Transparent, Colors::Text::Strong, ColorStyle::TransparentOnLight};
// Black at alpha 0.2 here, while the button of the same style uses the far denser
// Action::Tonal::OnPicture colours.
const ColorConfiguration TonalOnDark{Colors::Action::TonalOnDark::Enabled, Colors::Text::Inverse,
                                     ColorStyle::TransparentOnDark};
const ColorConfiguration TransparentOnDark{Colors::Transparent, Colors::Text::Inverse, ColorStyle::TransparentOnDark};
const ColorConfiguration Positive{Colors::Action::Positive::Enabled, Colors::Text::On::Positive::Enabled,
                                  ColorStyle::TransparentOnDark};
const ColorConfiguration VarnelStrong{Colors::Layer::Varnel::Strong, Colors::Text::Varnel::On::Secondary::Enabled,
                                      ColorStyle::TransparentOnDark};
const ColorConfiguration VarnelSecondaryOnDefault{Colors::Action::Secondary::Varnel::OnDefault::Enabled,
                                                  Colors::Text::Varnel::On::Secondary::Enabled,
                                                  ColorStyle::TransparentOnDark};

// The reference points to a constant with static lifetime, so callers may keep it. VarnelPrimary
// has no case here and throws, although the button table handles it.
const ColorConfiguration& GetColorConfiguration(ColorStyle style) {
    switch (style) {
    case ColorStyle::Primary: return Primary;
    case ColorStyle::Secondary: return Secondary;
    case ColorStyle::SecondaryOnWhite: return SecondaryOnWhite;
    case ColorStyle::Emphasis: return Emphasis;
    case ColorStyle::Accent: return Accent;
    case ColorStyle::Negative: return Negative;
    case ColorStyle::Varnel: return VarnelSecondary;
    case ColorStyle::TonalOnLight: return TonalOnLight;
    case ColorStyle::TonalOnWhite: return TonalOnWhite;
    case ColorStyle::TransparentOnLight: return TransparentOnLight;
    case ColorStyle::TonalOnDark: return TonalOnDark;
    case ColorStyle::TransparentOnDark: return TransparentOnDark;
    case ColorStyle::Positive: return Positive;
    case ColorStyle::VarnelStrong: return VarnelStrong;
    case ColorStyle::VarnelSecondaryOnDefault: return VarnelSecondaryOnDefault;
    default: throw ArgumentOutOfRangeException(Format("style: no background has the colour style {0}", style));
    }
}

} // namespace Background

namespace Button {
namespace {

// Factor on the saturation of the background: a saturation of 0.5 becomes 0.3.
constexpr float PROGRESS_SATURATION = 0.6f;
// Goes to RootStateAlpha of a disabled tonal button, whose ContentAlpha stays 1.
constexpr float DISABLED_TONAL_ALPHA = 0.4f;
// Goes to ContentAlpha of the other disabled buttons, whose RootStateAlpha stays 1.
constexpr float DISABLED_CONTENT_ALPHA = 0.6f;

// Lists the states in the order enabled, pressed, disabled, with background, text and an optional
// progress colour in each. Where the third colour is left out, BackgroundProgress derives it from
// the background. The alphas stay at 1 here, since GetColorConfiguration sets them afterwards.
ColorConfiguration ColorsOf(ColorStyle style) {
    namespace Accent = Colors::Accent;
    namespace Action = Colors::Action;
    namespace Layer = Colors::Layer;
    namespace Progress = Colors::Progress;
    namespace Text = Colors::Text;
    switch (style) {
    // Differs from the default case only when disabled: Yellow400 with Yellow900 text instead of
    // Yellow75 with Yellow800.
    case ColorStyle::VarnelPrimary:
        return {{Action::Primary::Enabled, Text::On::Primary::Enabled, Progress::Primary},
                {Action::Primary::Pressed, Text::On::Primary::Enabled, Progress::Primary},
                {Action::Primary::Varnel::Disabled, Text::Varnel::On::Primary::Disabled}};
    // The disabled background is the same White as the enabled one, so only the text colour and
    // the content alpha show the difference.
    case ColorStyle::Secondary:
        return {{Action::Secondary::Enabled, Text::On::Secondary::Enabled},
                {Action::Secondary::Pressed, Text::On::Secondary::Enabled},
                {Action::Secondary::Disabled, Text::On::Secondary::Disabled}};
    // Uses the greys Gray50, Gray100 and Gray75, because a white button would vanish on a white
    // surface.
    case ColorStyle::SecondaryOnWhite:
        return {{Action::Secondary::OnDefault::Enabled, Text::On::Secondary::Enabled},
                {Action::Secondary::OnDefault::Pressed, Text::On::Secondary::Enabled},
                {Action::Secondary::OnDefault::Disabled, Text::On::Secondary::Disabled}};
    case ColorStyle::Emphasis:
        return {{Action::Emphasis::Enabled, Text::On::Emphasis::Enabled, Progress::Emphasis},
                {Action::Emphasis::Pressed, Text::On::Emphasis::Enabled, Progress::Emphasis},
                {Action::Emphasis::Disabled, Text::On::Emphasis::Disabled}};
    case ColorStyle::Accent:
        return {{Accent::Enabled, Text::On::Accent::Enabled, Progress::Accent},
                {Accent::Pressed, Text::On::Accent::Enabled, Progress::Accent},
                {Accent::Disabled, Text::On::Accent::Disabled}};
    case ColorStyle::Negative:
        return {{Action::Negative::Enabled, Text::On::Negative::Enabled},
                {Action::Negative::Pressed, Text::On::Negative::Enabled},
                {Action::Negative::Disabled, Text::On::Negative::Disabled}};
    case ColorStyle::Positive:
        return {{Action::Positive::Enabled, Text::On::Positive::Enabled},
                {Action::Positive::Pressed, Text::On::Positive::Enabled},
                {Action::Positive::Disabled, Text::On::Positive::Disabled}};
    case ColorStyle::Varnel:
        return {{Action::Secondary::Varnel::Enabled, Text::Varnel::On::Secondary::Enabled},
                {Action::Secondary::Varnel::Pressed, Text::Varnel::On::Secondary::Enabled},
                {Action::Secondary::Varnel::Disabled, Text::Varnel::On::Secondary::Disabled}};
    // The disabled text of this and the four other tonal styles comes from the background group
    // Action::Secondary, so recolouring that group's Disabled also recolours these texts.
    case ColorStyle::TonalOnLight:
        return {{Action::Tonal::Light::Enabled, Text::Strong},
                {Action::Tonal::Light::Pressed, Text::Strong},
                {Action::Tonal::Light::Enabled, Action::Secondary::Disabled}};
    case ColorStyle::TonalOnWhite:
        return {{Action::Tonal::Light::Enabled, Text::Strong},
                {Action::Tonal::Light::Pressed, Text::Strong},
                {Action::Tonal::Light::Disabled, Action::Secondary::Disabled}};
    case ColorStyle::TransparentOnLight:
        return {{Colors::Transparent, Text::Strong},
                {Action::Tonal::Light::Pressed, Text::Strong},
                {Colors::Transparent, Action::Secondary::Disabled}};
    case ColorStyle::TonalOnDark:
        return {{Action::Tonal::OnPicture::Enabled, Text::Inverse},
                {Action::Tonal::OnPicture::Pressed, Text::Inverse},
                {Action::Tonal::OnPicture::Disabled, Action::Secondary::Disabled}};
    // At rest the background is fully clear, and a press brings up Tonal::Dark::Enabled, which is
    // black at alpha 0.2.
    case ColorStyle::TransparentOnDark:
        return {{Colors::Transparent, Text::Inverse},
                {Action::Tonal::Dark::Enabled, Text::Inverse},
                {Colors::Transparent, Action::Secondary::Disabled}};
    // Enabled and pressed are identical, so a press isn't visible in the colours of this style.
    case ColorStyle::VarnelStrong:
        return {{Layer::Varnel::Strong, Text::Varnel::On::Secondary::Enabled},
                {Layer::Varnel::Strong, Text::Varnel::On::Secondary::Enabled},
                {Layer::Varnel::Subdued, Text::Varnel::On::Secondary::Disabled}};
    case ColorStyle::VarnelSecondaryOnDefault:
        return {{Action::Secondary::Varnel::OnDefault::Enabled, Text::Varnel::On::Secondary::Enabled},
                {Action::Secondary::Varnel::OnDefault::Pressed, Text::Varnel::On::Secondary::Enabled},
                {Action::Secondary::Varnel::OnDefault::Disabled, Text::Varnel::On::Secondary::Disabled}};
    // ColorStyle::Primary arrives here, and so does any style without a case of its own. A newly
    // added style therefore looks primary instead of raising an error.
    default:
        return {{Action::Primary::Enabled, Text::On::Primary::Enabled, Progress::Primary},
                {Action::Primary::Pressed, Text::On::Primary::Enabled, Progress::Primary},
                {Action::Primary::Disabled, Text::On::Primary::Disabled}};
    }
}

} // namespace

// Clear serves as the mark for "not set", so it can't be chosen as a real progress colour.
// Example: the enabled Negative button has no progress colour and a background of (155, 0, 0) with
// saturation 1; at 0.6 this becomes about (155, 62, 62). White has no saturation to lose and stays
// white.
Color State::BackgroundProgress() const {
    return Progress == Color::Clear ? ColorExtensions::AdjustSaturation(Background, PROGRESS_SATURATION) : Progress;
}

// Any state other than Disabled and Pressed counts as Enabled. The reference points into this
// object, so keep the configuration in a variable: one taken from a temporary result of
// GetColorConfiguration dangles after the statement.
const State& ColorConfiguration::GetState(Types::ButtonState state) const {
    if (state == Types::ButtonState::Disabled) return Disabled;
    return state == Types::ButtonState::Pressed ? Pressed : Enabled;
}

ColorConfiguration GetColorConfiguration(Types::Appearance appearance, ColorStyle style) {
    ColorConfiguration colors = ColorsOf(style);
    // Copies the whole state, including text and progress. SecondaryOnWhite is exempt: even when
    // elevated it goes from Gray50 to Gray100.
    if (IsElevated(appearance) && style != ColorStyle::SecondaryOnWhite) colors.Pressed = colors.Enabled;
    if (IsTonalStyle(style))
        colors.Disabled.RootStateAlpha = DISABLED_TONAL_ALPHA;
    else
        colors.Disabled.ContentAlpha = DISABLED_CONTENT_ALPHA;
    return colors;
}

// Relies on the order in which ColorStyle declares its values. Both ends are included, so a style
// inserted between them becomes tonal, and moving either end changes which disabled alpha the
// styles get.
bool IsTonalStyle(ColorStyle style) {
    return style >= ColorStyle::TonalOnDark && style <= ColorStyle::TransparentOnDark;
}

} // namespace Button

} // namespace QudaPlatform::Morvik
