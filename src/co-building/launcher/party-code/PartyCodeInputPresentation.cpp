/*
 * Builds the code entry screen and runs its typing logic. Taps from the keypad go into the
 * passcode field, and the number of digits there selects the pose of the figure. When the field is
 * full, the code leaves through PinSubmitted and the keys are ignored until OnWrongPinEntered
 * reports a refusal. Two flags carry this state: one for a code under way, one for a refused code
 * still in the boxes. The layout is chosen by device kind at creation, and on phones a task then
 * decides whether the figure has enough room.
 */
#include "co-building/launcher/party-code/PartyCodeInputPresentation.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/party-code/NumericMorvikKeyboard.h"
#include "co-building/launcher/party-code/PasscodeField.h"
#include "co-building/launcher/party-code/ToyFigureSprites.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/async/Wait.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/SafeZones.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Margin.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<PartyCodeInputPresentation> TEMPLATE{"Presentations/CoBuilding/PartyCodeInput"};

// In seconds: how long the check of the figure's room waits for the layout to give the figure a
// size.
constexpr float FIGURE_WAIT = 0.5f;
/// Beside the intro's texts, within their panel.
constexpr float TEXTS_PADDING = 12;
constexpr Insets SHEET_PADDING{24, 24, 20, 16};
// Used by the sheet's column and again in the tablet sheet's height, as is the padding above, so
// that a change to either reaches both places.
constexpr float SHEET_SPACING = 16;
/// The figure goes when the room above the sheet is much flatter than the figure itself.
constexpr float FIGURE_ASPECT_TOLERANCE = 0.75f;
constexpr SafeZoneMargins PHONE_MARGINS{
    .ScreenLeftMinMargin = 24, .ScreenTopMinMargin = 16, .ScreenRightMinMargin = 24, .ScreenBottomMinMargin = 64};

} // namespace

// Phones show the figure and the texts above the sheet, tablets in the right half; the sheet holds the boxes and keys.
Ui::Node PartyCodeInputPresentation::Intro() {
    using namespace Kit;
    using Self = PartyCodeInputPresentation;
    // A text of the panel asks for no more than the panel's width, and wraps in it.
    const float panelWidth = ByDevice(230, 300);
    // The padding counts on both sides: 230 - 24 leaves 206 for the texts on a phone, and 300 - 24
    // leaves 276 on a tablet.
    const auto wrapped = [=](LayoutElement& text) { text.SetPreferredWidth(panelWidth - 2 * TEXTS_PADDING); };
    // clang-format off
    return Node("SafeZone").Stretch().With<SafeZonesFromSettingsComponent>().Into(&Self::_safeZonesComponent).Children({
        Node("Column").Stretch().Column({.Spacing = 12, .Alignment = Align::Center, .ExpandWidth = true}).Children({
            Node("TopSheetPadding").Height(8).Into(&Self::_topSheetPadding),
            Node("Intro").Height(ByDevice(120, 160)).Row({.Spacing = 16, .ControlWidth = false, .ControlHeight = false})
                .Into(&Self::_horizontalLayoutGroup).Children({
                Picture("Tokkel", ToyFigureSprites::Pose(0)).Size(ByDevice(84, 120), ByDevice(112, 160))
                    .Into(&Self::_tokkelImage).Into(&Self::_tokkelRectTransform),
                // The texts take the theme's text colour, which is made for its sheets, so they sit on a panel of the
                // sheets' colour rather than on the backdrop.
                // The heading and the hint are as high as their lines, together in the middle of the panel: boxes of
                // a fixed height kept a wide band above the heading and let the hint touch the panel's bottom edge.
                Panel("Texts", Colors::Layer::Default, BorderRadius::Lg).Size(panelWidth, ByDevice(110, 150))
                    .Column({.Spacing = 6, .Padding = {TEXTS_PADDING, 0}, .Alignment = Align::Left, .ExpandWidth = true})
                    .Into(&Self::_textsPanel).Children({
                    Label("Header", Typography::HeadingMD, Colors::Text::Varnel::Default, Align::Left)
                        .With(wrapped).Into(&Self::_headerText),
                    Label("Feedback", Typography::BodyMD, Colors::Text::Varnel::Subdued, Align::Left)
                        .With(wrapped).Into(&Self::_feedbackText),
                }),
            }),
            Node("TextToPincodePadding").Height(0).With<LayoutElement>().Into(&Self::_textToPincodePadding),
        }),
    });
    // clang-format on
}

