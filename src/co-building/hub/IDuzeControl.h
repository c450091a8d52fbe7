#pragma once

#include <string>

#include "co-building/handover/IHandoverHandler.h"
#include "co-building/step-views/IRestorableVisualizerView.h"
#include "co-building/vocabulary/ExperienceOptions.h"
#include "engine/ui/RectTransform.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class BiStep;
class FranchiseManager;
class IAudioManager;
class ILocalizationService;
class IPopupManagerControl;
class IStepVisualizerControl;
class PlatformAppSettingsController;
class SafeZoneSettings;
class TimelineContext;
} // namespace QudaPlatform

namespace QudaPlatform::CoBuilding {

class IConnectionManager;
class VarnelConfiguration;
class VarnelFranchiseData;
class VarnelInstructionsTimeline;
class VarnelSettingsController;
class VarnelSkuDataLoader;

/// What the hub is made with; the session manager fills every entry.
struct CreateDuzeViewOptions {
    Handle<IConnectionManager> ConnectionManager;
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
    Handle<IStepVisualizerControl> StepVisualizerControl;
    /// Can be replaced later through the hub.
    Handle<QudaPlatform::TimelineContext> TimelineContext;
    Handle<IAudioManager> AudioManager;
    Handle<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
    Handle<CoBuilding::VarnelSettingsController> VarnelSettingsController;
    Handle<SafeZoneSettings> SafeZoneOldScaleSettings;
    Handle<ILocalizationService> LocalizationService;
    Handle<IPopupManagerControl> PopupManagerControl;
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    CoBuilding::ExperienceOptions ExperienceOptions;
    Handle<VarnelSkuDataLoader> SkuDataLoader;
    /// The device's co-building timeline with its cursor.
    Handle<VarnelInstructionsTimeline> Timeline;
    /// For the parts list's customer-support pages.
    std::string BaseCustomerSupportUrl;
    Handle<CoBuilding::VarnelConfiguration> VarnelConfiguration;
    Handle<RectTransform> OldScalingRootCanvas;
};

/// The home screen's back button was pressed; the quit question follows.
struct DuzeBackButtonClickedEventArgument : EventArgument {};

/// The builder wants to go back to building. `TimeSpent` counts the seconds since the home screen last showed.
struct DuzeContinueButtonClickedEventArgument : EventArgument {
    double TimeSpent = 0;
};

/// The parts list of the whole model is wanted.
struct DuzeElementsListButtonClickedArgument : EventArgument {};

/// The builder confirmed leaving the session from the home screen.
struct DuzeHomeExitEventArgument : EventArgument {
    double TimeSpent = 0;
};

/// The building phase is over for this device.
struct DuzeExitEventArgument : EventArgument {
    double TimeSpent = 0;
};

/// The photo moment opened or closed over the finished model: input on the 3D model follows.
struct ToggleCelebrationModelInteraction : EventArgument {
    bool EnableInput = false;
};

/// Nothing raises this; it is part of the hub's vocabulary for listeners that may.
struct DuzeHideDoneEventArgument : EventArgument {};
/// Nothing raises this; it is part of the hub's vocabulary for listeners that may.
struct DuzePartyPanelButtonClickedEventArgument : EventArgument {};

/// The co-building hub: the whole model between building steps, with the home screen or the celebration over it.
class IDuzeControl : public virtual IControl,
                     public virtual IShowHideControl,
                     public virtual IRestorableVisualizerView,
                     public virtual IHandoverHandler {
public:
    /// Keeps the bricks still on the way into and out of the hub.
    virtual bool DisableBrickAnimation() const = 0;
    virtual void SetDisableBrickAnimation(bool disable) = 0;

    /// The current hub screen is up.
    virtual bool IsActive() const = 0;
    /// `firstShow`: the build button carries its text only on the first show after loading.
    virtual void ShowHome(bool firstShow) = 0;
    virtual void ShowNoMoreSteps() = 0;
    virtual void ShowCelebration(bool rotateModel, bool instant) = 0;
    virtual void PlayCelebrationSound() = 0;
    /// Stays true once the camera has turned around the finished model.
    virtual bool IsCelebrationActive() const = 0;
    virtual bool IsNoMoreStepsActive() const = 0;
    virtual void SetTimelineContext(QudaPlatform::TimelineContext* timelineContext) = 0;
    /// The keyboard or automation shortcut for going on at once.
    virtual void InstantNextPressed() = 0;
    virtual void EnableShadows(bool enable) = 0;
    /// A one-step timeline of the finished model, built anew at every call; null when its step is not a brick step.
    virtual Ref<BiStep> GetEoahStep() = 0;
    /// The finished model again, without a new celebration.
    virtual void ShowCompleted() = 0;
};

} // namespace QudaPlatform::CoBuilding
