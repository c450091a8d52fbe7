/*
 * Plays decorations for an avatar: a brush that paints a mask to uncover art, a pulse in size, and
 * stars that twinkle in a loop. BuildFlourish joins the brush and the stars under a
 * FlourishController, which forwards intro calls to one and loop calls to the other. The brush
 * paints into colour values held in memory; Upload turns them into bytes, copies them into a
 * texture and blits that into the render texture that the image shows. Painting needs the buffers
 * from Initialize, so Play calls it first.
 */
#include "co-building/avatars/FlourishEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/async/Time.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/ViewBuilder.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float STAR_SIZE = 50;

/// The built-in path: from thin strokes at the left edge to broad ones over the whole mask, in one second.
constexpr BrushKeyframe DEFAULT_PATH[] = {
    {{0.0296f, 0.2713f}, 0.05f, Color::White, 0},      {{0.0461f, 0.5518f}, 0.1f, Color::White, 0.067f},
    {{0.2303f, 0.1372f}, 0.15f, Color::White, 0.133f}, {{0.2763f, 0.1494f}, 0.15f, Color::White, 0.2f},
    {{0.102f, 0.6768f}, 0.15f, Color::White, 0.267f},  {{0.5461f, 0.064f}, 0.2f, Color::White, 0.333f},
    {{0.5921f, 0.0762f}, 0.2f, Color::White, 0.4f},    {{0.2138f, 0.8293f}, 0.2f, Color::White, 0.467f},
    {{0.7829f, 0.1037f}, 0.2f, Color::White, 0.533f},  {{0.9079f, 0.1799f}, 0.2f, Color::White, 0.6f},
    {{0.3092f, 0.8384f}, 0.2f, Color::White, 0.667f},  {{0.8947f, 0.3079f}, 0.2f, Color::White, 0.733f},
    {{0.4507f, 0.689f}, 0.2f, Color::White, 0.8f},     {{0.8618f, 0.5701f}, 0.2f, Color::White, 0.867f},
    {{0.9046f, 0.5915f}, 0.2f, Color::White, 0.933f},  {{0.5099f, 0.9421f}, 0.2f, Color::White, 1},
};

// The sort is stable, so keyframes with equal times keep the order in which they were given.
void SortByTime(std::vector<BrushKeyframe>& keyframes) {
    std::ranges::stable_sort(keyframes, {}, &BrushKeyframe::timeStamp);
}

// In the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

Ref<Sprite> PaintFlourishArt() {
    return Sprites::Shared("AvatarFlourishArt", [] {
        SpriteBuilder builder(256, 256, 2);
        const Vector2 centre{128, 128};
        // The sunburst's middle is left clear, so that the figure stands on the screen's own colours.
        builder.Fill(Shape::Star(centre, 16, 126, 84) - Shape::Circle(centre, 70), Colors::Yellow100.WithAlpha(0.85f));
        for (int dot = 0; dot < 12; ++dot) {
            const float angle = static_cast<float>(dot) * 30 * std::numbers::pi_v<float> / 180;
            // The dots stand 30° apart. Centred 108 from the middle with a radius of 7, they span
            // 101 to 115, outside the clear circle of 70 and inside the picture's half-width of
            // 128.
            builder.Fill(Shape::Circle(centre + Vector2{std::cos(angle), std::sin(angle)} * 108, 7), Color::White);
        }
        return builder;
    });
}

Ref<Sprite> PaintStar() {
    return Sprites::Shared("FlourishStar", [] {
        return std::move(SpriteBuilder(50, 50, 2).Fill(Shape::Star({25, 25}, 4, 12, 4), Color::White));
    });
}

/// A theme's flourish: a sunburst that a brush paints in when the chooser shows, then stars that twinkle round it.
void BuildFlourish(SceneObject& root) {
    using namespace Ui;
    // clang-format off
    Node("Flourish").Size(130).With<FlourishController, MaskRevealAnimator>().Children({
        RawPicture("Reveal").Stretch().PassTouches()
            .With([](MaskRevealMaterial& material) { material.SetArt(PaintFlourishArt()); })
            .Into(&MaskRevealAnimator::_targetRawImage),
        Node("Stars").Stretch(-10).With([](FlourishStarAnimation& stars) { stars._starSprites = {PaintStar()}; })
            .Into(&FlourishStarAnimation::_containerRect).Into(&FlourishController::_loopEffect),
    }).Do([](SceneObject& object) {
        // Both components sit on this object, so they are joined once it has been built. With
        // _playOnStart off, the reveal waits for the controller's intro call instead of starting
        // on its first frame.
        auto* reveal = object.GetComponent<MaskRevealAnimator>();
        reveal->_playOnStart = false;
        object.GetComponent<FlourishController>()->_introEffect = reveal;
    }).ApplyTo(root);
    // clang-format on
}

