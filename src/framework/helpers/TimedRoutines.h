#pragma once

#include "engine/async/Routine.h"
#include "engine/math/Curve.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Transform;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

// The caller starts these routines on a component. Stopping one leaves things as they are at that moment.

/// The curve is evaluated from 0 to 1; the alpha ends exactly at `endValue`.
Routine AnimateAlpha(Handle<CanvasGroup> canvasGroup, float startValue, float endValue, Curve animationCurve,
                     float animationTime);

/// Hands `step` the share of the time that has passed in every frame, and exactly 1 at the end.
Routine AnimateProgress(float seconds, Action<float> step);

namespace Utils {

/// Ends in its first step for no time at all.
Routine WaitCO(float seconds);
Routine WaitAndActionCo(float seconds, Action<> action);
Routine WaitAndActionCo(Task<> instruction, Action<> action);
Routine LerpImageAlhpa(Handle<Graphic> image, float startAlpha, float targetAlpha, float time);
/// Rocks the object about its view axis by up to `amount` degrees, then puts it back.
Routine ShakeTransformCo(Handle<Transform> transform, float duration, float speed, float amount);
/// Reports whether the address in the setting "origins.probe" answers.
Routine NetCheckerCo(Action<bool> completed);

} // namespace Utils
} // namespace QudaPlatform
