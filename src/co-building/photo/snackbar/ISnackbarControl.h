#pragma once

#include <string>

#include "framework/agents/IControl.h"

namespace QudaPlatform::CoBuilding {

struct CreateSnackbarOptions {};

/// The experience's one message bar: a short text with an icon that slides in at the top and goes by itself. A new
/// message replaces the one on screen.
class ISnackbarControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// `iconId` names an icon of the bar ("icon_success", "icon_error"); `instant` skips the slide in.
    virtual void ShowNotification(const std::string& message, const std::string& iconId, bool instant) = 0;
    virtual void HideNotification(bool instant) = 0;
};

} // namespace QudaPlatform::CoBuilding
