#pragma once

#include "engine/tween/Tween.h"

namespace Engine {

class Transform;

enum class RotateMode {
    /// Each Euler angle takes the shorter way round.
    Shortest,
    /// Each Euler angle runs literally to its end value, so 720 is two turns.
    Beyond360,
    /// Turns by the given angles about the object's own axes.
    LocalAxisAdd,
    /// Turns by the given angles about the parent's axes, or the world's for a world rotation.
    WorldAxisAdd,
};

/// Makes tweens, and finds the running ones. Durations are in seconds.
namespace Tweens {

enum class Blend { Linear, ShortestAngles, Spherical };

/// What `To` is built on.
Tween Create(Object* owner, std::function<TweenValue()> get, std::function<void(TweenValue)> set, TweenValue end,
             float duration, Blend blend = Blend::Linear);

/// Tweens any float, vector, colour, rectangle or rotation. Neither accessor is called once the owner is destroyed,
/// so they may capture it as a plain pointer; a null owner ties the tween to nothing.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter>>>
Tween To(Object* owner, Getter get, Setter set, std::type_identity_t<T> end, float duration) {
    return Create(
        owner, std::move(get), [set = std::move(set)](TweenValue value) { set(value.As<T>()); }, end, duration,
        std::is_same_v<T, Quaternion> ? Blend::Spherical : Blend::Linear);
}

/// Hands `set` every value on the way between two given ones.
template <class T, class Setter>
Tween Value(Object* owner, T from, std::type_identity_t<T> to, float duration, Setter set) {
    return To(owner, [from] { return from; }, std::move(set), to, duration);
}

/// Tweens a data member of the owner.
template <class T>
Tween Field(Object* owner, T& field, std::type_identity_t<T> end, float duration) {
    return To(owner, [&field] { return field; }, [&field](T value) { field = value; }, end, duration);
}

/// Makes a tween swing out by its end value and settle back where it began. `vibrato` is swings a second, and
/// `elasticity`, from 0 to 1, how far they go to the other side.
Tween AsPunch(const Tween& tween, int vibrato = 10, float elasticity = 1);

Tween DelayedCall(Object* owner, float delay, Action<> callback);

/// The transform is the owner and the target of all of these.
Tween Move(Transform* transform, Vector3 end, float duration);
Tween MoveX(Transform* transform, float end, float duration);
Tween MoveY(Transform* transform, float end, float duration);
Tween MoveZ(Transform* transform, float end, float duration);
Tween LocalMove(Transform* transform, Vector3 end, float duration);
Tween LocalMoveX(Transform* transform, float end, float duration);
Tween LocalMoveY(Transform* transform, float end, float duration);
Tween LocalMoveZ(Transform* transform, float end, float duration);
Tween Rotate(Transform* transform, Quaternion end, float duration);
Tween Rotate(Transform* transform, Vector3 eulerAngles, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform* transform, Quaternion end, float duration);
Tween LocalRotate(Transform* transform, Vector3 eulerAngles, float duration, RotateMode mode = RotateMode::Shortest);
Tween Scale(Transform* transform, Vector3 end, float duration);
Tween Scale(Transform* transform, float end, float duration);
Tween ScaleX(Transform* transform, float end, float duration);
Tween ScaleY(Transform* transform, float end, float duration);
Tween ScaleZ(Transform* transform, float end, float duration);
/// Moves the local position.
Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

/// These act on tweens with that target, except those inside a sequence, and give their number.
int Kill(const Object* target, bool complete = false);
int Complete(const Object* target, bool withCallbacks = false);
bool IsTweening(const Object* target);
int KillAll(bool complete = false);
int CompleteAll(bool withCallbacks = false);

/// The tweens and sequences that are not killed, paused ones included; a sequence counts as one.
int ActiveCount();
int PlayingCount();
/// Makes room for that many at once.
void Reserve(int capacity);

} // namespace Tweens
} // namespace Engine
