/*
 * Turns the library's requests for host services into bridge events, and the host's answering
 * commands back into results. Each adapter connects its answer slots in Construct and sends an
 * event when it is called. Login and the popups then wait on a member that the slot writes, while
 * photo saving and URL opening leave a callback in a PendingAnswer. The slots match an answer to a
 * request by its kind alone, so whatever receives the answer must be ready before the event is
 * sent. The orientation and previewer adapters send without waiting for a reply.
 */
#include "host/HostAdapters.h"

#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/tween/Tweens.h"
#include "host/bridge/NativeBridge.h"
#include "host/bridge/Payloads.h"

namespace QudaPlatform {
namespace {

using enum HostCommand;
using enum HostEvent;
using NativeBridge::Commands;
using NativeBridge::Send;

// Read in both directions: from a name sent by the host to an orientation, and from an orientation
// to the name sent out. The names are part of the bridge's protocol, and the order of the rows is
// the order of the names in an "auto_modes:" request.
constexpr std::pair<ScreenOrientation, std::string_view> ORIENTATION_NAMES[] = {
    {ScreenOrientation::Portrait, "portrait"},           {ScreenOrientation::PortraitUpsideDown, "portraitUpsideDown"},
    {ScreenOrientation::LandscapeLeft, "landscapeLeft"}, {ScreenOrientation::LandscapeRight, "landscapeRight"},
    {ScreenOrientation::AutoRotation, "auto"},
};

struct PaddingPayload {
    float Left = 0;
    float Bottom = 0;
    float Right = 0;
    float Top = 0;
    DESCRIBE(PaddingPayload, Left, Bottom, Right, Top)
};

// The type is checked before the value is read, so a "success" that holds the text "true" counts
// as a failure. A success without user data is refused too: {"success": true, "user": {}} gives
// false.
bool IsSuccessfulLogin(const JsonValue& answer) {
    return answer["success"].IsBool() && answer["success"].AsBool() && !answer["user"].Members().empty();
}

} // namespace

void RNBridgeTavoAuthHandler::Construct() {
    Commands().Connect<std::string>(HostCommand::OnLoginComplete,
                                    Bind(this, &RNBridgeTavoAuthHandler::OnLoginComplete));
}

Task<LoginResult> RNBridgeTavoAuthHandler::Login() {
    // The flag and the empty result are set before the event goes out. Set afterwards, they would
    // wipe out an answer that arrived during Send, and the wait below would not end.
    _isLoggingIn = true;
    _loginResult = {};
    Send(OnLogin);
    co_await WaitWhile(Bind(this, [this] { return _isLoggingIn; }));
    co_return _loginResult;
}

void RNBridgeTavoAuthHandler::OnLoginComplete(const std::string& json) {
    // Cleared before the answer is examined, so that unreadable text or a refused login also ends
    // the wait in Login, which then returns the empty result it began with.
    _isLoggingIn = false;
    const std::optional<JsonValue> answer = JsonValue::TryParse(json);
    if (answer && IsSuccessfulLogin(*answer)) _loginResult = Json::FromValue<LoginResult>(*answer);
}

void RNSaveToPhotoLibraryHandler::Construct() {
    Commands().Connect<bool>(OnSaveToPhotoLibraryHandled, Bind(this, [this](bool saved) { _pending.Complete(saved); }));
}

void RNSaveToPhotoLibraryHandler::SavePhotoToLibrary(const std::string& persistentDataFilePath,
                                                     Action<bool> photoSaved) {
    // Stored before the event is sent, so that an answer arriving during Send finds its callback.
    // Only the path crosses the bridge, not the picture.
    _pending.Expect(std::move(photoSaved));
    Send(OnSavePhotoToLibrary, Json::SerializeFields(SaveToPhotoLibraryEvent{persistentDataFilePath}));
}

void ExperienceUrlHandler::Construct() {
    Commands().Connect<bool>(OnSetUrlPassed, Bind(this, [this](bool opened) { _pending.Complete(opened); }));
}

void ExperienceUrlHandler::OpenUrl(const std::string& url, bool useParentalGate, Action<bool> urlOpened) {
    _pending.Expect(std::move(urlOpened));
    Send(OnOpenUrl, Json::SerializeFields(OpenUrlEvent{url, useParentalGate}));
}

// Each popup has its own answer, so a reply to one cannot end the wait for the other. The
// unsupported popup has no command for continuing, so Exit is the only result it can give.
void RNDeviceSupportPopupHandler::Construct() {
    using enum DSPopupUserEvent;
    Commands().Connect(OnDeviceBarelySupportedPopupExited, Bind(this, [this] { _barelySupportedAnswer = Exit; }));
    Commands().Connect(OnDeviceBarelySupportedPopupContinued,
                       Bind(this, [this] { _barelySupportedAnswer = Continue; }));
    Commands().Connect(OnDeviceNotSupportedPopupExited, Bind(this, [this] { _notSupportedAnswer = Exit; }));
}

Task<DSPopupResult> RNDeviceSupportPopupHandler::ShowDeviceBarelySupportedPopup() {
    // Forgets the choice made at an earlier showing; otherwise the wait would end at once with
    // that old answer.
    _barelySupportedAnswer.reset();
    Send(OnShowDeviceBarelySupportedPopup);
    co_await WaitUntil(Bind(this, [this] { return _barelySupportedAnswer.has_value(); }));
    co_return DSPopupResult{*_barelySupportedAnswer};
}

Task<DSPopupResult> RNDeviceSupportPopupHandler::ShowDeviceUnsupportedPopup() {
    _notSupportedAnswer.reset();
    Send(OnShowDeviceNotSupportedPopup);
    co_await WaitUntil(Bind(this, [this] { return _notSupportedAnswer.has_value(); }));
    co_return DSPopupResult{*_notSupportedAnswer};
}

void RNBridgeOrientationHandler::Construct() {
    Screen::SetAutoRotation({});
    Commands().Connect<std::string>(HostCommand::OnSetCurrentOrientation,
                                    Bind(this, &RNBridgeOrientationHandler::OnSetCurrentOrientation));
    // The engine's own reading stands until the host names an orientation.
    _currentOrientation = Screen::Orientation();
}

void RNBridgeOrientationHandler::OnSetCurrentOrientation(const std::string& name) {
    // The comparison is exact. A name that is not in the table, such as "LandscapeLeft" with a
    // capital, leaves the current orientation as it was.
    for (const auto& [orientation, itsName] : ORIENTATION_NAMES)
        if (itsName == name) _currentOrientation = orientation;
}

// Only asks: _currentOrientation stays unchanged until OnSetCurrentOrientation hears from the
// host, and the task returned does not wait for that. A value without a row in the table sends
// nothing.
Task<> RNBridgeOrientationHandler::SetOrientation(ScreenOrientation orientation) {
    for (const auto& [named, name] : ORIENTATION_NAMES)
        if (named == orientation) Send(OnOrientationChangeRequested, std::string(name));
    return {};
}

Task<> RNBridgeOrientationHandler::SetAutoRotationModes(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                                        bool landscapeRight) {
    const AutoRotationModes modes{portrait, portraitUpsideDown, landscapeLeft, landscapeRight};
    std::string allowed;
    // The separator goes before every name but the first. If Allows accepts just portrait and
    // landscapeLeft, the host receives "auto_modes:portrait|landscapeLeft"; if it accepts none, it
    // receives the bare prefix.
    for (const auto& [orientation, name] : ORIENTATION_NAMES)
        if (modes.Allows(orientation)) allowed.append(allowed.empty() ? "" : "|").append(name);
    Send(OnOrientationChangeRequested, "auto_modes:" + allowed);
    return {};
}

Ref<RNModelPreviewerPresentation> RNModelPreviewerPresentation::FromJson(std::string_view paddingJson) {
    PaddingPayload sides;
    try {
        // The sides are assigned only after the whole text has been read, so a JsonException
        // leaves all four at zero rather than some of them filled in.
        if (!paddingJson.empty()) sides = Json::Deserialize<PaddingPayload>(paddingJson);
    } catch (const JsonException& error) {
        Log::Warning("Failed to parse modelPreviewerPadding: " + error.Message());
    }
    return Make<RNModelPreviewerPresentation>(Padding(sides.Left, sides.Bottom, sides.Right, sides.Top));
}

void RNModelPreviewerPresentation::Construct() {
    Commands().Connect<int>(OnSetModelPreviewerDragValue, Bind(this, [this](int value) { OnDrag(value); }));
    Commands().Connect(OnStartBuildingFromModelPreviewer, Bind(this, [this] { StartBuildingClicked(); }));
}

// The host is told to start its animation but reports nothing back. The progress comes from a
// tween that runs here for CAMERA_ANIMATION_DURATION, so the two keep together only if the host's
// animation lasts as long.
std::shared_ptr<AnimationMonitor> RNModelPreviewerPresentation::StartCameraAnimation() {
    Send(OnModelPreviewerStartCameraAnimation);
    // The callbacks hold a shared pointer of their own, so they write to the monitor without going
    // through this object.
    const std::shared_ptr<AnimationMonitor> monitor = _cameraAnimationMonitor;
    Tweens::Value(this, 0.0f, 1.0f, CAMERA_ANIMATION_DURATION, [monitor](float value) {
        monitor->Progress = value;
    }).OnComplete([monitor] { monitor->IsComplete = true; });
    return monitor;
}

void RNModelPreviewerPresentation::SetSliderMaxValue(int maxValue) { Send(OnModelPreviewerStepCount, maxValue); }

void RNModelPreviewerPresentation::SetSliderIndex(int index) { Send(OnModelPreviewerStepIndex, index); }

} // namespace QudaPlatform
