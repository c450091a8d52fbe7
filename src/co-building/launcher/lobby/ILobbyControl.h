#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct LobbyControlCreateOptions : BaseLauncherControlCreateOptions {
    std::string Sku;
};

/// The host asks to start the build.
struct LobbyStartSessionEventArgument : EventArgument {};

struct LobbyBackButtonEventArgument : EventArgument {};

/// The builder tapped its own avatar to change it.
/// The builder asked to change avatar from the lobby's own bubble.
struct LobbyChangeAvatarClickedEventArgument : EventArgument {
    int IconIndex = 0;
};

/// Where the builders gather until the host starts.
class ILobbyControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
