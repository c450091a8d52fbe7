/*
 * Runs tweens and sequences along their own clocks. `Advance` turns frame time into elapsed time,
 * and `Seek` moves to that time, updates the state, shows it through `TryShow` and sends the
 * callbacks that are due. A `ValuePlayer` shows a blend of two values; a `SequencePlayer` shows a
 * moment of its timeline by seeking its members, which may be sequences too. Callbacks can seek or
 * kill the very player that is calling them, so the longer steps remember the epoch and stop once
 * it has changed.
 */
#include "engine/tween/TweenPlayer.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine {
namespace {

/// Frame times that should add up to a duration may fall short of it by rounding.
constexpr double TIME_TOLERANCE = 1e-6;
// Negative times stand for not having started. Zero would not do, as entries placed at 0 count as
// reached there.
constexpr double BEFORE_START = -1;
constexpr double FOREVER = std::numeric_limits<double>::infinity();

} // namespace

TweenPlayer::TweenPlayer(Object* owner) {
    SetTarget(owner);
    // Owner and target start out alike. A later `SetTarget` replaces only the target, so the loss
    // of the owner still ends the tween.
    _owner = _target;
}

void TweenPlayer::SetTarget(Object* target) {
    _target.reset();
    if (target) _target.emplace(target);
}

bool TweenPlayer::IsOrphaned() const { return (_owner && !*_owner) || (_target && !*_target); }

double TweenPlayer::TotalDuration() const { return Loops < 0 ? FOREVER : Duration * Loops; }

int TweenPlayer::CompletedLoops() const {
    // Not computed by division, which could round to one loop too few and fails for a zero
    // duration.
    if (_complete) return Loops;
    return Duration > 0 ? Math::TruncateToInt(static_cast<float>(std::floor(_elapsed / Duration))) : 0;
}

// At the end of three loops, three are complete but the one to show is still index 2.
int TweenPlayer::CurrentLoop() const { return _complete ? Loops - 1 : CompletedLoops(); }

float TweenPlayer::Eased(float progress) const {
    return CustomEase ? CustomEase(progress) : NamedEase.Evaluate(progress);
}

void TweenPlayer::Notify(const Action<>& callback) { Guarded(callback); }

void TweenPlayer::Advance(float deltaTime) {
    double step = deltaTime * TimeScale;
    // Arriving within the tolerance of zero counts as back at the start, which is what stops it.
    if (_backwards) return Seek(_elapsed - step > TIME_TOLERANCE ? _elapsed - step : BEFORE_START, true);
    if (_atStart && _delayElapsed < Delay) {
        _delayElapsed += step;
        if (_delayElapsed < Delay - TIME_TOLERANCE) return;
        // Time left over from the delay goes into the animation: with a delay of 0.5, 0.48 waited
        // and a step of 0.05, it starts at 0.03.
        step = std::max(0.0, _delayElapsed - Delay);
    }
    Seek(_elapsed + std::max(0.0, step), true);
}

// Moves to a time counted over all loops. `withCallbacks` governs the step callback and those
// inserted in a sequence; the others run either way.
void TweenPlayer::Seek(double elapsed, bool withCallbacks) {
    if (IsOrphaned()) Kill();
    if (_killed) return;
    // A callback that seeks or kills this player raises the epoch. The outer call then returns,
    // since its picture of the state is out of date.
    const unsigned epoch = ++_epoch;
    const auto notify = [&](const Action<>& callback) {
        if (!callback) return true;
        Notify(callback);
        if (IsOrphaned()) Kill();
        return epoch == _epoch;
    };

    if (elapsed >= 0) {
        if (!std::exchange(_started, true) && !notify(On.Start)) return;
        if (_playing && std::exchange(_playNoticeDue, false) && !notify(On.Play)) return;
    }

    // Kept from before the change, so that completion, rewinding and finished loops are reported
    // only when they newly occur.
    const bool wasComplete = _complete;
    const bool wasAtStart = _atStart;
    const int loopsBefore = CompletedLoops();
    _atStart = elapsed < 0;
    _complete = !_atStart && elapsed >= TotalDuration() - TIME_TOLERANCE;
    _elapsed = _complete ? TotalDuration() : std::max(0.0, elapsed);
    // Stopped before the callbacks run, so that one of them can start it again without being
    // overruled here.
    if (_backwards ? _atStart : _complete) _playing = false;
    if (!_started) return;
    if (!TryShow(withCallbacks)) return Kill();
    if (epoch != _epoch || !notify(On.Update)) return;

    // One call for each loop passed: with a duration of 1, a step from 0.9 to 3.1 gives three.
    // Going backwards gives none.
    for (int loop = loopsBefore; withCallbacks && On.StepComplete && loop < CompletedLoops(); ++loop)
        if (!notify(On.StepComplete)) return;
    if (_atStart && !wasAtStart) notify(On.Rewind);
    if (epoch != _epoch || !_complete || wasComplete || !notify(On.Complete)) return;
    // A nested player stays alive, because its sequence may loop or play back over it.
    if (AutoKill && !Nested) return Kill();
    ReleaseWaiters();
}

