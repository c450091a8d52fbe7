#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct HostOrJoinControlCreateOptions : BaseLauncherControlCreateOptions {
    /// The product whose stored session can be continued.
    std::string Sku;
};

struct JoinPressedEventArgument : EventArgument {};
struct HostPressedEventArgument : EventArgument {};
struct ContinueRequestedEventArgument : EventArgument {};
struct HostOrJoinBackButtonEventArgument : EventArgument {};
/// The server has answered that it holds the stored session no more, which the screen no longer offers to continue.
struct HostOrJoinPartyGoneEventArgument : EventArgument {
    std::string SessionId;
};

/// The first screen of the joining: host a session, join one by party code, or go on with the stored one.
class IHostOrJoinControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
