#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

enum class AutoplayState { Idle, Playing, Paused, WaitingForTransition, Stopped };
DESCRIBE_ENUM(AutoplayState, Idle, Playing, Paused, WaitingForTransition, Stopped)

enum class EndOfTimelineBehavior { Stop, Loop };

/// How explore mode plays the steps by itself.
struct ExploreModeConfiguration {
    /// Seconds on a step at normal speed.
    float BaseStepDuration = 2;
    std::vector<float> SpeedMultipliers{0.5f, 1, 2, 5};
    int DefaultSpeedIndex = 1;
    /// The time that a transition takes counts towards the wait on its step.
    bool IncludeTransitionInDuration = true;
    bool PlayTransitions = true;
    /// Whether playing after the end starts again.
    EndOfTimelineBehavior EndBehavior = EndOfTimelineBehavior::Stop;

    /// These two throw for an index outside the multipliers.
    float GetCurrentStepDuration(int speedIndex) const;
    std::string GetSpeedLabel(int speedIndex) const;

    int GetNextSpeedIndex(int currentIndex) const;
};

/// Times the steps of a slide show. Its owner ticks it, changes the step on `OnAdvance` (or stops it at the end) and
/// says when that change is over.
class AutoplayStateMachine final : public Object {
public:
    Event<> OnAdvance;
    Event<> OnEndOfTimeline;

    AutoplayState State() const { return _state; }
    int CurrentSpeedIndex() const { return _currentSpeedIndex; }
    int CurrentStepIndex() const { return _currentStepIndex; }
    int MaxStepIndex() const { return _maxStepIndex; }

    void Configure(ExploreModeConfiguration configuration, int currentStepIndex, int maxStepIndex);
    /// Starts a whole new wait, also after a pause.
    void Play();
    void Pause();
    void CycleSpeed();
    void OnTransitionComplete();
    void SetStepIndex(int index) { _currentStepIndex = index; }
    void SetMaxStepIndex(int maxIndex) { _maxStepIndex = maxIndex; }
    void Tick(float deltaTime);
    void Stop();
    /// Back to idle, from where it can always be played.
    void ForceReady();
    /// The same, and forgets all listeners.
    void Reset();

private:
    float StepDuration() const { return Require(_configuration).GetCurrentStepDuration(_currentSpeedIndex); }

    AutoplayState _state = AutoplayState::Idle;
    int _currentSpeedIndex = 0;
    std::optional<ExploreModeConfiguration> _configuration;
    int _currentStepIndex = 0;
    int _maxStepIndex = 0;
    float _elapsedTime = 0;
    float _transitionDuration = 0;
};

using IAutoplayStateMachine = AutoplayStateMachine;

} // namespace QudaPlatform