Ui::Node PartyCodeInputPresentation::Content(bool forTablet) {
    using namespace Kit;
    using Self = PartyCodeInputPresentation;
    // Both sheets are always built, but the fields can point at one passcode field and one keypad
    // only. The sheet for the other kind of device therefore gets a bare node and binds nothing.
    if (forTablet != DisplayUtility::IsTablet()) return Node("Empty");
    return Node("Column")
        .Stretch()
        .Column({.Spacing = SHEET_SPACING, .Padding = SHEET_PADDING, .Alignment = Align::Top, .ExpandWidth = true})
        .Children({
            PasscodeField::Template().Into(&Self::_passcodeField),
            Node("KeypadHolder")
                .Height(ByDevice(260, NumericMorvikKeyboard::TabletHeight))
                .Children({
                    NumericMorvikKeyboard::Template().At(Align::Top).Into(&Self::_keyboard),
                }),
        });
}

// The tablet height adds up the parts that Content stacks: padding, boxes, spacing, keypad,
// padding. The keypad's share is 4 * 75 + 3 * 12 = 336. A row added to Content needs its height
// and one more spacing here.
Ui::Node PartyCodeInputPresentation::Template() {
    return Screen({
        Elements({Intro()}),
        PhoneSheet(400, 380, {Content(false)}),
        // As high as the boxes and the keys: a card of the half's height left a third of it empty.
        TabletSheet(SHEET_PADDING.Top + PasscodeField::TabletHeight + SHEET_SPACING +
                        NumericMorvikKeyboard::TabletHeight + SHEET_PADDING.Bottom,
                    0, {Content(true)}),
    });
}

void PartyCodeInputPresentation::OnCreate() {
    // Runs up to and including six, which gives seven poses: the index is the number of digits
    // entered, and index 0 is the empty field.
    for (int digits = 0; digits <= _pinCodeDigitCount; ++digits)
        _tokkelGraphics.push_back(ToyFigureSprites::Pose(digits));
    _failedAttemptTokkel = ToyFigureSprites::FailedAttempt();
    BaseLauncherScreenPresentation::OnCreate();
    _phoneSafeZoneSettings = Make<SafeZoneSettings>(PHONE_MARGINS);
    // Read once, for the orientation at creation; the casts below drop any fraction of the
    // margins.
    const DisplayMargins margins = Margin::GetDisplayMargins(Engine::Screen::Orientation());
    _tabletSafeZoneSettings =
        Make<SafeZoneSettings>(SafeZoneMargins{.ScreenLeftMinMargin = static_cast<int>(margins.Left),
                                               .ScreenTopMinMargin = static_cast<int>(margins.Top),
                                               .ScreenRightMinMargin = static_cast<int>(margins.Right),
                                               .ScreenBottomMinMargin = static_cast<int>(margins.Bottom)});
    // Has to come after both safe zone settings are made, since it hands one of them to the safe
    // zone component.
    RefreshLayout();
}

// Adapts the one intro tree to the device. Phones put the figure before the texts and keep the
// small padding on top, while tablets put it after them and switch that padding off.
void PartyCodeInputPresentation::RefreshLayout() {
    if (!_horizontalLayoutGroup || !_tokkelRectTransform) return;
    const bool tablet = DisplayUtility::IsTablet();
    _topSheetPadding->GetSceneObject()->SetActive(!tablet);
    _tokkelRectTransform->SetParent(_horizontalLayoutGroup->GetTransform(), false);
    // On a tablet the gap below the intro may shrink from 48 to 24 when room is short; on a phone
    // both values are 40, so it is fixed.
    _textToPincodePadding->SetMinHeight(tablet ? 24 : 40);
    _textToPincodePadding->SetPreferredHeight(tablet ? 48 : 40);
    if (tablet) {
        _tokkelRectTransform->SetAsLastSibling();
    } else {
        _tokkelRectTransform->SetAsFirstSibling();
        // Not awaited, because the figure's size is known only after a layout pass; the rest of
        // the method goes on at once.
        DisableTokkelIfAspecRatioIsTooSmall().Forget();
    }
    if (_safeZonesComponent) {
        _safeZonesComponent->SettingsObject = tablet ? _tabletSafeZoneSettings : _phoneSafeZoneSettings;
        _safeZonesComponent->Refresh();
    }
}

