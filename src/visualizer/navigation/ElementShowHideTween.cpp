/*
 * Fades an element in while it rises into place, and fades it out where it stands. Both methods do
 * nothing if the wanted state is already set, and it starts as visible, so the first Show takes
 * effect only after a Hide.
 */
#include "visualizer/navigation/ElementShowHideTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"

namespace QudaPlatform {

void ElementShowHideTween::Show(bool immediate) {
    if (std::exchange(_isVisible, true)) return;
    _currentTween.Kill();
    auto* group = RequireComponent<CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(true);

    RectTransform* rect = GetRectTransform();
    // Brings position and height up to date before they are read below.
    if (RectTransform* parent = rect->ParentRect()) Layout::RebuildImmediate(parent);
    if (!_startPosition) _startPosition = rect->AnchoredPosition();
    // Starts one height lower. The curve overshoots to 1.12 before it settles.
    rect->SetAnchoredPosition(rect->AnchoredPosition() - Vector2(0, rect->Height()));

    _currentTween = Sequence::Create(this)
                        .Append(Tweens::Fade(group, 1, ShowFadeDuration))
                        .Join(Tweens::AnchoredPositionY(rect, _startPosition->y, ShowJumpDuration).SetEase(ShowCurve));
    if (immediate) _currentTween.Complete();
}

void ElementShowHideTween::Hide(bool immediate) {
    if (!std::exchange(_isVisible, false)) return;
    auto* group = RequireComponent<CanvasGroup>();
    // A Hide during a running tween fades from the alpha reached so far, without a jump to 1.
    if (IsAnimating())
        _currentTween.Kill();
    else
        group->SetAlpha(1);
    group->SetInteractable(false);

    _currentTween = Tweens::Fade(group, 0, HideDuration);
    if (immediate) _currentTween.Complete();
}

} // namespace QudaPlatform
