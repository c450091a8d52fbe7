/*
 * Shows confetti by drawing a particle system's texture into a picture on the screen, and turns
 * key presses into events for the control. PlayConfetti raises a flag that OnParticleSystemStopped
 * lowers, and a routine waits for that before it reports back. Each run has a token, which a later
 * run or a stop cancels.
 */
#include "single-user/step-view/TimelineViewPresentation.h"

#include "agents/step-screen/StepKeys.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/graphics/RenderTexture.h"
#include "ui-kit/Kit.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<TimelineViewPresentation> TEMPLATE{"Presentations/TimelineView"};

} // namespace

Ui::Node TimelineViewPresentation::Template() {
    return Ui::Node().Screen().Children({Kit::SafeArea().Into(&TimelineViewPresentation::_safeZone)});
}

void TimelineViewPresentation::OnFirstFrame() {
    Presentation::OnFirstFrame();
    CreateParticleEffects();
}

// The keys are polled once per update, so one press is reported in the frame it goes down.
void TimelineViewPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (StepKeys::AnyDown(StepKeys::ON)) TriggerProceedWithTransition();
    if (StepKeys::AnyDown(StepKeys::BACK)) GoToPreviousStep();
}

void TimelineViewPresentation::InternalOnDestroy() {
    if (_confettiImage) _confettiImage->GetSceneObject()->Destroy();
    if (_particleEffects) _particleEffects->GetSceneObject()->Destroy();
}

void TimelineViewPresentation::CreateParticleEffects() {
    _particleEffects = ParticleEffects::Create(GetTransform());
    // Both handles stay empty after this, so PlayConfetti and StopConfetti check _particleEffects
    // before using either.
    if (!_particleEffects) return Log::Error("The particle effects template failed to instantiate.");
    _particleEffects->SetupHighRefreshRateManager(GetHighRefreshRateManager());
    _confettiImage = Ui::RawPicture("Confetti", _particleEffects->GetRenderTexture())
                         .Aspect(1, AspectMode::EnvelopeParent)
                         .Inactive()
                         .Build<RawImage>(GetTransform());
    _particleEffects->ParticleSystemStopped += Bind(this, &TimelineViewPresentation::OnParticleSystemStopped);
    // The picture must be given the new texture whenever the effects replace theirs, or it would
    // go on showing the old one.
    _particleEffects->TextureUpdated +=
        Bind(_confettiImage, [this] { _confettiImage->SetTexture(_particleEffects->GetRenderTexture()); });
}

void TimelineViewPresentation::PlayConfetti(BrickConfettiSize size, Color primary, Color secondary,
                                            Action<bool> confettiStoppedPlaying) {
    // Reports an uncancelled end, so a transition waiting for the confetti still happens.
    if (!_particleEffects) return confettiStoppedPlaying(false);

    BrickConfettiOptions options;
    options.Size = size;
    options.Scale = {5, 5, 5};
    options.UseCustomColors = true;
    GenerateGradientFromColorArray(options.ConfettiGradient, {primary, secondary, Color::White}, GradientMode::Fixed);
    _confettiImage->GetSceneObject()->SetActive(true);
    _particleEffects->SetConfettiOptions(options);
    // Set before the routine starts, which would otherwise report the end immediately.
    _confettiTriggered = true;
    _particleEffects->Show();
    StartRoutine(ReportEndOfConfetti(_confettiRun.Renew(), std::move(confettiStoppedPlaying)));
}

// If a second run starts during the first, both wait for the same stop; the first then reports
// true and the second false.
Routine TimelineViewPresentation::ReportEndOfConfetti(CancellationToken run, Action<bool> confettiStoppedPlaying) {
    while (_confettiTriggered) co_await NextFrame();
    confettiStoppedPlaying(run.IsCancellationRequested());
}

void TimelineViewPresentation::OnParticleSystemStopped() {
    // Ignores a stop that belongs to no run, or that was already handled.
    if (!std::exchange(_confettiTriggered, false)) return;
    _particleEffects->Hide();
    _confettiImage->GetSceneObject()->SetActive(false);
}

void TimelineViewPresentation::StopConfetti() {
    if (!_particleEffects) return;
    _particleEffects->Hide();
    // Renewing cancels the token of the current run, so its callback hears true once the particles
    // have stopped.
    _confettiRun.Renew();
}

} // namespace QudaPlatform