// Hides the figure when the space above the phone sheet is too flat for it. It compares height
// divided by width, for the free space and for the sprite.
Task<> PartyCodeInputPresentation::DisableTokkelIfAspecRatioIsTooSmall() {
    // Ends the waiting when the screen is destroyed, so the loop doesn't go on to read the
    // figure's transform after that.
    const CancellationToken token = DestroyCancellationToken();
    const double until = Time::Now() + FIGURE_WAIT;
    while (_tokkelRectTransform->Size().x <= 0 || _tokkelRectTransform->Size().y <= 0) {
        // If the figure still has no size when the time is up, the check is given up and the
        // figure stays visible.
        if (Time::Now() >= until) co_return;
        co_await DelayFrames(1, token);
    }
    const Sprite& figure = *_tokkelGraphics.front();
    const float aspect = figure.Rect.height / figure.Rect.width;
    LauncherSheetContent* sheet = GetSheetContent();
    const Vector2Int screen = DisplayUtility::GetScreenSize();
    // The sheet's height is in layout units and the screen's in pixels, hence the scale factor: a
    // sheet of 400 at a scale of 3 takes 1200 from a screen 2400 high. Without a sheet the whole
    // height counts as free.
    const float sheetHeight = sheet ? sheet->MinHeight() : 0;
    const float freeHeight = static_cast<float>(screen.y) - sheetHeight * DisplayUtility::GetDisplayScaleFactor();
    const SafeZoneSettings& margins = *_phoneSafeZoneSettings;
    const float freeWidth = static_cast<float>(screen.x) -
                            2.f * static_cast<float>(margins.ScreenLeftMinMargin + margins.ScreenRightMinMargin);
    // The first test keeps the division from a zero or negative width. For a figure 4 high and 3
    // wide the aspect is 1.33 and the limit 1.0, so a free space 800 high and 1000 wide, at 0.8,
    // hides it. Nothing in this class switches the figure on again.
    if (freeWidth > 0 && freeHeight / freeWidth < aspect * FIGURE_ASPECT_TOLERANCE)
        _tokkelImage->GetSceneObject()->SetActive(false);
}

void PartyCodeInputPresentation::OnFirstFrame() {
    BaseLauncherScreenPresentation::OnFirstFrame();
    // With no keypad bound there is nothing to listen to, and the screen takes no input.
    if (!_keyboard) return;
    _keyboard->OnKeyPressed += Bind(this, &PartyCodeInputPresentation::OnKeyPressed);
    _keyboard->OnDeletePressed += Bind(this, &PartyCodeInputPresentation::OnDeletePressed);
}

void PartyCodeInputPresentation::OnUpdateFranchiseData() {
    // A theme without colours of its own wears the default theme's dark sheet, and needs its light delete key and
    // white digits too; a theme's light sheet shows through the boxes, on which its text colour reads.
    if (const VarnelFranchiseData* theme = GetFranchiseData()) {
        const bool darkSheet = theme->ThemeName() == VarnelFranchiseData::defaultThemeName || !theme->ThemeColorsData();
        if (_keyboard) _keyboard->SetColorUseDefaultColors(darkSheet);
        if (_passcodeField)
            _passcodeField->SetDigitColor(darkSheet ? Colors::Text::On::TonalDark::Enabled : theme->TextColor());
        // The panel takes the theme's light layer colour where the theme has one; otherwise it
        // keeps the colour from the template.
        if (const auto& layer = theme->IdentityColors().Layer; _textsPanel && layer)
            _textsPanel->SetPrimaryColor(layer->LightColor());
    }
    BaseLauncherScreenPresentation::OnUpdateFranchiseData();
}

// The passcode field is not cleared here, so the figure is matched to what it still holds: with
// three digits left in it, the fourth pose, index 3, appears. The header and hint go back to their
// first state, and the back button is allowed before the transition begins.
void PartyCodeInputPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    ShowFigureFor(_passcodeField ? _passcodeField->GetCurrentData().size() : 0);
    ShowTexts(Texts::Default);
    BackActionAllowed(true);
    BaseLauncherScreenPresentation::Show(std::move(onComplete));
}

