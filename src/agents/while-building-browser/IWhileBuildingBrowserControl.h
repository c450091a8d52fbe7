#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"
#include <memory>
#include <string>

namespace QudaPlatform {

class FranchiseManager;
class ITrackingService;
struct WhileBuildingBrowserData;

struct CreateWhileBuildingBrowserOptions {
    std::shared_ptr<QudaPlatform::WhileBuildingBrowserData> WhileBuildingBrowserData;
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    bool ShouldCreateStepNavigation = false;
    /// The experience's when there is none.
    Handle<ITrackingService> TrackingService{};
};

struct ExitWhileBuildingBrowserEventArgument final : EventArgument {};
/// Next and back, where the browser has nothing more to do with them.
struct ModulizeNextEvent final : EventArgument {};
struct ModulizeBackEvent final : EventArgument {};

/// These two are for an owner that reports the chosen configuration.
struct WhileBuildingBrowserSelectedEventArgument final : EventArgument {
    Handle<TimelineStep> SelectedConfig;
};

struct WhileBuildingBrowserPreviewSelectedEventArgument final : EventArgument {
    std::string WbbConfigurationName;
};

/// Shows the configurations of one module on the model, and morphs between them.
class IWhileBuildingBrowserControl : public virtual IControl {
public:
    /// Puts every brick back where `Show` found it.
    virtual void Hide(Action<> onComplete = {}) = 0;
    /// The data needs an option. `showEOP` opens on the parts list, and needs the step navigation.
    virtual void Show(std::shared_ptr<WhileBuildingBrowserData> modulizeData, bool showEOP) = 0;
    virtual void Show(Action<> onComplete) = 0;
};

} // namespace QudaPlatform
