#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Describe.h"
#include "framework/agents/EventArgument.h"

#include <string>

// What any screen may ask of the experience at the root of the tree, and through it of the host.

namespace QudaPlatform {

/// The whole, a half or a third of the lesser of 60 Hz and the display's rate.
enum class ScreenRefreshRate { Full, Half, Third };
DESCRIBE_ENUM(ScreenRefreshRate, Full, Half, Third)

/// How a loading screen shows that something is happening.
enum class ProgressIndicatorType { Spinner, Bar };
DESCRIBE_ENUM(ProgressIndicatorType, Spinner, Bar)

struct ExitExperienceEventArgument : EventArgument {};

struct SetScreenRefreshEventArgument : EventArgument {
    explicit SetScreenRefreshEventArgument(ScreenRefreshRate refreshRate) : RefreshRate(refreshRate) {}

    ScreenRefreshRate RefreshRate;
};

/// The names of the diagnostics values that the debug panel knows. It shows the instructions' values, which begin
/// with `BI_Prefix`, in a table of their own, and lists every other name with its value.
namespace DebugConstants {
constexpr const char* BI_Prefix = "BI_";
constexpr const char* BI_SkuId = "BI_SkuId";
constexpr const char* BI_ID = "BI_ID";
constexpr const char* BI_Platform = "BI_Platform";
constexpr const char* BI_LastModifiedDate = "BI_LastModifiedDate";
constexpr const char* BI_Revision = "BI_Revision";
constexpr const char* BI_Maturity = "BI_Maturity";
constexpr const char* BI_CurrentPath = "BI_CurrentPath";
constexpr const char* BI_CurrentStickerSheet = "BI_CurrentLoadedStickerSheet";
constexpr const char* IsODRActive = "ODRActive";
} // namespace DebugConstants

/// A value for the debug panel to show.
struct DiagnosticsUpdatedEventArgument : EventArgument {
    DiagnosticsUpdatedEventArgument(std::string name, std::string value)
        : Name(std::move(name)), Value(std::move(value)) {}
    std::string Name;
    /// As text: a flag reads "True" or "False".
    std::string Value;
};

/// The user, or the host on their behalf, gave up waiting for a load.
struct LoadingScreenBackButtonClickedEventArgument : EventArgument {
    explicit LoadingScreenBackButtonClickedEventArgument(bool isAnimated = false) : IsAnimated(isAnimated) {}

    bool IsAnimated;
};

struct OpenUrlEventArgument : EventArgument {
    OpenUrlEventArgument(std::string url, bool useParentalGate, Action<bool> callback)
        : Url(std::move(url)), UseParentalGate(useParentalGate), Callback(std::move(callback)) {}

    std::string Url;
    bool UseParentalGate;
    /// Is told whether the page was opened.
    Action<bool> Callback;
};

struct SavePhotoToLibraryEventArgument : EventArgument {
    SavePhotoToLibraryEventArgument(std::string persistentDataFilePath, Action<bool> onPhotoSaved)
        : PersistentDataFilePath(std::move(persistentDataFilePath)), OnPhotoSaved(std::move(onPhotoSaved)) {}

    std::string PersistentDataFilePath;
    Action<bool> OnPhotoSaved;
};

/// A screen raises this just before it opens a page behind the gate, and the closing event once the host has answered.
struct ShowParentalGateEventArgument : EventArgument {};

struct CloseParentalGateEventArgument : EventArgument {
    explicit CloseParentalGateEventArgument(bool gateCompleted = false) : GateCompleted(gateCompleted) {}

    bool GateCompleted;
};

/// How long the parts panel filled the screen. The experience reports it under its own product number.
struct EopFullscreenTrackingEvent : EventArgument {
    std::string SkuId;
    std::string SubModelName;
    std::string PathName;
    std::string StepName;
    float TimeSpent = 0;
};

} // namespace QudaPlatform
