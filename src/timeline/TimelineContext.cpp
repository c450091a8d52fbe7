/*
 * Fills in the camera data of a built timeline and releases its parts; the full cleanup adds the
 * timeline data to what the refresh cleanup releases.
 */
#include "timeline/TimelineContext.h"

#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/cameras/CameraDataPass.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

// Both the timeline data and the camera processor must be set, whereas the cleanups below accept
// null members.
void TimelineContext::RecalculateCameraData(int viewportWidth, int viewportHeight) {
    CameraDataPass::ComputeCameraData(*TimelineData, *StepCameraProcessor, viewportWidth, viewportHeight);
}

void TimelineContext::Cleanup() {
    if (TimelineData) TimelineData->Cleanup();
    CleanupForRefresh();
}

void TimelineContext::CleanupForRefresh() {
    if (ExplosionsManager) ExplosionsManager->Cleanup();
    if (FunctionArrowsManager) FunctionArrowsManager->Cleanup();
    if (StepCameraProcessor) StepCameraProcessor->Cleanup();
}

} // namespace QudaPlatform
