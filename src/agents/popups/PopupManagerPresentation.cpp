/*
 * Builds a dialog from a prefab, fills in its texts and passes its clicks on as events. Show and
 * Hide fade the whole layer, while ShowPopup and CloseCurrentPopup change the dialog on it. Both
 * fades share one tween handle, so each kills the one before it, whose end callback still runs.
 * The name and data of the current dialog are kept, so that a turned screen can have it built
 * again.
 */
#include "agents/popups/PopupManagerPresentation.h"

#include "agents/popups/Popup.h"
#include "content/quality/QualityManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/Strings.h"
#include "engine/ui/UiTweens.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<PopupManagerPresentation> TEMPLATE{"Presentations/PopupManager"};
const Ui::ViewTemplate<Popup> PORTRAIT{"Popups/Portrait", [] { return Popup::PortraitTemplate(344); }};
const Ui::ViewTemplate<Popup> TABLET{"Popups/Tablet", [] { return Popup::PortraitTemplate(460); }};
const Ui::ViewTemplate<Popup> LANDSCAPE{"Popups/Landscape", Popup::LandscapeTemplate};

} // namespace

// The dimmer starts without catching touches; Show turns that on and Hide turns it off. The three
// prefabs are defaults, which SetDefaultPopupManagerPrefab replaces together.
Ui::Node PopupManagerPresentation::Template() {
    using namespace Kit;
    using Self = PopupManagerPresentation;
    return Node()
        .Screen()
        .Group(0)
        .Into(&Self::_canvasGroup)
        .Set(&Self::_popupPrefabs, PopupPrefabs{PORTRAIT, TABLET, LANDSCAPE})
        .Children({
            Dimmer().Set(&Graphic::SetRaycastTarget, false).Into(&Self::_backgroundImage),
            SafeArea("Popups").Into(&Self::_popupParent),
        });
}

const ObjectTemplate& PopupManagerPresentation::DefaultPrefab() const {
    // A tablet gets its portrait dialog whichever way it is held. On other devices a square screen
    // counts as portrait, since the width must be strictly greater.
    if (DisplayUtility::IsTablet()) return _popupPrefabs.PortraitPopupTablet;
    const Vector2Int screen = QualityManager::GetBaseScreenSize();
    return screen.x > screen.y ? _popupPrefabs.LandscapePopup : _popupPrefabs.PortraitPopup;
}

std::string PopupManagerPresentation::TextOf(const std::string& term, const std::string& customText) const {
    // Both special words match in any case, so "none" and "Custom" work too. Only what is left
    // goes to the localisation service, which must exist by then.
    if (term.empty() || Strings::EqualsIgnoreCase(term, "NONE")) return "";
    if (Strings::EqualsIgnoreCase(term, PopupData::CUSTOM)) return customText;
    return Require(GetLocalizationService()).GetString(term, true);
}

void PopupManagerPresentation::ShowPopup(const std::string& name, std::shared_ptr<PopupData> popupData,
                                         bool immediate) {
    PopupData& data = Require(popupData);
    Popup* popup = (data.Prefab ? data.Prefab : DefaultPrefab()).Instantiate<Popup>(_popupParent);
    // Named for what it says, so that whoever looks at the screen from outside can tell one from another.
    if (!name.empty()) popup->GetSceneObject()->Name = name;
    _currentPopupName = name;
    _currentPopupData = popupData;
    _currentPopup = popup;
    _builtFor = Screen::Orientation();

    // Each lambda raises this object's event at the time of the click, so subscribers that join
    // after the dialog is built are reached too.
    popup->OnPrimaryActionClicked += Bind(this, [this] { OnPrimaryAction(); });
    popup->OnSecondaryActionClicked += Bind(this, [this] { OnSecondaryAction(); });
    popup->OnCloseButtonClicked += Bind(this, [this] { OnCloseButtonPressed(); });
    popup->OnClearQueueToggleChanged += Bind(this, [this](bool value) { OnClearQueueToggleChanged(value); });
    popup->PopulatePopup(data, TextOf(data.PrimaryButtonTerm, data.PrimaryButtonCustomText),
                         TextOf(data.SecondaryButtonTerm, data.SecondaryButtonCustomText),
                         TextOf(data.TitleTerm, data.TitleCustomText),
                         TextOf(data.DescriptionTerm, data.DescriptionCustomText));
    popup->Show(immediate);
}

