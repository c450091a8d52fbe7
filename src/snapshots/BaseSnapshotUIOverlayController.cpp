/*
 * Looks up the overlay's canvas on first use, measures it, and destroys the whole scene object on
 * cleanup.
 */
#include "snapshots/BaseSnapshotUIOverlayController.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace QudaPlatform {

Canvas* BaseSnapshotUIOverlayController::Canvas() {
    // An empty handle leads to a lookup, so a canvas set beforehand is kept.
    if (!_canvas) _canvas = GetSceneObject()->GetOrAddComponent<Engine::Canvas>();
    return _canvas;
}

float BaseSnapshotUIOverlayController::CanvasWidth() { return Canvas()->GetRectTransform()->GetRect().width; }
float BaseSnapshotUIOverlayController::CanvasHeight() { return Canvas()->GetRectTransform()->GetRect().height; }

void BaseSnapshotUIOverlayController::Cleanup() {
    Log::Info("BaseSnapshotUIOverlayController: Cleaning up");
    // An object that is already destroyed is left alone.
    if (!IsDestroyed()) GetSceneObject()->Destroy();
}

} // namespace QudaPlatform
