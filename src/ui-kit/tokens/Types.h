/*
 * Gives the components one shared vocabulary of scoped enumerations for colour style, icon, state,
 * size and shape, plus a small test on the shape. It also opens the Engine namespace inside
 * QudaPlatform, so code that includes it can write engine names there without a qualifier.
 */
#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {
using namespace Engine;
}

/// The choices that the design system's components share.
namespace QudaPlatform::Types {

// clang-format off
enum class ColorStyle {
    Primary, Secondary, Emphasis, Accent, Negative, Varnel, TonalOnDark, TonalOnLight, TonalOnWhite, TransparentOnLight,
    TransparentOnDark, SecondaryOnWhite, VarnelStrong, VarnelSecondaryOnDefault, Positive, VarnelPrimary, ThemedPrimary,
    ThemedSecondary
};
// Repeats the enumerators by hand, so a style that is added, renamed or removed above has to
// change here too.
DESCRIBE_ENUM(ColorStyle,
    Primary, Secondary, Emphasis, Accent, Negative, Varnel, TonalOnDark, TonalOnLight, TonalOnWhite, TransparentOnLight,
    TransparentOnDark, SecondaryOnWhite, VarnelStrong, VarnelSecondaryOnDefault, Positive, VarnelPrimary, ThemedPrimary,
    ThemedSecondary)

enum class Icon {
    None, AddBuilder, ArrowLeft, ArrowDown, ArrowUp, ArrowRight, Bag, Close, ElementList, Gear, HappyBrick, Hourglass,
    House, Lock, MediaPause, Checkmark, ArrowsRotate, Pen, StartOver, ChevronArrowLeft, ChevronArrowRight,
    ChevronArrowUp, ChevronArrowDown, DeleteLeft, Away, BagFlat, BagsTwo, BagsWide, BrickComboSideSolidOff,
    BrickComboSideSolidOn, VarnelHappy, CheckedWhite, Crown, HouseHappy, LooseBricks, MusicNote, MusicNoteSlash,
    Questionmark, VolumeHigh, VolumeSlash, ModalMenuHappy, MediaPauseSolid, MediaPlaySolid, Subtitle, SubtitleSlash,
    Restart, Wrench, Camera, Trash, ArrowDownLine, ModelExplorer, Picture, MissingBrick, BrickDetails, IconSkip
};
// clang-format on

enum class ButtonState { Enabled, Pressed, Disabled };
// Has to list the same states as the enumeration above it.
DESCRIBE_ENUM(ButtonState, Enabled, Pressed, Disabled)

enum class Size { Small, Medium, Large, XtraLarge };
enum class Appearance { Elevated, ElevatedNoShadow, Filled, Round };
enum class Spinner { None, Default, Varnel };
enum class Knob { None, Default, Sparkle, Complete };

// Elevated and ElevatedNoShadow both count, so a true result does not mean that a shadow is drawn.
// Filled and Round give false.
constexpr bool IsElevated(Appearance appearance) {
    return appearance == Appearance::Elevated || appearance == Appearance::ElevatedNoShadow;
}

} // namespace QudaPlatform::Types
