#pragma once

#include "engine/core/Describe.h"

#include <optional>
#include <string>
#include <variant>

// The vocabulary between the library and its host, whichever binding carries it. The names are those on the wire.

namespace QudaPlatform {

using namespace Engine;

enum class HostCommand {
    OnStartVanillaExperience,
    OnStartVarnelExperience,
    OnRequestExperienceExit,
    OnCancelLoading,
    OnSetCurrentOrientation,
    OnSetUrlPassed,
    OnSaveToPhotoLibraryHandled,
    OnLoginComplete,
    OnDeviceBarelySupportedPopupExited,
    OnDeviceBarelySupportedPopupContinued,
    OnDeviceNotSupportedPopupExited,
    OnStartBuildingFromModelPreviewer,
    OnSetModelPreviewerDragValue,
};
DESCRIBE_ENUM(HostCommand, OnStartVanillaExperience, OnStartVarnelExperience, OnRequestExperienceExit, OnCancelLoading,
              OnSetCurrentOrientation, OnSetUrlPassed, OnSaveToPhotoLibraryHandled, OnLoginComplete,
              OnDeviceBarelySupportedPopupExited, OnDeviceBarelySupportedPopupContinued,
              OnDeviceNotSupportedPopupExited, OnStartBuildingFromModelPreviewer, OnSetModelPreviewerDragValue)

enum class HostEvent {
    OnVexelLog,
    OnVexelLoaded,
    OnVexelUnloaded,
    OnExitQuda,
    OnExperienceExitEnd,
    OnExperienceStart,
    OnSkuLoaded,
    OnUpgradeRequiredEvent,
    OnTrackingEvent,
    OnUserSettingsUpdated,
    OnOrientationChangeRequested,
    OnSkuProgressUpdated,
    OnVNSkuProgressUpdated,
    OnLoadingProgress,
    OnShowLoadingScreen,
    OnHideLoadingScreen,
    OnSetLoadingScreenProductId,
    OnLoadingError,
    OnOpenUrl,
    OnSavePhotoToLibrary,
    OnLogin,
    OnShowDeviceBarelySupportedPopup,
    OnShowDeviceNotSupportedPopup,
    OnModelPreviewerStartBuildingClicked,
    OnModelPreviewerStartCameraAnimation,
    OnModelPreviewerStepIndex,
    OnModelPreviewerStepCount,
};
DESCRIBE_ENUM(HostEvent, OnVexelLog, OnVexelLoaded, OnVexelUnloaded, OnExitQuda, OnExperienceExitEnd, OnExperienceStart,
              OnSkuLoaded, OnUpgradeRequiredEvent, OnTrackingEvent, OnUserSettingsUpdated, OnOrientationChangeRequested,
              OnSkuProgressUpdated, OnVNSkuProgressUpdated, OnLoadingProgress, OnShowLoadingScreen, OnHideLoadingScreen,
              OnSetLoadingScreenProductId, OnLoadingError, OnOpenUrl, OnSavePhotoToLibrary, OnLogin,
              OnShowDeviceBarelySupportedPopup, OnShowDeviceNotSupportedPopup, OnModelPreviewerStartBuildingClicked,
              OnModelPreviewerStartCameraAnimation, OnModelPreviewerStepIndex, OnModelPreviewerStepCount)

/// A command with the one argument that it takes, if any.
struct CommandMessage {
    HostCommand Command;
    std::variant<std::monostate, std::string, bool, int> Argument;

    /// Reads the argument as the kind that the command takes; nothing when it is not one.
    static std::optional<CommandMessage> Parse(HostCommand command, std::string_view argument);
};

/// An event with the arguments that it has, in this order.
struct EventMessage {
    HostEvent Event;
    std::optional<std::string> Text;
    std::optional<std::string> SecondText;
    std::optional<int> Number;
};

} // namespace QudaPlatform
