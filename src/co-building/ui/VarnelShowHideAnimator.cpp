/*
 * Plays a screen's show or hide sequence and reports its end through a callback. Both calls set
 * the showing flag first, so even a callback that runs at once sees the new state.
 */
#include "co-building/ui/VarnelShowHideAnimator.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float STANDARD_DURATION = 0.5f;

void Call(const Action<>& callback) {
    if (callback) callback();
}

} // namespace

void VarnelShowHideAnimator::AnimateShow(Action<> onComplete, float duration) {
    _isShowing = true;
    Play(ShowSequence, std::move(onComplete), duration);
}

void VarnelShowHideAnimator::AnimateHide(Action<> onComplete, float duration) {
    _isShowing = false;
    Play(HideSequence, std::move(onComplete), duration);
}

void VarnelShowHideAnimator::Play(const Sequence& sequence, Action<> onComplete, float duration) {
    if (duration < 0) duration = STANDARD_DURATION;
    // With no sequence to wait for, the callback runs at once, so the caller's flow goes on.
    if (!sequence) return Call(onComplete);
    if (duration == 0) {
        // The screen stays at the end it jumped to: a hidden screen must not come back by rewinding.
        sequence.OnRewind(nullptr).OnComplete(nullptr);
        sequence.Complete();
        return Call(onComplete);
    }
    // This relies on sequences one second long: a duration of 0.5 gives a time scale of 2.
    sequence.SetTimeScale(1 / duration);
    if (sequence.IsComplete()) return Call(onComplete);
    sequence.OnComplete(std::move(onComplete)).Play();
}

void VarnelShowHideAnimator::OnDestroy() {
    for (Sequence* sequence : {&HideSequence, &ShowSequence}) std::exchange(*sequence, nullptr).Kill();
}

} // namespace QudaPlatform::CoBuilding
