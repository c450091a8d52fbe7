/*
 * Decides in each frame whether the camera renders anew or shows its last image. A changed view, a
 * request for a high 3D refresh rate or a bypass camera resets a counter, and quiet frames raise
 * it to a limit. The result sets the camera's render mode and is then reported through
 * `OnOdrActive`, together with the needs of the 2D interface.
 */
#include "rendering/ODRController.h"

namespace QudaPlatform {

Rendering::TransformStore Rendering::TransformStore::FromTransform(const Transform& transform) {
    return {transform.Position(), transform.Rotation(), transform.LocalScale()};
}

bool Rendering::TransformStore::HasChanged(const Transform& transform) const {
    return transform.Position() != Position || transform.Rotation() != Rotation || transform.LocalScale() != Scale;
}

// Without a provider the feature counts as enabled.
bool ODRController::IsODREnabled() const { return !OdrSettingProvider || !OdrSettingProvider->GetDisableOdr(); }

void ODRController::OnUpdate() {
    if (!Camera) return;
    // Both questions are asked in every frame, because asking is what moves their memory on.
    const bool needs3D = NeedsHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    // `HasViewChanged` stands first because `||` would skip it after a true operand and leave its
    // stored view out of date.
    const bool needsRender = HasViewChanged() || needs3D || Camera->CameraType == TRPCameraType::SimpleBypassCamera;
    // After the last change, 29 quiet frames are still rendered, and the 30th reaches the limit
    // and switches to reuse. The clamp keeps the counter from growing any further.
    _graceFrameCounter = needsRender ? 0 : std::min(_graceFrameCounter + 1, MaxGraceFrames);
    EnableHighRefreshRate3DRendering(_graceFrameCounter < MaxGraceFrames || !IsODREnabled());
}

bool ODRController::NeedsHighRefreshRate(HighRefreshRateType type) const {
    return HighRefreshRateManager && HighRefreshRateManager->NeedsHighRefreshRate(type);
}

// Compares with the previous call and then stores the present view, in that order, or no change
// would ever show. The first call has no stored pose, so only the projection and the size can
// count then.
bool ODRController::HasViewChanged() {
    const Engine::Camera& camera = Require(Camera->LocalCamera());
    const Transform& transform = *camera.GetTransform();
    const bool hasChanged = (_prevCamTransform && _prevCamTransform->HasChanged(transform)) ||
                            camera.ProjectionMatrix() != _prevCamProjectionMatrix ||
                            camera.PixelSize() != _lastResolution;
    _prevCamTransform = Rendering::TransformStore::FromTransform(transform);
    _prevCamProjectionMatrix = camera.ProjectionMatrix();
    _lastResolution = camera.PixelSize();
    return hasChanged;
}

// Uses the camera without a check, so one must be set. `OnUpdate` makes sure of that before it
// calls.
void ODRController::EnableHighRefreshRate3DRendering(bool needs3DHighRefreshRate) {
    IsODRActive = needs3DHighRefreshRate;
    Camera->SetRenderMode(needs3DHighRefreshRate ? TRPCameraRenderMode::Generate : TRPCameraRenderMode::Reuse);
    const bool needs2D = NeedsHighRefreshRate(HighRefreshRateType::TwoDimensional);
    OnOdrActive(!needs3DHighRefreshRate && !needs2D);
}

} // namespace QudaPlatform
