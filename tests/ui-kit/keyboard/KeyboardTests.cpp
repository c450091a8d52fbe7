/*
 * Feeds the external keyboard the strings that a native press callback would send, and steps
 * frames to see how long each key state lasts. It also counts which key codes translate to a HID
 * usage.
 */
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"
#include "ui-kit/keyboard/ExternalInput.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(HardwareKeyboard, AKeyIsDownForAFrameAndHeldUntilAfterItsRelease) {
    auto* input = SceneObject::Create()->AddComponent<ExternalInput>();
    EXPECT_EQ(ExternalInput::ParseKeyInput("4/131072/a").ToString(),
              "keyCode=keyboardA, modifierFlags=UIKeyModifierShift, characters=a");
    // The second press comes with no release in between, and must still count as a new key down.
    for (int repeat = 0; repeat < 2; ++repeat) {
        input->pressesBegan("4/0/");
        EXPECT_TRUE(ExternalInput::GetKeyDown(KeyCode::A));
        RunFrames(2);
        EXPECT_FALSE(ExternalInput::GetKeyDown(KeyCode::A));
    }
    input->pressesEnded("4/0/");
    // The release takes effect only in a later frame, so the key still reads as held here.
    EXPECT_TRUE(ExternalInput::GetKey(KeyCode::A));
    RunFrames(2);
    EXPECT_FALSE(ExternalInput::anyKey());
}

TEST(HardwareKeyboard, EveryKeyOfItsOwnHasAUsage) {
    int mapped = 0;
    for (int code = 0; code < 600; ++code)
        mapped += KeyCodeMapping::ToUIKeyboardHIDUsage(static_cast<KeyCode>(code)) !=
                  UIKeyboardHIDUsage::keyboardErrorUndefined;
    // This count changes whenever a mapping is added or lost, so it must be updated together with
    // the table.
    EXPECT_EQ(mapped, 114);
    EXPECT_EQ(KeyCodeMapping::ToUIKeyboardHIDUsage(KeyCode::KeypadMinus), UIKeyboardHIDUsage::keypadHyphen);
}

} // namespace

} // namespace QudaPlatform
