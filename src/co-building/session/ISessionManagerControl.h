#pragma once

#include <memory>

#include "co-building/connection/IReconnectHistorySync.h"
#include "co-building/vocabulary/ExperienceOptions.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class FranchiseManager;
class IBagService;
class IBagVisualizerControl;
class IElementOverviewControl;
class ILocalizationService;
class IPopupManagerControl;
class IStepNavigationControl;
class IStepVisualizerControl;
class ITopPanelControl;
class IVideoPlayerControl;
class PlatformAppSettingsController;
class SafeZoneSettings;
class SkuInfo;
class SubModelInfo;
class TimelineContext;
class UISortingManager;
struct QudaAppSettings;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class ILocalServerController;
class IVarnelDebugPanelControl;
class VarnelConfiguration;
class VarnelSettingsController;
class VarnelSkuDataLoader;

/// What the building phase is made with, once the session's product and sub-models have loaded. The options own
/// nothing that they name.
struct SessionManagerCreateOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    /// Its `MaxRefreshRate` is restored when the builder has been idle for too long.
    std::shared_ptr<QudaAppSettings> AppSettings;
    Handle<IConnectionManager> ConnectionManager;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
    Handle<PlatformAppSettingsController> AppSettingsController;
    CoBuilding::ExperienceOptions ExperienceOptions;
    Handle<ILocalizationService> LocalizationService;
    Handle<IPopupManagerControl> PopupManager;
    /// Null against a real server.
    Handle<ILocalServerController> LocalServerController;
    /// May be null.
    Handle<IVarnelDebugPanelControl> VarnelDebugPanelControl;
    Handle<SafeZoneSettings> SafeZoneNaturalScaleSettings;
    Handle<QudaPlatform::SkuInfo> SkuInfo;
    Handle<QudaPlatform::SubModelInfo> SubModelInfo;
    Handle<QudaPlatform::TimelineContext> TimelineContext;
    Handle<QudaPlatform::UISortingManager> UISortingManager;
    /// The 3D view and the screens over it live here.
    Handle<RectTransform> OldScalingRootCanvas;
    Handle<RectTransform> NaturalScaleRootCanvas;
    Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
    std::string BaseCustomerSupportUrl;
    Handle<CoBuilding::VarnelConfiguration> VarnelConfiguration;
};

/// The agent that runs the building phase of a co-building session: it owns the one 3D view and the screens that
/// take turns over it.
class ISessionManagerControl : public virtual IControl, public virtual IReconnectHistorySync {
public:
    /// The session has loaded and the held step has been delivered: the first screen of the phase is chosen.
    /// `onComplete` releases the held session events once that screen has come; without a session it never runs.
    virtual void LoadingFinished(bool isNewSession, Action<> onComplete) = 0;
    virtual QudaPlatform::TimelineContext* GetTimelineContext() const = 0;
    virtual IStepVisualizerControl* GetStepVisualizerControl() const = 0;
    /// These five are the step view's; null without one.
    virtual IBagService* GetBagService() const = 0;
    virtual IBagVisualizerControl* GetBagVisualizerControl() const = 0;
    virtual IElementOverviewControl* GetEopControl() const = 0;
    virtual IConnectionManager* GetConnectionManager() const = 0;
    virtual void SetIdleTimerEnabled(bool enableIdle) = 0;
    /// The builder is leaving the building phase: the current step's time is reported.
    virtual void NotifySessionExit() = 0;
    virtual IVideoPlayerControl* GetVideoPlayerControl() const = 0;
    virtual IStepNavigationControl* GetStepNavigationControl() const = 0;
    virtual ITopPanelControl* GetTopPanelControl() const = 0;
};

} // namespace QudaPlatform::CoBuilding
