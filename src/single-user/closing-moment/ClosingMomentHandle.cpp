/*
 * Moves and fades a round button inside a strip docked to the right: it can fly in from below,
 * move home, flash, or fade in and out. Positions are relative to the middle of the strip, so zero
 * is home. The movements share one helper that keeps the refresh rate high and reports the end.
 * Only the fade remembers its sequence, so that a later one can replace it.
 */
#include "single-user/closing-moment/ClosingMomentHandle.h"

#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

float HandleSize() { return Kit::ByDevice(56, 72); }

} // namespace

Ui::Node ClosingMomentHandle::Template() {
    using namespace Kit;
    using Self = ClosingMomentHandle;
    return Node("RightSection")
        .Dock(Align::Right, HandleSize())
        .With<Self>()
        .Children({
            // At home in the middle of its place, where `Enable` keeps it across and its rise ends.
            RoundButton("ModelMenuHandle", Types::Icon::ModalMenuHappy, Types::ColorStyle::Primary, Types::Size::Medium)
                .At(Align::Center)
                .Group()
                .Inactive()
                .Into(&Self::Button)
                .Into(&Self::_group),
        });
}

// Needs an IRefreshable among the parents, as each update calls it.
Sequence ClosingMomentHandle::Animation(Action<> onComplete) {
    const Handle<IRefreshable> view = GetComponentInParent<IRefreshable>(true);
    return Sequence::Create(this)
        .OnUpdate([view] { view->TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); })
        .OnComplete(std::move(onComplete));
}

RectTransform* ClosingMomentHandle::Enable() {
    RectTransform* rect = RectOf(Button);
    _group->SetAlpha(1);
    // In a strip 800 high with a handle of 56 this gives 56 - 400 = -344, which puts the handle's
    // centre 56 above the lower edge.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, HandleSize() - RectOf(this)->Height() / 2});
    rect->SetSizeDelta(Vector2::One * HandleSize());
    Button->GetSceneObject()->SetActive(true);
    return rect;
}

void ClosingMomentHandle::EnableAndAnimateIn() {
    if (IsActive()) return;
    // Called for the opacity and size; FlyIn then replaces the position.
    Enable();
    FlyIn(true, false, {});
}

void ClosingMomentHandle::FlyIn(bool visibility, bool immediate, Action<> onComplete) {
    // With no duration the legs still run as a sequence, so onComplete is reached the same way.
    const float leg = immediate ? 0 : 0.5f;
    const float below = -4 * HandleSize();
    RectTransform* rect = RectOf(Button);
    Button->GetSceneObject()->SetActive(visibility);
    // A handle of 56 starts at (112, -224), slides across to (0, -224) and then rises to (0, 0).
    rect->SetAnchoredPosition({2 * HandleSize(), below});
    Animation(std::move(onComplete))
        .Append(Tweens::AnchoredPosition(rect, {0, below}, leg).SetEase(Ease::OutBack))
        .Append(Tweens::AnchoredPosition(rect, Vector2::Zero, leg).SetEase(Ease::OutBack));
}

void ClosingMomentHandle::MoveHome(bool visibility, bool immediate, Action<> onComplete) {
    Button->GetSceneObject()->SetActive(visibility);
    // Sets no starting point, so the handle travels from wherever it is, such as the place Enable
    // gave it.
    Animation(std::move(onComplete))
        .Append(Tweens::AnchoredPosition(RectOf(Button), Vector2::Zero, immediate ? 0 : 0.5f).SetEase(Ease::OutBack));
}

void ClosingMomentHandle::Flash(float duration, Action<> onComplete) {
    const std::vector<Image*> images = Button->GetComponentsInChildren<Image>();
    if (images.empty()) return onComplete();
    // Only the last image found is faded; the rest of the button stays as it is.
    auto* group = images.back()->GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    // A duration of 2 gives beats of 0.5: down to half, hold, back to full, hold.
    const float beat = duration / 4;
    Animation(std::move(onComplete))
        .Append(Tweens::Fade(group, 0.5f, beat))
        .AppendInterval(beat)
        .Append(Tweens::Fade(group, 1, beat))
        .AppendInterval(beat);
}

void ClosingMomentHandle::Fade(bool visibility, bool immediate, Action<> onComplete) {
    const float target = visibility ? 1 : 0;
    // Both ways of fading end here. The button is switched off only now, since an inactive one
    // could not be seen fading out.
    const Action<> finish = Bind(this, [=, this] {
        _group->SetAlpha(target);
        Button->GetSceneObject()->SetActive(visibility);
        onComplete();
    });
    const bool isSettled = IsActive() == visibility && std::abs(_group->Alpha() - target) < 0.001f;
    // A running fade is judged by its direction, a resting handle by its state. A call that asks
    // for nothing new returns without running its onComplete.
    if (!immediate && (_visibilitySequence.IsActive() ? _isFadingIn == visibility : isSettled)) return;
    // An earlier fade the other way would otherwise have the last word.
    _visibilitySequence.Kill();
    if (immediate) return finish();
    Button->GetSceneObject()->SetActive(true);
    _isFadingIn = visibility;
    // Starts at the opposite end, 0 for a fade in and 1 for a fade out, whatever the opacity was.
    _visibilitySequence = Animation(finish).Append(Tweens::Fade(_group, target, 0.3f).From(1 - target));
}

} // namespace QudaPlatform
