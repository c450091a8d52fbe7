#pragma once

#include <string>

#include "framework/agents/IControl.h"

namespace QudaPlatform::CoBuilding {

struct CreateSnackbarOptions {};

/// A short message at the top of the screen, which goes by itself.
class ISnackbarControl : public virtual IControl {
public:
    /// `instant` shows it without sliding in.
    virtual void ShowNotification(const std::string& message, const std::string& iconId, bool instant) = 0;
};

} // namespace QudaPlatform::CoBuilding
