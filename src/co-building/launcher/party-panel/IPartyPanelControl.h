#pragma once

#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class VarnelFranchiseData;

struct PartyPanelOptions {
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    Handle<IConnectionManager> ConnectionManager;
};

/// The add-to-party button was pressed: the party code is wanted.
struct PartyPanelPinCodeButtonClickedEventArgument : EventArgument {};

/// The builders of the session during the build, this device's own first, with a button to add more.
class IPartyPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual void SetShowAddUserButton(bool show) = 0;
    /// Marks this device's own avatar as waiting.
    virtual void SetUserIdle(bool isIdle) = 0;
};

} // namespace QudaPlatform::CoBuilding
