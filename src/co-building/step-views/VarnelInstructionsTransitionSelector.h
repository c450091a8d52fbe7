#pragma once

#include "directing/TransitionSequenceBasedSelector.h"

namespace QudaPlatform::CoBuilding {

class IBagChangeNotificationControl;
class IHandoverControl;
class IVarnelBagService;

/// The co-building selector's own operation.
class IVarnelTransitionSelector {
public:
    virtual ~IVarnelTransitionSelector() = default;

    /// A sequence that only leaves `outStep`: it hides the interface and, with `fadeBricks`, the step's bricks.
    virtual Ref<ITransitionSequence> SelectBasicOutTransition(TimelineStep* outStep, bool fadeBricks, bool instant) = 0;
};

/// Adds the building phase's moments to a step change: first the sub-builds handed to this builder, then the banner
/// that asks for other bags, then the platform's transitions with the bags that the server names. The hand-over screen
/// waits while a sequence plays.
class VarnelInstructionsTransitionSelector final : public TransitionSequenceBasedSelector,
                                                   public virtual IVarnelTransitionSelector {
public:
    /// The hand-over screen, the banner and the bag service come from the container; each may be missing.
    VarnelInstructionsTransitionSelector(IInstructionsTimeline* instructionsTimeline, TimelineContext* timelineContext,
                                         const DependencyContainer* dependencies, Action<bool> toggleUI,
                                         Action<bool> toggleInput, Action<HighRefreshRateType> requestHighRefreshRate);

    Ref<ITransitionSequence> BuildSequence(TimelineStep* fromStep, TimelineStep* toStep, bool instant) override;
    Ref<ITransitionSequence> SelectBasicOutTransition(TimelineStep* outStep, bool fadeBricks, bool instant) override;

protected:
    Transition CreateMoveCameraSimpleTransitions(Context* context) override;
    Transition CreateElementOverviewSequence(Context* context, bool instant) override;
    bool HasMultiBuildTransition(const InstructionsTransitionHelper& change) const override;
    /// Shadows belong to the hub.
    bool ShowShadows() const override { return false; }
    bool ShowOutline() const override;

private:
    IVarnelBagService* VnBagService() const;
    void HideFinishedMultiBuild();
    void PauseHandovers();
    void ResumeHandovers();

    Handle<IHandoverControl> _handoverControl;
    Handle<IBagChangeNotificationControl> _bagChangeNotificationControl;
};

} // namespace QudaPlatform::CoBuilding
