#pragma once

#include "engine/core/Describe.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class IPopupManagerControl;
}

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class ILocalServerController;
class ISessionManagerControl;
class IBaseVarnelTimelineViewControl;

/// What the developer's co-building panel needs from the experience.
struct CreateVarnelDebugPanelOptions {
    Handle<ILocalServerController> LocalServerController;
    Handle<IPopupManagerControl> PopupManager;
    Handle<IConnectionManager> ConnectionManager;
};

/// The developer's panel of the co-building mode: it drives the simulated server and tests a lost link.
class IVarnelDebugPanelControl : public virtual IControl {
public:
    /// Which pages the panel offers.
    enum class State { SessionOffline, SessionOnline, LobbyOffline };

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Toggle() = 0;
    virtual void SetState(State state) = 0;
    virtual void SetSessionManagerControl(Handle<ISessionManagerControl> control) = 0;
    virtual void SetTimelineViewControl(Handle<IBaseVarnelTimelineViewControl> control) = 0;
};

DESCRIBE_ENUM(IVarnelDebugPanelControl::State, SessionOffline, SessionOnline, LobbyOffline)

} // namespace QudaPlatform::CoBuilding
