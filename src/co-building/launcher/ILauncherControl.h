#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

/// What the launcher is made with: the screens' services and the launch's flags.
struct LauncherControlCreateOptions : BaseLauncherControlCreateOptions {
    /// Sub-models without a cover get one rendered, so the product and all sub-models load before hosting.
    bool ShouldGenerateCovers = false;
    bool ShowFullOnboardingFlow = false;
    /// The launch asks to go on with the stored session.
    bool Continue = false;
    /// A continued launch hosts anew instead.
    bool ResetSession = false;
};

/// The launcher's own back event, while no screen has set the back action.
struct LauncherBackButtonEventArgument : EventArgument {};

/// A screen enables or disables the launcher's back button.
struct LauncherBackButtonSetStateEventArgument : EventArgument {
    bool Interactable = true;
};

/// The server started the build: the experience starts the building session.
struct StartSessionEventArgument : EventArgument {};

/// The server needs a newer app; the host is told.
struct UpgradeRequiredEventArgument : EventArgument {};

/// The joining phase of a co-building session: hosting, joining and the lobby, until the build starts.
class ILauncherControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
