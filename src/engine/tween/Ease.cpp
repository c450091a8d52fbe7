/*
 * Maps linear progress to eased progress. Each family has a single ease-in formula, and the out
 * and in-out directions are made by mirroring it. `Evaluate` finds family and direction by
 * arithmetic on the enum value, so the order of `Ease`, `Family` and `Direction` has to stay in
 * step.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Math.h"

namespace Engine {
namespace {

/// In the order of `Ease`, which lists the three directions of each family in turn.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Direction { In, Out, InOut };

constexpr float IN_OUT_OVERSHOOT = 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float IN_OUT_ELASTIC_PERIOD = 0.45f;

float BounceOut(float t) {
    // Neighbouring arcs meet at 1, because 7.5625 is 2.75 squared: at t = 1 / 2.75 the first arc
    // gives 1, and the second gives 0.25 + 0.75.
    const auto arc = [t](float apex, float height) { return 7.5625f * (t - apex) * (t - apex) + height; };
    if (t < 1 / 2.75f) return arc(0, 0);
    if (t < 2 / 2.75f) return arc(1.5f / 2.75f, 0.75f);
    if (t < 2.5f / 2.75f) return arc(2.25f / 2.75f, 0.9375f);
    return arc(2.625f / 2.75f, 0.984375f);
}

float ElasticIn(float t, float amplitude, float period) {
    // Below 1 the arcsine would have no real result.
    amplitude = Math::Max(amplitude, 1.0f);
    // The shift makes the curve end at exactly 1: at t = 1 the sine is -1 / amplitude.
    const float phase = (t - 1) * 2 * Math::PI / period - std::asin(1 / amplitude);
    return -amplitude * std::exp2(10 * (t - 1)) * std::sin(phase);
}

float EaseIn(Family family, float t, float amplitude, float period) {
    switch (family) {
    case Family::Sine: return 1 - std::cos(t * Math::PI / 2);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Expo: return std::exp2(10 * (t - 1));
    case Family::Circ: return 1 - std::sqrt(1 - t * t);
    case Family::Elastic: return ElasticIn(t, amplitude, period);
    case Family::Back: return t * t * ((amplitude + 1) * t - amplitude);
    case Family::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

} // namespace

float Easing::Evaluate(float progress) const {
    const float t = Math::Clamp01(progress);
    // Handled before the shortcut for the ends, since an even number of passes finishes at 0 and
    // not at 1.
    if (Kind == Ease::Flash) return Math::PingPong(t * Math::Max(1.0f, std::floor(Amplitude)), 1);
    // Some formulas miss the ends slightly; Expo gives about 0.001 at 0.
    if (Kind == Ease::Linear || t == 0 || t == 1) return t;

    // InOutCubic is 8 places after InSine: 8 / 3 = 2 is Cubic, 8 % 3 = 2 is InOut.
    const int index = static_cast<int>(Kind) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(index / 3);
    const auto direction = static_cast<Direction>(index % 3);
    const float amplitude = Kind == Ease::InOutBack ? Amplitude * IN_OUT_OVERSHOOT : Amplitude;
    const float usualPeriod = direction == Direction::InOut ? IN_OUT_ELASTIC_PERIOD : ELASTIC_PERIOD;
    const auto easeIn = [&](float x) { return EaseIn(family, x, amplitude, Period > 0 ? Period : usualPeriod); };

    if (direction == Direction::In) return easeIn(t);
    if (direction == Direction::Out) return 1 - easeIn(1 - t);
    // Each half is a half-size ease-in, the second one mirrored. For Quad, 0.25 gives 0.125 and
    // 0.75 gives 0.875.
    return t < 0.5f ? easeIn(2 * t) / 2 : 1 - easeIn(2 - 2 * t) / 2;
}

} // namespace Engine
