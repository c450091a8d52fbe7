/*
 * Implements the handles through which callers configure and steer animations. A handle only
 * shares a player; the state and the timing live in `TweenPlayer` and its two kinds. Operations
 * common to both handles go through `Apply`, those on start and end values through `ChangeValue`,
 * and the building of a timeline through `ChangeSequence`. Each of these skips empty and killed
 * players, which is why calls can be chained without checks. Queries read the player directly and
 * so still answer for a killed one.
 */
#include "engine/tween/Tween.h"

#include "engine/math/Curve.h"
#include "engine/tween/TweenPlayer.h"

namespace Engine {
namespace {

// A `Tween` may also hold a sequence, which has no start or end value; the cast then gives null
// and nothing happens. Orphans are skipped as well, because some changes call the accessors at
// once.
template <class Change>
void ChangeValue(const std::shared_ptr<TweenPlayer>& player, Change change) {
    auto* value = dynamic_cast<ValuePlayer*>(player.get());
    if (value && !value->IsKilled() && !value->IsOrphaned()) change(*value);
}

// The static cast holds because a `Sequence` gets its player only from `Create` or from another
// `Sequence`.
template <class Change>
void ChangeSequence(const std::shared_ptr<TweenPlayer>& player, Change change) {
    if (player && !player->IsKilled()) change(static_cast<SequencePlayer&>(*player));
}

} // namespace

template <class Self>
template <class Change>
Self TweenControls<Self>::Apply(Change change) const {
    // A callback may drop or overwrite the reference that this was called on.
    Self self = static_cast<const Self&>(*this);
    if (IsActive()) change(*_player);
    return self;
}

template <class Self>
Self TweenControls<Self>::SetEase(Ease ease, float amplitude, float periodSeconds) const {
    return Apply([&](TweenPlayer& player) {
        // The player wants the period as a share of the duration: 0.3 seconds of a 2 second tween
        // is 0.15. The duration is the one at this moment, so a sequence should be filled before
        // its ease is set. A share of 0 selects the usual period.
        const float period = player.Duration > 0 ? periodSeconds / static_cast<float>(player.Duration) : 0;
        player.NamedEase = {ease, amplitude, period};
        // A custom ease takes precedence over the named one, so it has to go for the named one to
        // show.
        player.CustomEase = nullptr;
    });
}

template <class Self>
Self TweenControls<Self>::SetEase(const Curve& curve) const {
    // The curve is copied into the closure and may go away afterwards. For a curve 2 seconds long,
    // a progress of 0.25 reads it at 0.5.
    return SetEase([curve](float progress) { return curve.Evaluate(progress * curve.Duration()); });
}

template <class Self>
Self TweenControls<Self>::SetEase(std::function<float(float)> ease) const {
    // The named ease stays underneath, so an empty function brings it back.
    return Apply([&](TweenPlayer& player) { player.CustomEase = std::move(ease); });
}

template <class Self>
Self TweenControls<Self>::SetDelay(float seconds) const {
    // Counts only while the tween is still at its start. Once nested in a sequence it has no
    // effect, as the sequence seeks its members directly.
    return Apply([&](TweenPlayer& player) { player.Delay = Math::Max(0.0f, seconds); });
}

template <class Self>
Self TweenControls<Self>::SetLoops(int count, LoopType type) const {
    return Apply([&](TweenPlayer& player) {
        // With zero loops the total duration would be zero and the last loop would have the index
        // -1.
        player.Loops = count == 0 ? 1 : count;
        player.Looping = type;
    });
}

template <class Self>
Self TweenControls<Self>::SetAutoKill(bool autoKill) const {
    return Apply([&](TweenPlayer& player) { player.AutoKill = autoKill; });
}

template <class Self>
Self TweenControls<Self>::SetTimeScale(float scale) const {
    return Apply([&](TweenPlayer& player) { player.TimeScale = scale; });
}

template <class Self>
Self TweenControls<Self>::SetUnscaledTime(bool unscaled) const {
    return Apply([&](TweenPlayer& player) { player.UnscaledTime = unscaled; });
}

template <class Self>
Self TweenControls<Self>::SetLateUpdate(bool late) const {
    return Apply([&](TweenPlayer& player) { player.LateUpdate = late; });
}

template <class Self>
Self TweenControls<Self>::SetTarget(Object* target) const {
    return Apply([&](TweenPlayer& player) { player.SetTarget(target); });
}

template <class Self>
Self TweenControls<Self>::OnStart(Action<> callback) const {
    // The start is noted once and not reset by rewinding, so a callback set after it never runs.
    return Apply([&](TweenPlayer& player) { player.On.Start = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnPlay(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.Play = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnUpdate(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.Update = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnStepComplete(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.StepComplete = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnComplete(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.Complete = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnRewind(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.Rewind = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::OnKill(Action<> callback) const {
    return Apply([&](TweenPlayer& player) { player.On.Kill = std::move(callback); });
}

template <class Self>
Self TweenControls<Self>::Play() const {
    return Apply([](TweenPlayer& player) { player.Play(player.IsBackwards()); });
}

template <class Self>
Self TweenControls<Self>::Pause() const {
    return Apply([](TweenPlayer& player) { player.Pause(); });
}

template <class Self>
void TweenControls<Self>::PlayForward() const {
    Apply([](TweenPlayer& player) { player.Play(false); });
}

template <class Self>
void TweenControls<Self>::PlayBackwards() const {
    Apply([](TweenPlayer& player) { player.Play(true); });
}

template <class Self>
void TweenControls<Self>::Restart(bool includeDelay) const {
    Apply([&](TweenPlayer& player) {
        // Rewinding comes first because `Play` does not set a completed tween going. The rewind
        // callback may kill the tween, hence the check that follows.
        player.Rewind(includeDelay);
        if (!player.IsKilled()) player.Play(false);
    });
}

template <class Self>
void TweenControls<Self>::Rewind(bool includeDelay) const {
    Apply([&](TweenPlayer& player) { player.Rewind(includeDelay); });
}

template <class Self>
void TweenControls<Self>::Goto(float seconds, bool andPlay) const {
    Apply([&](TweenPlayer& player) {
        player.Pause();
        // Clamped because a negative time tells `Seek` to go back before the start, while 0 counts
        // as started.
        player.Seek(Math::Max(0.0f, seconds), false);
        if (andPlay && !player.IsKilled()) player.Play(player.IsBackwards());
    });
}

template <class Self>
void TweenControls<Self>::Complete(bool withCallbacks) const {
    Apply([&](TweenPlayer& player) { player.Complete(withCallbacks); });
}

template <class Self>
void TweenControls<Self>::Kill(bool complete) const {
    Apply([&](TweenPlayer& player) {
        // Completing may already kill it through auto-kill, and the second kill then does nothing.
        // An endless tween ignores the completion and ends where it stands.
        if (complete) player.Complete(true);
        player.Kill();
    });
}

template <class Self>
bool TweenControls<Self>::IsActive() const {
    return _player && !_player->IsKilled();
}

template <class Self>
bool TweenControls<Self>::IsPlaying() const {
    return _player && _player->IsPlaying();
}

template <class Self>
bool TweenControls<Self>::IsComplete() const {
    return _player && _player->IsComplete();
}

template <class Self>
bool TweenControls<Self>::IsBackwards() const {
    return _player && _player->IsBackwards();
}

template <class Self>
float TweenControls<Self>::Duration(bool includeLoops) const {
    // Infinite for an endless tween when loops are included.
    return _player ? static_cast<float>(includeLoops ? _player->TotalDuration() : _player->Duration) : 0;
}

template <class Self>
float TweenControls<Self>::Elapsed() const {
    return _player ? static_cast<float>(_player->Elapsed()) : 0;
}

template <class Self>
float TweenControls<Self>::Position() const {
    return _player ? static_cast<float>(_player->Position()) : 0;
}

template <class Self>
float TweenControls<Self>::Delay() const {
    return _player ? static_cast<float>(_player->Delay) : 0;
}

template <class Self>
float TweenControls<Self>::TimeScale() const {
    return _player ? _player->TimeScale : 1;
}

template <class Self>
int TweenControls<Self>::CompletedLoops() const {
    return _player ? _player->CompletedLoops() : 0;
}

template <class Self>
Task<> TweenControls<Self>::Finished() const {
    // A waiter is added only while there is an end to come. One added to a completed tween that is
    // kept alive would have missed its release.
    return IsActive() && !IsComplete() ? _player->Finished() : Task<>();
}

// The members are defined in this file and declared `extern template` in the header, so another
// kind of handle needs a line in both places.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

Tween Tween::From(TweenValue start, bool setAtOnce) const {
    ChangeValue(_player, [&](ValuePlayer& value) {
        // With a start already set, the player does not read one when it begins.
        value.Start = start.Numbers;
        if (setAtOnce) value.Set(start);
    });
    return *this;
}

Tween Tween::From() const {
    ChangeValue(_player, [](ValuePlayer& value) {
        const Vector4 present = value.Get().Numbers;
        // From a present value of 2 and an end of 5 it now runs from 5 to 2, or from 7 to 2 if
        // relative. The flag is cleared because the amount is used up here; left on, the start
        // would be added to the new end as well. `SetRelative` therefore belongs before this call.
        value.Start = std::exchange(value.Relative, false) ? present + value.End : value.End;
        value.End = present;
        value.Set(*value.Start);
    });
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    // Looked at once, when the tween first shows a value; changing it later has no effect.
    ChangeValue(_player, [&](ValuePlayer& value) { value.Relative = relative; });
    return *this;
}

Tween Tween::ChangeEndValue(TweenValue end) const {
    // Before the tween has begun, the new end is still subject to the relative and shortest-angle
    // adjustments. Afterwards it is taken as it is.
    ChangeValue(_player, [&](ValuePlayer& value) { value.End = end.Numbers; });
    return *this;
}

Sequence Sequence::Create(Object* owner) {
    Sequence sequence;
    sequence._player = std::make_shared<SequencePlayer>(owner);
    StartPlayer(sequence._player);
    return sequence;
}

Sequence Sequence::Append(const Tween& tween) const {
    // The end of the whole timeline, not of the last tween appended. After a 2 second tween at 0
    // and a 3 second one inserted at 1, this starts at 4.
    ChangeSequence(_player, [&](SequencePlayer& sequence) { sequence.Insert(sequence.Duration, tween._player); });
    return *this;
}

Sequence Sequence::Prepend(const Tween& tween) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) {
        // Room is made before inserting, since inserting takes the delay off the tween. A delay of
        // 0.5 with two loops of 1 second moves the rest by 2.5. An empty or killed tween leaves no
        // gap.
        if (tween.IsActive())
            sequence.Shift(tween._player->Delay + tween._player->Duration * std::abs(tween._player->Loops));
        sequence.Insert(0, tween._player);
    });
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) { sequence.Insert(sequence.JoinTime, tween._player); });
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) const {
    ChangeSequence(_player,
                   [&](SequencePlayer& sequence) { sequence.Insert(Math::Max(0.0f, atSeconds), tween._player); });
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) {
        // Taken before the duration grows, so that a tween joined next runs alongside the pause
        // and not after it.
        sequence.JoinTime = sequence.Duration;
        sequence.Duration += Math::Max(0.0f, seconds);
    });
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) {
        // Shifting moves the entries but not the join time, so that is set here to the start of
        // the new pause.
        sequence.JoinTime = 0;
        sequence.Shift(Math::Max(0.0f, seconds));
    });
    return *this;
}

Sequence Sequence::AppendCallback(Action<> callback) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) { sequence.Insert(sequence.Duration, std::move(callback)); });
    return *this;
}

Sequence Sequence::JoinCallback(Action<> callback) const {
    ChangeSequence(_player, [&](SequencePlayer& sequence) { sequence.Insert(sequence.JoinTime, std::move(callback)); });
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, Action<> callback) const {
    ChangeSequence(_player,
                   [&](SequencePlayer& sequence) { sequence.Insert(Math::Max(0.0f, atSeconds), std::move(callback)); });
    return *this;
}

// A callback takes no time, so nothing has to be shifted for it.
Sequence Sequence::PrependCallback(Action<> callback) const { return InsertCallback(0, std::move(callback)); }

} // namespace Engine