const RegisteredTemplate FLOURISH{"AvatarData/Flourish", BuildFlourish};

} // namespace

// ---- Controller ----

void FlourishController::OnFirstFrame() { GetTransform()->SetLocalScale(Vector3::One * Scale()); }

float FlourishController::Scale() const { return DisplayUtility::IsTablet() ? TabletScale : PhoneScale; }

// Does nothing unless the loop effect is a star animation with a container. Call it before the
// stars first play, because BuildPool scatters them once, from the size it finds then.
void FlourishController::KeepStarsWithin(Vector2 room) {
    auto* stars = dynamic_cast<FlourishStarAnimation*>(_loopEffect.Get());
    if (!stars || !stars->_containerRect) return;
    stars->_containerRect->SetAnchorsAndPivot({0.5f, 0.5f});
    stars->_containerRect->SetAnchoredPosition(Vector2::Zero);
    // The container lies under the scaled root, so the room is divided by that scale: 200 units at
    // a scale of 0.8 need a size of 250, which is drawn as 200.
    stars->_containerRect->SetSizeDelta(room / Scale());
}

void FlourishController::PlayIntroEffect(Action<> onComplete) {
    // Without an intro the completion is reported at once, so that a caller waiting for it can go
    // on.
    if (!_introEffect) {
        if (onComplete) onComplete();
        return;
    }
    _introEffect->PlayIntroEffect(std::move(onComplete));
}

// Ends the intro and the loop together, whereas StopLoopEffect leaves a running intro alone.
void FlourishController::StopEffect() {
    if (_introEffect) _introEffect->StopEffect();
    if (_loopEffect) _loopEffect->StopEffect();
}

void FlourishController::PlayLoopEffect() {
    if (_loopEffect) _loopEffect->PlayLoopEffect();
}

void FlourishController::StopLoopEffect() {
    if (_loopEffect) _loopEffect->StopLoopEffect();
}

// ---- Pulse ----

void TweenFlourishEffect::OnCreate() {
    // The scale found at creation is the rest that the pulses return to. A scale set from outside
    // later is overwritten by the next stop.
    _rect = GetRectTransform();
    if (_rect) _restScale = _rect->LocalScale();
}

void TweenFlourishEffect::PlayIntroEffect(Action<> onComplete) {
    if (!_rect) {
        if (onComplete) onComplete();
        return;
    }
    // Puts the rectangle back to rest first; otherwise a pulse cut short would leave the new one
    // starting from a half-grown size.
    StopEffect();
    // With a percentage of 0.1 and a duration of 0.4, it grows to 1.1 times the rest scale in 0.2
    // and shrinks back in another 0.2.
    _introSequence =
        Sequence::Create(this)
            .Append(Tweens::Scale(_rect, _restScale * (1 + _scalePercentage), _duration / 2).SetEase(_easeType))
            .Append(Tweens::Scale(_rect, _restScale, _duration / 2).SetEase(_easeType))
            .OnComplete(std::move(onComplete));
}

void TweenFlourishEffect::PlayLoopEffect() {
    if (!_rect) return;
    StopLoopEffect();
    // Yoyo plays every second round backwards, so one swell and return lasts twice _duration. The
    // -1 repeats it until it is killed.
    _loopTween = Tweens::Scale(_rect, _restScale * (1 + _scalePercentage), _duration)
                     .SetEase(_easeType)
                     .SetLoops(-1, LoopType::Yoyo);
}

void TweenFlourishEffect::StopEffect() {
    _introSequence.Kill();
    _loopTween.Kill();
    if (_rect) _rect->SetLocalScale(_restScale);
}

void TweenFlourishEffect::StopLoopEffect() {
    _loopTween.Kill();
    if (_rect) _rect->SetLocalScale(_restScale);
}

// ---- Stars ----

