#include "content/launch/HostProviders.h"

#include "content/launch/DefaultPopupBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform {

void DefaultUrlHandler::OpenUrl(const std::string& url, bool /*useParentalGate*/, Action<bool> urlOpened) {
    // Reports failure, since the address is only logged and nothing is opened.
    urlOpened(false);
    Log::Info("Open URL: " + url);
}

void DefaultSaveToPhotoLibraryProvider::SavePhotoToLibrary(const std::string& persistentDataFilePath,
                                                           Action<bool> photoSaved) {
    // Success here means that the file exists; it is not copied anywhere.
    const bool exists = Files::Exists(persistentDataFilePath);
    if (exists)
        Log::Info("Save Photo To Library: " + persistentDataFilePath);
    else
        Log::Error("File does not exist at path: " + persistentDataFilePath);
    photoSaved(exists);
}

struct DefaultDeviceSupportPopupProvider::Question {
    std::string Message;
    std::string PrimaryText;
    std::string FallbackTitle;
    /// The first button continues and a second one cancels; otherwise every way out is an exit.
    bool MayContinue;
};

Task<DSPopupResult> DefaultDeviceSupportPopupProvider::ShowDeviceBarelySupportedPopup() {
    return Ask({"Proceed with caution!\nYour device might not be able to handle this model.\n", "Continue",
                "Your device might not be able to handle this model.", true});
}

Task<DSPopupResult> DefaultDeviceSupportPopupProvider::ShowDeviceUnsupportedPopup() {
    return Ask({"Device not supported\n3D building instructions are not supported by your device.\n"
                "Build with PDF Instructions instead.\n",
                "Got it", "Device Not Supported", false});
}

// The question is taken by value, so it stays valid while the coroutine waits.
Task<DSPopupResult> DefaultDeviceSupportPopupProvider::Ask(Question question) {
    const TaskCompletionSource<DSPopupResult> answer;
    // Both actions share one answer and the first click settles it, as `TrySetResult` ignores
    // later ones.
    const Action<> proceed = [answer] { answer.TrySetResult(DSPopupResult{DSPopupUserEvent::Continue}); };
    const Action<> exit = [answer] { answer.TrySetResult(DSPopupResult{DSPopupUserEvent::Exit}); };
    // "Continue" on the barely supported popup yields `Continue`, while "Got it" on the
    // unsupported one yields `Exit`.
    const Action<> primary = question.MayContinue ? proceed : exit;

    if (_popupManagerControl) {
        const auto secondaryText = question.MayContinue ? std::optional<std::string>("Cancel") : std::nullopt;
        _popupManagerControl->ShowDebugPopup(question.Message, question.PrimaryText, secondaryText, exit, primary,
                                             question.MayContinue ? exit : nullptr);
        co_return co_await answer.GetTask();
    }

    SceneObject* panel = nullptr;
    // A handle, since the popup may be destroyed during the wait; `CleanupPopup` accepts null.
    const Handle<SceneObject> popup = DefaultPopupBuilder::CreatePopupPanel(question.FallbackTitle, panel);
    // Runs when the coroutine ends, so the dialog stays up until there is an answer and goes on an
    // exception too.
    const ScopeExit cleanUp([popup] { DefaultPopupBuilder::CleanupPopup(popup); });
    // The centres lie 200 apart and a button is 150 wide, which leaves a gap of 50. This dialog
    // shows `FallbackTitle` in place of the message.
    DefaultPopupBuilder::CreateButton(*panel, "Ok", {-100, -30})->OnClick += primary;
    if (question.MayContinue) DefaultPopupBuilder::CreateButton(*panel, "Cancel", {100, -30})->OnClick += exit;
    co_return co_await answer.GetTask();
}

} // namespace QudaPlatform