void PopupManagerPresentation::CloseCurrentPopup(Action<> onComplete) {
    _currentPopupData = nullptr;
    // The dialog is let go before it is told to close, so HasPopup is already false when
    // onComplete runs and the queue can show the next one. With no dialog, onComplete still runs,
    // or the queue would stop there.
    Popup* popup = std::exchange(_currentPopup, nullptr);
    if (!popup) return onComplete();
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    popup->Close(std::move(onComplete));
}

void PopupManagerPresentation::SetClearQueueToggleValue(bool value) {
    if (_currentPopup) _currentPopup->SetClearQueueToggleValue(value);
}

void PopupManagerPresentation::UpdateLayout() {
    if (!_currentPopup || _builtFor == Screen::Orientation()) return;
    // Read from the old dialog before it closes, so that the user's choice can be put on the new
    // one.
    const bool clearsQueue = _currentPopup->ClearQueueToggleValue();
    // Closed directly, because CloseCurrentPopup would clear the data that the next line needs.
    _currentPopup->Close({});
    ShowPopup(_currentPopupName, _currentPopupData, true);
    SetClearQueueToggleValue(clearsQueue);
}

// The device's back key taps the dialog's close button, and Return its primary button, before the screen beneath
// hears them; a dialog without the button waits for a touch.
void PopupManagerPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (!_currentPopup) return;
    if (Input::GetKeyDown(KeyCode::Escape))
        if (Transform* close = _currentPopup->GetTransform()->FindDescendant("Close"))
            ClickOnBackKey(close->GetSceneObject());
    if (_currentPopup->PrimaryButton) Keys::AskForButton(Keys::CONFIRM, _currentPopup->PrimaryButton->GetSceneObject());
}

/// `onEnd` runs however the fade ends.
void PopupManagerPresentation::PlayFade(Tween fade, std::string name, Action<> onEnd) {
    BeginHighRefreshRate(HighRefreshRateType::TwoDimensional);
    // Shared by two callbacks that outlive this call. It lets the one for the kill tell a finished
    // fade from one cut short.
    const auto hasCompleted = std::make_shared<bool>(false);
    _fade = fade.OnComplete([hasCompleted] { *hasCompleted = true; }).OnKill(Bind(this, [=, this] {
        Log::Info(name + (*hasCompleted ? ".OnComplete" : ".OnKill"));
        // Done on the kill rather than on completion, so that each begin above gets its end even
        // if the fade is cut short.
        EndHighRefreshRate(HighRefreshRateType::TwoDimensional);
        onEnd();
    }));
}

void PopupManagerPresentation::Show(Action<> onComplete) {
    // The handle is emptied before the kill, so an end callback that runs during it no longer
    // finds the old fade there.
    std::exchange(_fade, nullptr).Kill();
    _backgroundImage->SetRaycastTarget(true);
    _backgroundImage->SetColor(Colors::Transparent);
    // A finished hide leaves the group at alpha 0, under which neither the background nor a dialog
    // could be seen.
    _canvasGroup->SetAlpha(1);
    PlayFade(Tweens::Recolor(_backgroundImage, Colors::Overlay::Default, EnterTime), "_showSequence", onComplete);
}

void PopupManagerPresentation::Hide(Action<> onComplete) {
    // Touches are let through from the start of the fade, not from its end.
    _backgroundImage->SetRaycastTarget(false);
    HideCurrentPopup(std::move(onComplete));
}

void PopupManagerPresentation::HideCurrentPopup(Action<> onComplete) {
    std::exchange(_fade, nullptr).Kill();
    // The dialog fades with its layer and is closed only when the fade ends, so HasPopup can stay
    // true until then.
    PlayFade(Tweens::Fade(_canvasGroup, 0, ExitTime), "_hideSequence",
             Bind(this, [this, onComplete] { CloseCurrentPopup(onComplete); }));
}

} // namespace QudaPlatform
