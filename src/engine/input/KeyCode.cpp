/*
 * Finds the name of a key code. Joystick buttons are worked out by arithmetic, as their codes lie
 * in equal blocks; the rest are looked up in lists of names, where the place in the list gives the
 * code.
 */
#include "engine/input/KeyCode.h"

#include <fmt/format.h>

#include <sstream>

namespace Engine {
namespace {

/// The names of keys with consecutive codes.
struct KeyRun {
    KeyCode First;
    const char* Names;
};

// The names must follow the enumerators without a gap, since a missing one would shift all later
// names of its run. A jump in the codes starts a new run, as from `Tab` (9) to `Clear` (12).
constexpr KeyRun KEY_RUNS[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace Tab"},
    {KeyCode::Clear, "Clear Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space,
     "Space Exclaim DoubleQuote Hash Dollar Percent Ampersand Quote LeftParen RightParen Asterisk Plus "
     "Comma Minus Period Slash Alpha0 Alpha1 Alpha2 Alpha3 Alpha4 Alpha5 Alpha6 Alpha7 Alpha8 Alpha9 Colon "
     "Semicolon Less Equals Greater Question At"},
    {KeyCode::LeftBracket,
     "LeftBracket Backslash RightBracket Caret Underscore BackQuote A B C D E F G H I J K L M N O P Q R S "
     "T U V W X Y Z LeftCurlyBracket Pipe RightCurlyBracket Tilde Delete"},
    {KeyCode::Keypad0,
     "Keypad0 Keypad1 Keypad2 Keypad3 Keypad4 Keypad5 Keypad6 Keypad7 Keypad8 Keypad9 KeypadPeriod "
     "KeypadDivide KeypadMultiply KeypadMinus KeypadPlus KeypadEnter KeypadEquals UpArrow DownArrow "
     "RightArrow LeftArrow Insert Home End PageUp PageDown F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 F13 F14 "
     "F15 F16 F17 F18 F19 F20 F21 F22 F23 F24 Numlock CapsLock ScrollLock RightShift LeftShift "
     "RightControl LeftControl RightAlt LeftAlt RightMeta LeftMeta LeftWindows RightWindows AltGr Help "
     "Print SysReq Break Menu WheelUp WheelDown Mouse0 Mouse1 Mouse2 Mouse3 Mouse4 Mouse5 Mouse6"},
};

} // namespace

std::string ToString(KeyCode key) {
    const int code = static_cast<int>(key);
    // Block 0 is for any joystick, so there are 9 blocks of 20 codes; the upper bound is the first
    // code after them.
    if (key >= JoystickButton(0, 0) && key < JoystickButton(JOYSTICK_COUNT + 1, 0)) {
        const int offset = code - static_cast<int>(KeyCode::FirstJoystickButton);
        // Offset 45 is joystick 2, button 5; offset 5 is in block 0 and gives "JoystickButton5".
        const int joystick = offset / JOYSTICK_BUTTON_COUNT;
        const std::string number = joystick == 0 ? "" : std::to_string(joystick);
        return fmt::format("Joystick{}Button{}", number, offset % JOYSTICK_BUTTON_COUNT);
    }
    for (const auto& run : KEY_RUNS) {
        std::istringstream names(run.Names);
        int candidate = static_cast<int>(run.First);
        // The stream splits at spaces while the code counts along: 34 passes "Space" (32) and
        // "Exclaim" (33) and stops at "DoubleQuote".
        for (std::string name; names >> name; ++candidate) {
            if (candidate == code) return name;
        }
    }
    return std::to_string(code);
}

} // namespace Engine
