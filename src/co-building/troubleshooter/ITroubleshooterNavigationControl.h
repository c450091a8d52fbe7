#pragma once

#include "engine/core/Object.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform::CoBuilding {

class IVarnelImageService;
class VarnelFranchiseData;
class VarnelInstructionsTimeline;

struct CreateTroubleshooterNavigationOptions : CreateStepNavigationOptions {
    Handle<IVarnelImageService> ImageService;
    Handle<VarnelInstructionsTimeline> Timeline;
    Handle<VarnelFranchiseData> FranchiseData;
};

/// A selection on the strip of thumbnails has ended on that step.
struct SliderReleaseEventArgumentWithValue : EventArgument {
    explicit SliderReleaseEventArgumentWithValue(int sliderIndex) : SliderIndex(sliderIndex) {}
    int SliderIndex;
};

/// The troubleshooter's step navigation: a strip of step thumbnails under a slider in place of next and back. It
/// raises `SliderDragEventArgument` for each step passed and `SliderReleaseEventArgumentWithValue` at the end.
class ITroubleshooterNavigationControl : public virtual IStepNavigationControl {
public:
    /// Thumbnails for the timeline's steps, drawn at a pace that suits the size of the model. Neither may be null.
    virtual void SetupImageData(IVarnelImageService* imageService, VarnelInstructionsTimeline* timeline) = 0;
};

} // namespace QudaPlatform::CoBuilding
