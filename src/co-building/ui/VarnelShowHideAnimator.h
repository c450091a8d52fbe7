#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Plays a launcher screen's entrance and its exit, two sequences that the screen builds, each forward only.
class VarnelShowHideAnimator final : public Component {
public:
    static constexpr float DEFAULT_DURATION = -1;

    /// Each one second long, paused, and not killed on completion. A completed one stays so until it is replaced.
    Sequence HideSequence;
    Sequence ShowSequence;

    /// A negative duration is half a second, and 0 jumps to the end without the sequence's own callbacks.
    void AnimateShow(Action<> onComplete, float duration = DEFAULT_DURATION);
    void AnimateHide(Action<> onComplete, float duration = DEFAULT_DURATION);

    /// From the start of a show until a hide starts; never without a show sequence.
    bool IsShowing() const { return ShowSequence && _isShowing; }
    /// Once the hide sequence has completed, animated or not.
    bool IsHidden() const { return HideSequence && HideSequence.IsComplete(); }

protected:
    void OnDestroy() override;

private:
    static void Play(const Sequence& sequence, Action<> onComplete, float duration);

    bool _isShowing = false;
};

} // namespace QudaPlatform::CoBuilding
