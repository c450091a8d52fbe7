#pragma once

#include "engine/async/Task.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "experience/ExperienceSetup.h"
#include "experience/HostHandlers.h"
#include "framework/agents/AgentFactory.h"
#include "timeline/BuildingInstructionInfo.h"

#include <optional>

namespace Engine {
class Texture;
}

namespace Tavo::MekLib {
struct BuildingExperience;
} // namespace Tavo::MekLib

namespace QudaPlatform {

class AssetRuntimeProcessor;
class AudioLibraryManager;
class BaseExceptionHandler;
class ConfigurableButtonEventsHandler;
class FranchiseData;
class GlobalDataAccessor;
class IDebugPanelControl;
class ILoadingScreenControl;
class IPopupManagerControl;
class ITrackingService;
class SkuAssetAccessor;
struct PlatformUserSettings;
struct TrackingCustomEventArgument;

/// The root of one running experience's agent tree, and the owner of the services that its agents share.
///
/// A mode's `Construct` calls the base's, which builds the services and canvases, and then `GenerateAgents`.
class BaseQudaExperience : public Object,
                           public HostHandlers,
                           public virtual IMediator,
                           public virtual IDebugRequestHandler,
                           public virtual IDisposable,
                           protected ExperienceSetup {
public:
    Event<> ExperienceStartEvent;
    Event<> RequestExperienceExitEvent;
    Event<const PlatformUserSettings&> UserSettingsUpdated;
    ScreenRefreshRate MaxRefreshRate = ScreenRefreshRate::Full;

    /// A start flow that fails is logged and ends in the exit.
    virtual void StartExperience();
    /// Acts as the loading screen's back button does.
    void CancelLoading();
    virtual void RequestExperienceExit() { RequestExperienceExitEvent(); }
    /// Has the host cover the screen, and waits as long as it asked for.
    virtual Task<> OnExperienceExitBegin();
    virtual Task<> OnExperienceExitEnd() { return {}; }
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

    /// Where every event ends that no control has consumed. Leaving the experience is left to the mode.
    void Notify(EventArgument& event) override;
    DebugAnswer HandleDebugRequest(const DebugRequest& request) override;

    /// Shows the popup for the failure and tells the host; `onLoadFailed` runs when the popup has been closed.
    virtual Task<> HandleLoadFailException(std::exception_ptr exception, Action<> onLoadFailed);

    ScreenRefreshRate RefreshRate() const { return _refreshRate; }
    void SetRefreshRate(ScreenRefreshRate refreshRate);

    void RaiseShowLoadingScreenEvent(bool instant, ProgressIndicatorType indicator) const {
        ShowLoadingScreenEvent(instant, indicator);
    }
    void RaiseHideLoadingScreenEvent(bool instant) const { HideLoadingScreenEvent(instant); }
    void RaiseLoadingScreenProductId(const std::string& productId) const { LoadingScreenProductIdEvent(productId); }
    void UpdateLoadingProgress(float progress) const { LoadingProgressEvent(progress); }
    void RaiseOnExperienceStartEvent() const { ExperienceStartEvent(); }
    static void LogTrackingEvent(const TrackingCustomEventArgument& event);

    /// In the order in which they can be built, when the instruction graph gives one.
    static std::vector<MekLib::BuildingInstruction*>
    GetSortedBuildingInstructions(const std::shared_ptr<MekLib::BuildingExperience>& buildingExperience);
    static void RefreshBuildingInstructionInfos(const BuildingInstructionInfoMap& infos,
                                                const GlobalDataAccessor& globalData, Vector4 cameraOffsets);

protected:
    explicit BaseQudaExperience(ExperienceSetup setup);

    void Construct() override;
    void OnDestroy() override { Dispose(); }

    /// The mode's start flow.
    virtual Task<> DoStartExperience() = 0;
    /// The popup manager on top, and the loading screen just below it.
    virtual void GenerateAgents();
    virtual void CreatePopUpManager();

    virtual void InitTweening();
    virtual Ref<BaseExceptionHandler> GenerateExceptionHandler();
    virtual Ref<AudioLibraryManager> CreateAudioLibrary();
    virtual Ref<ITrackingService> CreateTrackingService();
    virtual Ref<QudaPlatform::OrientationManager> CreateOrientationManager();
    virtual Ref<AgentFactory> GenerateAgentFactory(AgentServices services);
    virtual void SetupAccessibility();
    virtual void TearDownAccessibility();
    virtual void OnPlatformSettingsUpdated(const PlatformUserSettings& settings) { UserSettingsUpdated(settings); }
    virtual DebugAnswer OnHandleDebugRequest(const DebugRequest& request);
    virtual DebugAnswer HandleRequestForChildren(const DebugRequest& request);

    bool HasFranchiseOverride() const;
    /// Makes the launch's theme the only one, if it names any.
    Task<> ApplyFranchiseOverride();
    virtual void ApplyCustomizations(FranchiseData& franchiseData);
    virtual void ApplyLoadingScreenCustomization(Color full, Color empty, Color backgroundColor,
                                                 Texture* backgroundImage);

    /// One timeline of all the sub-model's instructions; null when the user left at the device-support popup.
    Task<Ref<TimelineContext>> GetMergedTimelineContext(Progress<> progress, Ref<GlobalDataAccessor> globalData,
                                                        Ref<SubModelInfo> subModel, CancellationToken token);
    /// A timeline for each instruction of the product. When the user leaves at the device-support popup, the source
    /// is cancelled and the lists are empty.
    Task<BuildingInstructionInfoMap> GetSubModelToBuildingInstructionInfos(Progress<> progress,
                                                                           Ref<GlobalDataAccessor> globalData,
                                                                           Engine::CancellationTokenSource source);
    /// Picks the quality tier for what has been loaded. False when the user then chose to leave.
    virtual Task<bool> CheckDeviceSupportAndShowPopup();
    /// What the step screen's panels cover: left, bottom, right, top.
    virtual Vector4 GetCameraOffsets() const;

    /// That of `CancellationTokenSource`; once that is gone, one that is never cancelled.
    CancellationToken LoadingToken() const;

    /// Cancels the loading. It is forgotten when a load has failed.
    std::optional<Engine::CancellationTokenSource> CancellationTokenSource;
    /// The mode sets it once the product has loaded.
    Ref<QudaPlatform::SkuAssetAccessor> SkuAssetAccessor;

    Ref<DependencyContainer> Container;
    Ref<BaseExceptionHandler> ExceptionHandler;
    Ref<AudioLibraryManager> AudioLibrary;
    Ref<IAudioManager> AudioManager;
    Ref<ITrackingService> TrackingService;
    Ref<QudaPlatform::UISortingManager> UISortingManager;
    Ref<QudaPlatform::HighRefreshRateManager> HighRefreshRateManager;
    Ref<QudaPlatform::OrientationManager> OrientationManager;
    Ref<ILocalizationService> LocalizationService;
    Ref<QudaPlatform::DebugSettingsController> DebugSettingsController;
    Ref<SafeZoneSettings> SafeZoneNaturalScaleSettings;
    Handle<RectTransform> ExperienceRootCanvas;
    Handle<RectTransform> ExperienceNaturalScaleRootCanvas;

    Ref<QudaPlatform::ControlFactory> ControlFactory;
    Ref<IPopupManagerControl> PopupManager;
    Ref<ILoadingScreenControl> LoadingScreen;
    /// The developer's panel, when a host has put one here. It hears the diagnostics, tracking events, validations
    /// and step changes that reach the experience.
    Handle<IDebugPanelControl> DebugPanelControl;

private:
    void CreateAudio();
    void CreateTracking();
    void CreateRefreshRateManager();
    void CreateSettings();
    void CreateCanvases();
    Task<> RunStartFlow();
    bool RouteTrackingEvent(EventArgument& event);
    void RouteToDebugPanel(EventArgument& event);
    void TrackCustomEvent(TrackingCustomEventArgument& event);
    void OnCommonAssetsAnimated();
    void OnAccessibilityInteraction();

    Ref<AgentFactory> _agentFactory;
    Ref<AssetRuntimeProcessor> _assetRuntimeProcessor;
    Ref<ConfigurableButtonEventsHandler> _buttonSounds;
    /// Asks for the full frame rate on behalf of the design system's animations.
    Ref<Refreshable> _commonAssetsRefreshable;
    ScreenRefreshRate _refreshRate = ScreenRefreshRate::Half;
    bool _isDisposed = false;
};

using IBaseQudaExperience = BaseQudaExperience;

} // namespace QudaPlatform
