#pragma once

#include <string>

#include "co-building/timeline/EndOnAHighTimelineBuilder.h"
#include "engine/core/Describe.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {
class IAudioManager;
class IStepVisualizerControl;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class VarnelFranchiseData;
class VarnelInstructionsTimeline;

struct CreateProgressVisualizerViewOptions {
    Handle<IConnectionManager> ConnectionManager;
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    Handle<IStepVisualizerControl> StepVisualizerControl;
    Handle<QudaPlatform::TimelineContext> TimelineContext;
    Handle<IAudioManager> AudioManager;
    /// The steps that this device has built so far.
    Handle<VarnelInstructionsTimeline> TimeLine;
    CoBuilding::EoahViewType EoahViewType = EoahViewType::eoahView;
    /// Picks the model's scenery; empty without a product.
    std::string SkuId;
};

/// The list of finished sub-builds could not be had from the server.
struct ProgressVisualizerInfoDownloadFailedEventArgument : EventArgument {};

/// The hub's whole model: the sub-builds that the party has finished solid, the rest ghosted, in the product's
/// scenery.
class IProgressVisualizerControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// For later sub-build look-ups; the model shown and its brick list stay those of creation.
    virtual void SetTimelineContext(QudaPlatform::TimelineContext* timelineContext) = 0;
    virtual bool IsActive() const = 0;
    /// Answers with the bricks to draw solid: the whole model once the session is complete or when nothing is
    /// known to be built yet, else the given bricks with those of every finished sub-build. It may wait for the
    /// server's list; a missing callback is not called.
    virtual void RequestOpaqueBricks(SceneBrickList currentStepActiveBricks, Action<SceneBrickList> onComplete) = 0;
    virtual void ShowAllBricks() = 0;
    /// With `toggle` the whole model is ghosted and `bricks` shown, without it `bricks` are hidden; all at once.
    virtual void ToggleBricks(SceneBrickList bricks, bool toggle) = 0;
    virtual const SceneBrickList& GetEoahBricksList() const = 0;
};

} // namespace QudaPlatform::CoBuilding
