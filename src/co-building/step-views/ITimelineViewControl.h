#pragma once

#include "co-building/step-views/IBaseVarnelTimelineViewControl.h"

namespace QudaPlatform {
class IBagService;
class IBagVisualizerControl;
class IElementOverviewControl;
class IStepNavigationControl;
class ITopPanelControl;
class IVideoPlayerControl;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

/// The server-paced step view's options; the session manager fills them.
struct VarnelTimelineOptions : BaseVarnelTimelineCreateOptions {};

/// The step view on which a builder builds the steps that the server gives: a next tap on the last step reports it
/// done and waits for the next.
class ITimelineViewControl : public virtual IBaseVarnelTimelineViewControl {
public:
    virtual void ToggleWaitingState(bool isWaiting) = 0;
    virtual void EnableBackButton(bool enabled) = 0;
    virtual IElementOverviewControl* GetEopControl() const = 0;
    virtual IBagService* GetBagService() const = 0;
    virtual IBagVisualizerControl* GetBagVisualizerControl() const = 0;
    virtual IVideoPlayerControl* GetVideoPlayerControl() const = 0;
    virtual IStepNavigationControl* GetStepNavigationControl() const = 0;
    virtual ITopPanelControl* GetTopPanelControl() const = 0;
    /// Plays the transition from the previous step to the current one.
    virtual void HandleSelectTransition(bool instant) = 0;
};

} // namespace QudaPlatform::CoBuilding
