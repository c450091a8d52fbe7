#pragma once

#include <map>
#include <string>

#include "engine/animation/Animator.h"

namespace QudaPlatform {

using namespace Engine;

/// Sets a trigger, and takes it back if no transition has used it after two frames.
void PulseTrigger(Animator* animator, AnimatorId trigger);

/// These have a clip call back when it passes a time. Of the callbacks of one name on one clip, the first wins.
void RegisterCallbackOnClip(Animator* animator, float time, AnimationClip& clip, const std::string& callbackName,
                            Action<> callback);
void RegisterCallbackOnClipTime(Animator* animator, const std::string& clipName, float time,
                                const std::string& callbackName, Action<> callback);
void RegisterCallbackOnClipStart(Animator* animator, const std::string& clipName, const std::string& callbackName,
                                 Action<> callback);
void RegisterCallbackOnClipEnd(Animator* animator, const std::string& clipName, const std::string& callbackName,
                               Action<> callback);
void UnRegisterCallbackOnClip(Animator* animator, const std::string& clipName, const std::string& callbackName);

bool IsCurrentAnimationStateAndFinished(const Animator* animator, AnimatorId stateName);

/// Runs the callbacks that the clips of the animator beside it name.
class AnimatorEventsCatcher final : public Component {
public:
    void RegisterCallbackOnClip(const std::string& key, Action<> callback) { _eventsList.emplace(key, callback); }
    void UnRegisterCallbackOnClip(const std::string& key) { _eventsList.erase(key); }
    void AnimEvent(const std::string& key);

private:
    void Construct() override;

    std::map<std::string, Action<>> _eventsList;
};

} // namespace QudaPlatform