void FlourishStarAnimation::BuildPool() {
    // The pool is built once, on the first play, and later plays reuse the stars at the same
    // places. Without a container nothing is built, and a later play tries again.
    if (!_stars.empty() || !_containerRect) return;
    // Each star stays whole within the container at its largest.
    const Vector2 size = Vector2::Max(_containerRect->Size() - Vector2::One * (STAR_SIZE * _maxScale), Vector2::Zero);
    for (int i = 0; i < _poolSize; ++i) {
        auto* star = SceneObject::Create<RectTransform>("Star", _containerRect->GetTransform());
        auto* rect = star->GetComponent<RectTransform>();
        rect->SetAnchorsAndPivot({0.5f, 0.5f});
        rect->SetSizeDelta({STAR_SIZE, STAR_SIZE});
        auto* image = star->AddComponent<Image>();
        image->SetRaycastTarget(false);
        if (!_starSprites.empty())
            image->SetSprite(_starSprites[Random::Range(0, static_cast<int>(_starSprites.size()))]);
        // In a container 150 wide with a _maxScale of 1, size.x is 100: centres lie within 50 of
        // the middle, and a star's half of 25 just reaches the edge at 75. Where the container is
        // smaller than a star, size is 0 and the stars stand in the middle of that axis.
        rect->SetAnchoredPosition({Random::Range(-0.5f, 0.5f) * size.x, Random::Range(-0.5f, 0.5f) * size.y});
        star->SetActive(false);
        _stars.push_back(image);
    }
}

void FlourishStarAnimation::PlayLoopEffect() {
    BuildPool();
    for (const Handle<Image>& star : _stars) {
        if (!star) continue;
        star->GetSceneObject()->SetActive(true);
        Animate(*star);
    }
}

void FlourishStarAnimation::Animate(Image& star) {
    // Drawn once per call, so a star keeps its rhythm until the next play. The delay is part of
    // the repeated sequence: with a duration of 1 and a delay of 0.4, a round lasts 2.4. Size and
    // brightness share it and so rise and fall together.
    const float delay = Random::Range(0.0f, _animationDuration);
    const float peak = Random::Range(_minScale, _maxScale);
    RectTransform* rect = star.GetRectTransform();
    rect->SetLocalScale(Vector3::One * _minScale);
    star.SetAlpha(_minAlpha);
    // Created on the rectangle, as the fade below is on the image; StopLoopEffect kills by these
    // same two targets.
    Sequence::Create(rect)
        .AppendInterval(delay)
        .Append(Tweens::Scale(rect, peak, _animationDuration).SetEase(Ease::InOutBack))
        .Append(Tweens::Scale(rect, _minScale, _animationDuration).SetEase(Ease::InOutBack))
        .SetLoops(-1);
    Sequence::Create(&star)
        .AppendInterval(delay)
        .Append(Tweens::Fade(&star, _maxAlpha, _animationDuration).SetEase(Ease::InOutBack))
        .Append(Tweens::Fade(&star, _minAlpha, _animationDuration).SetEase(Ease::InOutBack))
        .SetLoops(-1);
}

// The stars are hidden but stay in the pool. Scale and alpha remain where they stopped, and
// Animate resets them on the next play.
void FlourishStarAnimation::StopLoopEffect() {
    for (const Handle<Image>& star : _stars) {
        if (!star) continue;
        Tweens::Kill(star->GetRectTransform());
        Tweens::Kill(star.Get());
        star->GetSceneObject()->SetActive(false);
    }
}

// ---- Mask reveal ----

std::vector<BrushKeyframe> MaskRevealAnimator::GetDefaultKeyframes() {
    return {std::begin(DEFAULT_PATH), std::end(DEFAULT_PATH)};
}

void MaskRevealAnimator::OnFirstFrame() {
    Initialize();
    if (_playOnStart) Play();
}

void MaskRevealAnimator::Initialize() {
    // The first frame and the play calls all lead here, and whichever comes first does the work. A
    // change to _maskSize afterwards has no effect on the buffers and must not happen, since
    // StampBrush computes its indexes from it.
    if (_initialized) return;
    _initialized = true;
    _maskTexture = Make<RenderTexture>(RenderTextureDescription{
        .Size = {_maskSize, _maskSize}, .HasDepthBuffer = false, .Filter = FilterMode::Bilinear});
    _brushTexture = Make<Texture2D>(_maskSize, _maskSize, TextureFormat::RGBA32, false);
    _maskPixels.assign(static_cast<size_t>(_maskSize) * _maskSize, Color::Clear);
    _uploadPixels.assign(_maskPixels.size(), Color32());
    // Uploads clear pixels before the image gets the render texture, so that it does not show
    // undefined contents.
    ClearMask();
    if (_targetRawImage) _targetRawImage->SetTexture(_maskTexture);
    // Keyframes supplied before this point take precedence over the built-in path.
    if (_useDefaultKeyframes && _keyframes.empty()) SetDefaultKeyframes();
}

