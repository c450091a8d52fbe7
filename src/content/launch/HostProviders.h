#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/Task.h"

// Three services that a host may supply, and what the library uses when it does not.

namespace QudaPlatform {

using namespace Engine;

class IUrlHandlingProvider {
public:
    virtual ~IUrlHandlingProvider() = default;
    virtual void OpenUrl(const std::string& url, bool useParentalGate, Action<bool> urlOpened) = 0;
};

class ISaveToPhotoLibraryProvider {
public:
    virtual ~ISaveToPhotoLibraryProvider() = default;
    virtual void SavePhotoToLibrary(const std::string& persistentDataFilePath, Action<bool> photoSaved) = 0;
};

enum class DSPopupUserEvent { Continue, Exit };

/// The user's answer to a device-support popup.
struct DSPopupResult {
    DSPopupUserEvent UserEvent = DSPopupUserEvent::Continue;
};

/// What the device-support popups need of the popup manager.
class IDebugPopupQueue {
public:
    virtual ~IDebugPopupQueue() = default;
    /// The message's first line is the title.
    virtual void ShowDebugPopup(const std::string& message, const std::string& primaryButtonText,
                                const std::optional<std::string>& secondaryButtonText, Action<> onClose,
                                Action<> onPrimary, Action<> onSecondary) = 0;
};

class IDeviceSupportPopupProvider {
public:
    virtual ~IDeviceSupportPopupProvider() = default;
    virtual void Initialize(IDebugPopupQueue* popupManagerControl) = 0;
    virtual Task<DSPopupResult> ShowDeviceBarelySupportedPopup() = 0;
    virtual Task<DSPopupResult> ShowDeviceUnsupportedPopup() = 0;
};

/// Logs the address and opens nothing.
class DefaultUrlHandler final : public Object, public virtual IUrlHandlingProvider {
public:
    void OpenUrl(const std::string& url, bool useParentalGate, Action<bool> urlOpened) override;
};

/// Saves nothing, and answers whether the photo's file exists.
class DefaultSaveToPhotoLibraryProvider final : public Object, public virtual ISaveToPhotoLibraryProvider {
public:
    void SavePhotoToLibrary(const std::string& persistentDataFilePath, Action<bool> photoSaved) override;
};

/// Shows nothing and lets every device continue.
class SkipDeviceSupportPopupProvider final : public Object, public virtual IDeviceSupportPopupProvider {
public:
    void Initialize(IDebugPopupQueue*) override {}
    Task<DSPopupResult> ShowDeviceBarelySupportedPopup() override { return FromResult(DSPopupResult()); }
    Task<DSPopupResult> ShowDeviceUnsupportedPopup() override { return FromResult(DSPopupResult()); }
};

/// Asks through the popup manager, or with a plain dialog of its own when it has none.
class DefaultDeviceSupportPopupProvider final : public Object, public virtual IDeviceSupportPopupProvider {
public:
    void Initialize(IDebugPopupQueue* popupManagerControl) override { _popupManagerControl = popupManagerControl; }
    Task<DSPopupResult> ShowDeviceBarelySupportedPopup() override;
    Task<DSPopupResult> ShowDeviceUnsupportedPopup() override;

private:
    struct Question;

    Task<DSPopupResult> Ask(Question question);

    Handle<IDebugPopupQueue> _popupManagerControl;
};

} // namespace QudaPlatform
