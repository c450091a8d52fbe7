/*
 * Reacts to the animator's state changes. Entering a wave, break-up or start state swaps a
 * randomly drawn clip into the override controller, while entering the idle state starts a random
 * countdown. When that runs out, the idle update fires the next trigger from a queue, once per
 * idle.
 */
#include "visualizer/figure/TokkelinAnimationBehaviour.h"

#include "engine/async/Time.h"
#include "engine/math/Random.h"

namespace QudaPlatform {

void TokkelinAnimationBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
    if (state.IsName(WAVE_STATE)) SetRandomOverrideAnimation(animator, WaveCollection);
    if (state.IsName(IDLE_BREAK_UP_STATE)) SetRandomOverrideAnimation(animator, IdleBreakUpCollection);
    if (state.IsName(START_ON_A_HIGH_STATE)) SetRandomOverrideAnimation(animator, StartOnAHighCollection);
    if (!state.IsName(IDLE_STATE)) return;
    _timeInNextIdle = Random::Value();
    _hasTriggeredReaction = false;
}

void TokkelinAnimationBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
    if (!state.IsName(IDLE_STATE)) return;
    _timeInNextIdle -= Time::Delta();
    // The short circuit matters: the flag is set only once the time is up, and then blocks further
    // triggers until the next idle begins.
    if (_timeInNextIdle > 0 || std::exchange(_hasTriggeredReaction, true)) return;
    if (_upcomingTriggers.empty())
        _upcomingTriggers = {IDLE_BREAK_UP_TRIGGER, IDLE_BREAK_UP_TRIGGER, IDLE_BREAK_UP_TRIGGER, WAVE_TRIGGER};
    animator.SetTrigger(_upcomingTriggers.front());
    _upcomingTriggers.pop_front();
}

void TokkelinAnimationBehaviour::SetRandomOverrideAnimation(const Animator& animator, AnimationCollection* collection) {
    if (!OverrideController || !collection) return;
    const AnimationClip* upcoming = animator.CurrentClip();
    // An earlier draw may already sit in the replacement, so the current clip is compared with
    // both sides.
    for (auto& [base, replacement] : OverrideClips) {
        if (base != upcoming && replacement != upcoming) continue;
        replacement = collection->GetRandomClip();
        break;
    }
    OverrideController->ApplyOverrides(OverrideClips);
}

} // namespace QudaPlatform
