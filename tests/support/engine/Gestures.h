#pragma once

#include "engine/async/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace Engine {
class SceneNode;
class SceneObject;
} // namespace Engine

/// What a user does, injected as touches and keys. Each runs the frames that it takes, and first makes an event
/// system if there is none. Points are screen pixels.
namespace Testing {

/// The middle of an object's rectangle on the screen. `node` is the object or any of its components.
Engine::Vector2 ScreenCenterOf(const Engine::SceneNode* node);
/// An object's rectangle on the screen, in pixels from the bottom left.
Engine::Rect ScreenRectOf(const Engine::SceneNode* node);
/// Whether a touch would reach it or something in it, and not something that covers it, and be heard, as the library's
/// reach has it: on the middle of what of it lies on the screen, and not on a button that is locked now.
bool IsTappable(const Engine::SceneNode* node);
/// The first active object of that name, or at that path such as "TopPanel/Back", that is tappable; or null.
Engine::SceneObject* FindTappable(std::string_view path);

void Tap(Engine::Vector2 point);
/// On the middle of what of it lies on the screen (of all of it when nothing does), whatever may cover it.
void Tap(const Engine::SceneNode* node);
/// Waits until `FindTappable` has the object and it stands still; throws when that never happens.
void Tap(std::string_view path);
void DoubleTap(Engine::Vector2 point);
void LongPress(Engine::Vector2 point, Engine::Seconds time);

/// The parts of a gesture, for what the others do not cover. `MoveTo` slides from where the finger is.
void Press(Engine::Vector2 point, int finger = 0);
void MoveTo(Engine::Vector2 point, int frames = 10, int finger = 0);
void Release(int finger = 0);

/// Comes to rest before it lifts, so nothing coasts on.
void Drag(Engine::Vector2 from, Engine::Vector2 to, int frames = 20);
/// Lifts at full speed.
void Fling(Engine::Vector2 from, Engine::Vector2 to, int frames = 6);
/// Two fingers side by side, whose distance changes.
void Pinch(Engine::Vector2 center, float fromDistance, float toDistance, int frames = 20);
void DragTwoFingers(Engine::Vector2 from, Engine::Vector2 to, int frames = 20);

void PressKey(Engine::KeyCode key);

} // namespace Testing
