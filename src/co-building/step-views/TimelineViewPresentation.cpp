/*
 * Builds the step view's node tree, turns hardware key presses into events and runs the confetti
 * drawn over the view. The particle effect renders into a texture that a raw image displays, so
 * the two are switched on and off together. When the particles stop, only a flag is cleared; the
 * image stays up until HideConfettiIfNotPlaying is next called.
 */
#include "co-building/step-views/TimelineViewPresentation.h"

#include "agents/step-screen/StepKeys.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/ui/Image.h"
#include "ui-kit/Kit.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<TimelineViewPresentation> TEMPLATE{"Presentations/CoBuilding/TimelineView"};

} // namespace

Ui::Node TimelineViewPresentation::Template() {
    using Self = TimelineViewPresentation;
    // Enveloping keeps the confetti picture square and covers the whole parent, with the excess
    // hanging over: on a 1920 by 1080 parent it is 1920 a side and sticks out 420 above and below.
    return Ui::Node().Screen().Children({
        Ui::Node("FullScreen").Stretch().Into(&Self::_fullScreenRect),
        Ui::Node("SafeArea").Stretch().Into(&Self::_safeAreaRect),
        Ui::RawPicture("Confetti").Aspect(1, AspectMode::EnvelopeParent).Inactive().Into(&Self::_particleRawImage),
    });
}

void TimelineViewPresentation::OnFirstFrame() {
    BaseVarnelTimelineViewPresentation::OnFirstFrame();
    _particleEffects = ParticleEffects::Create(GetTransform());
    if (!_particleEffects) return Log::Error("The confetti component failed to instantiate.");
    _particleEffects->SetupHighRefreshRateManager(GetHighRefreshRateManager());
    SetConfettiImageActive(false);
    _particleEffects->ParticleSystemStopped += Bind(this, &TimelineViewPresentation::OnParticleSystemStopped);
    // The effect may change its texture while running, so the image is pointed at the current one
    // each time this fires.
    _particleEffects->TextureUpdated += Bind(this, [this] {
        if (_particleRawImage && _particleEffects) SetConfettiImageRenderTexture(_particleEffects->GetRenderTexture());
    });
}

void TimelineViewPresentation::OnUpdate() {
    BaseVarnelTimelineViewPresentation::OnUpdate();
    // Several forward keys going down in one frame raise a single event.
    if (StepKeys::AnyDown(StepKeys::ON)) ForwardKeyPressed();
    if (StepKeys::AnyDown(StepKeys::BACK)) BackwardKeyPressed();
    if (Input::GetKeyDown(KeyCode::Escape)) BackKeyPressed();
}

void TimelineViewPresentation::InternalOnDestroy() {
    if (_particleEffects) _particleEffects->GetSceneObject()->Destroy();
    _particleEffects = nullptr;
}

void TimelineViewPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    BaseVarnelTimelineViewPresentation::Show(std::move(onComplete));
}

void TimelineViewPresentation::Hide(Action<> onComplete) {
    // The object is deactivated only once the base hide has finished, and before the caller's
    // callback runs, so the callback already finds the view inactive.
    BaseVarnelTimelineViewPresentation::Hide(Bind(this, [this, onComplete = std::move(onComplete)] {
        GetSceneObject()->SetActive(false);
        onComplete();
    }));
}

bool TimelineViewPresentation::IsConfettiImageActive() const {
    return _particleRawImage && _particleRawImage->GetSceneObject()->ActiveSelf();
}

void TimelineViewPresentation::SetConfettiImageActive(bool active) {
    if (_particleRawImage) _particleRawImage->GetSceneObject()->SetActive(active);
}

void TimelineViewPresentation::SetConfettiImageRenderTexture(RenderTexture* renderTexture) {
    if (_particleRawImage) _particleRawImage->SetTexture(renderTexture);
}

void TimelineViewPresentation::PlayConfetti(BrickConfettiOptions options) {
    // Without an effect, as before the first frame or after a failed creation, the request is
    // dropped and the flag stays false.
    if (!_particleEffects) return;
    _particleEffects->SetConfettiOptions(std::move(options));
    _isConfettiActive = true;
    SetConfettiImageActive(true);
    SetConfettiImageRenderTexture(_particleEffects->GetRenderTexture());
    _particleEffects->Show();
}

void TimelineViewPresentation::HideConfettiIfNotPlaying() {
    // While particles fly the flag is true and nothing happens; after they stop, the first call
    // hides image and effect, and a second finds the image inactive and returns.
    if (_isConfettiActive || !IsConfettiImageActive()) return;
    SetConfettiImageActive(false);
    if (_particleEffects) _particleEffects->Hide();
}

} // namespace QudaPlatform::CoBuilding
