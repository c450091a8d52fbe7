#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Pose.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <map>

namespace Engine {

/// Plays a controller's states on its object and those under it, between the updates and the late updates.
/// Deactivating the object returns it to the first state and clears its triggers; disabling it only pauses.
class Animator final : public Component {
public:
    float Speed = 1;
    bool UsesUnscaledTime = false;

    AnimatorController* Controller() const { return _controller; }
    /// Starts afresh, without overrides.
    void SetController(Ref<AnimatorController> controller);
    AnimatorOverrideController* Overrides() const { return _overrides; }
    void SetOverrides(Ref<AnimatorOverrideController> overrides) { _overrides = std::move(overrides); }

    /// A trigger stays set until a transition uses it.
    void SetTrigger(AnimatorId trigger);
    void ResetTrigger(AnimatorId trigger);
    bool IsTriggerSet(AnimatorId trigger) const;

    /// Jumps to a state, which shows at the next advance. An unknown one logs a warning.
    void Play(AnimatorId state, float normalizedTime = 0);
    /// Moves on by a time and applies the pose, whether or not the animator is enabled.
    void Advance(float seconds);

    /// During a blend, the state that is blended into.
    AnimatorStateInfo CurrentState() const;
    /// What the current state plays, after overrides; may be null.
    AnimationClip* CurrentClip() const;
    bool IsInTransition() const { return _blendElapsed < _blendSeconds; }

    /// Raised with the event's parameter when a clip calls that name: `ClipEvent("OnShown") += Bind(this, ...)`.
    Event<const std::string&>& ClipEvent(const std::string& functionName) { return _clipEvents[functionName]; }

    template <class T>
    T* GetBehaviour() const {
        for (const auto& behaviour : _behaviours) {
            if (T* match = behaviour.template As<T>()) return match;
        }
        return nullptr;
    }

private:
    void OnEnable() override;
    void OnDisable() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

    void Restart();
    void Enter(const AnimatorController::State& state, float blendSeconds);
    void TakeTransition();
    void ApplyPose();
    void RaiseEvents(float from, bool includeFrom);
    void Tell(void (StateMachineBehaviour::*operation)(Animator&, const AnimatorStateInfo&));
    float ClipLength() const;

    Ref<AnimatorController> _controller;
    Ref<AnimatorOverrideController> _overrides;
    std::vector<Ref<StateMachineBehaviour>> _behaviours;
    std::vector<AnimatorId> _triggers;
    std::map<std::string, Event<const std::string&>> _clipEvents;
    Pose _pose;
    const AnimatorController::State* _state = nullptr;
    /// Seconds in the state.
    float _time = 0;
    float _blendSeconds = 0;
    float _blendElapsed = 0;
    bool _isBound = false;
    /// The behaviours have been told of the state.
    bool _hasEntered = false;
    /// No time of the state has been played yet, so an event at its very start is still due.
    bool _isAtStart = true;
};

} // namespace Engine
