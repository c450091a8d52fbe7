#pragma once

#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "co-building/handover/IHandoverHandler.h"
#include "co-building/step-views/IRestorableVisualizerView.h"

namespace QudaPlatform {
class DebugSettingsController;
class IAudioManager;
class IDebugPanelControl;
class IStepVisualizerControl;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class ILocalServerController;
class VarnelInstructionsTimeline;
class VarnelSettingsController;

/// What a co-building step screen is created with. Its `Timeline` must be the device's co-building timeline.
struct BaseVarnelTimelineCreateOptions : TimelineOptions {
    Handle<IConnectionManager> ConnectionManager;
    Handle<IAudioManager> AudioManager;
    /// The one 3D view of the building phase, which the session manager makes and sets up.
    Handle<IStepVisualizerControl> StepVisualizer;
    /// Null for the troubleshooter.
    Handle<QudaPlatform::DebugSettingsController> DebugSettingsController;
    /// Carried for the developer tools.
    Handle<IDebugPanelControl> DebugPanel;
    /// Carried for the developer tools; null without the simulated server.
    Handle<ILocalServerController> LocalServerController;
    /// Null for the troubleshooter.
    Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
};

/// A step screen of the building phase: the server-paced step view or the troubleshooter. Only one of them, or the
/// hub, has the 3D view at a time.
class IBaseVarnelTimelineViewControl : public virtual IBaseTimelineViewControl,
                                       public virtual IRestorableVisualizerView,
                                       public virtual IHandoverHandler,
                                       public virtual IShowHideControl {
public:
    /// The developer's shortcuts: a step on or back at once.
    virtual void InstantNextPressed() = 0;
    virtual void InstantBackPressed() = 0;
    /// The multi-build preview is on screen; the view is then restored without a transition.
    virtual bool IsMultiBuildActive() const = 0;
    virtual VarnelInstructionsTimeline* GetVnTimeline() const = 0;
};

} // namespace QudaPlatform::CoBuilding
