#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

#include <optional>
#include <vector>

namespace Engine {

/// The clock behind a tween or a sequence: delay, loops, direction and callbacks. Private to this folder.
class TweenPlayer {
public:
    Easing NamedEase;
    std::function<float(float)> CustomEase;
    double Duration = 0;
    double Delay = 0;
    int Loops = 1;
    LoopType Looping = LoopType::Restart;
    float TimeScale = 1;
    bool AutoKill = true;
    bool UnscaledTime = false;
    bool LateUpdate = false;
    /// A sequence drives it, not the frame loop.
    bool Nested = false;
    struct Notices {
        Action<> Start, Play, Update, StepComplete, Complete, Rewind, Kill;
    } On;

    explicit TweenPlayer(Object* owner);
    virtual ~TweenPlayer() = default;

    void SetTarget(Object* target);
    bool HasTarget() const { return _target.has_value(); }
    bool HasTarget(const Object* target) const { return target && _target && _target->Get() == target; }
    /// What it runs on has been destroyed.
    virtual bool IsOrphaned() const;

    void Advance(float deltaTime);
    /// Moves to a time counted over all loops. One without length is at its end unless `elapsed` is below zero.
    void Seek(double elapsed, bool withCallbacks);
    void Play(bool backwards);
    void Pause() { _playing = false; }
    void Rewind(bool includeDelay);
    void Complete(bool withCallbacks);
    void Kill();
    Task<> Finished();

    bool IsKilled() const { return _killed; }
    bool IsPlaying() const { return _playing; }
    bool IsComplete() const { return _complete; }
    bool IsBackwards() const { return _backwards; }
    bool IsAtStart() const { return _atStart; }
    bool IsAwaited() const { return !_waiters.empty(); }
    double Elapsed() const { return _elapsed; }
    double TotalDuration() const;
    int CompletedLoops() const;
    double Position() const { return _elapsed - CurrentLoop() * Duration; }
    /// Shows it past one of its ends, where the overshooting ease of a sequence takes it, or back at that end:
    /// `elapsed` lies at or beyond 0 or the duration, and the value runs on at the pace that it has without an ease.
    virtual void ShowBeyond(double /*elapsed*/) {}

protected:
    /// Called once, just before the first `Show`.
    virtual void Begin() {}
    /// Shows the state at `progress`, from 0 to 1 and not yet eased, through the given loop.
    virtual void Show(int loop, float progress, bool withCallbacks) = 0;
    virtual void OnKilled() {}

    float Eased(float progress) const;
    bool RunsBackIn(int loop) const { return Looping == LoopType::Yoyo && loop % 2 == 1; }
    /// Changes at every seek and at the kill, so that a seek can tell that a callback has overtaken it.
    unsigned Epoch() const { return _epoch; }
    /// Logs what the callback throws.
    static void Notify(const Action<>& callback);

private:
    int CurrentLoop() const;
    bool TryShow(bool withCallbacks);
    void ReleaseWaiters();

    std::optional<Handle<Object>> _owner;
    std::optional<Handle<Object>> _target;
    std::vector<TaskCompletionSource<>> _waiters;
    double _elapsed = 0;
    double _delayElapsed = 0;
    unsigned _epoch = 0;
    bool _playing = true;
    bool _backwards = false;
    bool _started = false;
    bool _begun = false;
    bool _playNoticeDue = true;
    bool _atStart = true;
    bool _complete = false;
    bool _killed = false;
};

/// Moves one value between two ends.
class ValuePlayer final : public TweenPlayer {
public:
    std::function<TweenValue()> Get;
    std::function<void(TweenValue)> Set;
    Tweens::Blend Blending = Tweens::Blend::Linear;
    std::optional<Vector4> Start;
    Vector4 End;
    bool Relative = false;

    using TweenPlayer::TweenPlayer;

    void ShowBeyond(double elapsed) override;

private:
    void Begin() override;
    void Show(int loop, float progress, bool withCallbacks) override;
};

/// Drives the tweens and callbacks of a sequence.
class SequencePlayer final : public TweenPlayer {
public:
    /// Where what was last added starts.
    double JoinTime = 0;

    explicit SequencePlayer(Object* owner);

    void Insert(double time, std::shared_ptr<TweenPlayer> tween);
    void Insert(double time, Action<> callback);
    /// Moves everything later.
    void Shift(double seconds);
    bool IsOrphaned() const override;
    /// Takes the members that meet the sequence's end, or its start, past it.
    void ShowBeyond(double elapsed) override;

private:
    struct Entry {
        double Time = 0;
        std::shared_ptr<TweenPlayer> Child;
        Action<> Call;
        bool Passed = false;
    };

    void Show(int loop, float progress, bool withCallbacks) override;
    void OnKilled() override;
    void Add(Entry entry, double length);
    void MoveTo(float progress, bool withCallbacks);
    /// `elapsed` counts within the current loop.
    void ShowMembersBeyond(double elapsed);
    void SweepForward(double time, bool withCallbacks);
    void SweepBack(double time, bool withCallbacks);

    /// In order of time.
    std::vector<Entry> _entries;
    int _loop = 0;
    double _time = -1;
    /// An overshooting ease has taken members past an end.
    bool _isBeyond = false;
};

/// Hands a new player to the frame loop.
void StartPlayer(std::shared_ptr<TweenPlayer> player);

} // namespace Engine
