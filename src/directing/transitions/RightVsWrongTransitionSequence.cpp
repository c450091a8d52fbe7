/*
 * Hides the bricks of both steps together with the ghosts, then shows the comparison and waits for
 * it to report. Two flags record which half has finished, and Cleanup uses them to do at once
 * whatever was cut short.
 */
#include "directing/transitions/RightVsWrongTransitionSequence.h"

#include "directing/BrickLists.h"
#include "directing/contracts/IRightVsWrongControl.h"
#include "rendering/VisibilityManager.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr float FADE_OUT_DURATION = 1;

} // namespace

Task<> RightVsWrongTransitionSequence::PlaySequence() {
    // Begun before the bricks are hidden but awaited after them, so that both fades overlap.
    const Task<> ghostsGone = FadeOutGhosts();
    const ViewInfo* from = _context->FromView();
    const SceneBrickList bricks =
        BrickLists::Union(Require(_context->ToView()).ActiveBricks, from ? from->ActiveBricks : SharedSceneBrickList{});
    co_await WaitFor(
        [&](Action<> done) { Visualizer().HideBricks(bricks, _context->IsInstant ? 0 : FADE_OUT_DURATION, done); });
    // Set only after the wait: a fade cut short leaves it false, and Cleanup then hides the bricks
    // with no duration.
    _hasHiddenBricks = true;
    co_await Wait(ghostsGone);

    if (!_rightVsWrongControl) co_return;
    co_await WaitFor(
        [&](Action<> done) { _rightVsWrongControl->Show(_context->ToBiStep(), _context->IsInstant, done); });
    _hasShownRightVsWrong = true;
}

Task<> RightVsWrongTransitionSequence::FadeOutGhosts() {
    // With no ghosts there is nothing to wait for, and the empty task is already finished.
    if (!VisibilityManager::HasGhostedBricks()) return {};
    const SceneBrickList& ghosts = Require(_context->ToView()).GhostableBricks;
    return WaitFor([&](Action<> done) { Visualizer().HideGhostBricks(ghosts, FADE_OUT_DURATION, done); });
}

void RightVsWrongTransitionSequence::Cleanup() {
    if (!_hasShownRightVsWrong && _rightVsWrongControl) _rightVsWrongControl->Show(_context->ToBiStep(), true);
    if (!_hasHiddenBricks) Visualizer().HideBricks(0);
}

} // namespace QudaPlatform
