#include "single-user/small-parts-warning/SmallPartsWarningPresentation.h"

#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<SmallPartsWarningPresentation> TEMPLATE{"Presentations/SmallPartsWarning"};

/// The texts' width when there is room, and the least to which they wrap.
constexpr float TEXT_WIDTH = 400;
constexpr float NARROWEST_TEXT = 150;
constexpr float TEXT_WIDTH_STEP = 20;
/// From the edges of the device's safe area, in points.
constexpr float MARGIN = 8;
/// The screens beneath slide up into the top that it gives back, rather than jump there under a finger.
constexpr float GIVE_BACK_TIME = 0.3f;

/// The wording goes with the country, and so must not follow the string tables' fallbacks.
struct Wording {
    const char* Heading;
    const char* SmallParts;
    const char* SmallBall;
};

Wording WordingIn(LanguageWarning language) {
    switch (language) {
    case LanguageWarning::ES_MX:
        return {"ADVERTENCIA: PELIGRO DE ASFIXIA", "Contiene piezas pequeñas. No apto para menores de 3 años.",
                "Contiene piezas pequeñas y una bola pequeña. No apto para menores de 3 años."};
    case LanguageWarning::FR_CA:
        return {"AVERTISSEMENT : RISQUE D’ÉTOUFFEMENT",
                "Petites pièces. Ne convient pas aux enfants de moins de 3 ans.",
                "Petites pièces et petite balle. Ne convient pas aux enfants de moins de 3 ans."};
    default:
        return {"WARNING: CHOKING HAZARD", "Small parts. Not for children under 3 years.",
                "Toy contains small parts and a small ball. Not for children under 3 years."};
    }
}

} // namespace

Ui::Node SmallPartsWarningPresentation::Template() {
    using namespace Kit;
    using Self = SmallPartsWarningPresentation;
    // Compact, so that it fits between the buttons of a phone's top row.
    const LinearLayout row{.Spacing = 10, .Padding = {16, 8}, .Alignment = Align::Center};
    // clang-format off
    return Node().Screen().Children({
        Card("Warning").At(Align::Top, {0, -MARGIN}).Row(row).Fit().Inactive().Into(&Self::_panel).Children({
                Picture("Sign", Sprites::Icon("warning"), Colors::Yellow600).Size(36),
                Node("Texts").Width(TEXT_WIDTH).Column({.Spacing = 4, .Alignment = Align::Left}).Into(&Self::_texts)
                    .Children({
                    Label("Heading", Typography::Heading2XS, Colors::Text::Default, Align::Left).Into(&Self::_heading),
                    // Narrowed between a phone's buttons, the sentence left its last word on a line of its own.
                    Label("Body", Typography::BodySM, Colors::Text::Default, Align::Left)
                        .Set(&Text::SetBalancesLines, true).Into(&Self::_body),
                }),
                Node("Close").Size(ByDevice(48, 58)).Children({
                    RoundButton("CloseWarning", Types::Icon::Close, Types::ColorStyle::SecondaryOnWhite).Into(&Self::_close),
                    Picture("CloseSpinner", Sprites::Ring(0.06f), Colors::Blue900).Stretch()
                        .Set(&Image::SetFill, FillMethod::Radial, FillOrigin::Top, true).Into(&Self::_closeSpinner),
                }),
            }),
    });
    // clang-format on
}

void SmallPartsWarningPresentation::OnCreate() {
    _close->OnClick += Bind(this, [this] { CloseClicked(); });
}

void SmallPartsWarningPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // The device's back key closes the warning before it goes back on the screen beneath.
    ClickOnBackKey(_close->GetSceneObject());
}

void SmallPartsWarningPresentation::ShowSmallPartsWarning(LanguageWarning language) {
    ShowWarning(WordingIn(language).Heading, WordingIn(language).SmallParts);
}

void SmallPartsWarningPresentation::ShowSmallBallWarning(LanguageWarning language) {
    ShowWarning(WordingIn(language).Heading, WordingIn(language).SmallBall);
}

void SmallPartsWarningPresentation::ShowWarning(const char* heading, const char* body) {
    _heading->SetText(heading);
    _body->SetText(body);
    _panel->SetActive(true);
    Place();
}

void SmallPartsWarningPresentation::Hide(Action<>) {
    _panel->SetActive(false);
    GiveBackTop();
}

void SmallPartsWarningPresentation::UpdateLayout() {
    // A turned device is another screen: it moves then, and only then.
    if (_panel->ActiveSelf()) Place();
}

// What goes with the experience gives the top back at once.
void SmallPartsWarningPresentation::InternalOnDestroy() {
    _givingBack.Kill();
    if (const Ref<TopOfScreenHold> hold = std::exchange(_topHold, nullptr)) hold->SetPixels(0);
}

void SmallPartsWarningPresentation::GiveBackTop() {
    if (!_topHold || _givingBack.IsActive()) return;
    _givingBack = Tweens::Value(this, _topHold->Pixels(), 0.0f, GIVE_BACK_TIME,
                                [this](float pixels) { _topHold->SetPixels(pixels); })
                      .OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }))
                      .OnComplete(Bind(this, [this] { _topHold = nullptr; }));
}

void SmallPartsWarningPresentation::Place() {
    auto* card = _panel->GetComponent<RectTransform>();
    const RectTransform& screen = Require(card->ParentRect());
    const float pixelsPerPoint = static_cast<float>(Screen::Width()) / Math::Max(screen.Width(), 1.0f);
    const Rect device = DisplayUtility::GetDeviceSafeArea();
    // A step's parts panel opens at either side from top to bottom, so the card keeps to the middle between them.
    const float panel = ElementOverviewPresentation::ComputePaddingOffset();
    const float room = Math::Min(device.width / pixelsPerPoint, screen.Width() - 2 * panel) - 2 * MARGIN;

    // As wide as its texts read best, and narrower only where the device is too narrow for that.
    for (float textWidth = TEXT_WIDTH;; textWidth = Math::Max(NARROWEST_TEXT, textWidth - TEXT_WIDTH_STEP)) {
        _texts->SetFixedSize(Axis::Horizontal, textWidth);
        _texts->GetComponent<RectTransform>()->SetWidth(textWidth);
        Layout::RebuildImmediate(card);
        if (card->Width() <= room || textWidth <= NARROWEST_TEXT) break;
    }
    const float fromTop = (static_cast<float>(Screen::Height()) - device.YMax()) / pixelsPerPoint + MARGIN;
    const float middle = (device.Center().x - static_cast<float>(Screen::Width()) / 2) / pixelsPerPoint;
    card->SetAnchoredPosition({middle, -fromTop});

    // The screens beneath lay themselves out below it, whichever comes while it shows, so that it never has to move.
    _givingBack.Kill();
    if (!_topHold) _topHold = Make<TopOfScreenHold>();
    _topHold->SetPixels((MARGIN + card->Height()) * pixelsPerPoint);
}

} // namespace QudaPlatform
