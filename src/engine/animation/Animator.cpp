/*
 * Runs the enabled animators once per frame and moves each through its controller's states. An
 * advance first takes at most one transition, then adds the time, writes the pose, raises the clip
 * events that were passed and tells the behaviours. Behaviours and event handlers may call back
 * into the animator, so lists are copied before they are walked and the state is checked again
 * after such calls. The current state is a pointer into the controller's list of states, which
 * must therefore not change while an animator plays it.
 */
#include "engine/animation/Animator.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

std::vector<Handle<Animator>> runningAnimators;

void AdvanceAnimators() {
    // Walks a copy, because an advance can enable or disable animators and so change the list. The
    // check below skips those that have gone or been switched off since.
    for (const auto& animator : std::vector(runningAnimators)) {
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        Guarded([&] { animator->Advance(animator->UsesUnscaledTime ? Time::UnscaledDelta() : Time::Delta()); });
    }
}

const FrameHook ADVANCE_ANIMATORS(FrameStage::Animation, &AdvanceAnimators);

} // namespace

void Animator::SetController(Ref<AnimatorController> controller) {
    _controller = std::move(controller);
    _overrides = nullptr;
    _pose = {};
    _isBound = false;
    _behaviours.clear();
    if (_controller) _behaviours = Map(_controller->Behaviours, [](const auto& make) { return make(); });
    // Also drops the pointer to a state of the previous controller.
    Restart();
}

void Animator::SetTrigger(AnimatorId trigger) {
    if (!IsTriggerSet(trigger)) _triggers.push_back(trigger);
}

void Animator::ResetTrigger(AnimatorId trigger) { RemoveFirst(_triggers, trigger); }

bool Animator::IsTriggerSet(AnimatorId trigger) const { return Contains(_triggers, trigger); }

void Animator::Play(AnimatorId state, float normalizedTime) {
    const auto* found = _controller ? _controller->FindState(state) : nullptr;
    if (!found) return Log::Warning("The animator of '" + ObjectName() + "' has no such state.");
    Enter(*found, 0);
    // Set after Enter, which resets the time to 0. Half of a 2 second clip gives 1 second, and an
    // event at exactly that time is still raised.
    _time = normalizedTime * ClipLength();
}

void Animator::Advance(float seconds) {
    if (!_state) return;
    // The first state is entered here and not in Restart, so behaviours hear of it at the first
    // advance.
    if (!_hasEntered) Enter(*_state, 0);
    // Comes before the time is added, so a clip's end is shown for one advance before the state is
    // left.
    TakeTransition();
    if (!_state) return;

    const float from = _time;
    const bool wasAtStart = std::exchange(_isAtStart, false);
    // A negative speed stands still instead of playing backwards.
    const float step = Math::Max(seconds * Speed, 0.0f);
    _time += step;
    _blendElapsed += step;
    ApplyPose();
    RaiseEvents(from, wasAtStart);
    // False when the pose or an event handler has caused a restart in the meantime.
    if (_hasEntered) Tell(&StateMachineBehaviour::OnStateUpdate);
}

AnimatorStateInfo Animator::CurrentState() const {
    if (!_state) return {};
    const float length = ClipLength();
    // Without a length there is nothing to divide by, so such a state counts as 0 until its first
    // advance and as 1 from then on.
    const float overAtOnce = _isAtStart ? 0.0f : 1.0f;
    return {_state->Id, length > 0 ? _time / length : overAtOnce, length};
}

AnimationClip* Animator::CurrentClip() const {
    if (!_state) return nullptr;
    return _overrides ? _overrides->Resolve(_state->Clip) : _state->Clip.Get();
}

void Animator::OnEnable() { runningAnimators.emplace_back(this); }

void Animator::OnDisable() {
    RemoveFirst(runningAnimators, this);
    if (!GetSceneObject()->ActiveInHierarchy()) Restart();
}

void Animator::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const Animator&>(original);
    // Has to come first, since it clears the overrides.
    SetController(source._controller);
    _overrides = source._overrides;
    Speed = source.Speed;
    UsesUnscaledTime = source.UsesUnscaledTime;
}