// Works before and after Initialize: before it, the image is only remembered and receives the
// texture there.
void MaskRevealAnimator::SetTargetRawImage(RawImage* image) {
    _targetRawImage = image;
    if (image && _maskTexture) image->SetTexture(_maskTexture);
}

void MaskRevealAnimator::ClearMask() {
    std::ranges::fill(_maskPixels, Color::Clear);
    Upload();
}

// Through a reused byte copy: setting the texture's pixels one colour at a time costs most of a frame.
void MaskRevealAnimator::Upload() {
    // There are no textures before Initialize or after OnDestroy, and the call then does nothing.
    if (!_brushTexture || !_maskTexture) return;
    const auto byte = [](float value) {
        // Rounds to the nearest byte: 0.5 × 255 = 127.5 becomes 128. The float pixels keep their
        // exact values for the next stamp.
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    };
    for (size_t i = 0; i < _maskPixels.size(); ++i) {
        const Color& pixel = _maskPixels[i];
        _uploadPixels[i] = Color32(byte(pixel.r), byte(pixel.g), byte(pixel.b), byte(pixel.a));
    }
    _brushTexture->SetPixels32(_uploadPixels);
    _brushTexture->Apply();
    Graphics::Blit(_brushTexture, *_maskTexture);
}

void MaskRevealAnimator::AddKeyframe(BrushKeyframe keyframe) {
    _keyframes.push_back(keyframe);
    // Step looks only at the next keyframe, so times must rise along the list.
    SortByTime(_keyframes);
}

void MaskRevealAnimator::SetKeyframes(std::vector<BrushKeyframe> keyframes) {
    SortByTime(keyframes);
    _keyframes = std::move(keyframes);
}

void MaskRevealAnimator::Play() {
    Initialize();
    // Two keyframes make one segment, the least that Step can travel.
    if (_keyframes.size() < 2) {
        Log::Warning("MaskRevealAnimator requires at least 2 keyframes to play animation.");
        return;
    }
    _isPlaying = true;
    _currentTime = 0;
    _currentKeyframeIndex = 0;
    // The first stroke must start at the path's beginning, not be drawn across from where an
    // earlier run ended.
    _lastDrawnPosition = _keyframes.front().position;
    ClearMask();
}

// The mask stays as painted; the next Play clears it.
void MaskRevealAnimator::Stop() {
    _isPlaying = false;
    _currentTime = 0;
    _currentKeyframeIndex = 0;
}

void MaskRevealAnimator::OnUpdate() {
    if (!_isPlaying || _keyframes.size() < 2) return;
    // At a speed of 1 the keyframe times are seconds; at 2 the built-in path takes half a second.
    _currentTime += Time::Delta() * _animationSpeed;
    Step();
}

void MaskRevealAnimator::Step() {
    const int last = static_cast<int>(_keyframes.size()) - 1;
    if (_currentKeyframeIndex < last) {
        // At most one keyframe is passed a frame, so a long frame is caught up one segment at a time.
        if (_keyframes[_currentKeyframeIndex + 1].timeStamp <= _currentTime) {
            // The last keyframe has no successor to read below, so this frame paints nothing and
            // the next one takes the ending.
            if (++_currentKeyframeIndex >= last) return;
        }
        const BrushKeyframe& from = _keyframes[_currentKeyframeIndex];
        const BrushKeyframe& to = _keyframes[_currentKeyframeIndex + 1];
        const float span = to.timeStamp - from.timeStamp;
        // A segment without length counts as finished, which avoids a division by zero. On the
        // built-in path, time 0.1 lies between 0.067 and 0.133, so t is 0.5 and the brush size is
        // 0.125, halfway from 0.1 to 0.15.
        const float t = span <= 0 ? 1 : std::clamp((_currentTime - from.timeStamp) / span, 0.0f, 1.0f);
        const Vector2 target = from.position + (to.position - from.position) * t;
        const float size = from.brushSize + (to.brushSize - from.brushSize) * t;
        const Color color = Color::Lerp(from.brushColor, to.brushColor, t);
        // The stamps run from the last drawn point to one step short of the target, which is where
        // the next stroke starts: four samples lie at 0, 1/4, 1/2 and 3/4 of the way. They close
        // the gaps that a fast brush would leave.
        for (int sample = 0; sample < _samplesPerFrame; ++sample)
            StampBrush(_lastDrawnPosition + (target - _lastDrawnPosition) *
                                                (static_cast<float>(sample) / static_cast<float>(_samplesPerFrame)),
                       size, color);
        _lastDrawnPosition = target;
        Upload();
        return;
    }
    // Either flag starts the path again on a cleared mask, and the completion is not called.
    if (_loop || _isLooping) {
        _currentTime = 0;
        _currentKeyframeIndex = 0;
        ClearMask();
        _lastDrawnPosition = _keyframes.front().position;
        return;
    }
    _isPlaying = false;
    // The callback is taken out before it runs, so it is called once and may itself start an intro
    // with a new callback.
    if (Action<> done = std::exchange(_onIntroComplete, {})) done();
}

