/*
 * Gives the keys of a keyboard their USB HID numbers, which stand for places on the keyboard; the
 * character typed depends on the layout. ExternalInput casts the number that the host reports
 * straight to this enum, so the values must stay those of the standard. KeyCodeMapping relies on
 * more than the values: it counts along runs of neighbours and compares names without their
 * "keyboard" or "keypad" prefix, so renaming an entry can break a mapping.
 */
#pragma once

#include "engine/core/Describe.h"

namespace QudaPlatform {

// clang-format off
/// The keyboard and keypad page of the USB HID usage tables.
enum class UIKeyboardHIDUsage {
    // The first three report states of the keyboard, not keys, and keyboardErrorUndefined also
    // serves as the answer for a key without a usage. Counting from 1 makes keyboardA 4; a name
    // inserted or removed here would shift all those after it as far as keyboardExSel.
    keyboardErrorRollOver = 1, keyboardPOSTFail, keyboardErrorUndefined, keyboardA, keyboardB, keyboardC, keyboardD,
    keyboardE, keyboardF, keyboardG, keyboardH, keyboardI, keyboardJ, keyboardK, keyboardL, keyboardM, keyboardN,
    keyboardO, keyboardP, keyboardQ, keyboardR, keyboardS, keyboardT, keyboardU, keyboardV, keyboardW, keyboardX,
    // The digits start with 1 at 30 and end with 0 at 39, as they lie on the keyboard.
    keyboardY, keyboardZ, keyboard1, keyboard2, keyboard3, keyboard4, keyboard5, keyboard6, keyboard7, keyboard8,
    // Number 42 deletes backwards; the key that deletes forwards is keyboardDeleteForward, 76.
    keyboard9, keyboard0, keyboardReturnOrEnter, keyboardEscape, keyboardDeleteOrBackspace, keyboardTab,
    keyboardSpacebar, keyboardHyphen, keyboardEqualSign, keyboardOpenBracket, keyboardCloseBracket, keyboardBackslash,
    keyboardNonUSPound, keyboardSemicolon, keyboardQuote, keyboardGraveAccentAndTilde, keyboardComma, keyboardPeriod,
    keyboardSlash, keyboardCapsLock, keyboardF1, keyboardF2, keyboardF3, keyboardF4, keyboardF5, keyboardF6, keyboardF7,
    // The function keys break off after F12, at 69, and go on with F13 at 104, so F1 to F24 are
    // not one run.
    keyboardF8, keyboardF9, keyboardF10, keyboardF11, keyboardF12, keyboardPrintScreen, keyboardScrollLock,
    keyboardPause, keyboardInsert, keyboardHome, keyboardPageUp, keyboardDeleteForward, keyboardEnd, keyboardPageDown,
    // The arrows run right, left, down, up, from 79 to 82.
    keyboardRightArrow, keyboardLeftArrow, keyboardDownArrow, keyboardUpArrow, keypadNumLock, keypadSlash,
    // From keypadSlash, 84, to keypadEnter, 88, the order is that of the run of five that
    // KeyCodeMapping starts at KeypadDivide.
    keypadAsterisk, keypadHyphen, keypadPlus, keypadEnter, keypad1, keypad2, keypad3, keypad4, keypad5, keypad6,
    // As in the upper row, zero follows nine: 98 after 97.
    keypad7, keypad8, keypad9, keypad0, keypadPeriod, keyboardNonUSBackslash, keyboardApplication, keyboardPower,
    keypadEqualSign, keyboardF13, keyboardF14, keyboardF15, keyboardF16, keyboardF17, keyboardF18, keyboardF19,
    keyboardF20, keyboardF21, keyboardF22, keyboardF23, keyboardF24, keyboardExecute, keyboardHelp, keyboardMenu,
    keyboardSelect, keyboardStop, keyboardAgain, keyboardUndo, keyboardCut, keyboardCopy, keyboardPaste, keyboardFind,
    keyboardMute, keyboardVolumeUp, keyboardVolumeDown, keyboardLockingCapsLock, keyboardLockingNumLock,
    // Without its prefix keypadComma, 133, has the same name as keyboardComma, 54, which comes
    // first and so wins a search by name.
    keyboardLockingScrollLock, keypadComma, keypadEqualSignAS400, keyboardInternational1, keyboardInternational2,
    keyboardInternational3, keyboardInternational4, keyboardInternational5, keyboardInternational6,
    keyboardInternational7, keyboardInternational8, keyboardInternational9, keyboardLANG1, keyboardLANG2, keyboardLANG3,
    keyboardLANG4, keyboardLANG5, keyboardLANG6, keyboardLANG7, keyboardLANG8, keyboardLANG9, keyboardAlternateErase,
    // keyboardReturn, 158, is a usage apart from the main Return key, which is
    // keyboardReturnOrEnter, 40.
    keyboardSysReqOrAttention, keyboardCancel, keyboardClear, keyboardPrior, keyboardReturn, keyboardSeparator,
    // After keyboardExSel, 164, the count jumps to the modifier keys. They fill 224 to 231, the
    // four on the left before the four on the right.
    keyboardOut, keyboardOper, keyboardClearOrAgain, keyboardCrSelOrProps, keyboardExSel, keyboardLeftControl = 224,
    keyboardLeftShift, keyboardLeftAlt, keyboardLeftGUI, keyboardRightControl, keyboardRightShift, keyboardRightAlt,
    // The highest number that 16 bits can hold, set by hand because it does not follow from the
    // count.
    keyboardRightGUI, keyboard_Reserved = 65535,
};
// Repeats the names of the enum in the same order, without values. A name added above belongs here
// too, and the order matters where a search by name takes the first match.
DESCRIBE_ENUM(UIKeyboardHIDUsage,
    keyboardErrorRollOver, keyboardPOSTFail, keyboardErrorUndefined, keyboardA, keyboardB, keyboardC, keyboardD,
    keyboardE, keyboardF, keyboardG, keyboardH, keyboardI, keyboardJ, keyboardK, keyboardL, keyboardM, keyboardN,
    keyboardO, keyboardP, keyboardQ, keyboardR, keyboardS, keyboardT, keyboardU, keyboardV, keyboardW, keyboardX,
    keyboardY, keyboardZ, keyboard1, keyboard2, keyboard3, keyboard4, keyboard5, keyboard6, keyboard7, keyboard8,
    keyboard9, keyboard0, keyboardReturnOrEnter, keyboardEscape, keyboardDeleteOrBackspace, keyboardTab,
    keyboardSpacebar, keyboardHyphen, keyboardEqualSign, keyboardOpenBracket, keyboardCloseBracket, keyboardBackslash,
    keyboardNonUSPound, keyboardSemicolon, keyboardQuote, keyboardGraveAccentAndTilde, keyboardComma, keyboardPeriod,
    keyboardSlash, keyboardCapsLock, keyboardF1, keyboardF2, keyboardF3, keyboardF4, keyboardF5, keyboardF6, keyboardF7,
    keyboardF8, keyboardF9, keyboardF10, keyboardF11, keyboardF12, keyboardPrintScreen, keyboardScrollLock,
    keyboardPause, keyboardInsert, keyboardHome, keyboardPageUp, keyboardDeleteForward, keyboardEnd, keyboardPageDown,
    keyboardRightArrow, keyboardLeftArrow, keyboardDownArrow, keyboardUpArrow, keypadNumLock, keypadSlash,
    keypadAsterisk, keypadHyphen, keypadPlus, keypadEnter, keypad1, keypad2, keypad3, keypad4, keypad5, keypad6,
    keypad7, keypad8, keypad9, keypad0, keypadPeriod, keyboardNonUSBackslash, keyboardApplication, keyboardPower,
    keypadEqualSign, keyboardF13, keyboardF14, keyboardF15, keyboardF16, keyboardF17, keyboardF18, keyboardF19,
    keyboardF20, keyboardF21, keyboardF22, keyboardF23, keyboardF24, keyboardExecute, keyboardHelp, keyboardMenu,
    keyboardSelect, keyboardStop, keyboardAgain, keyboardUndo, keyboardCut, keyboardCopy, keyboardPaste, keyboardFind,
    keyboardMute, keyboardVolumeUp, keyboardVolumeDown, keyboardLockingCapsLock, keyboardLockingNumLock,
    keyboardLockingScrollLock, keypadComma, keypadEqualSignAS400, keyboardInternational1, keyboardInternational2,
    keyboardInternational3, keyboardInternational4, keyboardInternational5, keyboardInternational6,
    keyboardInternational7, keyboardInternational8, keyboardInternational9, keyboardLANG1, keyboardLANG2, keyboardLANG3,
    keyboardLANG4, keyboardLANG5, keyboardLANG6, keyboardLANG7, keyboardLANG8, keyboardLANG9, keyboardAlternateErase,
    keyboardSysReqOrAttention, keyboardCancel, keyboardClear, keyboardPrior, keyboardReturn, keyboardSeparator,
    keyboardOut, keyboardOper, keyboardClearOrAgain, keyboardCrSelOrProps, keyboardExSel, keyboardLeftControl,
    keyboardLeftShift, keyboardLeftAlt, keyboardLeftGUI, keyboardRightControl, keyboardRightShift, keyboardRightAlt,
    keyboardRightGUI, keyboard_Reserved)
// clang-format on

} // namespace QudaPlatform
