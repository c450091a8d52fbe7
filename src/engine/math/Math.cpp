/*
 * Provides scalar helpers for rounding, smoothing, wrapping, powers of two and gamma. Conversions
 * to int all end in `TruncateToInt`, which saturates. The angle functions reduce their target to
 * the shortest turn and pass it to the plain versions. Only the damping functions carry state, in
 * the caller's `velocity`.
 */
#include "engine/math/Math.h"

#include <bit>

namespace Engine::Math {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float Round(float value) { return std::nearbyint(value); }

int TruncateToInt(float value) {
    // Casting a float outside the int range is undefined, so the limits are tested first. 2^31 is
    // exact as a float, while the largest int is not.
    constexpr float INT_RANGE = 2147483648.0f;
    if (std::isnan(value)) return 0;
    if (value >= INT_RANGE) return std::numeric_limits<int>::max();
    if (value <= -INT_RANGE) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int RoundToInt(float value) { return TruncateToInt(Round(value)); }

int FloorToInt(float value) { return TruncateToInt(std::floor(value)); }

int CeilToInt(float value) { return TruncateToInt(std::ceil(value)); }

float RoundToDigits(float value, int digits) {
    const double scale = std::pow(10.0, digits);
    return static_cast<float>(std::nearbyint(value * scale) / scale);
}

// Relative for large values, with a fixed floor near zero: at 1000 the tolerance is 0.001.
bool Approximately(float a, float b) { return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), EPSILON * 8); }

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

float MoveTowards(float current, float target, float maxDelta) {
    return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

// A critically damped spring; the caller must hand the same `velocity` back at every step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    const float reach = maxSpeed * smoothTime;
    // Limiting the distance the spring feels is what limits its speed.
    const float offset = Clamp(current - target, -reach, reach);
    const float drift = (velocity + frequency * offset) * deltaTime;
    const float result = current - offset + (offset + drift) * decay;
    velocity = (velocity - frequency * drift) * decay;
    // Equal comparisons mean the target was reached or passed, so the value snaps to it and stops.
    if ((target > current) != (result > target)) return result;
    velocity = 0;
    return target;
}

// `floor` wraps negatives upwards, so -30 in 360 gives 330. Rounding can make the result equal
// `length` itself.
float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0.0f, length); }

float PingPong(float value, float length) { return length - Abs(Repeat(value, length * 2) - length); }

float DeltaAngle(float current, float target) {
    // From 350 to 10 gives 20, and from 10 to 350 gives 340, turned into -20 below.
    const float delta = Repeat(target - current, 360);
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Heading for `current + delta` takes the short way, and the result is not wrapped: 350
    // towards 10 by at most 15 gives 365.
    return Abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

int NextPowerOfTwo(int value) {
    // 2^30 is the largest power of two an int holds, so larger values are capped there.
    return value <= 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(Min(value, 1 << 30))));
}

int ClosestPowerOfTwo(int value) {
    const int above = NextPowerOfTwo(value);
    const int below = above / 2;
    // Ties go up: 6 gives 8, while 5 gives 4.
    return value - below < above - value ? below : above;
}

float GammaToLinear(float value) {
    // Negative values take the straight part, so `pow` never sees a negative base; 1 is returned
    // exactly, without rounding error.
    return value <= 0.04045f ? value / 12.92f : (value == 1 ? 1 : std::pow((value + 0.055f) / 1.055f, 2.4f));
}

float LinearToGamma(float value) {
    return value <= 0.0031308f ? value * 12.92f : (value == 1 ? 1 : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f);
}

} // namespace Engine::Math
