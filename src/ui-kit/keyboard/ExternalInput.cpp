/*
 * Turns the host's reports of presses and releases into events and into lists that can be polled.
 * A report is parsed, its event is raised, and the usage then stays in the down or up list until
 * the next frame. The pressed list spans the time between, and holds a key through the frame of
 * its release.
 */
#include "ui-kit/keyboard/ExternalInput.h"

#include <regex>

#include "engine/async/Wait.h"
#include "engine/core/Flags.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "framework/helpers/TimedRoutines.h"

namespace QudaPlatform {

std::string UIKey::ToString() const {
    return Format("keyCode={0}, modifierFlags={1}, characters={2}", EnumName(keyCode),
                  Strings::Join(Map(modifierFlags, EnumName<UIKeyModifierFlags>), "+"), characters);
}

// "4/131072/a" gives keyboardA, the shift flag (1 << 17) and "a". All that follows the second
// slash is characters, so a typed slash survives. Ten digits can exceed an int; such a number
// fails to parse and gives the default key, like a report without the two numbers.
UIKey ExternalInput::ParseKeyInput(const std::string& input) {
    static const std::regex numbers(R"((\d{1,10})/(\d{1,10})/)");
    std::smatch match;
    const bool isFound = std::regex_search(input, match, numbers);
    const auto usage = isFound ? Numbers::TryParse<int>(match.str(1)) : std::nullopt;
    const auto mask = isFound ? Numbers::TryParse<int>(match.str(2)) : std::nullopt;
    if (!usage || !mask) {
        Log::Warning("Unsupported input: " + input);
        return {};
    }
    const auto isSet = [&](UIKeyModifierFlags flag) { return (*mask & Bits(flag)) != 0; };
    return {static_cast<UIKeyboardHIDUsage>(*usage), Filter(EnumValues<UIKeyModifierFlags>(), isSet), match.suffix()};
}

void ExternalInput::pressesBegan(const std::string& input) {
    Log::Info("pressesBegan: " + input);
    const UIKey key = ParseKeyInput(input);
    // Listeners run before the lists are updated, so a first press does not show in GetKeyDown
    // yet.
    OnKeyDown(key);
    const UIKeyboardHIDUsage usage = key.keyCode;
    // One entry and one pending removal are enough for a usage within a frame.
    if (GetKeyDown(usage)) return;
    _downKeys.push_back(usage);
    // A held key repeats its press, but is released only once.
    if (!GetKey(usage)) _pressedKeys.push_back(usage);
    StartRoutine(Utils::WaitAndActionCo(NextFrame(), [usage] { RemoveFirst(_downKeys, usage); }));
}

void ExternalInput::pressesEnded(const std::string& input) {
    Log::Info("pressesEnded: " + input);
    const UIKey key = ParseKeyInput(input);
    OnKeyUp(key);
    const UIKeyboardHIDUsage usage = key.keyCode;
    if (GetKeyUp(usage)) return;
    _upKeys.push_back(usage);
    // Both go together, so GetKey and GetKeyUp hold side by side until then.
    StartRoutine(Utils::WaitAndActionCo(NextFrame(), [usage] {
        RemoveFirst(_pressedKeys, usage);
        RemoveFirst(_upKeys, usage);
    }));
}

} // namespace QudaPlatform
