/*
 * Turns gestures into the scale, pivot and position of the picture's rect. Touches go from the
 * input field to the recognizer, whose events call the handlers here. A zoom first moves the pivot
 * under the fingers, so that the picture grows around them, and moves made by the fingers are
 * clamped to keep the frame covered. A scale of exactly one counts as rest, which decides what
 * pans, pinches and double taps do.
 */
#include "agents/image-player/ImagePlayerPresentation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ImagePlayerPresentation> TEMPLATE{"Presentations/ImagePlayer"};

/// Points to the inch, so that the picture follows the fingers.
constexpr float PAN_SENSITIVITY = 160;
constexpr float ZOOM_SENSITIVITY = 1.5f;
constexpr float ZOOM_ANIMATION_DURATION = 0.6f;

} // namespace

Ui::Node ImagePlayerPresentation::Template() {
    using namespace Kit;
    using Self = ImagePlayerPresentation;
    // clang-format off
    return Node().Screen().Children({
        Box("Input", Color::FromHex(0x141A26)).Stretch().With<GestureInputField>().Into(&Self::_gestureInputField),
        // A story picture fills the screen, as a film does, and is cropped to it rather than set in bars.
        Node("Frame").Aspect(1, AspectMode::EnvelopeParent).Into(&Self::_aspectRatioFitter).Children({
            RawPicture("StoryPicture").Stretch().Into(&Self::_image).Into(&Self::_imageRect),
        }),
        SafeArea().PassTouches().Children({
            Panel("Name", Colors::White, BorderRadius::Round).At(Align::Bottom, {0, 16}).Row({.Padding = {24, 8}}).Fit()
                .Into(&Self::_namePanel).Children({Label("Text").Into(&Self::_imageName)}),
        }),
    });
    // clang-format on
}

void ImagePlayerPresentation::OnCreate() {
    using Self = ImagePlayerPresentation;
    _gestureRecognizer = Make<GestureStateMachine>();
    _gestureInputField->TouchEvent += Bind(_gestureRecognizer, &GestureStateMachine::SetGestureInput);
    GestureEvents& events = _gestureRecognizer->Events;
    events.PanEvent += Bind(this, &Self::OnPan);
    events.PanEndedEvent += Bind(this, &Self::OnPanEnded);
    events.PinchEvent += Bind(this, &Self::OnPinch);
    events.PinchStartedEvent += Bind(this, &Self::OnPinchStarted);
    events.PinchEndedEvent += Bind(this, &Self::OnPinchEnded);
    events.DoubleTapEvent += Bind(this, &Self::OnDoubleTap);
}

void ImagePlayerPresentation::OnDisable() {
    // The zoom has to stop first, or it could overwrite the values just reset.
    _zoom.Kill();
    ResetImageParameters();
}

void ImagePlayerPresentation::Set(Texture* texture) {
    if (!texture) return;
    _image->SetTexture(texture);
    _aspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) / texture->Height());
}

void ImagePlayerPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    onComplete();
}

void ImagePlayerPresentation::Hide(Action<> onComplete) {
    GetSceneObject()->SetActive(false);
    onComplete();
}

// An exact comparison works after a pinch, because the clamp there gives exactly 1 at the bottom.
bool ImagePlayerPresentation::IsAtRest() const { return _imageRect->LocalScale() == Vector3::One; }

void ImagePlayerPresentation::OnDoubleTap(Vector2 position) {
    // A zoomed picture goes back to 1; only one at rest zooms in, and its pivot moves first so
    // that it grows around the tap.
    if (!IsAtRest()) return ZoomTo(1);
    SetPivotToPosition(position);
    ZoomTo(ZOOM_IN_LIMIT);
}

void ImagePlayerPresentation::ZoomTo(float zoomLevel) {
    _zoom.Kill();
    _zoom = GenerateZoomSequence(zoomLevel);
}

