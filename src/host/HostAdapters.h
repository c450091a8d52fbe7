#pragma once

#include "content/launch/HostProviders.h"
#include "services/login/TavoAuthHandler.h"
#include "single-user/previewer/IOverrideableModelPreviewerPresentation.h"
#include "ui-kit/display/OrientationHandler.h"

#include <optional>

// The services that the host provides over the bridge. Each adapter takes over its answer commands when it is made,
// and a request stays open until the host answers it.

namespace QudaPlatform {

class RNBridgeTavoAuthHandler final : public Object, public virtual ITavoAuthHandler {
public:
    Task<LoginResult> Login() override;

private:
    void Construct() override;
    void OnLoginComplete(const std::string& json);

    bool _isLoggingIn = false;
    LoginResult _loginResult;
};

/// The callback of the latest request that had one; the host's answer completes only that.
class PendingAnswer {
public:
    void Expect(Action<bool> callback) {
        if (callback) _callback = std::move(callback);
    }
    void Complete(bool answer) { std::exchange(_callback, nullptr)(answer); }

private:
    Action<bool> _callback;
};

class RNSaveToPhotoLibraryHandler final : public Object, public virtual ISaveToPhotoLibraryProvider {
public:
    void SavePhotoToLibrary(const std::string& persistentDataFilePath, Action<bool> photoSaved) override;

private:
    void Construct() override;

    PendingAnswer _pending;
};

class ExperienceUrlHandler final : public Object, public virtual IUrlHandlingProvider {
public:
    void OpenUrl(const std::string& url, bool useParentalGate, Action<bool> urlOpened) override;

private:
    void Construct() override;

    PendingAnswer _pending;
};

class RNDeviceSupportPopupHandler final : public Object, public virtual IDeviceSupportPopupProvider {
public:
    void Initialize(IDebugPopupQueue*) override {}
    Task<DSPopupResult> ShowDeviceBarelySupportedPopup() override;
    Task<DSPopupResult> ShowDeviceUnsupportedPopup() override;

private:
    void Construct() override;

    std::optional<DSPopupUserEvent> _barelySupportedAnswer;
    std::optional<DSPopupUserEvent> _notSupportedAnswer;
};

/// For a host that turns the screen itself: requests go to it, and only its answer changes the orientation.
class RNBridgeOrientationHandler final : public Object, public virtual IOrientationHandler {
public:
    ScreenOrientation GetCurrentOrientation() override { return _currentOrientation; }
    Task<> SetOrientation(ScreenOrientation orientation) override;
    bool GetIsLocked() override { return _isLocked; }
    void LockOrientation() override { _isLocked = true; }
    void UnlockOrientation() override { _isLocked = false; }
    Task<> SetAutoRotationModes(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                bool landscapeRight) override;

private:
    void Construct() override;
    void OnSetCurrentOrientation(const std::string& name);

    bool _isLocked = false;
    ScreenOrientation _currentOrientation = ScreenOrientation::AutoRotation;
};

/// The previewer's slider and start button, drawn by the host.
class RNModelPreviewerPresentation final : public Object, public virtual IOverrideableModelPreviewerPresentation {
public:
    static constexpr float CAMERA_ANIMATION_DURATION = 0.5f;

    explicit RNModelPreviewerPresentation(Padding padding) : _padding(padding) {}

    /// Without padding when the text is empty or unreadable.
    static Ref<RNModelPreviewerPresentation> FromJson(std::string_view paddingJson);

    std::shared_ptr<AnimationMonitor> StartCameraAnimation() override;
    void SetSliderMaxValue(int maxValue) override;
    Padding GetPadding() override { return _padding; }
    void SetSliderIndex(int index) override;

private:
    void Construct() override;

    Padding _padding;
    std::shared_ptr<AnimationMonitor> _cameraAnimationMonitor = std::make_shared<AnimationMonitor>();
};

} // namespace QudaPlatform
