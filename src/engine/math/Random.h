#pragma once

#include "engine/math/Quaternion.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <utility>

namespace Engine {

/// A seedable source of chance that gives the same values on every platform; not for secrets.
class RandomGenerator {
public:
    /// Seeded by the operating system.
    RandomGenerator();
    explicit RandomGenerator(uint32_t seed) : _engine(seed) {}

    /// From 0 to 1, both included.
    float Value();
    /// Both limits are included.
    float Range(float min, float max);
    /// `max` is left out; gives `min` when the two are equal.
    int Range(int min, int max);
    uint32_t NextBits() { return static_cast<uint32_t>(_engine()); }
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

    template <class List>
    void Shuffle(List& list) {
        for (int count = static_cast<int>(std::size(list)); count > 1; --count)
            std::swap(list[count - 1], list[Range(0, count)]);
    }

private:
    std::mt19937 _engine;
};

/// The main thread's shared generator, which tests seed.
namespace Random {

RandomGenerator& Shared();
inline void Seed(uint32_t seed) { Shared() = RandomGenerator(seed); }
inline float Value() { return Shared().Value(); }
inline float Range(float min, float max) { return Shared().Range(min, max); }
inline int Range(int min, int max) { return Shared().Range(min, max); }
inline Vector2 InsideUnitCircle() { return Shared().InsideUnitCircle(); }
inline Vector3 InsideUnitSphere() { return Shared().InsideUnitSphere(); }
inline Vector3 OnUnitSphere() { return Shared().OnUnitSphere(); }
inline Quaternion Rotation() { return Shared().Rotation(); }

} // namespace Random
} // namespace Engine
