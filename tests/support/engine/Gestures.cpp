/*
 * Turns gestures into injected pointer and key events and runs frames between them, so that the
 * scene sees each step. Press, MoveTo and Release are the steps from which the one-finger gestures
 * are built, and the two-finger gestures share one helper. MoveTo and Release read the finger's
 * present place back from the input, so a Press of the same finger has to come first. Where an
 * object can be touched is left to ScreenSearch.
 */
#include "support/engine/Gestures.h"

#include "engine/input/EventSystem.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Frames.h"

namespace Testing {

using namespace Engine;

namespace {

/// Longer than a double tap may take.
constexpr Seconds REST = 0.6s;

// Throws for a finger that is not down, so a MoveTo or Release without its Press fails at once
// instead of acting on a made-up point.
Vector2 FingerPosition(int finger) {
    for (const Touch& touch : Input::Pointers()) {
        if (touch.FingerId == finger) return touch.Position;
    }
    throw std::logic_error("That finger is not down.");
}

void EnsureEventSystem() {
    if (!FindComponent<EventSystem>(true)) EventSystem::Create();
}

/// Moves two fingers, from `fromCenter` -+ `fromReach` to `toCenter` -+ `toReach`.
void MoveTwoFingers(Vector2 fromCenter, Vector2 toCenter, float fromReach, float toReach, int frames) {
    // Finger 0 is the left one and finger 1 the right one: around a centre of (100, 50) with a
    // reach of 40 they are at x 60 and 140, both at y 50.
    const auto position = [&](int finger, float progress) {
        const float reach = Math::Lerp(fromReach, toReach, progress);
        return Vector2::Lerp(fromCenter, toCenter, progress) + Vector2(finger == 0 ? -reach : reach, 0);
    };
    // Press runs a frame itself, so the second finger lands after the first.
    for (const int finger : {0, 1}) Press(position(finger, 0), finger);
    // Counting from 1 makes the last progress exactly 1, so the fingers arrive at their goal. Both
    // are moved before the frame runs, or the scene would see a distance and a centre that belong
    // to no step.
    for (int frame = 1; frame <= frames; ++frame) {
        const float progress = static_cast<float>(frame) / static_cast<float>(frames);
        for (const int finger : {0, 1}) InputInjection::PointerMove(finger, position(finger, progress));
        RunFrames();
    }
    for (const int finger : {0, 1}) InputInjection::PointerUp(finger, position(finger, 1));
    RunFrames();
}

} // namespace

Vector2 ScreenCenterOf(const SceneNode* node) { return ScreenSearch::CenterOf(node); }

// The bounding box of the four corners as seen on the screen, which also holds for a rotated
// rectangle. The infinite start values give way to the first corner.
Rect ScreenRectOf(const SceneNode* node) {
    Canvas::ForceUpdateCanvases();
    const Canvas* canvas = Require(node).GetComponentInParent<Canvas>(true);
    Vector2 low = Vector2::PositiveInfinity;
    Vector2 high = Vector2::NegativeInfinity;
    for (const Vector3 corner : Require(node->GetComponent<RectTransform>()).WorldCorners()) {
        const Vector2 seen = RectTransform::WorldToScreenPoint(corner, canvas ? canvas->EventCamera() : nullptr);
        low = Vector2::Min(low, seen);
        high = Vector2::Max(high, seen);
    }
    return Rect::FromMinMax(low, high);
}

bool IsTappable(const SceneNode* node) { return ScreenSearch::IsTappable(node); }

SceneObject* FindTappable(std::string_view path) { return ScreenSearch::FindTappable(path); }

void Tap(Vector2 point) {
    Press(point);
    Release();
}

// The argument of value_or is evaluated in either case, so the middle of the rectangle is worked
// out even when there is a touch point.
void Tap(const SceneNode* node) { Tap(ScreenSearch::TouchPointOf(node).value_or(ScreenCenterOf(node))); }

void Tap(std::string_view path) {
    std::optional<Vector2> place;
    int placeFrame = 0;
    // Ready once the object is found in two different frames less than a pixel apart: at (100,
    // 200) in one and (100, 200.4) in the next will do. A frame without it empties the place, and
    // the comparison starts over.
    const bool isReady = RunUntil(
        [&] {
            // A second look within the same frame would find the object in the same place and take
            // a moving one for still.
            if (place && placeFrame == Time::FrameCount()) return false;
            const SceneObject* target = FindTappable(path);
            const auto before = std::exchange(place, target ? ScreenSearch::TouchPointOf(target) : std::nullopt);
            placeFrame = Time::FrameCount();
            return before && place && Vector2::Distance(*before, *place) < 1;
        },
        30s);
    if (!isReady) throw std::runtime_error("There is no '" + std::string(path) + "' to tap.");
    Tap(*place);
}

void DoubleTap(Vector2 point) {
    // Keeps an earlier tap from pairing with the first of these two.
    RunFor(REST);
    Tap(point);
    Tap(point);
}

void LongPress(Vector2 point, Seconds time) {
    Press(point);
    RunFor(time);
    Release();
}

void Press(Vector2 point, int finger) {
    EnsureEventSystem();
    InputInjection::PointerDown(finger, point);
    RunFrames();
}

void MoveTo(Vector2 point, int frames, int finger) {
    // Read once, before the first move: each move changes the finger's position, and the fractions
    // must be of the whole way. In 4 frames from x 0 to 100 it passes 25, 50, 75 and 100.
    const Vector2 start = FingerPosition(finger);
    for (int frame = 1; frame <= frames; ++frame) {
        InputInjection::PointerMove(
            finger, Vector2::Lerp(start, point, static_cast<float>(frame) / static_cast<float>(frames)));
        RunFrames();
    }
}

void Release(int finger) {
    InputInjection::PointerUp(finger, FingerPosition(finger));
    RunFrames();
}

void Drag(Vector2 from, Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    RunFor(REST);
    Release();
}

void Fling(Vector2 from, Vector2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
    Release();
}

void Pinch(Vector2 center, float fromDistance, float toDistance, int frames) {
    // The helper takes each finger's distance from the centre, so going from 200 to 100 apart
    // moves each from 100 to 50.
    MoveTwoFingers(center, center, fromDistance / 2, toDistance / 2, frames);
}

void DragTwoFingers(Vector2 from, Vector2 to, int frames) {
    // The same reach at both ends keeps the fingers 80 pixels apart throughout, so the gesture
    // holds no pinch.
    constexpr float REACH = 40;
    MoveTwoFingers(from, to, REACH, REACH, frames);
}

void PressKey(KeyCode key) {
    InputInjection::KeyDown(key);
    InputInjection::KeyUp(key);
    RunFrames(2);
}

} // namespace Testing
