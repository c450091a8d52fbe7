#pragma once

#include "engine/core/Event.h"
#include "rendering/cameras/Padding.h"

#include <memory>

namespace QudaPlatform {

/// The state of one camera animation: whoever animates writes it, and the previewer reads it once a frame.
struct AnimationMonitor {
    /// The eased fraction of the move.
    float Progress = 0;
    bool IsComplete = false;
};

/// The previewer's controls, whether its own view draws them or the host does.
class IOverrideableModelPreviewerPresentation {
public:
    virtual ~IOverrideableModelPreviewerPresentation() = default;

    Event<> BackClicked;
    Event<> StartBuildingClicked;
    /// With the step index that the slider was moved to.
    Event<int> OnDrag;

    virtual std::shared_ptr<AnimationMonitor> StartCameraAnimation() = 0;
    virtual void SetSliderMaxValue(int maxValue) = 0;
    /// What the model must keep clear of.
    virtual Padding GetPadding() = 0;
    virtual void SetSliderIndex(int index) = 0;
};

} // namespace QudaPlatform
