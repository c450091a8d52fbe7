#pragma once

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {

class Animator;

/// The name of a state or a trigger, as a hash that can be made at compile time.
struct AnimatorId {
    uint32_t Hash = 2166136261u;

    constexpr AnimatorId(std::string_view name) {
        for (const char letter : name) Hash = (Hash ^ static_cast<uint8_t>(letter)) * 16777619u;
    }
    constexpr AnimatorId(const char* name = "") : AnimatorId(std::string_view(name)) {}
    AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}

    friend constexpr bool operator==(AnimatorId, AnimatorId) = default;
};

/// Where an animator is in a state.
struct AnimatorStateInfo {
    AnimatorId Id;
    /// Clip lengths since the state began; it goes on growing after the end.
    float NormalizedTime = 0;
    float Length = 0;

    bool IsName(AnimatorId name) const { return Id == name; }
};

/// Hears of every state that its animator enters, stays in and leaves. Each animator has its own instance.
class StateMachineBehaviour : public Object {
public:
    /// At the start of the blend into the state, before its clip is first sampled.
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

/// States that play clips, and the transitions between them. ControllerBuilder makes them.
class AnimatorController final : public Object {
public:
    struct State {
        std::string Name;
        AnimatorId Id;
        /// Null for a state that only waits.
        Ref<AnimationClip> Clip;
    };

    struct Transition {
        /// From any state when empty.
        std::optional<AnimatorId> From;
        /// Taken when the clip ends, when empty.
        std::optional<AnimatorId> Trigger;
        AnimatorId To;
        float BlendSeconds = 0;
    };

    std::string Name;
    /// An animator starts in the first.
    std::vector<State> States;
    /// The first that applies is taken.
    std::vector<Transition> Transitions;
    std::vector<std::function<Ref<StateMachineBehaviour>()>> Behaviours;
    /// What the playing clip does not drive, but another one does, returns to the value it had before the animator
    /// first ran. Without this it is left as it is.
    bool RestoresDefaults = true;

    const State* FindState(AnimatorId id) const;
    /// Each once, in the order of the states.
    std::vector<AnimationClip*> Clips() const;
};

/// Swaps clips of a controller for others, on the animators that it is given to.
class AnimatorOverrideController final : public Object {
public:
    /// A clip of the controller and what plays in its place, or null.
    using Override = std::pair<Ref<AnimationClip>, Ref<AnimationClip>>;

    explicit AnimatorOverrideController(const AnimatorController& controller);

    /// One for each clip of the controller.
    const std::vector<Override>& GetOverrides() const { return _overrides; }
    void ApplyOverrides(const std::vector<Override>& overrides);
    /// What plays in place of a clip of the controller.
    AnimationClip* Resolve(AnimationClip* clip) const;
    /// The controller's clips as they play now.
    std::vector<AnimationClip*> Clips() const;

private:
    std::vector<Override> _overrides;
};

/// Writes a controller:
///
///     animator->SetController(ControllerBuilder("Figure")
///         .State("Idle", idle)
///         .State("Wave", wave)
///         .On("Wave", "Idle", "Wave", 0.2f)
///         .Then("Wave", "Idle", 0.2f));
class ControllerBuilder {
public:
    explicit ControllerBuilder(std::string name);

    /// The first state is the one to start in.
    ControllerBuilder& State(std::string name, Ref<AnimationClip> clip = nullptr);
    /// A state named after its clip.
    ControllerBuilder& State(const Ref<AnimationClip>& clip);
    /// A state named after its clip, which the trigger of that name starts from any state.
    ControllerBuilder& Triggered(const Ref<AnimationClip>& clip, float blendSeconds = 0);

    ControllerBuilder& On(AnimatorId trigger, AnimatorId from, AnimatorId to, float blendSeconds = 0);
    ControllerBuilder& OnAny(AnimatorId trigger, AnimatorId to, float blendSeconds = 0);
    /// Moves on when the clip of `from` has ended.
    ControllerBuilder& Then(AnimatorId from, AnimatorId to, float blendSeconds = 0);
    /// See `AnimatorController::RestoresDefaults`.
    ControllerBuilder& KeepValues();

    template <class T>
    ControllerBuilder& Behaviour() {
        _controller->Behaviours.emplace_back([] { return Make<T>(); });
        return *this;
    }

    /// Throws ArgumentException when a transition names a state that does not exist.
    Ref<AnimatorController> Build() const;
    operator Ref<AnimatorController>() const { return Build(); }

private:
    Ref<AnimatorController> _controller;
};

} // namespace Engine
