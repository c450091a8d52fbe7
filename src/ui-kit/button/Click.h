#pragma once

#include <span>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
using namespace Engine;

/// Raises the click of the configurable or plain button on an object, whether or not a user could press it.
void Click(SceneObject* object);

/// Presses the button on the object as a touch on its middle would, wherever it stands: not while something covers it
/// there, nor while it is switched off. Whether it did. This is the press of a key that stands for the button, which
/// needs no finger: a button slid off the screen with its panel is pressed too. The button's own guards still apply,
/// as they do to a finger.
bool PressAsTouch(const SceneNode* button);

/// Who hears a key. Whatever listens for a key asks for it, in any update of the frame in which it went down, and
/// names the object that stands for it on the screen. After the frame's late update one of those that asked hears the
/// press: of the stand-ins that nothing covers, wherever they stand, the one drawn on top, and of equals the first to
/// ask. One asking without a stand-in hears the press only when no stand-in can. So a press acts once, however many
/// screens listen, and the screen that shows in its wake does not hear it too.
namespace Keys {

/// Asks for a press of any of the keys, for this frame. Nothing is kept when none of them went down.
void Ask(std::span<const KeyCode> keys, const SceneNode* standIn, Action<> answer);

/// The device's back key, Escape.
inline constexpr KeyCode BACK[] = {KeyCode::Escape};
/// The key that presses what a dialog or a choice offers first: its primary button, the highlighted card.
inline constexpr KeyCode CONFIRM[] = {KeyCode::Return};

/// Asks for a press of the keys for the button on the object, which it presses as a touch would.
void AskForButton(std::span<const KeyCode> keys, const SceneNode* button);

} // namespace Keys

/// Asks for the device's back key for the button on the object, as `Keys::AskForButton` does.
void ClickOnBackKey(const SceneNode* button);

/// Asks for the device's back key for a screen that answers it itself, without a button of its own, as `Keys::Ask`
/// does: the object stands for the screen.
void TakeBackKey(const SceneNode* standIn, Action<> answer);

} // namespace QudaPlatform
