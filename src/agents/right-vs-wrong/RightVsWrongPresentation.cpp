/*
 * Lays out two framed pictures on a card and plays one tween sequence over them. `Template` fills
 * the handles through `Frame`, `Show` loads the textures, and `BuildSequence` resets the start
 * pose before it queues the tweens. `_sequence` is shared between showing and hiding: its
 * completion frees the frame rate hold and calls back, and hiding completes it early.
 */
#include "agents/right-vs-wrong/RightVsWrongPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "engine/math/Curve.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<RightVsWrongPresentation> TEMPLATE{"Presentations/NaturalScale/RightVsWrong"};

constexpr float EYE_TWEEN_DURATION = 0.3f;
constexpr float EYE_TWEEN_DELAY = 0.1f;
constexpr float FADE_IN_DURATION = 0.3f;
constexpr float DELAY_BETWEEN_WRONG_AND_RIGHT = 0.7f;
constexpr float WRONG_MOVE_DURATION = 0.4f;
constexpr float BOUNCE_SCALE = 1.04f;
constexpr float BOUNCE_DURATION = 0.5f;

} // namespace

// The member pointer says which view's handles are filled, so both pictures share one layout. The
// row places the outer slot, while the panel stretched inside it is free to be moved and scaled by
// the tweens.
Ui::Node RightVsWrongPresentation::Frame(RightVsWrongView RightVsWrongPresentation::* view, bool isRight) {
    using namespace Kit;
    using View = RightVsWrongView;
    // clang-format off
    return Node("Slot").Size(ByDevice(220, 300), ByDevice(160, 250)).Children({
        Panel(isRight ? "Right" : "Wrong", isRight ? Colors::Green800 : Colors::Red700, BorderRadius::Lg).Stretch()
            .Group().Into(view, &View::CanvasGroup).Into(view, &View::RectTransform).Children({
                Box("Window", Colors::White, 20).Stretch(4).Clip(20).Children({
                    RawPicture("Picture").Aspect(1, AspectMode::EnvelopeParent).Into(view, &View::Image),
                }),
                VerdictMark("Mark", isRight, 44).At(Align::Bottom, {0, -22}),
            }),
    });
    // clang-format on
}

Ui::Node RightVsWrongPresentation::Template() {
    using namespace Kit;
    using Self = RightVsWrongPresentation;
    // clang-format off
    return Node().Screen().Children({
        // Off centre, to stand clear of the open parts panel.
        Card("Comparison").Offset({ByDevice(80, 100), 16}).Row({.Spacing = 20, .Padding = {20, 36}}).Fit()
            .Into(&Self::_content).Children({
            Frame(&Self::_wrongView, false),
            Frame(&Self::_rightView, true),
            Card("Eye", Colors::Blue900, BorderRadius::Round).IgnoreLayout().Size(56).At(Align::Top).Pivot(Vector2::Half)
                .Group().Into(&Self::_eye).Children({Picture("Glyph", Sprites::Icon("visibility")).Size(36)}),
        }),
    });
    // clang-format on
}

void RightVsWrongPresentation::Show(Texture* right, Texture* wrong, bool immediate, Action<> onComplete) {
    _fullRate.emplace(*this, HighRefreshRateType::TwoDimensional);
    GetSceneObject()->SetActive(true);
    // The layout has to be settled before `BuildSequence` reads the card's position.
    Layout::RebuildImmediate(_content);
    ShowFitted(*_rightView.Image, right);
    ShowFitted(*_wrongView.Image, wrong);

    BuildSequence();
    _sequence.OnComplete(Bind(this, [this, onComplete] {
        _fullRate.reset();
        onComplete();
    }));
    // Completing comes after the callback is attached, so an immediate show still releases the
    // hold and reports.
    if (immediate) _sequence.Complete();
}

void RightVsWrongPresentation::BuildSequence() {
    _sequence.Kill();
    _rightView.CanvasGroup->SetAlpha(0);
    _rightView.RectTransform->SetLocalScale(Vector3::One);
    _wrongView.CanvasGroup->SetAlpha(0);
    // The wrong picture starts over the card's own position; the later tween to x = 0 brings it
    // back to its slot.
    _wrongView.RectTransform->SetPosition(_content->Position());
    _eye->GetTransform()->SetLocalScale(Vector3::One / 2);
    _eye->SetAlpha(0);

    // The curve overshoots: with a target of 1.04, the scale reaches 1 + 0.04 * 3 = 1.12 at 35% of
    // the time, dips to 1.016 at 70% and ends at 1.04. That is why the scale is reset to one for
    // each run.
    const Curve bounce = Curve::Smooth({{0, 0}, {0.35f, 3}, {0.7f, 0.4f}, {1, 1}});
    // The eye is done at 0.4 s, the wrong picture has faded in at 0.7 s, waits until 1.4 s and
    // arrives at 1.8 s; the right one is visible at 2.1 s and settles at 2.6 s.
    _sequence =
        Sequence::Create(this)
            .Insert(0, Tweens::Fade(_eye, 1, EYE_TWEEN_DURATION))
            .Insert(EYE_TWEEN_DELAY, Tweens::Scale(_eye->GetTransform(), 1, EYE_TWEEN_DURATION).SetEase(Ease::OutBack))
            .Append(Tweens::Fade(_wrongView.CanvasGroup, 1, FADE_IN_DURATION))
            .AppendInterval(DELAY_BETWEEN_WRONG_AND_RIGHT)
            .Append(Tweens::AnchoredPositionX(_wrongView.RectTransform, 0, WRONG_MOVE_DURATION))
            .Append(Tweens::Fade(_rightView.CanvasGroup, 1, FADE_IN_DURATION))
            .Append(Tweens::Scale(_rightView.RectTransform, BOUNCE_SCALE, BOUNCE_DURATION).SetEase(bounce));
}

void RightVsWrongPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    onComplete();
}

void RightVsWrongPresentation::HideImmediate() {
    // Completing a running sequence lets a pending `Show` callback run before the object goes
    // inactive.
    if (_sequence.IsPlaying()) _sequence.Complete();
    GetSceneObject()->SetActive(false);
}

void RightVsWrongPresentation::DisposeDynamicContent() {
    _rightView.Image->SetTexture(Texture2D::White());
    _wrongView.Image->SetTexture(Texture2D::White());
}

} // namespace QudaPlatform
