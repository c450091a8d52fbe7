#pragma once

#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class FranchiseManager;
class ITrackingService;
class Presentation;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class ILocalServerController;
class IVarnelDebugPanelControl;
class VarnelSkuDataLoader;
using IVarnelSkuDataLoader = VarnelSkuDataLoader;
class VarnelSettingsController;

/// What the launcher is made with. Null members are absent.
struct LauncherControlCreateOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<IConnectionManager> ConnectionManager;
    Handle<ILocalServerController> LocalServerController;
    Handle<IVarnelDebugPanelControl> VarnelDebugPanel;
    Handle<VarnelSettingsController> VarnelSettingsController;
    Handle<IVarnelSkuDataLoader> SkuDataLoader;
    Handle<ITrackingService> TrackingService;
    /// Sub-models without a cover get one rendered.
    bool ShouldGenerateCovers = false;
    bool ShowFullOnboardingFlow = false;
    /// The launch asks to go on with the stored session.
    bool Continue = false;
    bool ResetSession = false;
    Handle<QudaPlatform::Presentation> LauncherBackgroundPresentation;
};

/// The joining phase of a co-building session: hosting, joining and the lobby, until the build starts.
class ILauncherControl : public virtual IControl, public virtual IShowHideControl {};

} // namespace QudaPlatform::CoBuilding
