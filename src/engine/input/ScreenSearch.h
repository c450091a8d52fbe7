#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class SceneNode;
class SceneObject;

/// Finds things on the screen by name, for whoever stands in for the user.
namespace ScreenSearch {

/// The active objects of that name, or whose path ends so, as in "TopPanel/Back".
std::vector<SceneObject*> FindActive(std::string_view path);
/// The middle of an object's rectangle, in screen pixels.
Vector2 CenterOf(const SceneNode* node);
/// Where a finger touches it: the middle of the part of its rectangle that lies on the screen. None when no part does.
std::optional<Vector2> TouchPointOf(const SceneNode* node);
/// Whether a touch there would reach it or something in it, and not something that covers it, and be heard: what a
/// finger can tap. A button that turns clicks away for now (`IPointerClickHandler::TakesClicks`) is not.
bool IsTappable(const SceneNode* node);
/// Whether a ray at its middle, wherever that lies, on the screen or beside it, meets it or something in it first, as
/// nothing covers it. A key that stands for a button asks this, not `IsTappable`: it needs no finger, so the close
/// button of a panel that slid off the screen to hide still hears its key.
bool IsUncovered(const SceneNode* node);
/// The first of `FindActive` that is tappable, or null.
SceneObject* FindTappable(std::string_view path);
/// The buttons that a touch would reach now, in the order of the scene: controls, and whatever else acts on a tap.
std::vector<SceneObject*> TappableButtons();
/// Their names, each once.
std::vector<std::string> TappableButtonNames();
/// The texts that the active objects of that name, and what lies in them, show, in the scene's order; empty ones are
/// left out.
std::vector<std::string> WordsOf(std::string_view path);

/// How an object's picture stands on the screen.
struct Drawn {
    /// Around its rectangle, in screen pixels from the bottom left.
    Rect ScreenRect;
    /// Its own picture's alpha, with its tint and the groups around it.
    float Opacity = 0;
    /// Of the pixels that the pictures on and below it would draw over a bare screen, the share that the screen shows
    /// as they would be drawn there; 0 when they draw none. Counted only when asked for: it draws the screen three
    /// times.
    float Seen = 0;
};
/// Null for an object without a rectangle.
std::optional<Drawn> LookAt(const SceneNode* node, bool countPixels);

} // namespace ScreenSearch
} // namespace Engine
