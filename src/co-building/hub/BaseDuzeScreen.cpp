/*
 * Slides the corner panels of a hub screen out to the sides and back. `Animator` makes the
 * animator on first use and gives it one hide sequence, which then serves every show and hide.
 * Showing switches the object on before the slide; hiding switches it off afterwards, while
 * `OnShowHideControlEvent` moves the panels and leaves the object on.
 */
#include "co-building/hub/BaseDuzeScreen.h"

#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "framework/agents/ShowHideAnimator.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float SEQUENCE_LENGTH = 1;

} // namespace

ShowHideAnimator& BaseDuzeScreenPresentation::Animator() {
    if (!_showHideAnimatorVar) {
        _showHideAnimatorVar = GetSceneObject()->GetOrAddComponent<ShowHideAnimator>();
        _showHideAnimatorVar->HideSequence = GenerateHideSequence();
    }
    return *_showHideAnimatorVar;
}

Sequence BaseDuzeScreenPresentation::GenerateHideSequence() {
    RectTransform* root = GetRectTransform();
    // A root without a width yet falls back to the screen's. A root 1200 wide sends the left
    // panels to -600 and the right ones to 600.
    const float width = root && root->Width() > 0 ? root->Width() : float(Engine::Screen::Width());
    const float half = width / 2;
    Sequence sequence = Sequence::Create(this).SetAutoKill(false);
    const std::pair<RectTransform*, float> moves[] = {
        {_topLeftPanel, -half}, {_bottomLeftPanel, -half}, {_topRightPanel, half}, {_bottomRightPanel, half}};
    for (const auto& [panel, x] : moves)
        if (panel) sequence.Join(Tweens::AnchoredPositionX(panel, x, SEQUENCE_LENGTH));
    return sequence.SetEase(Ease::InOutQuad).Pause();
}

void BaseDuzeScreenPresentation::OnShowHideControlEvent(bool show) {
    if (!IsActive()) return;
    if (show)
        Animator().AnimateShow([] {});
    else
        Animator().AnimateHide([] {});
}

void BaseDuzeScreenPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    Animator().AnimateShow([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void BaseDuzeScreenPresentation::Hide(Action<> onComplete) {
    Animator().AnimateHide(Bind(this, [this, onComplete = std::move(onComplete)] {
        // Switched off before the callback runs, so a caller that asks `IsActive` there gets
        // false.
        GetSceneObject()->SetActive(false);
        if (onComplete) onComplete();
    }));
}

void BaseDuzeScreenPresentation::ShowImmediate() {
    GetSceneObject()->SetActive(true);
    Animator().AnimateShow([] {}, 0);
}

void BaseDuzeScreenPresentation::HideImmediate() {
    Animator().AnimateHide([] {}, 0);
    GetSceneObject()->SetActive(false);
}

bool BaseDuzeScreenPresentation::IsShowing() const {
    return _showHideAnimatorVar ? _showHideAnimatorVar->IsShowing() : IsActive();
}

void BaseDuzeScreenPresentation::InternalOnDestroy() {
    if (!_showHideAnimatorVar) return;
    // The sequence does not kill itself on completion, so it is killed here, taken out of the
    // animator first.
    std::exchange(_showHideAnimatorVar->HideSequence, nullptr).Kill();
    _showHideAnimatorVar->Destroy();
}

} // namespace QudaPlatform::CoBuilding
