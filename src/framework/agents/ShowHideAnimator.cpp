#include "framework/agents/ShowHideAnimator.h"

namespace QudaPlatform {

bool ShowHideAnimator::IsShowing() const { return HideSequence.IsPlaying() || HideSequence.Position() == 0; }
bool ShowHideAnimator::IsHidden() const { return HideSequence.IsComplete(); }

void ShowHideAnimator::AnimateHide(Action<> onComplete, float duration) {
    if (duration < 0) duration = HideDuration;
    if (!HideSequence.IsActive()) return onComplete();
    if (duration == 0) {
        Jump(true);
        return onComplete();
    }
    HideSequence.SetTimeScale(1 / duration);
    if (HideSequence.IsComplete()) return onComplete();
    HideSequence.OnComplete(std::move(onComplete)).PlayForward();
}

void ShowHideAnimator::AnimateShow(Action<> onComplete, float duration) {
    if (duration < 0) duration = HideDuration;
    if (!HideSequence.IsActive()) return onComplete();
    if (duration == 0) {
        Jump(false);
        return onComplete();
    }
    HideSequence.SetTimeScale(1 / duration);
    if (HideSequence.Position() == 0) {
        // A hide that has not moved yet has no way back to play, so nothing would report its end.
        HideSequence.Pause();
        return onComplete();
    }
    HideSequence.OnRewind(std::move(onComplete)).PlayBackwards();
}

/// By way of the other end, so that every tween writes its value even when the sequence is already there.
void ShowHideAnimator::Jump(bool toHidden) {
    HideSequence.OnRewind(nullptr).OnComplete(nullptr);
    if (toHidden) HideSequence.Rewind(false);
    HideSequence.Complete();
    if (!toHidden) HideSequence.Rewind();
}

void ShowHideAnimator::OnDestroy() { std::exchange(HideSequence, nullptr).Kill(); }

} // namespace QudaPlatform
