/*
 * Renders confetti through a camera into a texture of a requested size, plays it and tells how
 * long it lasts. SetRenderTextureSize makes the texture and spreads the fullscreen systems over
 * the picture; the play methods activate the object before starting anything. A separate
 * controller freezes a particle system a fixed time after it is enabled.
 */
#include "co-building/ui/ParticleOverlay.h"

#include "engine/async/Time.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr auto GENERIC = "SembraQuda.Generic";

// Leaves out the start delay, which GetFullscreenEffectsDuration adds for each system itself.
float LifeOf(const ParticleSystem& system) { return system.Duration + system.StartLifetime.Min; }

} // namespace

void ParticleOverlayCameraVarnel::SetRenderTextureSize(int width, int height) {
    // The same size keeps the texture and also leaves the confetti where it is.
    if (RenderTexture && RenderTexture->Width() == width && RenderTexture->Height() == height) return;
    if (RenderTexture) {
        if (_camera && _camera->TargetTexture == RenderTexture) _camera->TargetTexture = nullptr;
        std::exchange(RenderTexture, nullptr)->Destroy();
    }
    RenderTexture = Make<Engine::RenderTexture>(RenderTextureDescription{.Size = {width, height}});
    if (!_camera) return;
    // Comes before the placing below, because ViewportToWorldPoint depends on the proportions of
    // the camera's target.
    _camera->TargetTexture = RenderTexture;
    for (std::size_t slot = 0; slot < _fullscreenConfetti.size(); ++slot) {
        ParticleSystem* system = _fullscreenConfetti[slot];
        if (!system) continue;
        // Two to a row, from the bottom left.
        const std::size_t column = slot % 2;
        const std::size_t row = slot / 2;
        // Cell centres: slots 0 to 3 land at (0.25, 0.25), (0.75, 0.25), (0.25, 0.75) and (0.75,
        // 0.75). A fifth would get v = 1.25, above the picture. An empty slot still uses up its
        // cell.
        const float u = static_cast<float>(column) * 0.5f + 0.25f;
        const float v = static_cast<float>(row) * 0.5f + 0.25f;
        Transform* place = system->GetTransform();
        // Keeps the system's present distance from the camera, so that only its place in the
        // picture changes.
        const float depth = _camera->GetTransform()->InverseTransformPoint(place->Position()).z;
        place->SetPosition(_camera->ViewportToWorldPoint({u, v, depth}));
    }
}

void ParticleOverlayCameraVarnel::PlayFullscreenConfetti() {
    SetActive(true);
    for (const Handle<ParticleSystem>& system : _fullscreenConfetti)
        if (system) system->Play();
}

void ParticleOverlayCameraVarnel::PlaySingleConfetti() {
    SetActive(true);
    TavoLogger::LogDebug(GENERIC, "Playing Single Confetti");
    if (_singleConfetti) _singleConfetti->Play();
}

// The system that ends last decides, not the sum: ends at 3 and 3.5 seconds give 3.5, and no
// systems give 0.
float ParticleOverlayCameraVarnel::GetFullscreenEffectsDuration() const {
    float longest = 0;
    for (const Handle<ParticleSystem>& system : _fullscreenConfetti)
        if (system) longest = std::max(longest, system->StartDelay + LifeOf(*system));
    return longest;
}

float ParticleOverlayCameraVarnel::GetSingleEffectsDuration() const {
    return _singleConfetti ? LifeOf(*_singleConfetti) : 0;
}

void ParticleOverlayCameraVarnel::OnDestroy() {
    if (_camera) _camera->TargetTexture = nullptr;
    if (RenderTexture) std::exchange(RenderTexture, nullptr)->Destroy();
    if (_singleConfetti) _singleConfetti->Stop();
    for (const Handle<ParticleSystem>& system : _fullscreenConfetti)
        if (system) system->Stop();
}

void ParticleSystemController::OnCreate() {
    if (!particles) particles = GetSceneObject()->GetComponent<ParticleSystem>();
    // One second beyond the start delay, so a delay of 0.5 gives 1.5. It is read once here; a
    // later change of the delay has no effect.
    freezeTimerTotal = (particles ? particles->StartDelay : 0) + 1;
}

void ParticleSystemController::OnEnable() {
    if (particles) particles->Clear();
    freezeTimer = freezeTimerTotal;
}

void ParticleSystemController::OnUpdate() {
    if (freezeTimer <= 0) return;
    freezeTimer -= Time::Delta();
    if (freezeTimer >= 0) return;
    // Zero means that nothing is left to count, so Pause is called once until OnEnable sets the
    // timer again. Pausing holds the particles in place instead of removing them.
    freezeTimer = 0;
    if (particles) particles->Pause();
}

} // namespace QudaPlatform::CoBuilding
