/*
 * Plays the peel animation on sticker bricks one at a time. A new run first finishes the old one,
 * then hides its stickers and queues them. From there the finish callback of one sticker's
 * controller starts the next, until the queue is empty and the run's completion callback is
 * called. Without animation the stickers are shown at once and the same final step reports
 * completion.
 */
#include "visualizer/stickers/StickerManager.h"

#include "scene/SceneBrick.h"
#include "visualizer/stickers/StickerAnimationController.h"

namespace QudaPlatform {
namespace {

SceneBrickList StickersAmong(SceneBrickSpan bricks) {
    return Filter(bricks, [](const SceneBrick* brick) { return brick && brick->IsStickerBrick; });
}

StickerAnimationController* ControllerOf(const SceneBrick* brick) {
    return brick ? brick->GetComponentInChildren<StickerAnimationController>(true) : nullptr;
}

/// Only active objects count: the brick also carries an inactive die cut.
void SetShown(const SceneBrick* brick, bool isShown) {
    // Hiding turns off the renderer but leaves its object active, so this lookup finds it again
    // when the sticker is to be shown.
    if (auto* renderer = brick ? brick->GetComponentInChildren<MeshRenderer>() : nullptr) renderer->SetEnabled(isShown);
}

} // namespace

// Can be repeated for the same bricks: a controller that is found, even on an inactive object, is
// reset to flat instead of getting a second one beside it.
void StickerManager::AddStickerAnimationControllers(SceneBrickSpan bricks) const {
    for (const SceneBrick* brick : StickersAmong(bricks)) {
        if (StickerAnimationController* controller = ControllerOf(brick)) {
            controller->progress = 0;
            controller->OdrController = _odrController;
            continue;
        }
        for (const MeshFilter* holder : brick->GetComponentsInChildren<MeshFilter>(true)) {
            if (holder->ObjectName() == "Shell")
                holder->GetSceneObject()->AddComponent<StickerAnimationController>()->OdrController = _odrController;
        }
    }
}

void StickerManager::ToggleStickerAnimations(const SceneBrickList& bricks, bool animate, float delayDuration,
                                             float animDuration, Action<> onAnimationStep, Action<> onComplete) {
    // Must come before `_run` is replaced, since stopping the current sticker can reach
    // `AnimateNextSticker`, which would then call the new run's completion callback.
    FinishRun();
    _run = {delayDuration, animDuration, std::move(onAnimationStep), std::move(onComplete)};
    for (SceneBrick* brick : StickersAmong(bricks)) {
        if (animate) {
            SetShown(brick, false);
            _queue.emplace_back(brick);
        } else {
            AnimateSticker(brick, false);
        }
    }
    AnimateNextSticker();
}

void StickerManager::FinishRun() {
    // The queue goes first: stopping the current sticker would otherwise start the next.
    for (const SceneBrick* waiting : std::exchange(_queue, {})) SetShown(waiting, true);
    if (auto* controller = ControllerOf(std::exchange(_currentBrick, nullptr))) controller->StopAnimation();
}

void StickerManager::AnimateNextSticker() {
    while (!_queue.empty()) {
        _currentBrick = _queue.front();
        _queue.pop_front();
        // A sticker that cannot be peeled finishes inside this call. The nested
        // `AnimateNextSticker` has then already moved on, so this one must return without touching
        // `_currentBrick`.
        if (AnimateSticker(_currentBrick, true)) return;
    }
    _currentBrick = nullptr;
    // The callback is taken out before it is called, so it runs once and may itself start another
    // run.
    std::exchange(_run.OnComplete, nullptr)();
}

bool StickerManager::AnimateSticker(SceneBrick* brick, bool animate) {
    SetShown(brick, true);
    StickerAnimationController* controller = ControllerOf(brick);
    if (!controller) return false;
    if (animate) {
        controller->OnStickerAnimationFinished = Bind(this, &StickerManager::AnimateNextSticker);
        controller->StartAnimation(_run.DelayDuration, _run.AnimDuration, _run.OnAnimationStep);
    } else {
        controller->StopAnimation();
    }
    return true;
}

void StickerManager::PauseStickerAnimations(bool skipToEnd) const {
    if (auto* controller = ControllerOf(_currentBrick)) controller->PauseAnimation(skipToEnd);
}

void StickerManager::ResumeStickerAnimations() const {
    if (auto* controller = ControllerOf(_currentBrick)) controller->ResumeAnimation();
}

} // namespace QudaPlatform
