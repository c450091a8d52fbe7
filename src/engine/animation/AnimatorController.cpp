/*
 * Looks up the states and clips of a controller, swaps clips through overrides, and builds
 * controllers step by step. States and transitions refer to each other by hashed name, so the
 * builder accepts them in any order and checks the names only in Build. An override controller
 * lists the clips once, when it is made, and Resolve consults that list whenever an animator asks
 * what to play.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Collections.h"

namespace Engine {

// Of several states with the same name, the first is found. The pointer leads into States and is
// valid only until that list changes.
const AnimatorController::State* AnimatorController::FindState(AnimatorId id) const {
    const auto found = std::ranges::find(States, id, &State::Id);
    return found == States.end() ? nullptr : &*found;
}

std::vector<AnimationClip*> AnimatorController::Clips() const {
    std::vector<AnimationClip*> clips;
    for (const auto& state : States) {
        // States that share a clip also share its one override.
        if (state.Clip && !Contains(clips, state.Clip.Get())) clips.push_back(state.Clip);
    }
    return clips;
}

AnimatorOverrideController::AnimatorOverrideController(const AnimatorController& controller) {
    for (AnimationClip* clip : controller.Clips()) _overrides.emplace_back(clip, nullptr);
}

// Clips that the controller does not have are ignored, and entries not named keep their
// replacement. A null replacement brings the original back.
void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides) {
    for (const auto& [original, replacement] : overrides) {
        for (auto& own : _overrides) {
            if (own.first.Get() == original.Get()) own.second = replacement;
        }
    }
}

AnimationClip* AnimatorOverrideController::Resolve(AnimationClip* clip) const {
    for (const auto& [original, replacement] : _overrides) {
        // A replacement is not looked up again: with A swapped for B and B for C, A plays as B.
        if (original.Get() == clip && replacement) return replacement;
    }
    return clip;
}

std::vector<AnimationClip*> AnimatorOverrideController::Clips() const {
    return Map(_overrides, [this](const Override& entry) { return Resolve(entry.first); });
}

ControllerBuilder::ControllerBuilder(std::string name) : _controller(Make<AnimatorController>()) {
    _controller->Name = std::move(name);
}

ControllerBuilder& ControllerBuilder::State(std::string name, Ref<AnimationClip> clip) {
    // Made before the name is moved away below.
    const AnimatorId id(name);
    _controller->States.push_back({std::move(name), id, std::move(clip)});
    return *this;
}

ControllerBuilder& ControllerBuilder::State(const Ref<AnimationClip>& clip) { return State(clip->Name, clip); }

ControllerBuilder& ControllerBuilder::Triggered(const Ref<AnimationClip>& clip, float blendSeconds) {
    // Any state includes this one, so its trigger also restarts it while it plays.
    return State(clip).OnAny(clip->Name, clip->Name, blendSeconds);
}

ControllerBuilder& ControllerBuilder::On(AnimatorId trigger, AnimatorId from, AnimatorId to, float blendSeconds) {
    _controller->Transitions.push_back({from, trigger, to, blendSeconds});
    return *this;
}

ControllerBuilder& ControllerBuilder::OnAny(AnimatorId trigger, AnimatorId to, float blendSeconds) {
    _controller->Transitions.push_back({std::nullopt, trigger, to, blendSeconds});
    return *this;
}

ControllerBuilder& ControllerBuilder::Then(AnimatorId from, AnimatorId to, float blendSeconds) {
    _controller->Transitions.push_back({from, std::nullopt, to, blendSeconds});
    return *this;
}

ControllerBuilder& ControllerBuilder::KeepValues() {
    _controller->RestoresDefaults = false;
    return *this;
}

Ref<AnimatorController> ControllerBuilder::Build() const {
    for (const auto& transition : _controller->Transitions) {
        // A transition from any state has no source to check, so its target stands in for it.
        if (_controller->FindState(transition.To) && _controller->FindState(transition.From.value_or(transition.To)))
            continue;
        throw ArgumentException("A transition of '" + _controller->Name + "' names a state that does not exist.");
    }
    // This is the builder's own object, not a copy, so later calls on the builder still change it.
    return _controller;
}

} // namespace Engine
