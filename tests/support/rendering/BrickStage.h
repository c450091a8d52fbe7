#pragma once

#include "content/quality/QualityManager.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "support/engine/Pixels.h"
#include "support/scene/BrickShop.h"

namespace Testing {

/// The step camera under the brick pipeline on a small screen, looking at the origin from -z. Any error fails the test.
class BrickStage : public GraphicsTest {
protected:
    BrickStage();
    ~BrickStage() override;

    /// A perspective record that looks at the target from those angles.
    static std::shared_ptr<QudaPlatform::StepCameraData> Record(Engine::Vector3 target, float distance,
                                                                Engine::Vector3 angles = {});
    static void SetTier(QudaPlatform::SrpGraphicsTier tier);
    /// Draws the screen, and gives the pixel that shows the point.
    Engine::Color32 Seen(Engine::Vector3 point) const;

    LogCapture _log;
    BrickShop _shop;
    Engine::Camera* _camera;
    QudaPlatform::PlatformMainCamera* _main;
    QudaPlatform::CameraPositioningBehaviour* _mover;
};

} // namespace Testing
