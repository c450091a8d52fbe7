#pragma once

#include <string>

namespace Engine {

/// A key of a keyboard, or a button of a mouse or joystick. Keys that type a character have its ASCII code.
enum class KeyCode {
    // clang-format off
    None = 0, Backspace = 8, Tab, Clear = 12, Return, Pause = 19, Escape = 27, Space = 32, Exclaim, DoubleQuote, Hash,
    Dollar, Percent, Ampersand, Quote, LeftParen, RightParen, Asterisk, Plus, Comma, Minus, Period, Slash, Alpha0,
    Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Colon, Semicolon, Less, Equals, Greater,
    Question, At, LeftBracket = 91, Backslash, RightBracket, Caret, Underscore, BackQuote, A, B, C, D, E, F, G, H, I,
    J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, LeftCurlyBracket, Pipe, RightCurlyBracket, Tilde, Delete,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadPeriod,
    KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals, UpArrow, DownArrow, RightArrow,
    LeftArrow, Insert, Home, End, PageUp, PageDown, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    F16, F17, F18, F19, F20, F21, F22, F23, F24, Numlock, CapsLock, ScrollLock, RightShift, LeftShift, RightControl,
    LeftControl, RightAlt, LeftAlt, RightMeta, LeftMeta, LeftWindows, RightWindows, AltGr, Help, Print, SysReq, Break,
    Menu, WheelUp, WheelDown, Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6, FirstJoystickButton,
    // clang-format on
};

inline constexpr int JOYSTICK_COUNT = 8;
inline constexpr int JOYSTICK_BUTTON_COUNT = 20;

/// A button (from 0) of a joystick (from 1); joystick 0 stands for any joystick.
constexpr KeyCode JoystickButton(int joystick, int button) {
    const int first = static_cast<int>(KeyCode::FirstJoystickButton);
    return static_cast<KeyCode>(first + joystick * JOYSTICK_BUTTON_COUNT + button);
}

/// The enumerator's name, such as "LeftShift" or "Joystick2Button5"; the number for a value without one.
std::string ToString(KeyCode key);

} // namespace Engine
