#pragma once

#include <cmath>
#include <limits>

/// Scalar functions of everyday game math, on 32-bit floats.
namespace Engine::Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;
inline constexpr float INFINITE = std::numeric_limits<float>::infinity();
inline constexpr float MAX_FLOAT = std::numeric_limits<float>::max();
inline constexpr float MIN_FLOAT = std::numeric_limits<float>::lowest();
/// The smallest float above zero.
inline constexpr float EPSILON = std::numeric_limits<float>::denorm_min();

/// Unlike std::clamp this is defined for crossed limits: the lower one is tested first.
constexpr float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
constexpr int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
constexpr float Min(float a, float b, float c) { return Min(Min(a, b), c); }
constexpr float Max(float a, float b, float c) { return Max(Max(a, b), c); }
constexpr float Abs(float value) { return value < 0 ? -value : value + 0.0f; }
constexpr int Abs(int value) { return value < 0 ? -value : value; }
/// Zero counts as positive.
constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from != to ? Clamp01((value - from) / (to - from)) : 0.0f;
}

/// Halves go to the even neighbour.
float Round(float value);
/// The conversions to int saturate, and give 0 for NaN.
int TruncateToInt(float value);
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);
/// Rounds to a number of decimal places, halves to even.
float RoundToDigits(float value, int digits);

/// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b);
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxDelta);
/// A critically damped spring that never overshoots; `velocity` carries its state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITE);
/// Wraps into 0 to `length`.
float Repeat(float value, float length);
float PingPong(float value, float length);

/// The shortest way round, in degrees from -180 to 180.
float DeltaAngle(float current, float target);
float LerpAngle(float from, float to, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = INFINITE);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

float GammaToLinear(float value);
float LinearToGamma(float value);

} // namespace Engine::Math