bool TweenPlayer::TryShow(bool withCallbacks) {
    const int loop = CurrentLoop();
    // At the very end the position would already be that of a next loop, and a zero duration
    // cannot be divided by.
    const bool atLoopEnd = _complete || (Duration <= 0 && !_atStart);
    const float progress = atLoopEnd ? 1 : (_atStart ? 0 : static_cast<float>(Position() / Duration));
    try {
        // The start value is read here, on the first showing, and so after the delay.
        if (!std::exchange(_begun, true)) Begin();
        Show(loop, RunsBackIn(loop) ? 1 - progress : progress, withCallbacks);
        return true;
    } catch (const NullReferenceException&) {
        // The accessors reach for something that is gone, which ends the tween as the loss of its owner does.
    } catch (...) {
        Log::Exception(std::current_exception());
    }
    return false;
}

void TweenPlayer::Play(bool backwards) {
    const bool wasPlaying = _playing;
    _backwards = backwards;
    _playing = backwards ? !_atStart : !_complete;
    if (!_playing || wasPlaying) return;
    // At the start the notice waits for the first seek to time 0 or later, which puts it after the
    // delay and after `OnStart`. Midway it is sent at once.
    _playNoticeDue = _atStart;
    if (!_atStart) Notify(On.Play);
}

void TweenPlayer::Rewind(bool includeDelay) {
    _playing = false;
    // Leaving out the delay is done by counting it as already waited.
    _delayElapsed = includeDelay ? 0 : Delay;
    if (!_atStart) Seek(BEFORE_START, false);
}

void TweenPlayer::Complete(bool withCallbacks) {
    if (Loops < 0 || _complete) return;
    _playing = false;
    Seek(TotalDuration(), withCallbacks);
}

void TweenPlayer::Kill() {
    // The callbacks below may kill again; the flag makes that a no-op.
    if (std::exchange(_killed, true)) return;
    ++_epoch;
    _playing = false;
    // All callbacks are let go and only this one is run. That also breaks the cycle when a
    // callback has captured a handle to its own tween.
    Notify(std::exchange(On, {}).Kill);
    OnKilled();
    ReleaseWaiters();
}

Task<> TweenPlayer::Finished() { return _waiters.emplace_back().GetTask(); }

void TweenPlayer::ReleaseWaiters() {
    // The list is taken out first, as released code may ask for a new task and so add to it.
    for (auto& waiter : std::exchange(_waiters, {})) waiter.TrySetResult();
}

// Settles the end value once. Added rotations are multiplied and other amounts summed. For
// shortest angles, a start of 350 and an end of 10 become an end of 370, so that the blend goes
// through 20 degrees.
void ValuePlayer::Begin() {
    if (!Start) Start = Get().Numbers;
    if (Relative && Blending == Tweens::Blend::Spherical)
        End = TweenValue(TweenValue(*Start).As<Quaternion>() * TweenValue(End).As<Quaternion>()).Numbers;
    else if (Relative)
        End += *Start;
    else if (Blending == Tweens::Blend::ShortestAngles)
        for (int axis = 0; axis < 3; ++axis) End[axis] = (*Start)[axis] + Math::DeltaAngle((*Start)[axis], End[axis]);
}

