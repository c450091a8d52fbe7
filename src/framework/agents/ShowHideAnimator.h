#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace QudaPlatform {

using namespace Engine;

/// Plays one sequence forward to hide the view beside it, and backward to show it.
class ShowHideAnimator : public Component {
public:
    static constexpr float DEFAULT_DURATION = -1;

    /// One second from shown to hidden: paused, and not killed on completion. The view builds it.
    Sequence HideSequence;
    float HideDuration = 0.5f;

    /// Between the ends, a view is showing while the sequence plays, and neither while that is paused.
    bool IsShowing() const;
    bool IsHidden() const;

    /// A duration of 0 jumps. The callback replaces that of an earlier call in the same direction.
    void AnimateHide(Action<> onComplete, float duration = DEFAULT_DURATION);
    void AnimateShow(Action<> onComplete, float duration = DEFAULT_DURATION);

protected:
    void OnDestroy() override;

private:
    void Jump(bool toHidden);
};

using IShowHideAnimator = ShowHideAnimator;

} // namespace QudaPlatform
