#pragma once

#include "framework/agents/DebugRequest.h"
#include "framework/agents/SortOrder.h"

namespace QudaPlatform {

class SafeZoneSettings;

/// What a parent knows of any child. Each agent's own interface adds the commands that its parent may give.
class IControl : public virtual IDisposable, public virtual IMediator, public virtual IDebugRequestHandler {
public:
    /// The view, as the target when a sibling is placed above or below it.
    virtual IUIPresentationSortOrder* GetUIPresentationSortOrder() const = 0;
    virtual UISortingManager* GetSortingManager() const = 0;
    virtual void SetSafeZoneSettings(SafeZoneSettings* safeZoneSettings) = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsHidden() const = 0;
};

/// A control that can be shown and hidden.
class IShowHideControl {
public:
    virtual ~IShowHideControl() = default;
    virtual void Show(Action<> onComplete = {}) = 0;
    virtual void ShowImmediate(Action<> onComplete = {}) = 0;
    virtual void Hide(Action<> onComplete = {}) = 0;
    virtual void HideImmediate(Action<> onComplete = {}) = 0;
};

} // namespace QudaPlatform
