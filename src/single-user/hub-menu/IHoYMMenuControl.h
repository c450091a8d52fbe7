#pragma once

#include "framework/agents/IControl.h"
#include "timeline/playback/InputLocker.h"

namespace QudaPlatform {

struct CreateHoYMMenuOptions {
    /// Shows the button that lets a figure walk on the model.
    bool ModelExplorerEnabled = false;
};

struct HomeButtonClickedArgument : EventArgument {};
struct SettingsButtonClickedArgument : EventArgument {};
struct ElementsListButtonClickedArgument : EventArgument {};
struct TokkelinExploreClickedArgument : EventArgument {};

/// The buttons along the hub's left edge. It is invisible until it is shown.
class IHoYMMenuControl : public virtual IControl, public virtual IShowHideControl, public virtual IInputLockable {
public:
    /// The width that it covers, in pixels.
    virtual float GetLeftOffset() const = 0;
    virtual void SetModelExplorerEnabled(bool enabled) = 0;
};

} // namespace QudaPlatform
