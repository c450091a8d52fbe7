#pragma once

#include "agents/step-screen/BaseTimelineViewPresentation.h"
#include "engine/async/Routine.h"
#include "visualizer/confetti/ConfettiOptions.h"

namespace QudaPlatform {

class ParticleEffects;

/// What the single-user step view adds to its agents: confetti, and the keyboard.
class TimelineViewPresentation final : public BaseTimelineViewPresentation {
public:
    static Ui::Node Template();

    /// These two say whether it should be immediate.
    Event<bool> HideNavigation;
    Event<bool> ShowNavigation;
    Event<> GoToPreviousStep;
    Event<> GoToNextStep;
    Event<> TriggerProceedWithTransition;

    /// When the particles have stopped, the callback hears whether a later run, or a stop, has cancelled this one.
    /// Without particles it is called at once.
    void PlayConfetti(BrickConfettiSize size, Color primary, Color secondary, Action<bool> confettiStoppedPlaying);
    void StopConfetti();
    RectTransform* GetSafeZoneRect() const { return _safeZone; }

private:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;
    void CreateParticleEffects();
    void OnParticleSystemStopped();
    Routine ReportEndOfConfetti(CancellationToken run, Action<bool> confettiStoppedPlaying);

    Handle<RectTransform> _safeZone;
    Handle<ParticleEffects> _particleEffects;
    Handle<RawImage> _confettiImage;
    bool _confettiTriggered = false;
    CancellationTokenSource _confettiRun;
};
using ITimelineViewPresentation = TimelineViewPresentation;

} // namespace QudaPlatform
