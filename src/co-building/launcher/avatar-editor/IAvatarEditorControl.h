#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct AvatarEditorControlCreateOptions : BaseLauncherControlCreateOptions {};

struct AvatarEditorReadyEventArgument : EventArgument {};

struct AvatarEditorBackButtonEventArgument : EventArgument {};

/// Each builder picks the figure that stands for it.
class IAvatarEditorControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
