#pragma once

#include "co-building/hub/BaseDuzeScreen.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"

namespace QudaPlatform::CoBuilding {

/// The home screen is made with what every hub screen is made with.
struct CreateHomeDuzeScreenOptions : CreateBaseDuzeScreenOptions {};

/// The hub's screen during the build: the party, settings, the parts list, leaving, and the build button that shows
/// the session's progress. It also carries the state in which the server has no step for this builder.
class IHomeDuzeScreenControl : public virtual IBaseDuzeScreenControl {
public:
    /// While on, the build button waits, disabled, and the own avatar is marked idle.
    virtual void SetNoMoreSteps(bool noMoreSteps) = 0;
    virtual bool IsNoMoreStepsActive() const = 0;
    virtual void ShowBuildText(bool show) = 0;
};

} // namespace QudaPlatform::CoBuilding
