#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

/// How the values of a property are mixed between keys, and between states.
enum class PropertyBlend { Linear, Angles, Step };

/// Something of a scene object that a clip can drive: a float, bool, Vector2, Vector3 or Color.
/// AnimatedProperties.h has the usual ones; any other is a constant with two lambdas.
template <class T>
struct AnimatedProperty {
    T (*Get)(SceneObject& target);
    void (*Set)(SceneObject& target, T value);
    PropertyBlend Blend = std::is_same_v<T, bool> ? PropertyBlend::Step : PropertyBlend::Linear;
};

template <class T>
struct AnimationKey {
    float Time = 0;
    T Value{};
    /// The easing of the way from the previous key to this one.
    Ease Arrival = Ease::InOutSine;
};

/// One property of one object over time, with its values widened to four floats.
struct AnimationTrack {
    /// From the animator's object, such as "Panel/Icon"; empty for that object itself.
    std::string Path;
    /// The same for all tracks of one property.
    const void* Property = nullptr;
    std::function<Vector4(SceneObject&)> Get;
    std::function<void(SceneObject&, Vector4)> Set;
    PropertyBlend Blend = PropertyBlend::Linear;
    std::vector<AnimationKey<Vector4>> Keys;

    Vector4 Sample(float time) const;
};

/// Raises `Animator::ClipEvent(FunctionName)` when a clip passes its time.
struct AnimationEvent {
    float Time = 0;
    std::string FunctionName;
    std::string StringParameter;
};

/// Tracks and events over a span of seconds. ClipBuilder makes them.
class AnimationClip final : public Object {
public:
    std::string Name;
    float Length = 0;
    bool IsLooping = false;
    std::vector<AnimationTrack> Tracks;

    /// In order of time.
    const std::vector<AnimationEvent>& Events() const { return _events; }
    void AddEvent(AnimationEvent event);
    std::string ToString() const override { return Name; }

private:
    std::vector<AnimationEvent> _events;
};

/// Writes a clip, which is as long as its last key or event:
///
///     Ref<AnimationClip> show = ClipBuilder("Show")
///         .Animate("Panel", Animated::Scale, {{0, Vector3::Zero}, {0.3f, Vector3::One, Ease::OutBack}})
///         .Hold("Panel/Lock", Animated::Active, false)
///         .CallAtEnd("OnShown");
class ClipBuilder {
public:
    explicit ClipBuilder(std::string name);

    /// The keys are in order of time.
    template <class T>
    ClipBuilder& Animate(std::string path, const AnimatedProperty<T>& property,
                         const std::vector<AnimationKey<std::type_identity_t<T>>>& keys) {
        AnimationTrack track{
            .Path = std::move(path),
            .Property = reinterpret_cast<const void*>(property.Set),
            .Get = [get = property.Get](SceneObject& target) { return Widen(get(target)); },
            .Set = [set = property.Set](SceneObject& target, Vector4 value) { set(target, Narrow<T>(value)); },
            .Blend = property.Blend};
        for (const auto& key : keys) track.Keys.push_back({key.Time, Widen(key.Value), key.Arrival});
        return Add(std::move(track));
    }

    /// One value for the whole clip.
    template <class T>
    ClipBuilder& Hold(std::string path, const AnimatedProperty<T>& property, std::type_identity_t<T> value) {
        return Animate(std::move(path), property, {{0, value}});
    }

    /// Holds every value that another clip ends on.
    ClipBuilder& HoldEndOf(const AnimationClip& other);
    ClipBuilder& Call(float time, std::string functionName, std::string parameter = {});
    /// At the length that the clip has so far.
    ClipBuilder& CallAtEnd(std::string functionName, std::string parameter = {});
    /// Makes the clip at least this long.
    ClipBuilder& Length(float seconds);
    ClipBuilder& Loop();

    Ref<AnimationClip> Build() const { return _clip; }
    operator Ref<AnimationClip>() const { return _clip; }

private:
    ClipBuilder& Add(AnimationTrack track);

    static Vector4 Widen(float value) { return {value, 0, 0, 0}; }
    static Vector4 Widen(bool value) { return Widen(value ? 1.0f : 0.0f); }
    static Vector4 Widen(Vector2 value) { return {value.x, value.y, 0, 0}; }
    static Vector4 Widen(Vector3 value) { return Vector4(value); }
    static Vector4 Widen(Color value) { return value.ToVector4(); }

    template <class T>
    static T Narrow(Vector4 value) {
        if constexpr (std::is_same_v<T, Vector2>)
            return value.XY();
        else if constexpr (std::is_same_v<T, Vector3>)
            return value.XYZ();
        else if constexpr (std::is_same_v<T, Color>)
            return Color(value);
        else
            return static_cast<T>(value.x);
    }

    Ref<AnimationClip> _clip;
};

} // namespace Engine
