#include "co-building/step-views/HubTransitions.h"

#include "engine/async/Wait.h"
#include "engine/graphics/Camera.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "timeline/explosions/TransitionUtils.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float CUT_FADE_TIME = 0.5f;

/// Waits for an operation that calls back. The 3D view drops the callback of a fade that something else cuts short
/// (an instant change of its bricks, the view switched off): the wait then ends on the next frame all the same, so
/// that the transition still comes to its end and calls back, and the view change that waits for it goes on.
template <class Start>
Task<> Callback(Start start) {
    const TaskCompletionSource<> done;
    start(CalledEvenIfDropped([done] { done.TrySetResult(); }));
    co_await done.GetTask();
}

/// Keeps touches off the 3D view while the model flies: a tap would replay the step's fly-in on bricks whose parts
/// the flight has borrowed.
struct InputHold {
    explicit InputHold(IStepVisualizerControl& visualizer) : Visualizer(&visualizer) { visualizer.DisableInput(); }
    InputHold(const InputHold&) = delete;
    ~InputHold() {
        if (Visualizer) Visualizer->EnableInput();
    }
    Handle<IStepVisualizerControl> Visualizer;
};

SceneBrickList Without(SceneBrickSpan bricks, SceneBrickSpan left) {
    const SceneBrickSet out(left.begin(), left.end());
    SceneBrickList kept;
    for (const Handle<SceneBrick>& brick : bricks)
        if (!out.contains(brick)) kept.push_back(brick);
    return kept;
}

} // namespace

TimelineViewToDuzeTransitionContext::TimelineViewToDuzeTransitionContext(
    BiStep* toStep, const TimelineContext& timelineContext, IStepVisualizerControl* stepVisualizer, bool showShadows,
    bool canBeAnimated, ViewInfo* currentStepMainView, IStepCameraProcessor* stepCameraProcessor,
    Action<> onAnimationSequenceUpdate, SceneBrickList opaqueBricks)
    : DuzeTransitionContext(showShadows, canBeAnimated),
      OpaqueBricks(std::move(opaqueBricks)),
      CurrentStepMainView(currentStepMainView),
      StepCameraProcessor(stepCameraProcessor),
      OnAnimationSequenceUpdate(std::move(onAnimationSequenceUpdate)),
      ExplosionsManager(timelineContext.ExplosionsManager) {
    StepVisualizer = stepVisualizer;
    ToView = toStep ? toStep->CurrentView.Get() : nullptr;
    FromStep = toStep;
}

Task<> TimelineViewToDuzeTransition::CameraSequence() {
    co_await BasicBrickTransition::CameraSequence();
    _holdsFullRate = true;
    IStepVisualizerControl& visualizer = Visualizer();
    BrickFadeInTime = _context->CanBeAnimated ? 0 : CUT_FADE_TIME;
    const ViewInfo* to = _context->ToView;
    const SceneBrickList ghosted = to ? Without(to->ActiveBricks, _context->OpaqueBricks) : SceneBrickList{};
    IExplosionsManager* explosions = _context->ExplosionsManager;
    if (_context->CanBeAnimated && _context->CurrentStepMainView) {
        if (explosions) {
            explosions->SetExplosions(_context->CurrentStepMainView);
            explosions->ApplyExplosions(ExplosionMask::All);
            explosions->RefreshArrows();
        }
        const InputHold hold(visualizer);
        co_await Callback([&](Action<> done) {
            TransitionUtils::AnimateBricksBetweenViews(
                to, _context->CurrentStepMainView->ActiveBricks,
                to && to->CameraData ? to->CameraData->position : Vector3{},
                to && to->CameraData ? to->CameraData->rotation : Quaternion::Identity,
                visualizer.GetStepCamera()->GetTransform(), explosions, _context->OnAnimationSequenceUpdate, done);
        });
        if (to) visualizer.SetGesturesReferenceCameraData(to->CameraData);
        visualizer.GhostBricks(ghosted, BrickFadeInTime);
        co_await Callback([&](Action<> done) { visualizer.ShowBricks(_context->OpaqueBricks, BrickFadeInTime, done); });
    } else {
        if (explosions && to) {
            explosions->SetExplosions(to);
            explosions->ApplyExplosions(ExplosionMask::NoArrows);
            explosions->SetArrowsVisibility(true);
        }
        visualizer.HideBricks(0);
        if (explosions) explosions->RefreshArrows();
        if (to) {
            visualizer.MoveCamera(to->CameraData, 0);
            visualizer.SetGesturesReferenceCameraData(to->CameraData);
        }
        // The model ghosts in behind; the change goes on as soon as the solid bricks show.
        visualizer.GhostBricks(ghosted, BrickFadeInTime);
        co_await Callback([&](Action<> done) { visualizer.ShowBricks(_context->OpaqueBricks, 0, done); });
    }
}

// The full frame rate that the camera sequence asked for ends here, once, whichever way the transition ends.
void TimelineViewToDuzeTransition::CompleteInternal() {
    if (std::exchange(_holdsFullRate, false) && _context->StepVisualizer)
        _context->StepVisualizer->EndHighRefreshRateClip(HighRefreshRateType::ThreeDimensional);
    if (std::exchange(IsCompleted, true)) return;
    if (_openCallback) _openCallback();
}

Task<> DuzeToTimelineViewTransition::Execute() {
    IStepVisualizerControl& visualizer = *_context.StepVisualizer;
    const ViewInfo* from = _context.FromStep ? _context.FromStep->CurrentView.Get() : nullptr;
    SceneBrickList fading;
    if (from) {
        fading = from->ActiveBricks.ToVector();
        fading.insert(fading.end(), from->InactiveBricks.begin(), from->InactiveBricks.end());
    }
    const ViewInfo* main = _context.CurrentStepMainView;
    const bool flies = _context.CanBeAnimated && main;
    if (flies) fading = Without(fading, main->ActiveBricks);
    std::optional<InputHold> hold;
    if (flies) hold.emplace(visualizer);
    co_await Callback([&](Action<> done) { visualizer.HideGhostBricks(fading, FadeOutModelToGhostTime, done); });
    if (flies)
        co_await Callback([&](Action<> done) {
            TransitionUtils::AnimateBricksBetweenViews(
                main, main->ActiveBricks, _context.TargetCameraPosition, _context.TargetCameraRotation,
                _context.StepVisualizerCameraTransform, _context.ExplosionsManager, _context.OnAnimationSequenceUpdate,
                done);
        });
    if (_onComplete) _onComplete();
}

} // namespace QudaPlatform::CoBuilding
