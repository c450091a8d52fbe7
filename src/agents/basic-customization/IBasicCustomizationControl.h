#pragma once

#include "engine/math/Vector.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class FranchiseData;
class IImageService;
class ITrackingService;

struct BasicCustomizationOptions {
    Handle<IImageService> ImageService;
    Vector2Int PreviewImageResolution;
    Handle<QudaPlatform::FranchiseData> FranchiseData;
    Handle<ITrackingService> TrackingService;
};

/// The row of all looks was opened or closed.
struct BasicCustomizationOptionsVisibilityChanged final : EventArgument {
    explicit BasicCustomizationOptionsVisibilityChanged(bool isOptionsVisible) : IsOptionsVisible(isOptionsVisible) {}

    bool IsOptionsVisible;
};

/// Offers the other looks of a step. It only asks for them, with a `ViewChangeEventArgument`.
class IBasicCustomizationControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Drops the looks, unless they are those of the incoming step.
    virtual void CleanUp(BiStep* incomingBiStep) = 0;
    virtual void Setup(BiStep* contextToBiStep, ViewInfo* currentViewInfo) = 0;
};

} // namespace QudaPlatform
