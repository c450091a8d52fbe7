/*
 * Holds the state of a state machine behaviour: the override controller, its clip pairs and the
 * clip collections are public and must be filled in from outside before a clip can be swapped,
 * while the countdown, the once-per-idle flag and the trigger queue are its own.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "visualizer/figure/TokkelinResourceProvider.h"
#include <deque>

namespace QudaPlatform {

/// Draws a new clip for each state that the figure enters, and ends each idle with three break-ups, then a wave.
class TokkelinAnimationBehaviour final : public StateMachineBehaviour {
public:
    static constexpr auto WAVE_TRIGGER = "Wave";
    static constexpr auto IDLE_BREAK_UP_TRIGGER = "IdleBreakUp";
    static constexpr auto WAVE_STATE = "Wave";
    static constexpr auto IDLE_BREAK_UP_STATE = "Idle break up";
    static constexpr auto START_ON_A_HIGH_STATE = "Start On A High";
    static constexpr auto IDLE_STATE = "Idle";

    Ref<AnimatorOverrideController> OverrideController;
    std::vector<AnimatorOverrideController::Override> OverrideClips;
    Ref<AnimationCollection> WaveCollection;
    Ref<AnimationCollection> IdleBreakUpCollection;
    Ref<AnimationCollection> StartOnAHighCollection;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

private:
    void SetRandomOverrideAnimation(const Animator& animator, AnimationCollection* collection);

    bool _hasTriggeredReaction = false;
    float _timeInNextIdle = 1;
    // Outlasts a single idle: each reaction takes one trigger from the front, so four idles give
    // break-up, break-up, break-up, wave, and the fifth refills the queue.
    std::deque<AnimatorId> _upcomingTriggers;
};

} // namespace QudaPlatform
