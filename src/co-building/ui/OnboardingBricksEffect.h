#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/Routine.h"
#include "engine/device/Screen.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace Engine {
class Camera;
class ParticleSystem;
class RawImage;
class RenderTexture;
} // namespace Engine

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Bricks in the theme's two colours, filmed by a camera of their own into a texture that a UI image shows. The
/// camera clears to the theme colour at zero alpha, so only the bricks cover what lies behind the image.
class OnboardingBricksEffect : public Component {
public:
    /// Switches the camera and the image; off, the image fades out and then lets its texture go.
    void EnableEffect(bool enable, bool immediate);
    /// The camera clears to `color` at zero alpha; the bricks take both colours.
    virtual void SetColor(Color color, Color colorDark);
    void ResetRenderTexture();

    void SetDisplay(RawImage* image) { _effectRawImage = image; }
    void SetTemplates(const ObjectTemplate* cameraTemplate, const ObjectTemplate* bricksTemplate) {
        _cameraTemplate = cameraTemplate;
        _bricksTemplate = bricksTemplate;
    }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    RenderTexture* GetRenderTexture() const { return _effectRenderTexture; }
    Camera* GetParticleCamera() const { return _particleCamera; }
    ParticleSystem* GetParticleSystem() const { return _particleSystem; }
    SceneObject* GetBrickEffects() const { return _brickEffects; }

    /// Set in the template, or by the owning screen.
    Handle<RawImage> _effectRawImage;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Handle<ParticleSystem> _particleSystem;
    Handle<SceneObject> _brickEffects;
    Handle<Camera> _particleCamera;

private:
    void AllocateRenderTexture();
    void BindRenderTexture();
    void ReleaseRenderTexture();
    void SetupCamera();
    void SetupParticleSystem();
    void FadeStep(float timer);
    Routine Fade();
    /// Tells the image where the bricks are, once they have moved for the frame, so that it draws only there.
    void ShowWhereTheBricksAre();

    const ObjectTemplate* _cameraTemplate = nullptr;
    const ObjectTemplate* _bricksTemplate = nullptr;
    Ref<RenderTexture> _effectRenderTexture;
    float _fadeDuration = 1;
    std::optional<ScreenOrientation> _currentOrientation;
    Routine _fade;
    std::optional<FrameHook> _beforeRender;
};

/// Bricks that rain down behind the launcher's screens.
class OnboardingFallingBricksEffect final : public OnboardingBricksEffect {
protected:
    void OnFirstFrame() override;
};

/// Two swirls of bricks around the middle.
class OnboardingSpinningBricksEffect final : public OnboardingBricksEffect {
public:
    void SetColor(Color color, Color colorDark) override;
};

/// A burst of bricks that can be stopped in mid-air.
class OnboardingExplodingBricksEffect final : public OnboardingBricksEffect {
public:
    void SetDisplayTarget(RawImage* displayTarget);
    void PauseEffect();
};

/// The particle system of a bricks template, coloured through its material's two colours.
class OnboardingBricksEffectParticleSystem : public Component {
public:
    virtual void SetColor(Color colorLight, Color colorDark);
    Handle<ParticleSystem> System;

protected:
    static void Colour(ParticleSystem* system, Color colorLight, Color colorDark);
};

/// The two systems of the spinning bricks.
class SpinningBricksParticleSystem final : public OnboardingBricksEffectParticleSystem {
public:
    void SetColor(Color colorLight, Color colorDark) override;
    Handle<ParticleSystem> System1;
    Handle<ParticleSystem> System2;
};

/// The templates of the three effects' bricks and of their camera.
namespace OnboardingBricks {
extern const char* const CAMERA;
extern const char* const FALLING;
extern const char* const SPINNING;
extern const char* const EXPLODING;
} // namespace OnboardingBricks

} // namespace QudaPlatform::CoBuilding
