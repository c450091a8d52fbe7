#pragma once

#include <vector>

#include "co-building/step-views/CoBuildingBrickTransitions.h"
#include "directing/BaseTransitionSequence.h"
#include "engine/math/Quaternion.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Transform;
}

namespace QudaPlatform::CoBuilding {

/// From the step view into the hub: the step's bricks fly into their place in the whole model while the camera goes
/// to the hub's, and the rest of the model shows around them.
class TimelineViewToDuzeTransitionContext final : public DuzeTransitionContext {
public:
    /// `toStep` is the hub's step of the whole model: its view is the target, and the transition starts from it.
    TimelineViewToDuzeTransitionContext(BiStep* toStep, const TimelineContext& timelineContext,
                                        IStepVisualizerControl* stepVisualizer, bool showShadows, bool canBeAnimated,
                                        ViewInfo* currentStepMainView, IStepCameraProcessor* stepCameraProcessor,
                                        Action<> onAnimationSequenceUpdate, SceneBrickList opaqueBricks);

    /// Drawn solid in the hub's view; every other brick of that view is ghosted.
    SceneBrickList OpaqueBricks;
    /// The view of the step the builder was on, whose bricks fly.
    Ref<ViewInfo> CurrentStepMainView;
    /// Carried for the hub.
    Handle<IStepCameraProcessor> StepCameraProcessor;
    /// On every update of the flight.
    Action<> OnAnimationSequenceUpdate;
    Handle<IExplosionsManager> ExplosionsManager;
};

/// Its camera sequence is the base's, then the flight or the cut; its completion only opens the hub, which puts its
/// own final state in place.
class TimelineViewToDuzeTransition final : public BasicBrickTransition {
public:
    TimelineViewToDuzeTransition(Ref<TimelineViewToDuzeTransitionContext> context, Action<> openCallback)
        : BasicBrickTransition(context), _openCallback(std::move(openCallback)), _context(std::move(context)) {}

    /// 0 when the bricks fly, 0.5 s when the change cuts.
    float BrickFadeInTime = 0;

protected:
    void CompleteInternal() override;
    Task<> CameraSequence() override;

private:
    Action<> _openCallback;
    /// The base's context, as the type that this transition fills.
    const Ref<TimelineViewToDuzeTransitionContext> _context;
    bool _holdsFullRate = false;
};

/// From the hub back into the step view: the rest of the model fades away and the step's bricks fly back.
struct DuzeToTimelineViewTransitionContext {
    /// Carried for the hub.
    SceneBrickList CompletedBricks;
    Ref<ViewInfo> CurrentStepMainView;
    /// The step camera, as it stands when the flight starts.
    Handle<Engine::Transform> StepVisualizerCameraTransform;
    Vector3 TargetCameraPosition;
    Quaternion TargetCameraRotation = Quaternion::Identity;
    Action<> OnAnimationSequenceUpdate;
    bool CanBeAnimated = false;
    Handle<IStepVisualizerControl> StepVisualizer;
    Handle<IExplosionsManager> ExplosionsManager;
    /// The hub's step of the whole model.
    Ref<BiStep> FromStep;
};

class DuzeToTimelineViewTransition final : public Object, public virtual IBaseTransition {
public:
    DuzeToTimelineViewTransition(DuzeToTimelineViewTransitionContext context, Action<> openCallback)
        : _context(std::move(context)), _onComplete(std::move(openCallback)) {}

    float FadeOutModelToGhostTime = 0.5f;

    Task<> Execute() override;
    /// Neither ends it: only its own end does.
    void Complete() override {}
    void Kill() override {}

private:
    DuzeToTimelineViewTransitionContext _context;
    Action<> _onComplete;
};

} // namespace QudaPlatform::CoBuilding
