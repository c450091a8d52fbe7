/*
 * Runs a step transition as a cancellable task and settles the scene whether it finishes, fails or
 * is cut short. Execute waits for PlaySequence, while Complete and Kill cancel that wait through
 * the shared token source; Cleanup then follows, unless the context is orphaned.
 * CameraTransitionSequence fills PlaySequence with three phases and uses CompleteInternal for the
 * final scene, with _isCompleted keeping Cleanup from applying it again.
 */
#include "directing/BaseTransitionSequence.h"

#include "directing/contracts/IElementOverviewControl.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "rendering/VisibilityManager.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr float STICKER_ANIMATION_DELAY = 1;
constexpr float STICKER_ANIMATION_DURATION = 1;

void ToggleStickers(IStepVisualizerControl& visualizer, const BiStep& step, bool animate) {
    visualizer.ToggleStickerAnimations(ToVector(step.Bricks), animate, STICKER_ANIMATION_DELAY,
                                       STICKER_ANIMATION_DURATION);
}

} // namespace

Task<> BaseTransitionSequence::Execute() {
    // Each run gets a new source, since a cancelled one would end the next run at its first wait.
    _cts.emplace();
    const std::exception_ptr error = co_await Wait(PlaySequence()).Settled();
    const bool isCanceled = ExceptionAs<OperationCanceledException>(error);

    if (isCanceled) Log::Info("transition of type " + GetType().Name() + " canceled");
    if (_context->IsOrphaned()) co_return;
    // Raised here only for a run that ended by itself; for one cut short, End raises it.
    if (!error) Guarded([this] { Completed(false); });
    Cleanup();
    // A real failure reaches the caller only after the cleanup, while a cancellation is swallowed.
    if (error && !isCanceled) std::rethrow_exception(error);
}

void BaseTransitionSequence::End(bool isKilled) {
    Log::Info((isKilled ? "Killing transition of type " : "Completing transition of type ") + GetType().Name());
    Tweens::Kill(this, !isKilled);
    // Cancels through a copy, because the member itself is replaced when Execute runs again.
    if (IsPlaying()) CancellationTokenSource(*_cts).Cancel();
    Completed(isKilled);
}

Task<> BaseTransitionSequence::Wait(Task<> task) {
    const CancellationToken token = Token();
    co_await task.WithCancellation(token);
    // Cleaning up can end the task before the cancellation reaches this wait.
    token.ThrowIfCancellationRequested();
}

void BaseTransitionSequence::HideElementOverview() const {
    if (_context->ElementOverviewControl) _context->ElementOverviewControl->Hide();
}

void CameraTransitionSequence::Complete() {
    // Before the start there is no running Execute whose Cleanup could place the target step, so
    // it is done here. Once begun, cancelling leaves that to Cleanup. The flag keeps a second call
    // from repeating the work.
    if (!_hasBegun && !_isCompleted && !_context->IsOrphaned()) {
        CompleteInternal();
        _isCompleted = true;
    }
    BaseTransitionSequence::Complete();
}

Task<> CameraTransitionSequence::PlaySequence() {
    _hasBegun = true;
    _isCompleted = false;
    ShowSourceStep();

    co_await Wait(PreCameraSequence());
    PreCameraSequenceCompleted();
    co_await Wait(CameraSequence());
    CameraSequenceCompleted();
    co_await Wait(PostCameraSequence());
    PostCameraSequenceCompleted();

    const BiStep& to = Require(_context->ToBiStep());
    ToggleStickers(Visualizer(), to,
                   !to.IsMiniBuild() && !to.DontShowEop() && !to.IsAssemblyStep() && !_context->IsInstant);
    // The flag is set only afterwards, so if this throws, Cleanup tries once more.
    CompleteInternal();
    _isCompleted = true;
}

void CameraTransitionSequence::Cleanup() {
    if (!_isCompleted) CompleteInternal();
}

void CameraTransitionSequence::ShowSourceStep() {
    // With the source step already left, restoring its bricks would undo what is now on show.
    if (_context->HasLeftSourceStep) return;
    if (const BiStep* from = _context->FromBiStep()) ToggleStickers(Visualizer(), *from, false);
    // Most bricks are hidden and shown again: only those that end up changed get new layers.
    const VisibilityManager::LayerHold hold;
    if (const ViewInfo* view = _context->FromView()) {
        Visualizer().ShowOnlyBricks(view->ActiveBricks, _context->PreserveOutline);
        Visualizer().GhostBricks(view->GhostableBricks, 0);
    } else {
        Visualizer().HideBricks(0, _context->PreserveOutline, {});
    }
}

void CameraTransitionSequence::CompleteInternal() {
    IStepVisualizerControl& visualizer = Visualizer();
    const ViewInfo& view = Require(_context->ToView());
    const auto camera = Change().GetToStepActiveCameraData();

    // Leftovers of the source step and of interrupted phases go first, since this can run at any
    // point of the sequence.
    if (const ViewInfo* fromView = _context->FromView()) visualizer.HideGhostBricks(fromView->GhostableBricks, 0);
    visualizer.StopBrickAnimations();
    visualizer.StopPanningCamera();
    {
        // The hold ends with this block, before the explosions are applied.
        const VisibilityManager::LayerHold hold;
        visualizer.ShowOnlyBricks(view.ActiveBricks, _context->PreserveOutline);
        visualizer.MoveCamera(camera, 0);
        visualizer.SetGesturesReferenceCameraData(camera);
        visualizer.GhostBricks(view.GhostableBricks, 0);
    }
    Navigation().SetSliderVisibility(true);

    const ExplosionMask mask = Change().SelectExplosionMask();
    Explosions().SetExplosions(&view);
    Explosions().ApplyExplosions(mask);
    Explosions().SetArrowsVisibility(true);
    Explosions().RefreshArrows();

    visualizer.SetBrickAnimations(_context->ToBiStep()->SceneBrickAnimationData);
    // Going back, or jumping in from no step, sets the animations but does not play them.
    if (Change().HasBrickAnimations() && Change().IsForward) visualizer.PlayBrickAnimations();
}

} // namespace QudaPlatform