/// Back at the initial scale, the picture also comes back to the middle.
Sequence ImagePlayerPresentation::GenerateZoomSequence(float zoomLevel) {
    constexpr float DURATION = ZOOM_ANIMATION_DURATION;
    Sequence zoom =
        Sequence::Create(this).SetEase(Ease::InOutQuad).Append(Tweens::Scale(_imageRect, zoomLevel, DURATION));
    zoom.OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
    if (zoomLevel != 1) return zoom;
    // With a duration of 0.6 the pivot starts back at 0.54 and takes 0.06, so it ends together
    // with the scale.
    return zoom.Join(Tweens::AnchoredPosition(_imageRect, Vector2::Zero, DURATION))
        .Insert(0.9f * DURATION, Tweens::Pivot(_imageRect, Vector2::Half, 0.1f * DURATION));
}

void ImagePlayerPresentation::OnPinch(Vector2 position, float delta) {
    if (delta < 0 && IsAtRest()) return;
    _zoom.Kill();
    SetPivotToPosition(position);
    // From scale 1, a delta of 0.5 gives 1.75; from 3.5 it would give 4.25 and is held at 4.
    const float scale = Math::Clamp(_imageRect->LocalScale().x + ZOOM_SENSITIVITY * delta, 1.0f, ZOOM_IN_LIMIT);
    _imageRect->SetLocalScale(Vector3::One * scale);
    // The bounds depend on the scale, so a shrinking picture may have to be moved back over its
    // frame.
    MoveWithinFrame(_imageRect->LocalPosition());
    if (IsAtRest()) ResetImageParameters();
}

void ImagePlayerPresentation::OnPan(Vector2, Vector2 delta) {
    // Pans are ignored at rest and during a pinch, which moves the picture itself. A delta of 0.5
    // moves it by 80.
    if (!_pinching && !IsAtRest()) MoveWithinFrame(_imageRect->LocalPosition() + Vector3(delta * PAN_SENSITIVITY));
}

void ImagePlayerPresentation::OnPanEnded(Vector2 position) { SetPivotToPosition(position); }

void ImagePlayerPresentation::SetPivotToPosition(Vector2 screenPoint) {
    const Vector2 pivot =
        _imageRect->GetRect().PointToNormalized(_imageRect->ScreenToLocalPoint(screenPoint).value_or(Vector2::Zero));
    // Moving the pivot alone would make the picture jump. For a width of 400 at scale 2, going
    // from 0.5 to 0.75 shifts the position by 400 * 0.25 * 2 = 200, which cancels the jump. The
    // sum needs the old pivot, so it comes before SetPivot.
    const Vector2 shift = _imageRect->Size() * (pivot - _imageRect->Pivot()) * _imageRect->LocalScale().XY();
    const Vector3 position = _imageRect->LocalPosition() + Vector3(shift);
    _imageRect->SetPivot(pivot);
    MoveWithinFrame(position);
}

void ImagePlayerPresentation::MoveWithinFrame(Vector3 localPosition) {
    _imageRect->SetLocalPosition(GetClampedPosition(localPosition));
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
}

/// Where the picture still covers its frame; a picture smaller than the frame keeps to its lower bounds.
Vector3 ImagePlayerPresentation::GetClampedPosition(Vector3 localPosition) const {
    const Vector2 size = _imageRect->Size() * _imageRect->LocalScale().XY();
    const Vector2 halfFrame = _imageRect->ParentRect()->Size() / 2;
    // The bounds are for the pivot's place, counted from the middle of the frame. A scaled width
    // of 800 in a frame of 400, with the pivot at 0.5, gives -200 to 200; with equal widths both
    // are 0.
    const Vector2 lower = halfFrame - size * (Vector2::One - _imageRect->Pivot());
    const Vector2 upper = size * _imageRect->Pivot() - halfFrame;
    const auto clamp = [](float value, float low, float high) { return value < low ? low : Math::Min(value, high); };
    return {clamp(localPosition.x, lower.x, upper.x), clamp(localPosition.y, lower.y, upper.y), localPosition.z};
}

void ImagePlayerPresentation::ResetImageParameters() {
    _imageRect->SetPivot(Vector2::Half);
    _imageRect->SetLocalScale(Vector3::One);
    _imageRect->SetAnchoredPosition(Vector2::Zero);
    // If the view is disabled in the middle of a pinch, a flag left set would block later pans.
    _pinching = false;
}

} // namespace QudaPlatform
