package com.tavovexelintegration;

import java.util.ArrayList;
import java.util.List;

/** The test host's end of the bridge: it writes down every event. */
public final class AndroidBridge {
    public record Event(String name, List<Object> arguments, Thread thread) {}

    public static final List<Event> EVENTS = new ArrayList<>();
    public static IVexelCallbacks callbacks;

    public void SetVexelCallbacks(IVexelCallbacks given) { callbacks = given; }

    public static void OnVexelLog(String line, int severity) { note("OnVexelLog", line, severity); }
    public static void OnVexelLoaded() { note("OnVexelLoaded"); }
    public static void OnVexelUnloaded() { note("OnVexelUnloaded"); }
    public static void OnExitQuda(String json) { note("OnExitQuda", json); }
    public static void OnExperienceExitEnd() { note("OnExperienceExitEnd"); }
    public static void OnExperienceStart() { note("OnExperienceStart"); }
    public static void OnSkuLoaded(String id) { note("OnSkuLoaded", id); }
    public static void OnUpgradeRequiredEvent() { note("OnUpgradeRequiredEvent"); }
    public static void OnTrackingEvent(String json, String contexts) { note("OnTrackingEvent", json, contexts); }
    public static void OnUserSettingsUpdated(String json) { note("OnUserSettingsUpdated", json); }
    public static void OnOrientationChangeRequested(String names) { note("OnOrientationChangeRequested", names); }
    public static void OnSkuProgressUpdated(String json) { note("OnSkuProgressUpdated", json); }
    public static void OnVNSkuProgressUpdated(String json) { note("OnVNSkuProgressUpdated", json); }
    public static void OnLoadingProgress(String json) { note("OnLoadingProgress", json); }
    public static void OnShowLoadingScreen(String json) { note("OnShowLoadingScreen", json); }
    public static void OnHideLoadingScreen(String json) { note("OnHideLoadingScreen", json); }
    public static void OnSetLoadingScreenProductId(String json) { note("OnSetLoadingScreenProductId", json); }
    public static void OnLoadingError(String json) { note("OnLoadingError", json); }
    public static void OnOpenUrl(String json) { note("OnOpenUrl", json); }
    public static void OnSavePhotoToLibrary(String json) { note("OnSavePhotoToLibrary", json); }
    public static void OnLogin() { note("OnLogin"); }
    public static void OnShowDeviceBarelySupportedPopup() { note("OnShowDeviceBarelySupportedPopup"); }
    public static void OnShowDeviceNotSupportedPopup() { note("OnShowDeviceNotSupportedPopup"); }
    public static void OnModelPreviewerStartBuildingClicked() { note("OnModelPreviewerStartBuildingClicked"); }
    public static void OnModelPreviewerStartCameraAnimation() { note("OnModelPreviewerStartCameraAnimation"); }
    public static void OnModelPreviewerStepIndex(int index) { note("OnModelPreviewerStepIndex", index); }
    public static void OnModelPreviewerStepCount(int count) { note("OnModelPreviewerStepCount", count); }

    private static void note(String name, Object... arguments) {
        EVENTS.add(new Event(name, List.of(arguments), Thread.currentThread()));
    }
}
