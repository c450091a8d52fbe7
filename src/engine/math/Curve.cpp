/*
 * Evaluates keyframed values and colour gradients at a given time. A curve keeps its keys sorted
 * whichever way they are added, because evaluation wraps the time and then finds the segment by
 * binary search. Gradients search their public key lists as they stand, so the caller must keep
 * those in order.
 */
#include "engine/math/Curve.h"

#include <algorithm>

namespace Engine {
namespace {

// Smooth step is the Hermite curve with flat ends, and `bend` adds the slopes; it is zero at both
// keys, so their values are met. From 0 to 1 with slopes of 1, t = 0.25 gives 0.15625 + 0.09375 =
// 0.25.
float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
    // This must precede the arithmetic, which an infinite slope would turn into infinity or NaN.
    if (std::isinf(from.OutTangent) || std::isinf(to.InTangent)) return from.Value;
    const float span = to.Time - from.Time;
    const float t = (time - from.Time) / span;
    const float rest = 1 - t;
    const float bend = span * t * rest * (from.OutTangent * rest - to.InTangent * t);
    return Math::SmoothStep(from.Value, to.Value, t) + bend;
}

template <class Key>
auto Blend(const std::vector<Key>& keys, float time, bool stepped) {
    // Finds the first key at or after the time, so the previous one is strictly earlier and the
    // span is never zero. `keys` must not be empty, which `Gradient::Evaluate` checks.
    const auto next = std::ranges::lower_bound(keys, time, {}, &Key::Time);
    if (next == keys.end()) return keys.back().Value;
    if (next == keys.begin() || stepped) return next->Value;
    const Key& previous = *(next - 1);
    return previous.Value + (next->Value - previous.Value) * Math::InverseLerp(previous.Time, next->Time, time);
}

} // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Stable, so two keys at the same time keep their order and form a jump: the first ends the
    // segment before, the last starts the one after.
    std::ranges::stable_sort(_keys, {}, &Keyframe::Time);
}

Curve Curve::Constant(float startTime, float endTime, float value) { return Linear(startTime, value, endTime, value); }

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
    const float slope = startTime == endTime ? 0 : (endValue - startValue) / (endTime - startTime);
    return {{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}};
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return {{startTime, startValue}, {endTime, endValue}};
}

Curve Curve::Smooth(std::initializer_list<Vector2> points) {
    Curve curve;
    // `AddKey` sorts the points and drops a repeated time, so the slope below never divides by
    // zero.
    for (const Vector2 point : points) curve.AddKey({point.x, point.y});
    auto& keys = curve._keys;
    // Written as `i + 1 < size` because `size - 1` would wrap around for an empty curve.
    for (size_t i = 1; i + 1 < keys.size(); ++i) {
        const float slope = (keys[i + 1].Value - keys[i - 1].Value) / (keys[i + 1].Time - keys[i - 1].Time);
        keys[i].InTangent = slope;
        keys[i].OutTangent = slope;
    }
    return curve;
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    const float start = _keys.front().Time;
    const float length = _keys.back().Time - start;
    // A single key has no length to wrap by. With keys from 1 to 3, time 3.5 becomes 1.5 in a loop
    // and 2.5 in ping-pong.
    if (length > 0 && Wrap == CurveWrap::Loop) time = start + Math::Repeat(time - start, length);
    if (length > 0 && Wrap == CurveWrap::PingPong) time = start + Math::PingPong(time - start, length);
    // The first key strictly later than the time, so a time exactly on a key starts the segment
    // after it.
    const auto next = std::ranges::upper_bound(_keys, time, {}, &Keyframe::Time);
    if (next == _keys.begin()) return next->Value;
    if (next == _keys.end()) return _keys.back().Value;
    return Interpolate(*(next - 1), *next, time);
}

int Curve::AddKey(Keyframe key) {
    const auto place = std::ranges::lower_bound(_keys, key.Time, {}, &Keyframe::Time);
    if (place != _keys.end() && place->Time == key.Time) return -1;
    const auto index = static_cast<int>(place - _keys.begin());
    _keys.insert(place, key);
    return index;
}

Color Gradient::Evaluate(float time) const {
    const Color color = ColorKeys.empty() ? Color::White : Blend(ColorKeys, time, Stepped);
    return AlphaKeys.empty() ? color : color.WithAlpha(Blend(AlphaKeys, time, Stepped));
}

} // namespace Engine
