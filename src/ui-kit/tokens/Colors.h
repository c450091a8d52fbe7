/*
 * Defines the colours of the interface as compile-time constants in two layers. The palette comes
 * first because the groups below are built from it; the tables in ColorConfigurations.cpp then
 * read mostly the groups. Changing a palette entry recolours every group that names it, while
 * changing a group affects only that use. Some groups write their values out as numbers and so
 * don't follow the palette, even where the values match. Within a group, Default, Subdued and
 * Strong grade the emphasis, and Enabled, Pressed and Disabled are the states of a control.
 */
#pragma once

#include "engine/math/Color.h"
#include "ui-kit/tokens/Types.h"

/// The palette, and below it the groups that say what each colour is for. Prefer the groups.
namespace QudaPlatform::Colors {

// The number in a name orders the shades of one family, and in Yellow a higher number is darker.
// Don't rely on this across the whole palette, as some entries below share a value or break the
// order.
inline constexpr Color Yellow50 = Color::FromHex(0xFFF5AD);
inline constexpr Color Yellow75 = Color::FromHex(0xFFEF7A);
inline constexpr Color Yellow100 = Color::FromHex(0xFFE636);
inline constexpr Color Yellow200 = Color::FromHex(0xFFD502);
inline constexpr Color Yellow400 = Color::FromHex(0xFFAE18);
inline constexpr Color Yellow500 = Color::FromHex(0xEF9F00);
inline constexpr Color Yellow600 = Color::FromHex(0xE88B00);
inline constexpr Color Yellow800 = Color::FromHex(0xD16300);
inline constexpr Color Yellow900 = Color::FromHex(0xBE5100);
inline constexpr Color Yellow1100 = Color::FromHex(0x8A3400);
// Orange100 and Orange1000 hold the same value. The Warning colours of Icon and Text take
// Orange1000, so that is the one to change for them.
inline constexpr Color Orange100 = Color::FromHex(0x955025);
inline constexpr Color Orange1000 = Color::FromHex(0x955025);
inline constexpr Color Red100 = Color::FromHex(0xFBDEDF);
inline constexpr Color Red200 = Color::FromHex(0xFECDCF);
inline constexpr Color Red500 = Color::FromHex(0xFF9090);
inline constexpr Color Red700 = Color::FromHex(0xFF554F);
inline constexpr Color Red800 = Color::FromHex(0xFB1514);
inline constexpr Color Red900 = Color::FromHex(0xDD0000);
inline constexpr Color Red1100 = Color::FromHex(0x9B0000);
inline constexpr Color Red1300 = Color::FromHex(0x450302);
inline constexpr Color White = Color::FromHex(0xFFFFFF);
// Only 3 of 255 steps below White in each channel, so the press of a Secondary button, which goes
// from White to this, is very faint.
inline constexpr Color OffWhite = Color::FromHex(0xFCFCFC);
inline constexpr Color Gray50 = Color::FromHex(0xF2F2F2);
inline constexpr Color Gray75 = Color::FromHex(0xEDEDED);
inline constexpr Color Gray100 = Color::FromHex(0xE5E5E5);
inline constexpr Color Gray200 = Color::FromHex(0xD9D9D9);
inline constexpr Color Gray300 = Color::FromHex(0xBFBFBF);
inline constexpr Color Gray400 = Color::FromHex(0xBEBEBE);
// The same value as Gray50, and so lighter than Gray400. Layer::Neutral uses it for its pressed
// state.
inline constexpr Color Gray500 = Color::FromHex(0xF2F2F2);
inline constexpr Color Gray900 = Color::FromHex(0x747474);
inline constexpr Color Gray1000 = Color::FromHex(0x636363);
inline constexpr Color Gray1300 = Color::FromHex(0x242424);
inline constexpr Color Slate500 = Color::FromHex(0xAEB0BC);
inline constexpr Color Slate800 = Color::FromHex(0x828393);
// Slate1000 and Slate1100 are both pure black, the same as Black.
inline constexpr Color Slate1000 = Color::FromHex(0x000000);
inline constexpr Color Slate1100 = Color::FromHex(0x000000);
inline constexpr Color Black = Color::FromHex(0x000000);
// Slightly lighter than Black. Strong text and icons use this one, whereas text on the yellow
// primary colour uses Black.
inline constexpr Color OffBlack = Color::FromHex(0x141414);
inline constexpr Color Purple50 = Color::FromHex(0xFAF5FF);
inline constexpr Color Purple300 = Color::FromHex(0xDEBFFF);
inline constexpr Color Purple500 = Color::FromHex(0xCB9BFF);
inline constexpr Color Purple900 = Color::FromHex(0x9A37FC);
inline constexpr Color Purple1000 = Color::FromHex(0x861EE3);
inline constexpr Color Purple1100 = Color::FromHex(0x6E13BC);
inline constexpr Color Purple1200 = Color::FromHex(0x52138E);
inline constexpr Color Purple1300 = Color::FromHex(0x300C54);
inline constexpr Color Azure50 = Color::FromHex(0xDDF6FD);
inline constexpr Color Azure100 = Color::FromHex(0xBEEDFC);
inline constexpr Color Azure500 = Color::FromHex(0x2BBDEF);
inline constexpr Color Azure700 = Color::FromHex(0x009CD3);
inline constexpr Color Azure800 = Color::FromHex(0x008CC0);
inline constexpr Color Azure900 = Color::FromHex(0x007BAA);
inline constexpr Color Azure1000 = Color::FromHex(0x006993);
inline constexpr Color Azure1100 = Color::FromHex(0x005678);
inline constexpr Color Green50 = Color::FromHex(0xE6F5E5);
inline constexpr Color Green100 = Color::FromHex(0xD0EDCF);
inline constexpr Color Green500 = Color::FromHex(0x5FC473);
inline constexpr Color Green600 = Color::FromHex(0x35B75B);
inline constexpr Color Green800 = Color::FromHex(0x00973E);
inline constexpr Color Green900 = Color::FromHex(0x008439);
inline constexpr Color Green1000 = Color::FromHex(0x007133);
inline constexpr Color Green1100 = Color::FromHex(0x005D2B);
inline constexpr Color Blue50 = Color::FromHex(0xE5F2FF);
inline constexpr Color Blue400 = Color::FromHex(0x90C2F9);
inline constexpr Color Blue600 = Color::FromHex(0x60A5F4);
inline constexpr Color Blue700 = Color::FromHex(0x4695F0);
inline constexpr Color Blue900 = Color::FromHex(0x006FE3);
inline constexpr Color Blue1000 = Color::FromHex(0x005AD2);
inline constexpr Color Blue1100 = Color::FromHex(0x0045B7);
inline constexpr Color Blue1200 = Color::FromHex(0x003290);
// The second argument is an alpha from 0 to 1, written as a byte over 255. The divisor has to be a
// float: 0x75 / 255.0f is 117 / 255, about 0.46, while integer division would give 0.
inline constexpr Color Transparent = Color::FromHex(0x000000, 0x00 / 255.0f);
// The number in these names isn't an alpha and can't be compared between the two families: 300
// means about 0.46 for white but 0.2 for black.
inline constexpr Color TransparentWhite300 = Color::FromHex(0xFFFFFF, 0x75 / 255.0f);
inline constexpr Color TransparentWhite600 = Color::FromHex(0xFFFFFF, 0xA3 / 255.0f);
// The five blacks rise in alpha from 0.2 through 0.36, 0.6 and 0.76 to 0.88.
inline constexpr Color TransparentBlack300 = Color::FromHex(0x000000, 0x33 / 255.0f);
inline constexpr Color TransparentBlack600 = Color::FromHex(0x000000, 0x5C / 255.0f);
inline constexpr Color TransparentBlack1000 = Color::FromHex(0x000000, 0x99 / 255.0f);
inline constexpr Color TransparentBlack1200 = Color::FromHex(0x000000, 0xC2 / 255.0f);
inline constexpr Color TransparentBlack1400 = Color::FromHex(0x000000, 0xE0 / 255.0f);

// clang-format off
namespace Accent {
    // Default and Enabled are the same blue but are separate names, so a change to the plain
    // accent doesn't reach the controls unless both are edited.
    inline constexpr Color Default = Blue1000, Subdued = Blue600, Strong = Blue1100, Enabled = Blue1000,
        Pressed = Blue1200, Disabled = Blue700;
}
namespace Accent::Varnel {
    // The direction is reversed here: Subdued is darker than Default and Strong is lighter, which
    // suits the deep purple Varnel layers, where a lighter colour stands out more. Border::Varnel
    // follows the same direction.
    inline constexpr Color Default = Blue900, Subdued = Blue1000, Strong = Blue700, Enabled = Blue900,
        Pressed = Blue1100, Disabled = Blue1000;
}
namespace Action::VarnelSecondary {
    // Written out as numbers that equal Purple1100, Purple1200 and Purple1100, so palette changes
    // don't reach them. The Varnel button takes its colours from Action::Secondary::Varnel, not
    // from here.
    inline constexpr Color Enabled = Color::FromHex(0x6E13BC), Pressed = Color::FromHex(0x52138E),
        Disabled = Color::FromHex(0x6E13BC);
}
namespace Action::VarnelSecondaryOnDefault {
    // All three states are alike, unlike Action::Secondary::Varnel::OnDefault, whose pressed state
    // is darker and which the style tables read.
    inline constexpr Color Enabled = Color::FromHex(0x6E13BC), Pressed = Color::FromHex(0x6E13BC),
        Disabled = Color::FromHex(0x6E13BC);
}
namespace Action::Emphasis { inline constexpr Color Enabled = Red900, Pressed = Red1100, Disabled = Red700; }
namespace Action::Negative { inline constexpr Color Enabled = Red1100, Pressed = Red1300, Disabled = Red800; }
namespace Action::Positive { inline constexpr Color Enabled = Green900, Pressed = Green1100, Disabled = Green600; }
namespace Action::Primary { inline constexpr Color Enabled = Yellow200, Pressed = Yellow400, Disabled = Yellow75; }
namespace Action::Primary::Varnel {
    // Pressed and Disabled share Yellow400. On a VarnelPrimary button they are told apart by the
    // text, Black against Yellow900, and by the faded content.
    inline constexpr Color Enabled = Yellow200, Pressed = Yellow400, Disabled = Yellow400;
}
namespace Action::Secondary { inline constexpr Color Enabled = White, Pressed = OffWhite, Disabled = White; }
namespace Action::Secondary::Varnel {
    // Disabled keeps the enabled background, so a disabled Varnel button shows its state through
    // the Purple500 text and the content alpha.
    inline constexpr Color Enabled = Purple1100, Pressed = Purple1200, Disabled = Purple1100;
}
namespace Action::Secondary::Varnel::OnDefault {
    // Holds the same three values as the group above, yet serves its own style, so the two have to
    // be edited separately if they are to stay alike.
    inline constexpr Color Enabled = Purple1100, Pressed = Purple1200, Disabled = Purple1100;
}
namespace Action::Secondary::OnDefault {
    // A press darkens the grey from F2 to E5, and the disabled ED lies between the two. The
    // SecondaryOnWhite button uses this group.
    inline constexpr Color Enabled = Gray50, Pressed = Gray100, Disabled = Gray75;
}
namespace Action::SecondaryOnWhite {
    // Enabled colours the SecondaryOnWhite surface, while the button of that style reads
    // Action::Secondary::OnDefault. Both are F2F2F2 today, but a change to one doesn't carry over
    // to the other.
    inline constexpr Color Enabled = Color::FromHex(0xF2F2F2), Pressed = Color::FromHex(0xE5E5E5),
        Disabled = Color::FromHex(0x414141);
}
namespace Action::Tonal::Dark {
    // A press raises the alpha from 0.2 to 0.36. The TransparentOnDark button borrows Enabled for
    // its own pressed state.
    inline constexpr Color Enabled = TransparentBlack300, Pressed = TransparentBlack600, Disabled = TransparentBlack300;
}
/// Dark enough behind a white icon over the palest sky or picture; the interface blends in linear light, where black
/// darkens less than its alpha says.
namespace Action::Tonal::OnPicture {
    // Over pure white, black at alpha 0.76 leaves 0.24 in linear light, which a screen shows as
    // roughly 0.53 in sRGB. That is why the alphas here are so much higher than in Tonal::Dark.
    inline constexpr Color Enabled = TransparentBlack1200, Pressed = TransparentBlack1400, Disabled = TransparentBlack300;
}
namespace Action::Tonal::Light {
    // A press raises the alpha from about 0.46 to 0.64. Disabled equals Enabled, so the fade of a
    // disabled tonal button has to come from its RootStateAlpha.
    inline constexpr Color Enabled = TransparentWhite300, Pressed = TransparentWhite600, Disabled = TransparentWhite300;
}
namespace Action::TonalOnDark {
    // Used for the TonalOnDark surface, whose button reads Tonal::OnPicture instead. The alphas
    // are 0.2, 0.36 and, for Disabled, 25 / 255 or about 0.1.
    inline constexpr Color Enabled = Color::FromHex(0x000000, 0x33 / 255.0f),
        Pressed = Color::FromHex(0x000000, 0x5C / 255.0f), Disabled = Color::FromHex(0x000000, 0x19 / 255.0f);
}
namespace Action::TonalOnLight {
    // Has no Disabled, so naming it would not compile. The TonalOnLight surface reads Enabled; the
    // button of that style uses Tonal::Light, which has the same values for these two states.
    inline constexpr Color Enabled = Color::FromHex(0xFFFFFF, 0x75 / 255.0f),
        Pressed = Color::FromHex(0xFFFFFF, 0xA3 / 255.0f);
}
namespace Border { inline constexpr Color Default = Gray200, Subdued = Gray75, Strong = Gray400, Inverse = White; }
namespace Border::Varnel { inline constexpr Color Default = Purple900, Subdued = Purple1100, Strong = Purple500; }
namespace Border::Varnel::Primary { inline constexpr Color Subdued = Yellow400, Strong = Yellow75; }
namespace Border::Informative { inline constexpr Color Default = Azure800, Subdued = Azure500, Strong = Azure1100; }
namespace Border::Negative { inline constexpr Color Default = Red800, Subdued = Red500, Strong = Red1100; }
namespace Border::Neutral {
    // Strong and Pressed come from two palette names that are both black, so the two borders look
    // the same.
    inline constexpr Color Default = Slate800, Subdued = Slate500, Strong = Slate1100, Enabled = Slate800,
        Pressed = Slate1000;
}
namespace Border::Positive { inline constexpr Color Default = Green800, Subdued = Green500, Strong = Green1100; }
namespace Border::Primary {
    // Enabled and Pressed match Action::Primary, so a border in these colours merges with a
    // primary button in the same state.
    inline constexpr Color Default = Yellow200, Subdued = Yellow75, Strong = Yellow400, Enabled = Yellow200,
        Pressed = Yellow400;
}
namespace Border::Warning { inline constexpr Color Default = Yellow800, Subdued = Yellow500, Strong = Yellow1100; }
namespace Focus { inline constexpr Color Default = Azure700; }
namespace Focus::Varnel { inline constexpr Color Default = Azure500; }
namespace Icon {
    // Has the same eight values as Text below, but nothing ties the two together: to recolour a
    // label along with its icon, change both groups.
    inline constexpr Color Default = Gray1300, Subdued = Gray900, Strong = OffBlack, Inverse = White,
        Informative = Azure1000, Positive = Green1000, Warning = Orange1000, Negative = Red1100;
}
namespace Icon::Varnel {
    // Pale shades for use on the dark Varnel layers, so Inverse is the dark one here, the opposite
    // of Icon.
    inline constexpr Color Default = Purple50, Subdued = Purple300, Strong = White, Inverse = OffBlack;
}
namespace Icon::Varnel::On::Accent { inline constexpr Color Disabled = Blue400; }
namespace Icon::Varnel::On::Primary { inline constexpr Color Disabled = Yellow900; }
namespace Icon::Varnel::On::Secondary { inline constexpr Color Enabled = White, Disabled = Purple500; }
namespace Icon::On { inline constexpr Color Informative = White, Warning = Black; }
namespace Icon::On::Accent { inline constexpr Color Enabled = White, Disabled = Blue50; }
namespace Icon::On::Emphasis { inline constexpr Color Enabled = White, Disabled = Red1100; }
namespace Icon::On::Negative { inline constexpr Color Enabled = White, Disabled = Red1300; }
namespace Icon::On::Positive { inline constexpr Color Enabled = White, Disabled = Green50; }
namespace Icon::On::Primary { inline constexpr Color Enabled = Black, Disabled = Yellow800; }
namespace Icon::On::Secondary { inline constexpr Color Enabled = OffBlack, Disabled = Gray1000; }
namespace Icon::On::TonalDark { inline constexpr Color Enabled = White; }
namespace Icon::On::TonalLight { inline constexpr Color Enabled = OffBlack; }
namespace Layer { inline constexpr Color Default = White, Subdued = Gray50, Strong = Gray200; }
namespace Layer::Varnel { inline constexpr Color Default = Purple1200, Subdued = Purple1100, Strong = Purple1300; }
namespace Layer::Informative { inline constexpr Color Default = Azure100, Subdued = Azure50, Strong = Azure900; }
namespace Layer::Negative { inline constexpr Color Default = Red200, Subdued = Red100, Strong = Red1100; }
namespace Layer::Neutral {
    // A press lightens this layer, from BF to F2, where the Layer::Primary colours darken.
    inline constexpr Color Default = White, Subdued = Gray50, Strong = Gray200, Enabled = Gray300, Pressed = Gray500;
}
namespace Layer::Positive { inline constexpr Color Default = Green100, Subdued = Green50, Strong = Green900; }
namespace Layer::Primary {
    // Default is the paler Yellow100, while Enabled is the Yellow200 that primary buttons use, so
    // a plain layer and a control on it differ.
    inline constexpr Color Default = Yellow100, Subdued = Yellow50, Strong = Yellow600, Enabled = Yellow200,
        Pressed = Yellow400;
}
namespace Layer::Warning { inline constexpr Color Default = Yellow100, Subdued = Yellow50, Strong = Yellow400; }
namespace Overlay { inline constexpr Color Default = TransparentBlack1000; }
namespace Progress {
    // The button table reads Primary, Accent and Emphasis. Accent lies between the enabled
    // Blue1000 and the pressed Blue1200, so it differs from both. Secondary buttons don't read the
    // entry here: their progress colour is derived from the background.
    inline constexpr Color Default = Gray200, Primary = Yellow500, Secondary = Gray200, Accent = Blue1100,
        Emphasis = Red1100;
}
namespace Progress::Varnel {
    // Only Default and Secondary differ from the group above. The VarnelPrimary button reads
    // Progress::Primary, so a change to Primary here doesn't reach it.
    inline constexpr Color Default = Purple1300, Primary = Yellow500, Secondary = Purple1200, Accent = Blue1100,
        Emphasis = Red1100;
}
namespace Text {
    // Strong is the label colour of the tonal and transparent styles for light surfaces, and
    // Inverse that of their counterparts for dark ones.
    inline constexpr Color Default = Gray1300, Subdued = Gray900, Strong = OffBlack, Inverse = White,
        Informative = Azure1000, Positive = Green1000, Warning = Orange1000, Negative = Red1100;
}
namespace Text::Varnel {
    // A qualified name doesn't fall back to the enclosing group. The Primary group under
    // Varnel::On below has only Disabled, which is why the VarnelPrimary button takes its enabled
    // and pressed text from Text::On::Primary.
    inline constexpr Color Default = Purple50, Subdued = Purple300, Strong = White, Inverse = OffBlack;
}
namespace Text::Varnel::On::Accent { inline constexpr Color Disabled = Blue400; }
namespace Text::Varnel::On::Primary { inline constexpr Color Disabled = Yellow900; }
namespace Text::Varnel::On::Secondary { inline constexpr Color Enabled = White, Disabled = Purple500; }
namespace Text::On { inline constexpr Color Informative = White, Warning = Black; }
namespace Text::On::Accent { inline constexpr Color Enabled = White, Disabled = Blue50; }
namespace Text::On::Emphasis { inline constexpr Color Enabled = White, Disabled = Red1100; }
namespace Text::On::Negative { inline constexpr Color Enabled = White, Disabled = Red1300; }
namespace Text::On::Positive { inline constexpr Color Enabled = White, Disabled = Green50; }
namespace Text::On::Primary { inline constexpr Color Enabled = Black, Disabled = Yellow800; }
namespace Text::On::Secondary { inline constexpr Color Enabled = OffBlack, Disabled = Gray1000; }
namespace Text::On::TonalDark { inline constexpr Color Enabled = White; }
namespace Text::On::TonalLight { inline constexpr Color Enabled = OffBlack; }
// clang-format on

} // namespace QudaPlatform::Colors