void ValuePlayer::Show(int loop, float progress, bool) {
    // Incremental loops go on past the end: from 0 to 10 without easing, halfway through loop
    // index 2, t is 2.5 and the value 25. This is why the blends are unclamped.
    const float t = Eased(progress) + (Looping == LoopType::Incremental ? static_cast<float>(loop) : 0);
    // Lands on the exact end value, free of rounding from the blend.
    if (t == 1) return Set(End);
    if (Blending != Tweens::Blend::Spherical) return Set(Vector4::LerpUnclamped(*Start, End, t));
    Set(Quaternion::SlerpUnclamped(TweenValue(*Start).As<Quaternion>(), TweenValue(End).As<Quaternion>(), t));
}

void ValuePlayer::ShowBeyond(double elapsed) {
    if (!Start || Duration <= 0 || Loops != 1 || IsKilled() || IsOrphaned()) return;
    const auto t = static_cast<float>(elapsed / Duration);
    // A member whose accessors fail is left alone here; its own next step ends it.
    Guarded([&] {
        try {
            if (Blending != Tweens::Blend::Spherical) return Set(Vector4::LerpUnclamped(*Start, End, t));
            Set(Quaternion::SlerpUnclamped(TweenValue(*Start).As<Quaternion>(), TweenValue(End).As<Quaternion>(), t));
        } catch (const NullReferenceException&) {
        }
    });
}

// The members have eases of their own, so the timeline runs evenly unless told otherwise.
SequencePlayer::SequencePlayer(Object* owner) : TweenPlayer(owner) { NamedEase.Kind = Ease::Linear; }

void SequencePlayer::Insert(double time, std::shared_ptr<TweenPlayer> tween) {
    // A tween that is already nested is refused, as two timelines would both drive it.
    if (!tween || tween.get() == this || tween->IsKilled() || tween->Nested) return;
    tween->Nested = true;
    tween->Play(false);
    // A sequence needs to know where its entries end.
    if (tween->Loops < 0) tween->Loops = std::numeric_limits<int>::max();
    JoinTime = time;
    // The delay becomes part of the entry's place, while the join time leaves it out: at time 2
    // with a delay of 0.5, the tween starts at 2.5 but a joined one at 2.
    const double start = time + std::exchange(tween->Delay, 0);
    const double length = tween->TotalDuration();
    Add({.Time = start, .Child = std::move(tween)}, length);
}

void SequencePlayer::Insert(double time, Action<> callback) {
    JoinTime = time;
    Add({.Time = time, .Call = std::move(callback)}, 0);
}

void SequencePlayer::Add(Entry entry, double length) {
    Duration = std::max(Duration, entry.Time + length);
    // The sweeps rely on entries being sorted by time. Entries with equal times stay in the order
    // in which they were added.
    const auto place = std::ranges::upper_bound(_entries, entry.Time, {}, &Entry::Time);
    _entries.insert(place, std::move(entry));
}

void SequencePlayer::Shift(double seconds) {
    Duration += seconds;
    for (Entry& entry : _entries) entry.Time += seconds;
}

bool SequencePlayer::IsOrphaned() const {
    if (TweenPlayer::IsOrphaned()) return true;
    // Any other sequence plays on to its end without its tweens, but an endless one would never get there.
    const auto isDead = [](const Entry& entry) { return entry.Child && entry.Child->IsKilled(); };
    const auto isLive = [](const Entry& entry) { return entry.Child && !entry.Child->IsKilled(); };
    // Callbacks count as neither live nor dead, so an endless sequence that never had a tween is
    // not ended.
    return Loops < 0 && std::ranges::none_of(_entries, isLive) && std::ranges::any_of(_entries, isDead);
}

void SequencePlayer::Show(int loop, float progress, bool withCallbacks) {
    const unsigned epoch = Epoch();
    // Completing a nested endless loop jumps two billion loops. Skipping them in pairs keeps a yoyo's direction.
    constexpr int MOST_LOOPS_PLAYED = 64;
    // Going from loop 0 to 1000, the excess is 936; these are skipped and 64 are played. Callbacks
    // inserted in skipped loops do not run.
    if (const int excess = std::abs(loop - _loop) - MOST_LOOPS_PLAYED; excess > 0)
        _loop += (loop > _loop ? 2 : -2) * (excess / 2);
    while (_loop != loop) {
        const bool onward = _loop < loop;
        // True when going onward through a forward loop, or back out of a reversed one.
        const bool towardsEnd = onward != RunsBackIn(_loop);
        towardsEnd ? SweepForward(Duration, withCallbacks && onward) : SweepBack(BEFORE_START, withCallbacks && onward);
        if (epoch != Epoch()) return;
        _loop += onward ? 1 : -1;
        // A yoyo continues from the end it has reached. Other loops begin at the opposite end, so
        // the members are put there without callbacks.
        if (Looping != LoopType::Yoyo) onward ? SweepBack(BEFORE_START, false) : SweepForward(Duration, false);
        if (epoch != Epoch()) return;
    }
    MoveTo(progress, withCallbacks && !IsBackwards());
}

