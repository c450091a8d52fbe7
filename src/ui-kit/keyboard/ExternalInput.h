#pragma once

#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "ui-kit/keyboard/KeyCodeMapping.h"

namespace QudaPlatform {

/// A press or a release on a hardware keyboard.
struct UIKey {
    UIKeyboardHIDUsage keyCode = UIKeyboardHIDUsage::keyboardErrorUndefined;
    std::vector<UIKeyModifierFlags> modifierFlags;
    std::string characters;

    std::string ToString() const;
};

/// The keys of a keyboard that the engine does not hear, which the host reports as "usage/modifiers/characters".
/// All instances share their state.
class ExternalInput final : public Component {
public:
    static inline Handle<ExternalInput> Instance;
    static inline Event<const UIKey&> OnKeyDown;
    static inline Event<const UIKey&> OnKeyUp;

    static bool anyKey() { return !_pressedKeys.empty(); }
    static bool GetKeyDown(UIKeyboardHIDUsage usage) { return Contains(_downKeys, usage); }
    static bool GetKey(UIKeyboardHIDUsage usage) { return Contains(_pressedKeys, usage); }
    static bool GetKeyUp(UIKeyboardHIDUsage usage) { return Contains(_upKeys, usage); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDown(KeyCodeMapping::ToUIKeyboardHIDUsage(key)); }
    static bool GetKey(KeyCode key) { return GetKey(KeyCodeMapping::ToUIKeyboardHIDUsage(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUp(KeyCodeMapping::ToUIKeyboardHIDUsage(key)); }
    static UIKey ParseKeyInput(const std::string& input);

    void pressesBegan(const std::string& input);
    void pressesEnded(const std::string& input);

private:
    void OnCreate() override { Instance = this; }

    static inline std::vector<UIKeyboardHIDUsage> _downKeys;
    static inline std::vector<UIKeyboardHIDUsage> _pressedKeys;
    static inline std::vector<UIKeyboardHIDUsage> _upKeys;
};

/// The keyboard, wherever its keys come from.
namespace UniversalInput {
using Input::GetKey;
using Input::GetKeyDown;
using Input::GetKeyUp;
inline bool anyKey() { return Input::AnyKey(); }
} // namespace UniversalInput

} // namespace QudaPlatform
