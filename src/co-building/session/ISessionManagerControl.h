#pragma once

#include <memory>

#include "co-building/experience/ExperienceOptions.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class FranchiseManager;
class IPopupManagerControl;
class SkuInfo;
class SubModelInfo;
class TimelineContext;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

struct BuildStep;
class IConnectionManager;
class ILocalServerController;
class VarnelConfiguration;
class VarnelSettingsController;
class VarnelSkuDataLoader;

/// What the building phase is made with, once the session's product and sub-models have loaded.
struct SessionManagerCreateOptions {
    CoBuilding::ExperienceOptions ExperienceOptions;
    Handle<QudaPlatform::TimelineContext> TimelineContext;
    Handle<IConnectionManager> ConnectionManager;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
    Handle<IPopupManagerControl> PopupManager;
    /// May be null.
    Handle<ILocalServerController> LocalServerController;
    Handle<QudaPlatform::SkuInfo> SkuInfo;
    Handle<QudaPlatform::SubModelInfo> SubModelInfo;
    Handle<RectTransform> NaturalScaleRootCanvas;
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<VarnelSettingsController> VarnelSettingsController;
    std::string BaseCustomerSupportUrl;
    Handle<CoBuilding::VarnelConfiguration> VarnelConfiguration;
};

/// The agent that runs the building phase of a co-building session.
class ISessionManagerControl : public virtual IControl {
public:
    /// Brings the timeline back in line with the server's history after a reconnect, with the step that the server
    /// gave last, which may be null.
    virtual void SyncHistoryAfterReconnect(std::shared_ptr<BuildStep> cachedCurrentStep) = 0;
    /// The session has loaded and the held step has been delivered; `onComplete` releases the held session events.
    virtual void LoadingFinished(bool isNewSession, Action<> onComplete) = 0;
    /// The builder is leaving the session.
    virtual void NotifySessionExit() = 0;
};

} // namespace QudaPlatform::CoBuilding