void MaskRevealAnimator::StampBrush(Vector2 point, float brushSize, Color color) {
    // Positions are fractions of the mask, with y counted from the highest row downwards. On a
    // mask of 256, the built-in path's first keyframe lands on column 8 and row 187; its size of
    // 0.05 gives a radius of 6 and a reach of 8.
    const int cx = RoundHalfEven(point.x * _maskSize);
    const int cy = RoundHalfEven((1 - point.y) * _maskSize);
    const int r = RoundHalfEven(brushSize * _maskSize * 0.5f);
    const int reach = static_cast<int>(std::ceil(static_cast<float>(r) * 1.3f));
    // A brush whose radius rounds to 0 paints nothing. The check also keeps the division by reach
    // below from dividing by zero.
    if (reach <= 0 || _maskPixels.empty()) return;
    const int reachSquared = reach * reach;
    // Rows and columns are clipped to the mask, so a stamp near the edge is cut off and does not
    // write outside the buffer.
    for (int row = std::max(0, cy - reach); row <= std::min(_maskSize - 1, cy + reach); ++row) {
        for (int column = std::max(0, cx - reach); column <= std::min(_maskSize - 1, cx + reach); ++column) {
            const int dx = column - cx, dy = row - cy;
            const int distanceSquared = dx * dx + dy * dy;
            if (distanceSquared > reachSquared) continue;
            // Falls from 1 at the centre to 0 at the reach: with a reach of 8, a pixel 4 away gets
            // 0.5.
            const float falloff =
                std::clamp(1 - std::sqrt(static_cast<float>(distanceSquared)) / static_cast<float>(reach), 0.0f, 1.0f);
            const float strength = std::clamp(color.a * falloff, 0.0f, 1.0f);
            Color& pixel = _maskPixels[static_cast<size_t>(row) * _maskSize + column];
            pixel.r += (color.r - pixel.r) * strength;
            pixel.g += (color.g - pixel.g) * strength;
            pixel.b += (color.b - pixel.b) * strength;
            // Alpha can only rise, so overlapping strokes do not cover again what is already
            // uncovered. White at a strength of 0.5 over a clear pixel gives 0.5, and a second
            // such stamp gives 0.75.
            pixel.a = std::max(pixel.a, pixel.a + (color.a - pixel.a) * strength);
        }
    }
}

void MaskRevealAnimator::PlayIntroEffect(Action<> onComplete) {
    Initialize();
    // Replaces the callback of an intro that is still under way, which is then not called.
    _onIntroComplete = std::move(onComplete);
    _isLooping = false;
    Play();
}

void MaskRevealAnimator::PlayLoopEffect() {
    _isLooping = true;
    Play();
}

void MaskRevealAnimator::StopEffect() {
    // The callback is dropped without being called: a stopped intro reports no completion.
    _onIntroComplete = {};
    Stop();
    _isLooping = false;
}

void MaskRevealAnimator::StopLoopEffect() {
    _isLooping = false;
    Stop();
}

void MaskRevealAnimator::OnDestroy() {
    // The image lets go of the render texture before that is destroyed. Both members are null
    // afterwards, which a later Upload checks for.
    if (_targetRawImage) _targetRawImage->SetTexture(nullptr);
    if (_maskTexture) std::exchange(_maskTexture, nullptr)->Destroy();
    if (_brushTexture) std::exchange(_brushTexture, nullptr)->Destroy();
}

// ---- The art behind the mask ----

void MaskRevealMaterial::SetArt(Ref<Sprite> art) {
    _art = std::move(art);
    OnSettingChanged();
}

void MaskRevealMaterial::ApplyShaderProperties() {
    // The material is made on the first call and kept; later calls renew its art and assign it
    // again.
    if (!_material) _material = MakeMaterial("Varnel/MaskReveal", "MaskReveal");
    // The image's own texture is the mask, so the art has to reach the shader as a second texture
    // on the material.
    if (_art) _material->SetTexture("_ArtTex", _art->Texture);
    if (auto* graphic = GetSceneObject()->GetComponent<Graphic>()) graphic->SetMaterial(_material);
}

} // namespace QudaPlatform::CoBuilding
