#pragma once

#include "services/events/PlatformEvents.h"

#include <string>

// The JSON that crosses the bridge. Members that go out are named, and ordered, as the host reads them.

namespace QudaPlatform {

struct LoadArgsCommon {
    std::string ProductNumber;
    std::string UserId;
    std::string Locale;
    /// In milliseconds.
    int ExitDelay = 0;

    DESCRIBE(LoadArgsCommon, (ProductNumber, Key("productNumber")), (UserId, Key("userId")), (Locale, Key("locale")),
             (ExitDelay, Key("exitDelay")))
};

struct LaunchArgsVanilla : LoadArgsCommon {
    bool Continue = false;
    /// The progress record that the host was last sent, as JSON text. Without one the stored progress is deleted.
    std::string QudaProgress;
    bool LaunchIntoModelPreviewer = false;
    /// JSON text too.
    std::string ModelPreviewerPadding;

    DESCRIBE_DERIVED(LaunchArgsVanilla, LoadArgsCommon, (Continue, Key("continue")),
                     (QudaProgress, Key("qudaProgress")), (LaunchIntoModelPreviewer, Key("launchIntoModelPreviewer")),
                     (ModelPreviewerPadding, Key("modelPreviewerPadding")))
};

struct LaunchArgsVarnel : LoadArgsCommon {
    std::string SessionId;
    bool UseLocalServer = false;
    std::string ServiceBackend;
    bool Continue = false;
    bool ResetSession = false;

    DESCRIBE_DERIVED(LaunchArgsVarnel, LoadArgsCommon, (SessionId, Key("sessionId")),
                     (UseLocalServer, Key("useLocalServer")), (ServiceBackend, Key("serviceBackend")),
                     (Continue, Key("continue")), (ResetSession, Key("resetSession")))
};

/// The exit report.
struct ExperienceExitEndArgs {
    std::string experienceType;
    std::string npsUrl;
    float vnProgress = 0;
    std::string skuId;
    std::string sessionId;
    bool isQudaSupported = true;
    DESCRIBE(ExperienceExitEndArgs, experienceType, npsUrl, vnProgress, skuId, sessionId, isQudaSupported)
};

/// The progress of the co-building session, reported while it runs.
struct VNSkuProgressSettings {
    float vnProgress = 0;
    std::string skuId;
    std::string sessionId;
    DESCRIBE(VNSkuProgressSettings, vnProgress, skuId, sessionId)
};

struct LoadProgressEvent {
    float progress = 0;
    DESCRIBE(LoadProgressEvent, progress)
};

struct ShowLoadingScreenEvent {
    bool immediate = false;
    ProgressIndicatorType indicator = ProgressIndicatorType::Spinner;
    DESCRIBE(ShowLoadingScreenEvent, immediate, indicator)
};

struct HideLoadingScreenEvent {
    bool immediate = false;
    DESCRIBE(HideLoadingScreenEvent, immediate)
};

struct LoadingScreenSetProductIdEvent {
    std::string id;
    DESCRIBE(LoadingScreenSetProductIdEvent, id)
};

struct LoadingErrorEvent {
    std::string title;
    std::string description;
    std::string id;
    DESCRIBE(LoadingErrorEvent, title, description, id)
};

struct OpenUrlEvent {
    std::string url;
    bool useParentalGate = false;
    DESCRIBE(OpenUrlEvent, url, useParentalGate)
};

struct SaveToPhotoLibraryEvent {
    std::string path;
    DESCRIBE(SaveToPhotoLibraryEvent, path)
};

} // namespace QudaPlatform
