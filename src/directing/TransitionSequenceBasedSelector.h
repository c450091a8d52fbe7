#pragma once

#include "directing/TransitionSequence.h"

namespace QudaPlatform {

class DependencyContainer;
class IAlignmentElementsControl;
class IAugmentationsControl;
class IBagVisualizerControl;
class IImagePlayerControl;
class IImageService;
class ILumoProximityBrickManagerControl;
class IMultiBuildPreviewControl;
class IRightVsWrongControl;
class ITokkelinResourceProvider;
class ITrackingService;
class IVideoPlayerControl;

/// Decides which transitions a step change needs, and in which order. A mode derives from it to change the choice.
class TransitionSequenceBasedSelector : public Object {
public:
    /// Takes the step screen's agents and services from the container, and warns of each that it lacks.
    TransitionSequenceBasedSelector(IInstructionsTimeline* instructionsTimeline, TimelineContext* timelineContext,
                                    const DependencyContainer* dependencies, Action<bool> toggleUI,
                                    Action<bool> toggleInput, Action<HighRefreshRateType> requestHighRefreshRate);

    /// `fromStep` is null for the first step that is shown.
    virtual Ref<ITransitionSequence> BuildSequence(TimelineStep* fromStep, TimelineStep* toStep, bool instant);
    /// Switches the step that was last built for to another of its views.
    virtual Ref<ITransitionSequence> SelectChangeViewTransition(ViewInfo* selectedViewInfo);
    virtual void Cleanup() {}

protected:
    using Context = InstructionsTransitionContext;
    using Transition = Ref<IBaseTransition>;

    virtual Transition SelectNonBiStepTransition(TimelineStep* from, TimelineStep* to, Context* context);
    virtual Transition CreateAlignmentValidationTransition(Context* context);
    virtual Transition CreateMultiBuildTransition(Context* context);
    virtual Transition CreateGlowInTheDarkTransition(Context* context);
    virtual Transition CreateMoveCameraSimpleTransitions(Context* context);
    virtual Transition CreateRightVsWrongTransition(Context* context);
    virtual Transition CreateBagOpeningTransition(int bagIndex, Context* context);
    virtual Transition CreateElementOverviewSequence(Context* context, bool instant);
    virtual Transition CreateExitSubBuildTransition(Context* context);

    virtual bool HasMultiBuildTransition(const InstructionsTransitionHelper& change) const;
    virtual bool HasNoSpecialTransition(const InstructionsTransitionHelper& change) const;
    /// Whether the timeline builds a whole path, and not just one of its sub-builds.
    virtual bool IsPath() const;
    virtual bool ShowShadows() const;
    virtual bool ShowOutline() const;
    virtual Ref<Context> CreateTransitionContext();
    virtual IsRotatedResult GetIsRotatedResult() const;

    BiStep* ToBiStep() const;
    ViewInfo* ToView() const;

    const Ref<TimelineContext> _timelineContext;
    const Ref<IInstructionsTimeline> _instructionsTimeline;

    // In the order in which they are looked up.
    const Handle<IStepNavigationControl> _stepNavigation;
    const Handle<IStepVisualizerControl> _stepVisualizer;
    const Handle<IBagVisualizerControl> _bagVisualizer;
    const Handle<IElementOverviewControl> _elementOverviewControl;
    const Handle<IMultiBuildPreviewControl> _multiBuildPreviewControl;
    const Ref<IBagService> _bagService;
    const Handle<IRightVsWrongControl> _rightVsWrongControl;
    const Handle<IAlignmentElementsControl> _alignmentElementsControl;
    const Handle<IAlignmentValidationControl> _alignmentValidation;
    const Ref<IImageService> _imageService;
    const Handle<IVideoPlayerControl> _videoPlayer;
    const Handle<IAugmentationsControl> _augmentationControl;
    const Handle<IImagePlayerControl> _imagePlayer;
    const Ref<ITokkelinResourceProvider> _tokkelinResourceProvider;
    const Ref<ITrackingService> _trackingService;
    const Handle<ILumoProximityBrickManagerControl> _lumoProximityBrickManagerControl;

    const Action<bool> _toggleUIDelegate;
    const Action<bool> _toggleInputDelegate;
    const Action<HighRefreshRateType> _requestHighRefreshRate;

    /// Those of the change that was built last.
    Ref<TimelineStep> _fromStep;
    Ref<TimelineStep> _toStep;
    std::optional<InstructionsTransitionHelper> _transitionHelper;

private:
    void AddFigureAnimation(TransitionSequence& sequence, bool instant);
    void AddMediaTransitions(TransitionSequence& sequence, bool instant);
    void CollectSpecialBagStepTransitions(TimelineStep* toStep, bool instant, TransitionSequence& sequence);
    void AddBagOpenings(TransitionSequence& sequence, bool instant);
    void AddElementOverview(TransitionSequence& sequence, bool instant);
    void AddMainMove(TransitionSequence& sequence);
    void AddMultiBuild(TransitionSequence& sequence);
    void AddProximityLights(TransitionSequence& sequence, bool instant);
    void AddGlowInTheDark(TransitionSequence& sequence);
    void AddEndCallbacks(TransitionSequence& sequence);

    void ClearStepEffects();
    void HideElementOverview();
    void ApplyOutline(Context* context);
};

using ITransitionSequenceSelector = TransitionSequenceBasedSelector;

} // namespace QudaPlatform
