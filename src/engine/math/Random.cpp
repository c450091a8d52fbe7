/*
 * Turns the 32-bit draws of a Mersenne Twister into numbers, points and rotations. Each call
 * advances the engine, so the number and order of draws are part of what a seed reproduces.
 */
#include "engine/math/Random.h"

namespace Engine {

RandomGenerator::RandomGenerator() : _engine(std::random_device{}()) {}

float RandomGenerator::Value() { return static_cast<float>(NextBits() >> 8) / 0xFFFFFF; }

float RandomGenerator::Range(float min, float max) {
    return Math::Clamp(Math::Lerp(min, max, Value()), Math::Min(min, max), Math::Max(min, max));
}

int RandomGenerator::Range(int min, int max) {
    const int64_t span = int64_t{max} - min;
    // Scales 32 random bits to the span without a modulo: for Range(0, 6), bits of 0x80000000 give
    // 3.
    const auto step = static_cast<int64_t>((static_cast<uint64_t>(std::abs(span)) * NextBits()) >> 32);
    return static_cast<int>(span < 0 ? min - step : min + step);
}

Vector2 RandomGenerator::InsideUnitCircle() {
    const float angle = Range(0.0f, 2 * Math::PI);
    // The square root spreads points evenly by area; without it they would crowd the centre.
    return Vector2(std::cos(angle), std::sin(angle)) * std::sqrt(Value());
}

Vector3 RandomGenerator::InsideUnitSphere() {
    // Drawn in its own statement, because the order of operands in one expression is unspecified.
    const Vector3 direction = OnUnitSphere();
    return direction * std::cbrt(Value());
}

Vector3 RandomGenerator::OnUnitSphere() {
    const float height = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 2 * Math::PI);
    const float radius = std::sqrt(1 - height * height);
    return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

Quaternion RandomGenerator::Rotation() {
    const Quaternion aim = Quaternion::FromToRotation(Vector3::Forward, OnUnitSphere());
    return aim * Quaternion::AngleAxis(Range(0.0f, 360.0f), Vector3::Forward);
}

RandomGenerator& Random::Shared() {
    static RandomGenerator generator;
    return generator;
}

} // namespace Engine
