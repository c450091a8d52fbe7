/*
 * Translates the engine's key codes to USB HID usages, and to and from modifier flags. Both usage
 * lookups rest on FindUsage, which tries the fixed runs and then compares names.
 * ToUIKeyboardHIDUsage does this once for a whole table and then only indexes it, while
 * ResolveUIKeyboardHIDUsage searches on each call and logs a miss. The modifiers share one table
 * of pairs, read from either side.
 */
#include "ui-kit/keyboard/KeyCodeMapping.h"

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

using Usage = UIKeyboardHIDUsage;
using enum KeyCode;
using enum UIKeyboardHIDUsage;
using enum UIKeyModifierFlags;

/// So many key codes in a row that go with as many usages in a row.
struct KeyRun {
    KeyCode First;
    Usage FirstUsage;
    // The run from Alpha1 covers the digits 1 to 9. Zero has an entry of its own, because its
    // usage follows that of nine.
    int Length = 1;
};

/// Where the names differ, or where several usages have the name.
constexpr KeyRun FIXED_KEYS[]{
    {Backspace, keyboardDeleteOrBackspace},
    {Delete, keyboardDeleteOrBackspace},
    {Return, keyboardReturnOrEnter},
    {Space, keyboardSpacebar},
    {LeftBracket, keyboardOpenBracket},
    {RightBracket, keyboardCloseBracket},
    {Minus, keyboardHyphen},
    {Period, keyboardPeriod},
    {Equals, keyboardEqualSign},
    {BackQuote, keyboardGraveAccentAndTilde},
    {Tilde, keyboardGraveAccentAndTilde},
    {Alpha0, keyboard0},
    {Alpha1, keyboard1, 9},
    {A, keyboardA, 26},
    {Keypad0, keypad0},
    {Keypad1, keypad1, 9},
    {KeypadPeriod, keypadPeriod},
    {KeypadDivide, keypadSlash, 5},
    {KeypadEquals, keypadEqualSign},
    {Numlock, keypadNumLock},
    {RightMeta, keyboardRightGUI},
    {LeftMeta, keyboardLeftGUI},
    {Print, keyboardPrintScreen},
    {SysReq, keyboardSysReqOrAttention},
};

// Each key and each flag occurs once, so a search from either side has one answer.
constexpr std::pair<KeyCode, UIKeyModifierFlags> MODIFIERS[]{
    {Numlock, UIKeyModifierNumericPad},  {CapsLock, UIKeyModifierAlphaShift}, {LeftShift, UIKeyModifierShift},
    {LeftControl, UIKeyModifierControl}, {LeftAlt, UIKeyModifierAlternate},   {LeftMeta, UIKeyModifierCommand},
};

// The runs go first because a name alone can mislead: Return would match keyboardReturn, which is
// not the main Return key.
std::optional<Usage> FindUsage(KeyCode keyCode) {
    for (const KeyRun& run : FIXED_KEYS) {
        // C lies 2 after A, so it gets keyboardA + 2, which is 4 + 2 = 6, keyboardC.
        const int offset = static_cast<int>(keyCode) - static_cast<int>(run.First);
        if (offset >= 0 && offset < run.Length) return static_cast<Usage>(static_cast<int>(run.FirstUsage) + offset);
    }
    const std::string name = ToString(keyCode);
    for (const Usage usage : EnumValues<Usage>()) {
        // "keyboardF5" becomes "F5". As both prefixes are removed, a keyboard and a keypad usage
        // can end up with the same name, and the first one listed wins.
        const std::string bare = Strings::Replace(Strings::Replace(EnumName(usage), "keyboard", ""), "keypad", "");
        if (Strings::EqualsIgnoreCase(bare, name)) return usage;
    }
    return std::nullopt;
}

[[noreturn]] void ThrowUnsupportedModifier(const std::string& name) {
    throw ArgumentException("Unsupported modifier " + name +
                            ". See the platform's documentation of key modifier flags.");
}

} // namespace

Usage KeyCodeMapping::ToUIKeyboardHIDUsage(KeyCode keyCode) {
    // Built on the first call and indexed by key code, so each code up to Menu needs an entry,
    // even one that has no key.
    static const std::vector<Usage> table = [] {
        std::vector<Usage> usages;
        for (int code = 0; code <= static_cast<int>(Menu); ++code) {
            const auto key = static_cast<KeyCode>(code);
            // A code whose text is only digits has no name to look up. F16 to F24 are left
            // undefined here, though they have usages; ResolveUIKeyboardHIDUsage makes no such
            // exception.
            const bool isNamed = !Strings::IsDigits(ToString(key)) && (key < F16 || key > F24);
            usages.push_back(isNamed ? FindUsage(key).value_or(keyboardErrorUndefined) : keyboardErrorUndefined);
        }
        return usages;
    }();
    // A negative code turns into a huge index, so the one comparison rejects it along with the
    // codes past Menu.
    const auto index = static_cast<std::size_t>(keyCode);
    return index < table.size() ? table[index] : keyboardErrorUndefined;
}

UIKeyModifierFlags KeyCodeMapping::ToUIKeyModifierFlags(KeyCode keyCode) {
    for (const auto& [key, modifier] : MODIFIERS)
        if (key == keyCode) return modifier;
    ThrowUnsupportedModifier(ToString(keyCode));
}

KeyCode KeyCodeMapping::ToKeyCode(UIKeyModifierFlags flag) {
    for (const auto& [key, modifier] : MODIFIERS)
        if (modifier == flag) return key;
    ThrowUnsupportedModifier(EnumName(flag));
}

Usage KeyCodeResolver::ResolveUIKeyboardHIDUsage(KeyCode keyCode) {
    // The parenthesis is looked up as the bracket key. The table of ToUIKeyboardHIDUsage has no
    // such rule.
    const std::optional<Usage> usage = FindUsage(keyCode == LeftParen ? LeftBracket : keyCode);
    if (!usage) Log::Warning(Format("Can't map {0} to UIKeyboardHIDUsage.", ToString(keyCode)));
    return usage.value_or(keyboardErrorUndefined);
}

} // namespace QudaPlatform
