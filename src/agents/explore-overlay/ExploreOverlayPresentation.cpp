/*
 * Builds the overlay's nodes and carries out the control's wishes on them. The template puts the
 * nodes into handles, OnCreate ties their input to the view's events, and drags are turned into
 * fractions of the bar on the way out. The drag handle is a child of the fill and sits at its
 * right end, so setting the progress moves both. One sequence fades the three canvas groups, and
 * each new fade replaces the last.
 */
#include "agents/explore-overlay/ExploreOverlayPresentation.h"

#include "agents/video-player/VideoPlayerParts.h"
#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

using Self = ExploreOverlayPresentation;

const Ui::ViewTemplate<Self> TEMPLATE{"Presentations/ExploreOverlay"};

} // namespace

Ui::Node ExploreOverlayPresentation::Template() {
    using namespace Kit;
    // The text shows until the first SetSpeedLabel.
    const ButtonOptions speed{.size = Types::Size::Small,
                              .style = Types::ColorStyle::Secondary,
                              .text = "1x",
                              .hasPadding = false,
                              .fitMinWidth = false};
    // clang-format off
    return Node().Screen().CatchTouches().Children({
        Box("Darkening", {0, 0, 0, 0.35f}).Stretch().Group().Into(&Self::_darkeningCanvasGroup),
        RoundButton("PlayPause", Types::Icon::MediaPlaySolid, Types::ColorStyle::Primary, Types::Size::Large).Group()
            .Into(&Self::_playPauseButton).Into(&Self::_playPauseCanvasGroup),
        SafeArea().Children({
            Node("BottomBar").Dock(Align::Bottom, 56).Group().Into(&Self::_bottomBarCanvasGroup).Children({
                ActionButton("Speed", speed).Width(72).At(Align::Left).Into(&Self::_speedButton),
                Node("ProgressBar").Anchors({0, 0.5f}, {1, 0.5f}, {104, 16, -5, -5})
                    .Into(&Self::_progressBarContainer).Children({
                        Box("Track", Colors::White.WithAlpha(0.6f), 5).Stretch(),
                        Box("Fill", Colors::Yellow400, 5).Stretch().Into(&Self::_progressBarFill).Children({
                            Node("Handle").Size(56).At(Align::Right).Pivot(Vector2::Half).CatchTouches()
                                .With<DragHandle>().Into(&Self::_progressDragHandle).Children({
                                    Card("Knob", Colors::White, BorderRadius::Round).Size(28),
                                }),
                        }),
                    }),
            }),
        }),
    });
    // clang-format on
}

void ExploreOverlayPresentation::OnCreate() {
    // The inner lambda keeps a reference to the event it is given, so only members may be passed;
    // a local event would dangle.
    const auto along = [this](Event<float>& event) {
        return Bind(this, [this, &event](Vector2 point) { event(NormalizedPosition(point)); });
    };
    _playPauseButton->OnClick += Bind(this, [this] { PlayPauseTapped(); });
    _speedButton->OnClick += Bind(this, [this] { SpeedButtonTapped(); });
    _progressDragHandle->OnBeginDragEvent += along(ProgressDragStarted);
    _progressDragHandle->OnDragEvent += along(ProgressDragged);
    _progressDragHandle->OnEndDragEvent += along(ProgressDragEnded);
}

void ExploreOverlayPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    for (CanvasGroup* group : {_darkeningCanvasGroup, _playPauseCanvasGroup, _bottomBarCanvasGroup}) group->SetAlpha(0);
    onComplete();
}

void ExploreOverlayPresentation::Hide(Action<> onComplete) {
    // A fade left running could go on changing the alpha of a hidden view.
    _fadeSequence.Kill();
    GetSceneObject()->SetActive(false);
    onComplete();
}

void ExploreOverlayPresentation::FadeControls(bool isVisible, float duration) {
    // Raycasts switch at once, before the fade: controls on their way out no longer catch a tap,
    // and it can count as a tap on the screen.
    _playPauseCanvasGroup->SetBlocksRaycasts(isVisible);
    _bottomBarCanvasGroup->SetBlocksRaycasts(isVisible);
    _fadeSequence.Kill();
    _fadeSequence = Sequence::Create(this);
    for (CanvasGroup* group : {_darkeningCanvasGroup, _playPauseCanvasGroup, _bottomBarCanvasGroup})
        _fadeSequence.Join(Tweens::Fade(group, isVisible ? 1 : 0, duration));
}

void ExploreOverlayPresentation::SetProgress(float normalizedProgress) {
    // At 0.25 the fill's right edge sits a quarter of the way along the container. The offset must
    // be zero as well, or the edge would stand away from its anchor.
    _progressBarFill->SetAnchorMax({normalizedProgress, 1});
    _progressBarFill->SetOffsetMax(Vector2::Zero);
}

void ExploreOverlayPresentation::SetProgressInteractable(bool interactable) {
    // This also hides the knob, which is the handle's child.
    _progressDragHandle->GetSceneObject()->SetActive(interactable);
}

float ExploreOverlayPresentation::NormalizedPosition(Vector2 screenPoint) const {
    // A screen point with no local counterpart falls back to the container's local origin.
    const Vector2 point = _progressBarContainer->ScreenToLocalPoint(screenPoint).value_or(Vector2::Zero);
    return _progressBarContainer->GetRect().PointToNormalized(point).x;
}

} // namespace QudaPlatform
