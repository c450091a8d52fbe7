/*
 * Keeps an image in the scene turned along the line of sight of a camera. Setup stores the camera
 * and the layer, then MatchPosition places the billboard and records what it follows. OnUpdate
 * repeats that match with the recorded target, so the billboard keeps up with a moving camera.
 */
#include "visualizer/lights/WorldBillboard.h"

#include "engine/ui/RectTransform.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrickExtensions.h"
#include "visualizer/step-view/PlatformRenderConstants.h"

namespace QudaPlatform {

// Every Setup resets both layers, so a caller that wants another one sets it afterwards.
void WorldBillboard::Attach(Camera* viewCamera) {
    SetRenderingLayer(worldCanvas->GetSceneObject(), PlatformRenderConstants::TOP_BILLBOARD_LAYER);
    SetRenderingLayer(GetSceneObject(), PlatformRenderConstants::TOP_BILLBOARD_LAYER);
    _viewCamera = viewCamera;
}

void WorldBillboard::Setup(Vector3 viewCameraPosition, Vector3 worldPosition, int order, Camera* viewCamera) {
    // Comes first because the steps after it use the stored camera.
    Attach(viewCamera);
    MatchPosition(viewCameraPosition, worldPosition, order);
    // Applied on Setup only; OnUpdate does not adjust this size again.
    if (PixelSizeOverride) BoundsUtils::MatchPixelSize(*GetTransform(), *_viewCamera, *PixelSizeOverride);
}

void WorldBillboard::Setup(Vector3 viewCameraPosition, RectTransform* followTarget, int order, Camera* viewCamera) {
    Attach(viewCamera);
    // The first pass changes the size by which the second one places it.
    MatchPosition(viewCameraPosition, followTarget, order);
    MatchPosition(viewCameraPosition, followTarget, order);
}

void WorldBillboard::SetupInitialPositionAndRotation(Vector3 viewCameraPosition, Vector3 worldPosition, int order) {
    _order = order;
    // Forward points from the camera to the billboard, not back at the camera.
    GetTransform()->SetPositionAndRotation(worldPosition,
                                           Quaternion::LookRotation((worldPosition - viewCameraPosition).Normalized()));
}

void WorldBillboard::MatchPosition(Vector3 viewCameraPosition, Vector3 worldPosition, int order) {
    SetupInitialPositionAndRotation(viewCameraPosition, worldPosition, order);
    _followMode = BillboardFollowMode::WorldTransform;
    _followPosition = worldPosition;
}

void WorldBillboard::MatchPosition(Vector3 viewCameraPosition, RectTransform* followTarget, int order) {
    // OnUpdate comes through here too, so a billboard whose target is null removes itself.
    if (!followTarget) return GetSceneObject()->Destroy();
    _followTarget = followTarget;
    _followMode = BillboardFollowMode::RectTransform;
    SetupInitialPositionAndRotation(viewCameraPosition, followTarget->Position(), order);

    const Rect target = BoundsUtils::RectTransformToScreenSpace(*followTarget, true);
    // Measured after the move above, since the corners depend on the new position and rotation.
    const Bounds shown = Bounds::FromPoints(RectOf(uiImageComponent)->WorldCorners());
    BoundsUtils::MatchScreenRectPosition(*GetTransform(), *_viewCamera, target, shown);
    BoundsUtils::MatchPixelSize(*GetTransform(), *_viewCamera, target.width);
}

void WorldBillboard::OnUpdate() {
    // Before Setup there is no camera and nothing to follow.
    if (!_viewCamera) return;
    const Vector3 cameraPosition = _viewCamera->GetTransform()->Position();
    if (_followMode == BillboardFollowMode::WorldTransform)
        MatchPosition(cameraPosition, _followPosition, _order);
    else
        MatchPosition(cameraPosition, _followTarget, _order);
}

} // namespace QudaPlatform
