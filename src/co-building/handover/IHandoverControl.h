#pragma once

#include <memory>

#include "co-building/connection/HandoverInfo.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class FranchiseManager;
class IExplosionsManager;
class IPopupManagerControl;
class TRPCamera;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class HandoverBuildStepData;
class IConnectionManager;
class VarnelFranchiseData;
class VarnelInstructionsTimeline;

/// The screen that passes finished sub-builds on to other builders and confirms those handed to this one. Pass
/// hand-overs come from the session's queue; receive hand-overs come inside a server step.
class IHandoverControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// A pass hand-over to show now, or to queue behind the one on screen.
    virtual void OnPassHandover(std::shared_ptr<HandoverInfo> handoverInfo) = 0;
    /// Its receiver has taken the sub-build: it leaves the screen or the queue.
    virtual void OnHandoverAcknowledged(std::shared_ptr<HandoverInfo> handoverInfo) = 0;
    /// The same as a tap on the confirm button.
    virtual void CloseCurrentHandover() = 0;
    /// Queues and shows the receive hand-overs of a server step; ends once they are queued.
    virtual Task<> ProcessHandoverDataFromBuildStep(HandoverBuildStepData* handoverData, CancellationToken token) = 0;
    virtual void ClearHandoverQueue(Action<> onComplete) = 0;
    /// New hand-overs of the paused sides wait until `ProcessQueuedHandovers`.
    virtual void PauseHandovers(bool passHandovers, bool receiveHandovers) = 0;
    /// Lifts both pauses and shows the next waiting hand-over.
    virtual void ProcessQueuedHandovers() = 0;
    /// A hand-over is on screen.
    virtual bool IsHandoverActive() const = 0;
    /// The confirm button: a receive hand-over is acknowledged to the server, then the next one shows or the screen
    /// hides.
    virtual void OnNextClicked() = 0;
};

/// What the hand-over screen is created with. The step view and the hub fill all but the franchise manager.
struct HandoverScreenCreateOptions {
    /// Carried; the screen does not read it.
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<IConnectionManager> ConnectionManager;
    /// Finds the steps of the server's step ids.
    Handle<VarnelInstructionsTimeline> Timeline;
    /// The background colour and the avatars.
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    /// For the pictures of the handed sub-builds.
    Handle<IExplosionsManager> ExplosionManager;
    Handle<TRPCamera> Camera;
    /// On a phone held sideways the panel of a pass hand-over stands between the round buttons in the screen's
    /// corners. Over a screen whose corners hold more than such a button, it covers them whole instead.
    bool StandsBetweenCornerButtons = true;
    /// The screen steps aside while a popup stands over it.
    Handle<IPopupManagerControl> PopupManager;
};

/// The hand-over screen starts to show.
struct HandoverShowEventArgument : EventArgument {};
/// The hand-over screen starts to hide.
struct HandoverHideEventArgument : EventArgument {};

} // namespace QudaPlatform::CoBuilding