void Animator::Restart() {
    _state = _controller && !_controller->States.empty() ? &_controller->States.front() : nullptr;
    _triggers.clear();
    _time = _blendSeconds = _blendElapsed = 0;
    _hasEntered = false;
    _isAtStart = true;
}

void Animator::Enter(const AnimatorController::State& state, float blendSeconds) {
    // Told before the state changes, so that behaviours are given the one being left.
    if (_hasEntered) Tell(&StateMachineBehaviour::OnStateExit);
    _pose.Freeze();
    _state = &state;
    _time = _blendElapsed = 0;
    _blendSeconds = blendSeconds;
    _hasEntered = _isAtStart = true;
    Tell(&StateMachineBehaviour::OnStateEnter);
}

void Animator::TakeTransition() {
    for (const auto& transition : _controller->Transitions) {
        if (transition.From && *transition.From != _state->Id) continue;
        // A trigger is used up only by a transition that can leave the current state; otherwise it
        // stays set. Without a trigger, a state with no clip lasts one advance, and a looping clip
        // is left after its first round.
        const bool isDue =
            transition.Trigger ? RemoveFirst(_triggers, *transition.Trigger) : !_isAtStart && _time >= ClipLength();
        if (isDue) return Enter(Require(_controller->FindState(transition.To)), transition.BlendSeconds);
    }
}

void Animator::ApplyPose() {
    SceneObject& root = *GetSceneObject();
    // Binds all the controller's clips before any of them has written a value.
    if (!std::exchange(_isBound, true)) {
        for (AnimationClip* clip : _controller->Clips()) _pose.Bind(root, *clip);
    }
    AnimationClip* clip = CurrentClip();
    // An override may play a clip that the controller itself does not list.
    if (clip) _pose.Bind(root, *clip);
    _pose.Reset(_controller->RestoresDefaults);
    // A looping clip of 2 seconds is sampled at 1 second when the time is 5.
    if (clip) _pose.Sample(*clip, clip->IsLooping && clip->Length > 0 ? Math::Repeat(_time, clip->Length) : _time);
    if (IsInTransition()) _pose.BlendFromFrozen(_blendElapsed / _blendSeconds);
    _pose.Write();
}

void Animator::RaiseEvents(float from, bool includeFrom) {
    const AnimationClip* clip = CurrentClip();
    // Writing the pose can deactivate the object, which restarts the animator; nothing is raised
    // then.
    if (!clip || _isAtStart) return;
    const bool loops = clip->IsLooping && clip->Length > 0;
    // An event at the very end of the previous round may still be due.
    const int firstRound = loops ? Math::Max(Math::FloorToInt(from / clip->Length) - 1, 0) : 0;
    const int lastRound = loops ? Math::FloorToInt(_time / clip->Length) : 0;
    // Copies the events first, because a handler may change the state or the controller. The rest
    // are still raised after that.
    std::vector<AnimationEvent> due;
    for (int round = firstRound; round <= lastRound; ++round) {
        for (const auto& event : clip->Events()) {
            const float time = static_cast<float>(round) * clip->Length + event.Time;
            // Leaving out the start keeps an event from being raised twice: one at 1 second
            // belongs to the step from 0.9 to 1, not to the next. In a 2 second loop, a step from
            // 3.5 to 4.5 raises events at 0 and at 2, both due at 4.
            if ((includeFrom ? time >= from : time > from) && time <= _time) due.push_back(event);
        }
    }
    for (const auto& event : due) Guarded([&] { ClipEvent(event.FunctionName)(event.StringParameter); });
}

void Animator::Tell(void (StateMachineBehaviour::*operation)(Animator&, const AnimatorStateInfo&)) {
    if (_behaviours.empty()) return;
    const auto state = CurrentState();
    // A behaviour may set another controller, which clears the original list.
    for (const auto& behaviour : std::vector(_behaviours))
        Guarded([&] { (behaviour.Get()->*operation)(*this, state); });
}

float Animator::ClipLength() const {
    const AnimationClip* clip = CurrentClip();
    return clip ? clip->Length : 0;
}

} // namespace Engine