void SequencePlayer::MoveTo(float progress, bool withCallbacks) {
    if (IsAtStart()) return SweepBack(BEFORE_START, false);
    // Without an ease the exact clock is used: a float share of a very long sequence is too coarse.
    const bool isPlain = !CustomEase && NamedEase.Kind == Ease::Linear && !RunsBackIn(_loop);
    const float eased = isPlain ? progress : Eased(progress);
    // The position is no use at progress 1, so the end is taken from the progress instead.
    const double time = isPlain && progress < 1 ? Position() : Math::Clamp01(eased) * Duration;
    const unsigned epoch = Epoch();
    // An ease can make the time run back while the sequence plays on. Callbacks passed that way
    // stay silent, unless the loop itself is a reversed one.
    if (time >= _time)
        SweepForward(time, withCallbacks);
    else
        SweepBack(time, withCallbacks && RunsBackIn(_loop));
    if (epoch != Epoch()) return;
    if (eased > 1 || eased < 0) {
        // With an eased progress of 1.1 on a 2 second sequence, the members that touch the end are
        // shown as at 2.2.
        ShowMembersBeyond(eased * Duration);
        _isBeyond = true;
    } else if (_isBeyond && (time <= 0 || time >= Duration)) {
        // Members that stand complete at an end are not moved by a sweep, so they are put back explicitly.
        ShowMembersBeyond(time);
        _isBeyond = false;
    } else {
        _isBeyond = false;
    }
}

void SequencePlayer::ShowBeyond(double elapsed) {
    if (Loops == 1 && !IsKilled()) ShowMembersBeyond(elapsed);
}

void SequencePlayer::ShowMembersBeyond(double elapsed) {
    for (const Entry& entry : _entries) {
        if (!entry.Child) continue;
        // Only members that reach the end being overshot are extended; the others keep their
        // place.
        const bool meetsEnd = std::abs(entry.Time + entry.Child->TotalDuration() - Duration) <= TIME_TOLERANCE;
        const bool meetsStart = entry.Time <= TIME_TOLERANCE;
        if (elapsed >= Duration ? meetsEnd : meetsStart) entry.Child->ShowBeyond(elapsed - entry.Time);
    }
}

void SequencePlayer::SweepForward(double time, bool withCallbacks) {
    const unsigned epoch = Epoch();
    _time = time;
    for (size_t i = 0; i < _entries.size() && epoch == Epoch(); ++i) {
        Entry& entry = _entries[i];
        if (entry.Time > time + TIME_TOLERANCE) break;
        // The copy keeps the member alive if one of its callbacks kills this sequence, which
        // empties the entries.
        if (const auto child = entry.Child) {
            // The time may lie far past the member's end; its own seek cuts it down to completion.
            if (!child->IsComplete()) child->Seek(std::max(0.0, time - entry.Time), withCallbacks);
        } else if (!std::exchange(entry.Passed, true) && withCallbacks) {
            Notify(entry.Call);
        }
    }
}

void SequencePlayer::SweepBack(double time, bool withCallbacks) {
    const unsigned epoch = Epoch();
    _time = time;
    // Runs from last to first, so that where several members write the same value, the earliest
    // one's start is what remains.
    for (size_t i = _entries.size(); i-- > 0 && epoch == Epoch();) {
        Entry& entry = _entries[i];
        if (const auto child = entry.Child) {
            // Members that end at or before this time keep their completed state.
            if (!child->IsAtStart() && time - entry.Time < child->TotalDuration())
                child->Seek(time - entry.Time, false);
        } else if (entry.Time > time && std::exchange(entry.Passed, false) && withCallbacks) {
            Notify(entry.Call);
        }
    }
}

void SequencePlayer::OnKilled() {
    // The entries are taken out before the members are killed, since their callbacks may reach
    // back into this sequence.
    for (const Entry& entry : std::exchange(_entries, {}))
        if (entry.Child) entry.Child->Kill();
}

} // namespace Engine
