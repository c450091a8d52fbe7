#pragma once

#include <vector>

#include "directing/BaseTransitionSequence.h"
#include "engine/math/Quaternion.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Transform;
}

namespace QudaPlatform::CoBuilding {

/// From the step view into the hub: the step's bricks fly into their place in the whole model while the camera goes
/// to the hub's, and the rest of the model shows around them.
struct TimelineViewToDuzeTransitionContext {
    bool ShowShadows = false;
    bool CanBeAnimated = false;
    Handle<IStepVisualizerControl> StepVisualizer;
    /// The hub's view of the whole model.
    Ref<ViewInfo> ToView;
    Ref<BiStep> FromStep;
    /// Drawn solid in the hub's view; every other brick of that view is ghosted.
    SceneBrickList OpaqueBricks;
    /// The view of the step the builder was on, whose bricks fly.
    Ref<ViewInfo> CurrentStepMainView;
    /// Carried for the hub.
    Handle<IStepCameraProcessor> StepCameraProcessor;
    /// On every update of the flight.
    Action<> OnAnimationSequenceUpdate;
    Handle<IExplosionsManager> ExplosionsManager;

    /// `toStep` is the hub's step of the whole model.
    static TimelineViewToDuzeTransitionContext Make(BiStep* toStep, const TimelineContext& timelineContext,
                                                    IStepVisualizerControl* stepVisualizer, bool showShadows,
                                                    bool canBeAnimated, ViewInfo* currentStepMainView,
                                                    IStepCameraProcessor* stepCameraProcessor,
                                                    Action<> onAnimationSequenceUpdate, SceneBrickList opaqueBricks);
};

class TimelineViewToDuzeTransition final : public Object, public virtual IBaseTransition {
public:
    static constexpr float STICKER_ANIMATION_DELAY = 1;
    static constexpr float STICKER_ANIMATION_DURATION = 1;

    TimelineViewToDuzeTransition(TimelineViewToDuzeTransitionContext context, Action<> openCallback)
        : _openCallback(std::move(openCallback)), _context(std::move(context)) {}

    /// 0 when the bricks fly, 0.5 s when the change cuts.
    float BrickFadeInTime = 0;

    Task<> Execute() override;
    /// Only opens: the hub puts the final state in place itself.
    void Complete() override { CompleteInternal(); }
    void Kill() override {}

private:
    Task<> CameraSequence();
    void CompleteInternal();

    Action<> _openCallback;
    TimelineViewToDuzeTransitionContext _context;
    bool _isCompleted = false;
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
