#pragma once

#include <string>

#include "engine/core/Describe.h"
#include "engine/input/KeyCode.h"
#include "ui-kit/keyboard/UIKeyboardHIDUsage.h"

namespace QudaPlatform {

using namespace Engine;

enum class UIKeyModifierFlags {
    UIKeyModifierAlphaShift = 1 << 16,
    UIKeyModifierShift = 1 << 17,
    UIKeyModifierControl = 1 << 18,
    UIKeyModifierAlternate = 1 << 19,
    UIKeyModifierCommand = 1 << 20,
    UIKeyModifierNumericPad = 1 << 21,
};
DESCRIBE_ENUM(UIKeyModifierFlags, UIKeyModifierAlphaShift, UIKeyModifierShift, UIKeyModifierControl,
              UIKeyModifierAlternate, UIKeyModifierCommand, UIKeyModifierNumericPad)

namespace KeyCodeMapping {
/// `keyboardErrorUndefined` for a code that no key of its own types.
UIKeyboardHIDUsage ToUIKeyboardHIDUsage(KeyCode keyCode);
/// These two throw for anything but the six modifiers; of a pair of keys, only the left one is among them.
UIKeyModifierFlags ToUIKeyModifierFlags(KeyCode keyCode);
KeyCode ToKeyCode(UIKeyModifierFlags flag);
} // namespace KeyCodeMapping

namespace KeyCodeResolver {
/// By rule and by name, with a warning where neither helps.
UIKeyboardHIDUsage ResolveUIKeyboardHIDUsage(KeyCode keyCode);
} // namespace KeyCodeResolver

} // namespace QudaPlatform
