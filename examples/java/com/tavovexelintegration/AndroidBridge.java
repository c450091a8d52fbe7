package com.tavovexelintegration;

/**
 * The app's end of the bridge. The library makes one at load and hands it the commands; each event is a call of the
 * static method of its name, on the thread that runs the frames.
 */
public final class AndroidBridge {
    /** What the app does with an event. */
    public interface Listener {
        void heard(String event, Object... values);
    }

    public static Listener listener = (event, values) -> {};
    public static IVexelCallbacks commands;

    public void SetVexelCallbacks(IVexelCallbacks callbacks) { commands = callbacks; }

    public static void OnVexelLog(String line, int severity) { listener.heard("OnVexelLog", line, severity); }
    public static void OnVexelLoaded() { listener.heard("OnVexelLoaded"); }
    public static void OnVexelUnloaded() { listener.heard("OnVexelUnloaded"); }
    public static void OnExitQuda(String json) { listener.heard("OnExitQuda", json); }
    public static void OnExperienceExitEnd() { listener.heard("OnExperienceExitEnd"); }
    public static void OnExperienceStart() { listener.heard("OnExperienceStart"); }
    public static void OnSkuLoaded(String id) { listener.heard("OnSkuLoaded", id); }
    public static void OnUpgradeRequiredEvent() { listener.heard("OnUpgradeRequiredEvent"); }
    public static void OnTrackingEvent(String json, String contexts) {
        listener.heard("OnTrackingEvent", json, contexts);
    }
    public static void OnUserSettingsUpdated(String json) { listener.heard("OnUserSettingsUpdated", json); }
    public static void OnOrientationChangeRequested(String names) {
        listener.heard("OnOrientationChangeRequested", names);
    }
    public static void OnSkuProgressUpdated(String json) { listener.heard("OnSkuProgressUpdated", json); }
    public static void OnVNSkuProgressUpdated(String json) { listener.heard("OnVNSkuProgressUpdated", json); }
    public static void OnLoadingProgress(String json) { listener.heard("OnLoadingProgress", json); }
    public static void OnShowLoadingScreen(String json) { listener.heard("OnShowLoadingScreen", json); }
    public static void OnHideLoadingScreen(String json) { listener.heard("OnHideLoadingScreen", json); }
    public static void OnSetLoadingScreenProductId(String json) { listener.heard("OnSetLoadingScreenProductId", json); }
    public static void OnLoadingError(String json) { listener.heard("OnLoadingError", json); }
    public static void OnOpenUrl(String json) { listener.heard("OnOpenUrl", json); }
    public static void OnSavePhotoToLibrary(String json) { listener.heard("OnSavePhotoToLibrary", json); }
    public static void OnLogin() { listener.heard("OnLogin"); }
    public static void OnShowDeviceBarelySupportedPopup() { listener.heard("OnShowDeviceBarelySupportedPopup"); }
    public static void OnShowDeviceNotSupportedPopup() { listener.heard("OnShowDeviceNotSupportedPopup"); }
    public static void OnModelPreviewerStartBuildingClicked() {
        listener.heard("OnModelPreviewerStartBuildingClicked");
    }
    public static void OnModelPreviewerStartCameraAnimation() {
        listener.heard("OnModelPreviewerStartCameraAnimation");
    }
    public static void OnModelPreviewerStepIndex(int index) { listener.heard("OnModelPreviewerStepIndex", index); }
    public static void OnModelPreviewerStepCount(int count) { listener.heard("OnModelPreviewerStepCount", count); }
}
