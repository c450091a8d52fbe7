/*
 * Plays confetti in front of a camera of its own, which draws into a square texture instead of the
 * screen. `SetConfettiOptions` builds the confetti below that camera and keeps the options; `Show`
 * counts the systems it will play, readies the texture, switches the camera on and starts them.
 * Stops reported by the notifiers run that count down, and at zero `ParticleSystemStopped` is
 * raised. `HideEffects` destroys the confetti and the texture but keeps the camera object and the
 * options, so a later `Show` can build the rest anew.
 */
#include "visualizer/confetti/ParticleEffects.h"

#include "content/quality/QualityManager.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/text/Format.h"
#include "rendering/TRPCamera.h"
#include "visualizer/confetti/Confetti.h"
#include "visualizer/step-view/PlatformRenderConstants.h"

namespace QudaPlatform {
namespace {

using PlatformRenderConstants::UI_PARTICLE_LAYER;

constexpr auto HIDE_DELAY = 100ms;

const RegisteredTemplate TEMPLATE{ParticleEffects::TEMPLATE_PATH,
                                  [](SceneObject& root) { root.AddComponent<ParticleEffects>(); },
                                  TypeOf<ParticleEffects>()};

/// Far below the model, and apart from the effects made just before, so that no camera sees another's confetti.
Vector3 NextCameraPosition() {
    // The first effect stands at x = 100, the sixteenth at 0 and the seventeenth at 100 again, so
    // a place is reused only after 16 cameras.
    constexpr int PLACES = 16;
    static int place = 0;
    place = (place + 1) % PLACES;
    return {100.0f * static_cast<float>(place), -5000, 0};
}

void BuildParticleCamera(SceneObject& root) {
    root.GetTransform()->SetPosition(NextCameraPosition());
    Camera* camera = root.AddComponent<Camera>();
    camera->Orthographic = true;
    camera->OrthographicSize = 5;
    camera->FarClipPlane = 60;
    camera->BackgroundColor = Color::Clear;
    // Before the cameras of the screen.
    camera->Depth = -10;

    TRPCamera* pipelineCamera = root.AddComponent<TRPCamera>();
    pipelineCamera->CameraType = TRPCameraType::EOPCameraSimple;
    // Must stay the layer that `SetConfettiOptions` gives the confetti, or the camera would not
    // draw it.
    pipelineCamera->OpaqueMaskOverride = UI_PARTICLE_LAYER.Bit();
    pipelineCamera->HandleOnlyChildLights = true;
    // Without a target it would draw over the screen.
    camera->SetEnabled(false);
}

} // namespace

ParticleEffects* ParticleEffects::Create(Transform* parent) { return TEMPLATE.Instantiate<ParticleEffects>(parent); }

void ParticleEffects::SetupHighRefreshRateManager(HighRefreshRateManager* manager) {
    _refreshable->SetHighRefreshRateManager(manager);
    if (manager) manager->AddRefreshable(_refreshable);
}

SceneObject* ParticleEffects::ParticleCamera() {
    if (!_particleCamera) _particleCamera = SceneObject::Build("ParticleCamera", nullptr, BuildParticleCamera);
    return _particleCamera;
}

void ParticleEffects::SetConfettiOptions(std::shared_ptr<const IConfettiOptions> options) {
    // Read before the move below, which leaves `options` empty.
    const ConfettiType type = Require(options).ConfettiType();
    _confettiOptions = std::move(options);
    ParticleCamera()->SetActive(true);
    // Only the first options after a hide choose a template. Later ones are applied to the
    // confetti that is already there.
    if (!_confettiInstance) {
        const auto* custom = dynamic_cast<const CustomConfettiOptions*>(_confettiOptions.get());
        const ObjectTemplate confetti = custom ? custom->ParticleTemplate : Confetti::TemplateOf(type);
        _confettiInstance = confetti.Instantiate<Confetti>(ParticleCamera()->GetTransform());
        _confettiInstance->GetSceneObject()->SetLayerRecursively(UI_PARTICLE_LAYER);
    }
    for (ParticleSystem* system : GetAllParticleSystems()) {
        auto* notifier = system->GetSceneObject()->GetOrAddComponent<ParticleSystemStoppedNotifier>();
        // Assigned, not added: setting options twice must not make one stop count twice.
        notifier->ParticleSystemStopped = Bind(this, &ParticleEffects::OnParticleSystemStopped);
    }
    _confettiInstance->SetActive(true);
    _confettiInstance->ApplyConfettiOptions(_confettiOptions.get());
}

// Counts down from the number set in `Show`: with three active systems the third stop raises the
// event.
void ParticleEffects::OnParticleSystemStopped() {
    if (--_particleSystemsPlaying == 0) ParticleSystemStopped();
}

void ParticleEffects::Show() {
    if (!_confettiOptions) throw Exception("Confetti options not set");
    // A hide that is still on its way belongs to the celebration before.
    _hideEffectsRoutine.Stop();
    // After a hide the options are still here but the confetti is gone, so a repeated show builds
    // it again.
    if (!_confettiInstance) SetConfettiOptions(_confettiOptions);
    // Counted before `ToggleParticles` starts them, so that stops run down the new number.
    _particleSystemsPlaying = Count(GetActiveParticleSystems());
    if (!_fullRate) _fullRate.emplace(*_refreshable, HighRefreshRateType::ThreeDimensional);

    PrepareRenderTexture();
    ParticleCamera()->SetActive(true);
    ParticleCamera()->RequireComponent<Camera>()->SetEnabled(true);
    ToggleParticles(true);
    GetTransform()->SetLocalScale(Vector3::One);
}

void ParticleEffects::PrepareRenderTexture() {
    if (!_renderTexture.IsAlive()) {
        const Vector2Int screen = QualityManager::GetBaseScreenSize();
        const int side = Math::Min(screen.x, screen.y);
        _renderTexture = Make<RenderTexture>(side, side, 0);
        _renderTexture->Name = "ParticleEffectsPresentation";
    } else if (_renderTexture->IsCreated()) {
        // A texture kept from an earlier call still holds its last picture, which would show until
        // the camera draws.
        const Graphics::StateScope state;
        Graphics::SetRenderTarget({_renderTexture});
        Graphics::Clear(Color::Clear);
    }
    ParticleCamera()->RequireComponent<Camera>()->TargetTexture = _renderTexture;
    TextureUpdated();
}

// May create the texture, and then raises `TextureUpdated`. A handler can call this again without
// a loop, since the texture is alive by then.
RenderTexture* ParticleEffects::GetRenderTexture() {
    if (!_renderTexture.IsAlive()) PrepareRenderTexture();
    return _renderTexture;
}

void ParticleEffects::SetRenderTexture(Ref<RenderTexture> texture) {
    const Ref<RenderTexture> previous = std::exchange(_renderTexture, std::move(texture));
    // Setting the present texture again must not destroy it.
    if (previous && previous != _renderTexture) previous->Destroy();
}

void ParticleEffects::ToggleParticles(bool isPlaying) {
    _refreshable->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    for (ParticleSystem* system : GetActiveParticleSystems()) {
        Log::Info(Format("particle system name: {0} isPlaying: {1}", system->ObjectName(), isPlaying));
        isPlaying ? system->Play(false) : system->Stop(false);
    }
}

// A second call restarts the delay: hiding at 0 and at 60 ms takes effect at 160 ms. An inactive
// object cannot wait in a routine, so it hides at once.
void ParticleEffects::Hide() {
    _hideEffectsRoutine.Stop();
    if (!GetSceneObject()->ActiveInHierarchy()) return HideEffects();
    _hideEffectsRoutine = StartRoutine(HideAfterDelay());
}

Routine ParticleEffects::HideAfterDelay() {
    co_await Delay(HIDE_DELAY);
    HideEffects();
}

void ParticleEffects::HideEffects() {
    GetTransform()->SetLocalScale(Vector3::Zero);
    // Comes before the instance is let go, because the systems are reached through it.
    ToggleParticles(false);
    SwitchCameraOff();
    if (const Confetti* confetti = std::exchange(_confettiInstance, nullptr)) confetti->GetSceneObject()->Destroy();
    _fullRate.reset();
}

// Detaches the camera before the texture is destroyed, and uses the field so as not to build a
// camera just to switch it off.
void ParticleEffects::SwitchCameraOff() {
    if (_particleCamera) {
        Camera* camera = _particleCamera->RequireComponent<Camera>();
        camera->SetEnabled(false);
        camera->TargetTexture = nullptr;
        _particleCamera->SetActive(false);
    }
    SetRenderTexture(nullptr);
}

void ParticleEffects::OnDestroy() {
    SwitchCameraOff();
    // The confetti hangs below the camera and goes with it.
    if (_particleCamera) _particleCamera->Destroy();
    _fullRate.reset();
    _refreshable->RemoveRefreshable();
}

Confetti* ParticleEffects::GetConfettiInstance() const { return _confettiInstance; }

std::vector<ParticleSystem*> ParticleEffects::GetActiveParticleSystems() const {
    return _confettiInstance ? _confettiInstance->GetActiveParticleSystems() : Confetti::Systems();
}

std::vector<ParticleSystem*> ParticleEffects::GetAllParticleSystems() const {
    return _confettiInstance ? _confettiInstance->GetAllParticleSystems() : Confetti::Systems();
}

} // namespace QudaPlatform