void PartyCodeInputPresentation::ShowTexts(Texts texts) {
    ILocalizationService* localization = GetLocalizationService();
    const auto text = [&](const char* key) {
        return localization ? localization->GetString(key, true) : std::string();
    };
    VarnelFranchiseData* theme = GetFranchiseData();
    // Indexed by the value of Texts, so the order has to match the enum: Default, Searching,
    // Failed. A new state needs its entry at the same position, or the index reads past the end.
    static constexpr const char* HEADERS[] = {TermsCollection::PartyCodeInputTitle,
                                              TermsCollection::PartyCodeInputSearching,
                                              TermsCollection::PartyCodeInputFailed};
    _headerText->SetText(text(HEADERS[static_cast<int>(texts)]));
    _headerText->SetColor(theme ? theme->TextColor() : Colors::Text::Varnel::Default);
    // The hint belongs to the default state alone; while searching or after a refusal it is
    // blanked and the header speaks for itself.
    if (texts != Texts::Default) return _feedbackText->SetText("");
    _feedbackText->SetText(text(TermsCollection::PartyCodeInputBody));
    _feedbackText->SetColor(theme ? theme->SubduedTextColor() : Colors::Text::Varnel::Subdued);
}

void PartyCodeInputPresentation::ShowFigureFor(std::size_t digits) {
    // A count beyond the last pose leaves the sprite as it is instead of reading outside the list.
    if (_tokkelImage && digits < _tokkelGraphics.size()) _tokkelImage->SetSprite(_tokkelGraphics[digits]);
}

// The first key after a refusal starts a new code: the exchange reads and resets the flag in one
// step, the old digits go, and the key just pressed becomes digit one. With five digits in the
// boxes, the next key makes six, changes the figure and falls through to the sending.
void PartyCodeInputPresentation::OnKeyPressed(int value) {
    if (_isConnecting) return;
    if (std::exchange(_hasFailedAttempt, false)) {
        _passcodeField->Clear();
        ShowTexts(Texts::Default);
    }
    if (_passcodeField->GetCurrentData().size() < _pinCodeDigitCount) {
        _passcodeField->EnterDigit(value);
        ShowFigureFor(_passcodeField->GetCurrentData().size());
    }
    if (_passcodeField->GetCurrentData().size() != _pinCodeDigitCount) return;
    PinSubmitted(_passcodeField->GetCurrentData());
    // From here both key handlers return at once, so the code can't be changed or sent twice while
    // the answer is awaited.
    _isConnecting = true;
    ShowTexts(Texts::Searching);
    _passcodeField->ShowLoadingAnimation();
}

// After a refusal, delete removes the whole code and not just its last digit; the field is then
// empty and the method returns at the check below.
void PartyCodeInputPresentation::OnDeletePressed() {
    if (_isConnecting) return;
    if (std::exchange(_hasFailedAttempt, false)) {
        ShowTexts(Texts::Default);
        _passcodeField->Clear();
    }
    if (_passcodeField->GetCurrentData().empty()) return;
    _passcodeField->RemoveDigit();
    ShowFigureFor(_passcodeField->GetCurrentData().size());
}

// Leaves the refused digits in the boxes and opens the keypad again. The second flag tells the
// next key, digit or delete, to clear them first.
void PartyCodeInputPresentation::OnWrongPinEntered() {
    ShowTexts(Texts::Failed);
    if (_tokkelImage) _tokkelImage->SetSprite(_failedAttemptTokkel);
    _passcodeField->ShowFailedAttempt();
    _isConnecting = false;
    _hasFailedAttempt = true;
}

const Sprite* PartyCodeInputPresentation::FigureSprite() const {
    return _tokkelImage ? _tokkelImage->GetSprite() : nullptr;
}

// Asks for the figure's own active flag, so the answer doesn't depend on whether the screen around
// it is active.
bool PartyCodeInputPresentation::IsFigureShown() const {
    return _tokkelImage && _tokkelImage->GetSceneObject()->ActiveSelf();
}

} // namespace QudaPlatform::CoBuilding
