#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct PartyCodeInputControlCreateOptions : BaseLauncherControlCreateOptions {};

/// The builder typed a whole party code.
struct PartyCodeInputSubmitEventArgument : EventArgument {
    std::string PinCode;
};

struct PartyCodeInputBackButtonEventArgument : EventArgument {};

/// Where a guest types the party code of the session to join.
class IPartyCodeInputControl : public virtual IBaseLauncherScreenControl {};

} // namespace QudaPlatform::CoBuilding
