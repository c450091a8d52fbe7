#pragma once

#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace Testing {

/// The real step view under the brick pipeline, set up with one path of a sample product.
struct StepViewStage {
    explicit StepViewStage(const std::string& productNumber, std::string_view path = {});

    /// Shows a step at once, with its new bricks outlined and without any transition.
    void Show(BiStep* step) const;
    Transform& CameraPose() const { return *View->GetStepCamera()->GetTransform(); }
    /// Runs a frame and draws it; the name is that of the saved picture.
    static Bitmap Picture(const std::string& name = {});

    SampleTimeline Sample;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IStepVisualizerControl> View;
};

} // namespace Testing
