#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct PreLobbyControlCreateOptions : BaseLauncherControlCreateOptions {};

struct PreLobbyReadyToStartEventArgument : EventArgument {};

struct PreLobbyBackButtonEventArgument : EventArgument {};

/// The host's first stop after hosting: the party code for the others, and the way on.
class IPreLobbyControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
