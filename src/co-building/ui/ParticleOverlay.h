#pragma once

#include <array>

#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/particles/ParticleSystem.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// Films confetti into a texture of its own, which an image can show above a screen's content: four full-screen
/// showers at the quarter points of the texture, or one single shower.
class ParticleOverlayCameraVarnel final : public Component {
public:
    Handle<Camera> _camera;
    /// Empty slots are allowed.
    std::array<Handle<ParticleSystem>, 4> _fullscreenConfetti;
    Handle<ParticleSystem> _singleConfetti;
    Ref<RenderTexture> RenderTexture;

    void SetRenderTextureSize(int width, int height);
    void PlayFullscreenConfetti();
    void PlaySingleConfetti();
    /// The longest of the full-screen showers, with its delay; 0 without any.
    float GetFullscreenEffectsDuration() const;
    float GetSingleEffectsDuration() const;
    void SetActive(bool active) { GetSceneObject()->SetActive(active); }

protected:
    void OnDestroy() override;
};

/// Lets a particle system run for a moment, then freezes its particles where they are: a still shower.
class ParticleSystemController final : public Component {
public:
    /// Its own object's system when none is given.
    Handle<ParticleSystem> particles;
    float freezeTimer = 0;
    float freezeTimerTotal = 0;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
};

} // namespace QudaPlatform::CoBuilding
