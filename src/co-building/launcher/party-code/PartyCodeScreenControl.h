#pragma once

#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class ILocalizationService;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class VarnelFranchiseData;
class VarnelSkuDataLoader;

/// What the home hub makes the window with.
struct CreatePartyCodeScreenOptions {
    Handle<IConnectionManager> ConnectionManager;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
    Handle<ILocalizationService> LocalizationService;
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
};

/// The window's close button was pressed.
struct PartyCodeScreenDismissedEventArgument : EventArgument {};

/// A window during the build with the party code, so that one more builder can join, and who is in already.
class IPartyCodeScreenControl : public virtual IControl, public virtual IShowHideControl {};

} // namespace QudaPlatform::CoBuilding
