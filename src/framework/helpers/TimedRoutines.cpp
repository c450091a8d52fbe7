/*
 * Runs short effects, waits and a connection check as coroutines, with the timed ones adding up
 * frame times. The animations write their final value after the loop, because a frame rarely lands
 * exactly on the end. A duration of zero skips the loop and with it the division by that duration.
 * Parameters are taken by value, since they must outlive the call that started the routine.
 */
#include "framework/helpers/TimedRoutines.h"

#include "engine/core/ScopeExit.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace QudaPlatform {

Routine AnimateProgress(float seconds, Action<float> step) {
    for (float elapsed = 0; elapsed < seconds; elapsed += Time::Delta()) {
        step(elapsed / seconds);
        co_await NextFrame();
    }
    step(1);
}

Routine AnimateAlpha(Handle<CanvasGroup> canvasGroup, float startValue, float endValue, Curve animationCurve,
                     float animationTime) {
    for (float elapsed = 0; elapsed < animationTime;) {
        // Unclamped, so that a curve may overshoot: 1.2 on the way from 0 to 1 gives 1.2.
        canvasGroup->SetAlpha(
            Math::LerpUnclamped(startValue, endValue, animationCurve.Evaluate(elapsed / animationTime)));
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    canvasGroup->SetAlpha(endValue);
}

namespace Utils {

Routine WaitCO(float seconds) {
    while (seconds > 0) {
        // A wait of 1 with frames of 0.4 leaves 0.6, 0.2 and -0.2, so it takes three frames.
        seconds -= Time::Delta();
        co_await NextFrame();
    }
}

Routine WaitAndActionCo(float seconds, Action<> action) {
    co_await WaitCO(seconds);
    action();
}

Routine WaitAndActionCo(Task<> instruction, Action<> action) {
    co_await instruction;
    action();
}

Routine LerpImageAlhpa(Handle<Graphic> image, float startAlpha, float targetAlpha, float time) {
    // Read once, so colour changes made elsewhere during the fade are overwritten.
    const Color color = image->GetColor();
    for (float timer = 0; timer < time; timer += Time::Delta()) {
        image->SetColor(color.WithAlpha(Math::Lerp(startAlpha, targetAlpha, timer / time)));
        co_await NextFrame();
    }
    image->SetColor(color.WithAlpha(targetAlpha));
}

Routine ShakeTransformCo(Handle<Transform> transform, float duration, float speed, float amount) {
    const Vector3 rest = transform->EulerAngles();
    co_await NextFrame();
    while (duration > 0) {
        duration -= Time::Delta();
        // Offset from the stored rest angles each time, so the swings do not add up.
        transform->SetEulerAngles(rest + Vector3::Forward * amount * static_cast<float>(std::sin(Time::Now() * speed)));
        co_await NextFrame();
    }
    transform->SetEulerAngles(rest);
}

Routine NetCheckerCo(Action<bool> completed) {
    const auto request = Make<WebRequest>(HttpRequest{.Url = Settings::GetString("origins.probe")});
    // Set up before the wait, so that the request is also destroyed when the callback throws.
    const ScopeExit dispose([request] { request->Destroy(); });
    co_await request->Send();
    const HttpResult result = request->Response().Result;
    completed(result != HttpResult::ConnectionError && result != HttpResult::ProtocolError);
}

} // namespace Utils
} // namespace QudaPlatform
