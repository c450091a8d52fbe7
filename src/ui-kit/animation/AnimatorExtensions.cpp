#include "ui-kit/animation/AnimatorExtensions.h"

#include "engine/async/Routine.h"
#include "engine/async/Wait.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
namespace {

constexpr auto EVENT_FUNCTION = "AnimEvent";

Routine ResetTriggerSoon(Animator* animator, AnimatorId trigger) {
    co_await EndOfFrame();
    co_await EndOfFrame();
    animator->ResetTrigger(trigger);
}

AnimationClip* FindClip(const Animator* animator, const std::string& clipName) {
    for (AnimationClip* clip : Require(Require(animator).Controller()).Clips())
        if (clip->Name == clipName) return clip;
    Log::Error("Animation clip " + clipName + " not found in animator " + animator->ObjectName());
    return nullptr;
}

std::string KeyOf(const Animator* animator, const std::string& clipName, const std::string& callbackName) {
    return Require(Require(animator).Controller()).Name + clipName + "|" + callbackName;
}

} // namespace

void PulseTrigger(Animator* animator, AnimatorId trigger) {
    Require(animator).SetTrigger(trigger);
    if (animator->IsActiveAndEnabled()) animator->StartRoutine(ResetTriggerSoon(animator, trigger));
}

void RegisterCallbackOnClip(Animator* animator, float time, AnimationClip& clip, const std::string& callbackName,
                            Action<> callback) {
    const std::string key = KeyOf(animator, clip.Name, callbackName);
    const bool hasEvent = std::ranges::any_of(
        clip.Events(), [&](const AnimationEvent& event) { return event.Time == time && event.StringParameter == key; });
    if (!hasEvent) clip.AddEvent({time, EVENT_FUNCTION, key});
    animator->GetSceneObject()->GetOrAddComponent<AnimatorEventsCatcher>()->RegisterCallbackOnClip(key, callback);
}

void RegisterCallbackOnClipTime(Animator* animator, const std::string& clipName, float time,
                                const std::string& callbackName, Action<> callback) {
    if (AnimationClip* clip = FindClip(animator, clipName))
        RegisterCallbackOnClip(animator, time, *clip, callbackName, std::move(callback));
}

void RegisterCallbackOnClipStart(Animator* animator, const std::string& clipName, const std::string& callbackName,
                                 Action<> callback) {
    RegisterCallbackOnClipTime(animator, clipName, 0, callbackName, std::move(callback));
}

void RegisterCallbackOnClipEnd(Animator* animator, const std::string& clipName, const std::string& callbackName,
                               Action<> callback) {
    if (AnimationClip* clip = FindClip(animator, clipName))
        RegisterCallbackOnClip(animator, clip->Length, *clip, callbackName, std::move(callback));
}

void UnRegisterCallbackOnClip(Animator* animator, const std::string& clipName, const std::string& callbackName) {
    if (auto* catcher = Require(animator).GetComponent<AnimatorEventsCatcher>())
        catcher->UnRegisterCallbackOnClip(KeyOf(animator, clipName, callbackName));
}

bool IsCurrentAnimationStateAndFinished(const Animator* animator, AnimatorId stateName) {
    const AnimatorStateInfo state = Require(animator).CurrentState();
    return state.IsName(stateName) && state.NormalizedTime >= 1;
}

void AnimatorEventsCatcher::Construct() {
    RequireComponent<Animator>()->ClipEvent(EVENT_FUNCTION) += Bind(this, &AnimatorEventsCatcher::AnimEvent);
}

void AnimatorEventsCatcher::AnimEvent(const std::string& key) { ValueOr(_eventsList, key)(); }

} // namespace QudaPlatform
