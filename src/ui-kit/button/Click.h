#pragma once

#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
using namespace Engine;

/// Raises the click of the configurable or plain button on an object, whether or not a user could press it.
void Click(SceneObject* object);

/// In the frame in which the device's back key (Escape) goes down, taps the button on the object, if a touch could
/// reach it there: not while a popup or a screen above covers it. A press taps one button: what stands over a screen,
/// such as a warning, asks in its update, and a screen's own back button in its late update. Whether it tapped.
bool ClickOnBackKey(SceneObject* object);

/// As `ClickOnBackKey` for a screen that answers the back key itself, without a button of its own: whether the press
/// is the caller's, if a touch could reach the object that stands for the screen. Without one, the press is the
/// caller's unless something took it already.
bool TakeBackKey(const SceneObject* object);

} // namespace QudaPlatform
