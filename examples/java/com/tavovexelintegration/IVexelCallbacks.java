package com.tavovexelintegration;

/** The commands that a host can send; the library hands over an implementation at load. */
public interface IVexelCallbacks {
    void OnStartVanillaExperience(String launchJson);
    void OnStartVarnelExperience(String launchJson);
    void OnRequestExperienceExit();
    void OnCancelLoading();
    void OnSetCurrentOrientation(String orientation);
    void OnSetUrlPassed(boolean opened);
    void OnSaveToPhotoLibraryHandled(boolean saved);
    void OnLoginComplete(String loginJson);
    void OnDeviceBarelySupportedPopupExited();
    void OnDeviceBarelySupportedPopupContinued();
    void OnDeviceNotSupportedPopupExited();
    void OnStartBuildingFromModelPreviewer();
    void OnSetModelPreviewerDragValue(int value);
}
