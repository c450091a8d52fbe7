#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform::CoBuilding {

struct PartyCodeConfirmationCreateOptions : BaseLauncherControlCreateOptions {};

/// The confirmation has had its moment; the avatar chooser comes next.
struct PartyCodeConfirmationNextScreenEventArgument : EventArgument {};

struct PartyCodeConfirmationBackButtonEventArgument : EventArgument {};

/// Celebrates a successful join, then moves on by itself.
class IPartyCodeConfirmationControl : public virtual IBaseLauncherScreenControl {
public:
    virtual void CancelTransitionToNextScreen() = 0;
    virtual void StartTransitionToNextScreen() = 0;
};

} // namespace QudaPlatform::CoBuilding
