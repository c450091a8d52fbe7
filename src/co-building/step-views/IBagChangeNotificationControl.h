#pragma once

#include "framework/agents/IControl.h"

namespace QudaPlatform {
class BiStep;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// The banner that tells the builder to open other bags when a step moves on to them.
class IBagChangeNotificationControl : public virtual IControl {
public:
    /// `previousStep` may be null. `action` runs exactly once: at once when no banner is due, else when the banner
    /// has finished or been cut short.
    virtual void ShowBagChangeNotification(BiStep* previousStep, BiStep* currentBiStep, Action<> action) = 0;
};

} // namespace QudaPlatform::CoBuilding
