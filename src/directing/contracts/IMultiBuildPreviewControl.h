#pragma once

#include "framework/agents/IControl.h"
#include "services/theming/FranchiseData.h"
#include "snapshots/IImageService.h"

namespace QudaPlatform {

struct CreateMultiBuildPreviewOptions {
    bool UseNaturalScalingCanvas = true;
    Ref<IImageService> ImageService;
    Ref<QudaPlatform::FranchiseData> FranchiseData;
};

/// The user wants to go on after the last copy.
struct SkipMultibuildProgressionEventArgument final : EventArgument {};

/// Shows how many copies of a sub-build are needed, and which is being built. Only `ShowMultiBuild` makes it visible.
class IMultiBuildPreviewControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual void ShowGrid(float duration, Action<> onComplete = {}) = 0;
    virtual void HideGrid(float duration, Action<> onComplete = {}) = 0;
    /// `index` counts from 0, and equals `amount` when all copies are done. Without a multi-build, the preview hides.
    virtual void ShowMultiBuild(ISubBuildInfo* multiBuild, int index, int amount, const std::string& currentStepId,
                                Action<> onComplete, bool immediate) = 0;
};

} // namespace QudaPlatform
