#pragma once

#include "engine/math/Color.h"

#include <initializer_list>
#include <vector>

namespace Engine {

/// A point of a curve with its slopes; an infinite slope holds the earlier value until the next key.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class CurveWrap { Clamp, Loop, PingPong };

/// A value over time: cubic Hermite segments between keyframes.
class Curve {
public:
    /// What happens before the first key and after the last.
    CurveWrap Wrap = CurveWrap::Clamp;

    Curve() = default;
    Curve(std::initializer_list<Keyframe> keys) : Curve(std::vector(keys)) {}
    explicit Curve(std::vector<Keyframe> keys);
    static Curve Constant(float startTime, float endTime, float value);
    static Curve Linear(float startTime, float startValue, float endTime, float endValue);
    static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    /// Passes through the (time, value) points, with slopes taken from each one's neighbours and flat ends.
    static Curve Smooth(std::initializer_list<Vector2> points);

    /// Zero without keys.
    float Evaluate(float time) const;
    /// Gives the new key's index, or -1 when there is already one at that time.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    /// The time of the last key.
    float Duration() const { return _keys.empty() ? 0 : _keys.back().Time; }

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> _keys;
};

/// A colour over the range 0 to 1, blended between keys that are in order of time; white without keys.
struct Gradient {
    struct ColorKey {
        Color Value;
        float Time = 0;
    };
    struct AlphaKey {
        float Value = 1;
        float Time = 0;
    };

    std::vector<ColorKey> ColorKeys{};
    /// Without any, the alpha of the colour keys is used.
    std::vector<AlphaKey> AlphaKeys{};
    /// Takes the next key's value in place of blending.
    bool Stepped = false;

    static Gradient Between(Color from, Color to) { return {.ColorKeys = {{from, 0}, {to, 1}}}; }
    Color Evaluate(float time) const;
};

} // namespace Engine
