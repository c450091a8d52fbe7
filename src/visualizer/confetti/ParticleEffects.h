#pragma once

#include <memory>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/graphics/RenderTexture.h"
#include "framework/agents/HighRefreshRate.h"
#include "visualizer/confetti/ConfettiOptions.h"

namespace Engine {
class Camera;
class ParticleSystem;
} // namespace Engine

namespace QudaPlatform {

class Confetti;

/// Plays confetti into a square texture, which its owner shows in a `RawImage` and takes anew on `TextureUpdated`.
/// A celebration is `SetConfettiOptions`, `Show` and, when it is over, `Hide`.
class ParticleEffects final : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/ParticleEffects";

    /// Every active system has run out; looping confetti never does.
    Event<> ParticleSystemStopped;
    Event<> TextureUpdated;

    /// Instantiates the template.
    static ParticleEffects* Create(Transform* parent = nullptr);

    void SetupHighRefreshRateManager(HighRefreshRateManager* manager);
    /// Until it is hidden the confetti stays of its first kind, and throws for the options of another.
    void SetConfettiOptions(std::shared_ptr<const IConfettiOptions> options);
    template <std::derived_from<IConfettiOptions> Options>
    void SetConfettiOptions(Options options) {
        SetConfettiOptions(std::make_shared<Options>(std::move(options)));
    }
    void Show();
    /// Takes effect a moment later, unless the object is inactive.
    void Hide();

    RenderTexture* GetRenderTexture();
    /// Destroys the present one.
    void SetRenderTexture(Ref<RenderTexture> texture);
    SceneObject* ParticleCamera();
    Confetti* GetConfettiInstance() const;
    std::vector<ParticleSystem*> GetActiveParticleSystems() const;
    std::vector<ParticleSystem*> GetAllParticleSystems() const;

private:
    void OnDestroy() override;
    void PrepareRenderTexture();
    void ToggleParticles(bool isPlaying);
    void OnParticleSystemStopped();
    Routine HideAfterDelay();
    void HideEffects();
    void SwitchCameraOff();

    Ref<RenderTexture> _renderTexture;
    Handle<Confetti> _confettiInstance;
    std::shared_ptr<const IConfettiOptions> _confettiOptions;
    Handle<SceneObject> _particleCamera;
    int _particleSystemsPlaying = 0;
    Ref<Refreshable> _refreshable = Make<Refreshable>();
    std::optional<HighRefreshRateHold> _fullRate;
    Routine _hideEffectsRoutine;
};

} // namespace QudaPlatform
