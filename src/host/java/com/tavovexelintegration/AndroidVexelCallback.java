package com.tavovexelintegration;

/** What the library hands the host to send its commands through, from any thread. */
final class AndroidVexelCallback implements IVexelCallbacks {
    @Override public void OnStartVanillaExperience(String launchJson) {
        VexelPlayer.send("OnStartVanillaExperience", launchJson);
    }

    @Override public void OnStartVarnelExperience(String launchJson) {
        VexelPlayer.send("OnStartVarnelExperience", launchJson);
    }

    @Override public void OnRequestExperienceExit() {
        VexelPlayer.send("OnRequestExperienceExit", null);
    }

    @Override public void OnCancelLoading() {
        VexelPlayer.send("OnCancelLoading", null);
    }

    @Override public void OnSetCurrentOrientation(String orientation) {
        VexelPlayer.send("OnSetCurrentOrientation", orientation);
    }

    @Override public void OnSetUrlPassed(boolean opened) {
        VexelPlayer.send("OnSetUrlPassed", String.valueOf(opened));
    }

    @Override public void OnSaveToPhotoLibraryHandled(boolean saved) {
        VexelPlayer.send("OnSaveToPhotoLibraryHandled", String.valueOf(saved));
    }

    @Override public void OnLoginComplete(String loginJson) {
        VexelPlayer.send("OnLoginComplete", loginJson);
    }

    @Override public void OnDeviceBarelySupportedPopupExited() {
        VexelPlayer.send("OnDeviceBarelySupportedPopupExited", null);
    }

    @Override public void OnDeviceBarelySupportedPopupContinued() {
        VexelPlayer.send("OnDeviceBarelySupportedPopupContinued", null);
    }

    @Override public void OnDeviceNotSupportedPopupExited() {
        VexelPlayer.send("OnDeviceNotSupportedPopupExited", null);
    }

    @Override public void OnStartBuildingFromModelPreviewer() {
        VexelPlayer.send("OnStartBuildingFromModelPreviewer", null);
    }

    @Override public void OnSetModelPreviewerDragValue(int value) {
        VexelPlayer.send("OnSetModelPreviewerDragValue", String.valueOf(value));
    }
}
