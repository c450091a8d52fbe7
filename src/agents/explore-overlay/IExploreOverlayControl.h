#pragma once

#include "framework/agents/IControl.h"
#include "services/tracking/TrackingService.h"
#include "visualizer/navigation/AutoplayStateMachine.h"

namespace QudaPlatform {

/// The overlay takes only the tracking service from these; the rest reaches it through `Configure`.
struct CreateExploreOverlayOptions {
    Ref<IAutoplayStateMachine> AutoplayStateMachine;
    ExploreModeConfiguration Configuration;
    int CurrentStep = 0;
    int MaxStep = 0;
    Ref<ITrackingService> TrackingService;
};

/// The player's controls over a build that plays by itself. Scrubbing raises the step slider's events.
class IExploreOverlayControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Starts paused, with the controls on show. `maxStep` is the last index.
    virtual void Configure(IAutoplayStateMachine* autoplayStateMachine, const ExploreModeConfiguration& configuration,
                           int currentStep, int maxStep) = 0;
    virtual void SetStepIndex(int index) = 0;
    virtual void OnTransitionComplete() = 0;
    virtual void OnEndOfTimeline() = 0;
};

} // namespace QudaPlatform
