#pragma once

#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "rendering/TRPCamera.h"
#include "snapshots/ImageService.h"
#include "support/engine/Frames.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/TimelineContext.h"

namespace Testing {

/// A step view with an image service on its camera, for the agents that lie over it. Any error fails the test.
class PanelStage : public GraphicsTest {
protected:
    ~PanelStage() override { EXPECT_THAT(Log.Errors(), testing::IsEmpty()); }

    void Load(const std::string& productNumber, std::string_view path = {}, bool onTablet = false) {
        if (onTablet) Device::Describe(Device::SimulatedTablet());
        _device = onTablet ? "-tablet" : "-phone";
        Stage.emplace(productNumber, path);
        Host = Stage->Host;
        Images = Make<ImageService>(Stage->View->GetStepCamera()->RequireComponent<TRPCamera>(),
                                    Stage->Sample.Context->ExplosionsManager);
    }

    Bitmap Picture(const std::string& name) const { return StepViewStage::Picture(name + _device); }

    LogCapture Log;
    std::optional<StepViewStage> Stage;
    Ref<ServicesHost> Host;
    Ref<ImageService> Images;

private:
    std::string _device;
};

} // namespace Testing
