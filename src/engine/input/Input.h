#pragma once

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

enum class PointerButton { Left, Right, Middle };

/// Fingers are pointers 0 and up; a held mouse button is a pointer too, with a negative id.
constexpr int MousePointerId(PointerButton button) { return -1 - static_cast<int>(button); }

/// A finger or a held mouse button in this frame, in screen pixels from the bottom left.
struct Touch {
    int FingerId = 0;
    Vector2 Position;
    Vector2 DeltaPosition;
    TouchPhase Phase = TouchPhase::Began;
    /// 1, or more when this press quickly follows others at the same place.
    int TapCount = 1;

    bool IsHeld() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled; }
    /// A finger counts as the left button.
    PointerButton Button() const { return static_cast<PointerButton>(FingerId < 0 ? -1 - FingerId : 0); }
};

/// The state of pointers and keys, which holds for one whole frame.
namespace Input {

/// Fingers and held mouse buttons, oldest first.
const std::vector<Touch>& Pointers();
/// Fingers only.
std::vector<Touch> Touches();
int TouchCount();
Touch GetTouch(int index);

/// Where the primary pointer (the oldest finger, or the mouse) is or was last.
Vector2 PointerPosition();
bool GetPointer(PointerButton button = PointerButton::Left);
bool GetPointerDown(PointerButton button = PointerButton::Left);
bool GetPointerUp(PointerButton button = PointerButton::Left);
/// Notches that the wheel turned in this frame; y is positive away from the user.
Vector2 ScrollDelta();

/// The device's back key arrives as `Escape`. A finger on the screen also holds `Mouse0`.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool AnyKey();
bool AnyKeyDown();
/// The UTF-8 text typed in this frame.
const std::string& TypedText();

/// In units of g.
Vector3 Acceleration();

} // namespace Input

/// How a host or a test gives input, from any thread. It takes effect at the start of the next frame; a second change
/// of one pointer or key waits a frame longer, so that no press is too short to be seen.
namespace InputInjection {

void PointerDown(int pointerId, Vector2 position);
/// For a mouse button that is not held this only moves the cursor.
void PointerMove(int pointerId, Vector2 position);
void PointerUp(int pointerId, Vector2 position);
/// Ends a press without a click.
void PointerCancel(int pointerId);
void Scroll(Vector2 notches);
void KeyDown(KeyCode key);
void KeyUp(KeyCode key);
void Type(std::string text);
void SetAcceleration(Vector3 acceleration);

} // namespace InputInjection

/// The system clipboard. A desktop host keeps it in step with its own.
namespace Clipboard {

const std::string& Text();
void SetText(std::string text);

} // namespace Clipboard

} // namespace Engine
