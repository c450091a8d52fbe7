#pragma once

#include "directing/TransitionSequenceBasedSelector.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/services/BagService.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace Testing {

/// The step view and the navigation under a real selector and player. Bags are off until a test switches them on.
struct DirectingStage : StepViewStage {
    explicit DirectingStage(const std::string& productNumber, std::string_view path = {});
    ~DirectingStage() { Player->Cleanup(); }

    /// Creates an agent for the transitions; call it before the first step change.
    template <class TControl>
    Ref<TControl> Add(auto... options) {
        const Ref<TControl> control = Host->Create<TControl>(options...);
        Dependencies->Bind<TControl>(control);
        return control;
    }

    /// Starts the change from the step last gone to.
    Ref<TransitionSequence> GoTo(TimelineStep* step, bool instant = false);
    /// Goes there at once, and lets the scene settle.
    void JumpTo(TimelineStep* step);
    /// Runs until the sequence ends, and gives the seconds that took.
    double Finish() const;

    TimelineStep* StepBeside(const TimelineStep* step, int offset) const;
    /// Expects exactly that step's bricks and ghosts, and the camera on its record.
    void ExpectSceneOf(const BiStep& step) const;

    Ref<IStepNavigationControl> Navigation;
    Ref<BagService> Bags = Make<BagService>();
    Ref<DependencyContainer> Dependencies = Make<DependencyContainer>();
    Ref<TransitionSequencePlayer> Player = Make<TransitionSequencePlayer>();
    Ref<TransitionSequenceBasedSelector> Selector;
    Ref<TimelineStep> Current;
};

/// The class names of a sequence's transitions, separated by blanks.
std::string KindsIn(const TransitionSequence& sequence);

} // namespace Testing
