/*
 * Counts the time spent on a step and raises OnAdvance when it is over. It then waits, without
 * counting towards the next step, until its owner calls OnTransitionComplete. It does not move the
 * step index on or compare it with the maximum; the owner does that and calls Stop at the end.
 */
#include "visualizer/navigation/AutoplayStateMachine.h"

#include <algorithm>

#include "engine/core/Collections.h"
#include "engine/text/Format.h"

namespace QudaPlatform {
namespace {

float MultiplierAt(const std::vector<float>& multipliers, int speedIndex) {
    if (speedIndex < 0 || speedIndex >= Count(multipliers)) throw ArgumentOutOfRangeException("speedIndex");
    return multipliers[speedIndex];
}

} // namespace

float ExploreModeConfiguration::GetCurrentStepDuration(int speedIndex) const {
    // A base of 2 seconds lasts 4 at 0.5x and 0.4 at 5x.
    return BaseStepDuration / MultiplierAt(SpeedMultipliers, speedIndex);
}

std::string ExploreModeConfiguration::GetSpeedLabel(int speedIndex) const {
    return Format("{0}x", MultiplierAt(SpeedMultipliers, speedIndex));
}

int ExploreModeConfiguration::GetNextSpeedIndex(int currentIndex) const {
    // Wraps from the last speed to the first. The check for empty avoids a modulo by zero.
    return SpeedMultipliers.empty() ? 0 : (currentIndex + 1) % Count(SpeedMultipliers);
}

void AutoplayStateMachine::Configure(ExploreModeConfiguration configuration, int currentStepIndex, int maxStepIndex) {
    // Read before the configuration is moved from.
    _currentSpeedIndex = configuration.DefaultSpeedIndex;
    _configuration = std::move(configuration);
    _currentStepIndex = currentStepIndex;
    _maxStepIndex = maxStepIndex;
    _elapsedTime = 0;
    _state = AutoplayState::Idle;
}

void AutoplayStateMachine::Play() {
    if (!_configuration) return;
    if (_state == AutoplayState::Stopped) {
        // Without looping, a stopped machine needs ForceReady or Configure before it plays again.
        if (_configuration->EndBehavior != EndOfTimelineBehavior::Loop) return;
        _currentStepIndex = 0;
    }
    _elapsedTime = 0;
    _state = AutoplayState::Playing;
}

void AutoplayStateMachine::Pause() {
    // After a pause during a transition, OnTransitionComplete is ignored.
    if (_state == AutoplayState::Playing || _state == AutoplayState::WaitingForTransition)
        _state = AutoplayState::Paused;
}

void AutoplayStateMachine::CycleSpeed() {
    if (_configuration) _currentSpeedIndex = _configuration->GetNextSpeedIndex(_currentSpeedIndex);
}

void AutoplayStateMachine::OnTransitionComplete() {
    if (_state != AutoplayState::WaitingForTransition) return;
    // A transition of 0.5 seconds leaves 1.5 of a 2 second step. One longer than the step is
    // capped, so the next tick advances.
    _elapsedTime = _configuration->IncludeTransitionInDuration ? std::min(_transitionDuration, StepDuration()) : 0;
    _state = AutoplayState::Playing;
}

void AutoplayStateMachine::Tick(float deltaTime) {
    if (_state == AutoplayState::WaitingForTransition) _transitionDuration += deltaTime;
    if (_state != AutoplayState::Playing) return;

    _elapsedTime += deltaTime;
    if (_elapsedTime < StepDuration()) return;
    _transitionDuration = 0;
    // Set before the event, so that a listener may call Stop or OnTransitionComplete from within
    // it.
    _state = AutoplayState::WaitingForTransition;
    OnAdvance();
}

void AutoplayStateMachine::Stop() {
    _state = AutoplayState::Stopped;
    OnEndOfTimeline();
}

void AutoplayStateMachine::ForceReady() {
    _state = AutoplayState::Idle;
    _elapsedTime = 0;
    _transitionDuration = 0;
}

void AutoplayStateMachine::Reset() {
    ForceReady();
    OnAdvance.Clear();
    OnEndOfTimeline.Clear();
}

} // namespace QudaPlatform
