#pragma once

#include "cache/CachePreferences.h"
#include "content/launch/HostProviders.h"
#include "engine/device/Screen.h"
#include "engine/text/Guid.h"
#include "framework/logging/TavoLogger.h"
#include "services/events/PlatformEvents.h"
#include "services/login/TavoAuthHandler.h"
#include "services/settings/AnimationsLoadingOverride.h"
#include "services/tracking/TrackingService.h"

#include <optional>
#include <string>

namespace QudaPlatform {

struct BiLoadManagerOptions;
struct LoadArgs;

/// Forces a quality tier.
enum class SrpGraphicsTierOverride { Default, Ultra, High, Medium, Low };

/// Only the first of these has an effect: the engine's tweens are never pooled, and their failures are always caught.
struct QudaTweenSettings {
    enum class Logging { Default, Verbose, ErrorsOnly };

    /// Kills every tween when the experience ends, whoever started it.
    bool ClearOnExperienceExit = false;
    bool RecycleTweens = false;
    bool EnableSafeMode = true;
    int TweenCapacity = 800;
    int SequenceCapacity = 200;
    Logging LogBehaviour = Logging::Default;
    bool EnableDebugMode = false;
    bool ShowVexelEditorReport = false;

    void SetDevSettings(bool isOn) {
        ShowVexelEditorReport = isOn;
        EnableDebugMode = isOn;
        LogBehaviour = isOn ? Logging::Verbose : Logging::Default;
        EnableSafeMode = true;
    }
};

/// How the host wants one experience to behave. The manager and its experience share one record; a mode may derive.
struct QudaAppSettings {
    virtual ~QudaAppSettings() = default;

    bool ConfigsFromResources = false;
    ScreenRefreshRate MaxRefreshRate = ScreenRefreshRate::Full;
    bool LoadScenesAdditively = false;
    bool UnloadSceneOnExit = true;
    bool CreateEventSystem = true;
    bool CreateAudioListener = true;
    int ScreenSleepTimeout = SleepTimeout::NeverSleep;
    bool UseBrickRevisioning = true;
    bool UseConfigurationAsset = true;
    bool InterruptProgressOnFail = true;
    TavoLogger::LogCategory LogLevel = TavoLogger::LogCategory::Error;
    bool RestoreScreenOrientation = true;
    std::string AppName;
    std::string AppVersion;
    bool EnableNPS = true;
    bool EnableConflictingElements = true;
    bool EnableAlignmentElements = true;
    bool EnableSpecialElements = true;
    bool VumoInfoEnabled = false;
    /// Without a value, the product decides.
    std::optional<bool> DisableBags;
    std::string StylingUrl;
    bool SetDefaultRenderPipelineAsset = true;
    QudaPlatform::CachePreferences CachePreferences;
    QudaPlatform::AnimationsLoadingOverride AnimationsLoadingOverride = AnimationsLoadingOverride::NONE;
    /// The host's screen, from which the first screen view is counted.
    std::optional<TrackingScreen> ScreenState = TrackingScreen{"Parent app", Guid::NewGuid().ToString()};
    Ref<IUrlHandlingProvider> UrlHandlingProvider = Make<DefaultUrlHandler>();
    Ref<ISaveToPhotoLibraryProvider> SaveToPhotoLibraryProvider = Make<DefaultSaveToPhotoLibraryProvider>();
    Ref<ITavoAuthHandler> TavoAuthHandler = Make<DefaultTavoAuthHandler>();
    Ref<IDeviceSupportPopupProvider> DeviceSupportPopupProvider = Make<SkipDeviceSupportPopupProvider>();
    QudaTweenSettings TweenSettings;
    bool OnboardingTutorialEnabled = true;
    /// Milliseconds that the host is given to cover the screen before the experience goes.
    int DelayOnExitingExperience = 0;
    QudaPlatform::SrpGraphicsTierOverride SrpGraphicsTierOverride = SrpGraphicsTierOverride::Default;
};

/// What the launch asks of loading.
BiLoadManagerOptions LoadOptionsFor(const LoadArgs& loadArgs, const QudaAppSettings& appSettings);

} // namespace QudaPlatform
