/*
 * Sets up a camera, a small screen and the render pipeline for tests that look at single pixels.
 * The constructor places the camera through the same kind of record that tests can make with
 * Record, and Seen then maps a point in the world to a pixel of a fresh capture.
 */
#include "support/rendering/BrickStage.h"

#include "engine/device/Device.h"
#include "engine/storage/Resources.h"
#include "rendering/TavoRenderPipeline.h"
#include "rendering/cameras/StepCamera.h"

namespace Testing {

using namespace QudaPlatform;

// The camera is made first, since the other two members are looked up on its object.
BrickStage::BrickStage()
    : _camera(StepCamera::Create()->GetComponent<Camera>()),
      _main(_camera->GetComponent<PlatformMainCamera>()),
      _mover(_camera->GetComponent<CameraPositioningBehaviour>()) {
    Device::Resize(480, 320);
    RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
    SetTier(SrpGraphicsTier::Ultra);
    // With no angles and a distance of 20, the camera stands at (0, 0, -20) and looks at the
    // origin.
    _mover->Position(Record({}, 20));
}

BrickStage::~BrickStage() { EXPECT_THAT(_log.Errors(), testing::IsEmpty()); }

// Steps back from the target against the viewing direction, so the target stays in the centre
// whatever the angles.
std::shared_ptr<StepCameraData> BrickStage::Record(Vector3 target, float distance, Vector3 angles) {
    const Quaternion rotation = Quaternion::Euler(angles);
    return std::make_shared<StepCameraData>(StepCameraData{.position = target + rotation * Vector3::Back * distance,
                                                           .target = target,
                                                           .rotationPoint = target,
                                                           .rotation = rotation,
                                                           .fov = 17,
                                                           .focusPointDistance = distance});
}

void BrickStage::SetTier(SrpGraphicsTier tier) { QualityManager::MakeInstance().SetTargetQualityTier(tier); }

// Gives the colour on the screen at that place, so something in front of the point is what is
// seen.
Color32 BrickStage::Seen(Vector3 point) const {
    return PixelAt(Display::Capture(), _camera->WorldToScreenPoint(point).XY());
}

} // namespace Testing
