/*
 * Places a full figure by one of its points, and slides and fades it in or out. Configure stores
 * the size and the points, ApplyAnchorOffset turns them into the rectangle of the child picture,
 * and Show and Hide give their end positions to Animate, which moves this object's own anchors
 * within its parent. _isTweening keeps layout changes from placing the picture again during a
 * move. Until Configure has stored a size, ApplyAnchorOffset leaves the picture alone.
 */
#include "co-building/avatars/AvatarFullImage.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"

namespace QudaPlatform::CoBuilding {

Ui::Node AvatarFullImage::Template(std::string name) {
    using namespace Ui;
    using Self = AvatarFullImage;
    // The object has no size of its own, so its centre, to which the picture is anchored, is
    // simply a point.
    return Node(std::move(name))
        .Size(0)
        .With<Self>()
        .PassTouches()
        .Children({
            Picture("Figure").With<AspectRatioFitter>().Into(&Self::_image).Into(&Self::_ratioFitter),
        });
}

// A figure that was hidden before its first activation, as a celebration hides its figures, stays hidden.
void AvatarFullImage::OnCreate() {
    if (_image && !_isAnimated) _image->SetColor(Color::White);
}

void AvatarFullImage::CopyFrom(const Component& original, const CopyMap& map) {
    const auto& source = static_cast<const AvatarFullImage&>(original);
    // The map turns the source's child into the matching child of the copy. A plain assignment
    // would leave the copy drawing on the original's picture.
    _image = map(source._image);
    _ratioFitter = map(source._ratioFitter);
}

void AvatarFullImage::OnRectChanged() {
    // Animate has already placed the picture, and its offset depends on the figure and not on the
    // parent's size, so the rectangle changes of a running move need no new placing.
    if (!_isTweening) ApplyAnchorOffset();
}

// Without a sprite the size is zero. With one, a sprite 400 pixels high whose PixelsPerUnit is
// twice the reference value becomes 200 units high, the scale in which the head and feet points
// are given.
void AvatarFullImage::Configure(const AvatarConfig& config) {
    AvatarIndex = config.avatarIndex;
    if (_image) _image->SetSprite(config.sprite);
    // The figure's points are in interface units, so its size is taken in them too.
    const Vector2 size =
        config.sprite ? config.sprite->Rect.Size() * Canvas::REFERENCE_PIXELS_PER_UNIT / config.sprite->PixelsPerUnit
                      : Vector2{};
    // Stays 1 when the height is zero, which avoids a division by zero and still gives the fitter
    // a valid ratio.
    float ratio = 1;
    if (size.y == 0)
        Log::Warning("Sprite height is zero, cannot set aspect ratio.");
    else
        ratio = size.x / size.y;
    if (_ratioFitter) _ratioFitter->SetAspectRatio(ratio);
    _headAnchorPoint = config.headAnchorPoint;
    _feetAnchorPoint = config.feetAnchorPoint;
    _anchorMode = config.anchorMode;
    _spriteSize = size;
    ApplyAnchorOffset();
}

void AvatarFullImage::SetAnchorMode(AnchorMode mode) {
    _anchorMode = mode;
    ApplyAnchorOffset();
}

// The figure's rectangle hangs from its top centre, so the offset puts the chosen point on this object's place.
void AvatarFullImage::ApplyAnchorOffset() {
    if (_spriteSize.SqrMagnitude() < 1e-10f || !_image || !_image->GetSprite()) return;
    RectTransform* rect = _image->GetRectTransform();
    const Vector2 size = _spriteSize;
    Vector2 offset;
    switch (_anchorMode) {
    // For a figure of 200 by 400 with its head at (90, 350) the offset is (10, 50): the top edge
    // lies 50 above the place and the centre 10 to its right, which brings the head exactly onto
    // it.
    case AnchorMode::AnchorToHead: offset = {size.x / 2 - _headAnchorPoint.x, size.y - _headAnchorPoint.y}; break;
    case AnchorMode::AnchorToFeet: offset = {size.x / 2 - _feetAnchorPoint.x, -_feetAnchorPoint.y}; break;
    case AnchorMode::None: break;
    }
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
}

void AvatarFullImage::Animate(Vector2 from, Vector2 to, float fromAlpha, float toAlpha, Ease ease, float duration,
                              Action<> onComplete) {
    _sequence.Kill();
    RectTransform* rect = GetRectTransform();
    if (_image) _image->SetColor({1, 1, 1, fromAlpha});
    // Never cleared again. If Hide with a duration of 0 runs before OnCreate, this flag stops
    // OnCreate from painting the figure opaque white.
    _isAnimated = true;
    rect->SetAnchors(from, from);
    ApplyAnchorOffset();
    _isTweening = true;
    // The flag drops before the callback runs, so a callback that starts the next move does not
    // have its new _isTweening wiped out afterwards.
    const auto finish = [this, onComplete = std::move(onComplete)] {
        _isTweening = false;
        if (onComplete) onComplete();
    };
    // No sequence is made here, and onComplete runs before Animate returns. Callers must be ready
    // for that.
    if (duration <= 0) {
        rect->SetAnchors(to, to);
        if (_image) _image->SetColor({1, 1, 1, toAlpha});
        return finish();
    }
    _sequence = Sequence::Create(this)
                    .Append(Tweens::AnchorMin(rect, to, duration))
                    .Join(Tweens::AnchorMax(rect, to, duration))
                    .SetEase(ease);
    if (_image) _sequence.Join(Tweens::Fade(_image.Get(), toAlpha, duration));
    _sequence.OnComplete(Bind(this, finish));
}

void AvatarFullImage::Show(Action<> onComplete, float duration) {
    // Rises from the bottom edge of the parent to its top edge. OutBack runs a little past the end
    // and settles back.
    Animate({0.5f, 0}, {0.5f, 1}, 0, 1, Ease::OutBack, duration, std::move(onComplete));
}

void AvatarFullImage::Hide(Action<> onComplete, float duration) {
    Animate({0.5f, 1}, {0.5f, 0}, 1, 0, Ease::InBack, duration, std::move(onComplete));
}

} // namespace QudaPlatform::CoBuilding
