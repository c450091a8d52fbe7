#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiComponent.h"
#include "ui-kit/effects/ShaderEffect.h"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class Sprite;
class Texture2D;
} // namespace Engine

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// One effect of a theme's flourish around the large avatar picture. The base does nothing, and never reports an
/// intro as done.
class FlourishEffect : public UiComponent {
public:
    virtual void PlayIntroEffect(Action<> /*onComplete*/) {}
    virtual void StopEffect() {}
    virtual void PlayLoopEffect() {}
    virtual void StopLoopEffect() {}
};

/// On the flourish's root: scales it for the kind of device, and holds an intro effect and a loop effect.
class FlourishController final : public UiComponent {
public:
    float TabletScale = 2.25f;
    float PhoneScale = 2;
    Handle<FlourishEffect> _introEffect;
    Handle<FlourishEffect> _loopEffect;

    /// At once without an intro effect.
    void PlayIntroEffect(Action<> onComplete);
    void StopEffect();
    void PlayLoopEffect();
    void StopLoopEffect();
    bool HasIntroEffect() const { return _introEffect; }
    bool HasLoopEffect() const { return _loopEffect; }
    /// Lets the twinkling stars spread over that room, in the units of the flourish's parent, centred on it.
    void KeepStarsWithin(Vector2 room);

private:
    void OnFirstFrame() override;
    float Scale() const;
};

/// Pulses the flourish: up by a share of its size and back.
class TweenFlourishEffect final : public FlourishEffect {
public:
    float _scalePercentage = 0.1f;
    float _duration = 1;
    Ease _easeType = Ease::InOutSine;

    void PlayIntroEffect(Action<> onComplete) override;
    void StopEffect() override;
    void PlayLoopEffect() override;
    void StopLoopEffect() override;

private:
    void OnCreate() override;
    void OnDestroy() override { StopEffect(); }

    Handle<RectTransform> _rect;
    Vector3 _restScale = Vector3::One;
    Sequence _introSequence;
    Tween _loopTween;
};

/// Stars that twinkle at random places of a container, from a pool that is made once.
class FlourishStarAnimation final : public FlourishEffect {
public:
    static constexpr int _poolSize = 32;

    Handle<RectTransform> _containerRect;
    std::vector<Ref<Sprite>> _starSprites;
    float _animationDuration = 2;
    float _minScale = 0.5f;
    float _maxScale = 1.2f;
    float _minAlpha = 0.1f;
    float _maxAlpha = 1;

    void PlayLoopEffect() override;
    void StopLoopEffect() override;
    const std::vector<Handle<Image>>& Stars() const { return _stars; }

private:
    void OnDestroy() override { StopLoopEffect(); }
    void BuildPool();
    void Animate(Image& star);

    std::vector<Handle<Image>> _stars;
};

/// One point of a brush's path over the reveal mask.
struct BrushKeyframe {
    /// From the mask's left and top edges, 0 to 1.
    Vector2 position;
    /// A share of the mask's side.
    float brushSize = 0;
    /// Alpha is the brush's strength.
    Color brushColor = Color::White;
    float timeStamp = 0;
};

/// Paints soft brush strokes along timed keyframes into a 512 by 512 mask, which a raw image shows and through which
/// the flourish art appears. The painting runs on the processor into one reused array, uploaded once a frame.
class MaskRevealAnimator final : public FlourishEffect {
public:
    static constexpr int _maskSize = 512;

    Handle<RawImage> _targetRawImage;
    bool _playOnStart = true;
    bool _loop = false;
    bool _useDefaultKeyframes = true;
    int _samplesPerFrame = 5;

    bool IsPlaying() const { return _isPlaying; }
    float CurrentTime() const { return _currentTime; }
    float AnimationSpeed() const { return _animationSpeed; }
    void SetAnimationSpeed(float speed) { _animationSpeed = std::max(speed, 0.0f); }

    void Play();
    void Stop();
    void Pause() { _isPlaying = false; }
    void Resume() { _isPlaying = true; }
    void AddKeyframe(BrushKeyframe keyframe);
    void ClearKeyframes() { _keyframes.clear(); }
    void SetKeyframes(std::vector<BrushKeyframe> keyframes);
    void SetDefaultKeyframes() { SetKeyframes(GetDefaultKeyframes()); }
    static std::vector<BrushKeyframe> GetDefaultKeyframes();
    void SetTargetRawImage(RawImage* image);
    RenderTexture* GetMaskTexture() const { return _maskTexture; }
    const std::vector<BrushKeyframe>& Keyframes() const { return _keyframes; }
    /// Bottom row first.
    const std::vector<Color>& MaskPixels() const { return _maskPixels; }

    void PlayIntroEffect(Action<> onComplete) override;
    void StopEffect() override;
    void PlayLoopEffect() override;
    void StopLoopEffect() override;

    /// One stamp of the brush at a point of the mask; public for the tests of its falloff.
    void StampBrush(Vector2 point, float brushSize, Color color);
    void Initialize();

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Step();
    void ClearMask();
    void Upload();

    std::vector<BrushKeyframe> _keyframes;
    Vector2 _lastDrawnPosition;
    Ref<RenderTexture> _maskTexture;
    Ref<Texture2D> _brushTexture;
    std::vector<Color> _maskPixels;
    std::vector<Color32> _uploadPixels;
    bool _isPlaying = false;
    float _currentTime = 0;
    int _currentKeyframeIndex = 0;
    float _animationSpeed = 1;
    Action<> _onIntroComplete;
    bool _isLooping = false;
    bool _initialized = false;
};

/// Draws the flourish art on its raw image through the mask that the image shows.
class MaskRevealMaterial final : public ShaderEffect {
public:
    void SetArt(Ref<Sprite> art);

private:
    void ApplyShaderProperties() override;

    Ref<Sprite> _art;
    Ref<Material> _material;
};

} // namespace QudaPlatform::CoBuilding
