#pragma once

#include <vector>

#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
class ILocalServerController;
class IVarnelImageService;
} // namespace QudaPlatform::CoBuilding

namespace QudaPlatform {

/// What the sub-build tree view is made with.
struct CreateSubBuildTreeViewOptions {
    /// The simulated server whose hand-overs the view can drive; may be null.
    Handle<CoBuilding::ILocalServerController> LocalServerController;
};

/// A developer picked a step to build next.
struct ForceNextStepEventArgument : EventArgument {
    explicit ForceNextStepEventArgument(BiStep* step) : StepInfo(step) {}
    Handle<BiStep> StepInfo;
};

/// A developer's browser of a co-building model: its sub-builds, steps and media as a searchable tree.
class ISubBuildTreeViewControl : public virtual IControl {
public:
    virtual bool IsContentSet() const = 0;
    virtual void SetIsContentSet(bool isSet) = 0;
    /// Builds the tree anew from the root sub-builds; the image service draws the steps' thumbnails.
    virtual void SetContent(const std::vector<SubBuildInfo*>& rootSubBuilds,
                            CoBuilding::IVarnelImageService* imageService, TimelineContext* timelineContext) = 0;
    virtual void Show() = 0;
};

} // namespace QudaPlatform
