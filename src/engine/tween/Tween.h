#pragma once

#include "engine/async/Task.h"
#include "engine/core/Callback.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace Engine {

class Curve;
class Tween;
class TweenPlayer;

enum class LoopType {
    Restart,
    /// Every second loop runs backwards.
    Yoyo,
    /// Every loop adds the change once more. A sequence restarts instead.
    Incremental,
};

/// Whatever can be tweened, as four numbers.
struct TweenValue {
    Vector4 Numbers;

    constexpr TweenValue(float value) : Numbers(value, 0, 0, 0) {}
    constexpr TweenValue(Vector2 value) : Numbers(value.x, value.y, 0, 0) {}
    constexpr TweenValue(Vector3 value) : Numbers(value) {}
    constexpr TweenValue(Vector4 value) : Numbers(value) {}
    constexpr TweenValue(Color value) : Numbers(value.ToVector4()) {}
    constexpr TweenValue(Quaternion value) : Numbers(value.x, value.y, value.z, value.w) {}
    constexpr TweenValue(Rect value) : Numbers(value.x, value.y, value.width, value.height) {}

    template <class T>
    constexpr T As() const {
        if constexpr (std::is_same_v<T, float>)
            return Numbers.x;
        else if constexpr (std::is_same_v<T, Vector2>)
            return Numbers.XY();
        else if constexpr (std::is_same_v<T, Vector3>)
            return Numbers.XYZ();
        else
            return T(Numbers.x, Numbers.y, Numbers.z, Numbers.w);
    }
};

/// What tweens and sequences share. These are copyable references; dropping one does not stop the animation, and
/// every operation on an empty or killed one does nothing. A new one starts to play at the next tween update.
template <class Self>
class TweenControls {
public:
    static constexpr int ENDLESS = -1;

    /// Out-quad by default for a tween; linear for a sequence, where it bends the time of the whole.
    Self SetEase(Ease ease, float amplitude = Easing::DEFAULT_AMPLITUDE, float periodSeconds = 0) const;
    /// The curve's whole length is stretched over the duration.
    Self SetEase(const Curve& curve) const;
    Self SetEase(std::function<float(float)> ease) const;
    Self SetDelay(float seconds) const;
    /// A count below zero loops without end.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Switch it off to play the tween again once it has completed.
    Self SetAutoKill(bool autoKill) const;
    Self SetTimeScale(float scale) const;
    Self SetUnscaledTime(bool unscaled = true) const;
    Self SetLateUpdate(bool late = true) const;
    /// The object by which `Tweens::Kill` finds it, at first its owner. It ends when either is destroyed.
    Self SetTarget(Object* target) const;

    /// Each of these replaces the earlier callback of its kind. This one runs once, after the delay.
    Self OnStart(Action<> callback) const;
    /// Runs at the start, and whenever it goes on after a pause.
    Self OnPlay(Action<> callback) const;
    Self OnUpdate(Action<> callback) const;
    /// Runs at the end of every loop.
    Self OnStepComplete(Action<> callback) const;
    Self OnComplete(Action<> callback) const;
    /// Runs when it is back at its start, by rewinding or by playing backwards.
    Self OnRewind(Action<> callback) const;
    Self OnKill(Action<> callback) const;

    /// Goes on in the direction that it last had.
    Self Play() const;
    Self Pause() const;
    void PlayForward() const;
    void PlayBackwards() const;
    void Restart(bool includeDelay = true) const;
    /// Jumps to the start and pauses.
    void Rewind(bool includeDelay = true) const;
    /// Jumps to a time, counted over all loops, without running a sequence's inserted callbacks.
    void Goto(float seconds, bool andPlay = false) const;
    /// Jumps to the end, unless it is endless. Completion callbacks always run; `withCallbacks` also runs the
    /// callbacks inserted in a sequence.
    void Complete(bool withCallbacks = false) const;
    /// Stops it for good, where it stands or after completing it with callbacks.
    void Kill(bool complete = false) const;

    /// It exists and has not been killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    /// In seconds, without the delay.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;
    /// Seconds into the current loop.
    float Position() const;
    float Delay() const;
    float TimeScale() const;
    int CompletedLoops() const;

    /// Ends, never as cancelled, when the tween completes or is killed.
    Task<> Finished() const;
    Task<> operator co_await() const { return Finished(); }

    /// Whether it refers to a tween at all, killed or not.
    explicit operator bool() const { return _player != nullptr; }
    bool operator==(const TweenControls&) const = default;

protected:
    TweenControls() = default;
    explicit TweenControls(std::shared_ptr<TweenPlayer> player) : _player(std::move(player)) {}

    std::shared_ptr<TweenPlayer> _player;

private:
    template <class Change>
    Self Apply(Change change) const;
};

/// Tweens, pauses and callbacks laid out on one timeline. What is put in belongs to the sequence from then on.
class Sequence final : public TweenControls<Sequence> {
public:
    Sequence() = default;
    Sequence(std::nullptr_t) {}
    /// An empty sequence, which ends with its owner if it has one.
    static Sequence Create(Object* owner = nullptr);

    Sequence Append(const Tween& tween) const;
    Sequence Prepend(const Tween& tween) const;
    /// Starts together with what was last appended or inserted.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(Action<> callback) const;
    Sequence PrependCallback(Action<> callback) const;
    Sequence JoinCallback(Action<> callback) const;
    Sequence InsertCallback(float atSeconds, Action<> callback) const;

private:
    friend class Tween;
};

/// One value changing over time, or any sequence. It reads its start value when it starts, after its delay.
class Tween final : public TweenControls<Tween> {
public:
    Tween() = default;
    Tween(std::nullptr_t) {}
    Tween(const Sequence& sequence) : TweenControls(sequence._player) {}
    explicit Tween(std::shared_ptr<TweenPlayer> player) : TweenControls(std::move(player)) {}

    /// Starts from this value, which by default is also set at once.
    Tween From(TweenValue start, bool setAtOnce = true) const;
    /// Runs the other way: sets the end value at once and moves from it to the present one.
    Tween From() const;
    /// Takes the end value as an amount to add to the start value.
    Tween SetRelative(bool relative = true) const;
    /// Re-aims the tween, keeping its start value and its progress.
    Tween ChangeEndValue(TweenValue end) const;

private:
    friend class Sequence;
};

extern template class TweenControls<Tween>;
extern template class TweenControls<Sequence>;

} // namespace Engine
