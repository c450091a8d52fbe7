#include "single-user/small-parts-warning/SmallPartsWarningPresentation.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<SmallPartsWarningPresentation> TEMPLATE{"Presentations/SmallPartsWarning"};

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
    const LinearLayout row{.Spacing = 16, .Padding = {24, 12}, .Alignment = Align::Center};
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Card("Warning").At(Align::Bottom).Row(row).Fit().Inactive().Into(&Self::_panel).Children({
                Picture("Sign", Sprites::Icon("warning"), Colors::Yellow600).Size(48),
                Node("Texts").Width(400).Column({.Spacing = 4, .Alignment = Align::Left}).Children({
                    Label("Heading", Typography::Heading2XS, Colors::Text::Default, Align::Left).Into(&Self::_heading),
                    Label("Body", Typography::BodySM, Colors::Text::Default, Align::Left).Into(&Self::_body),
                }),
                Node("Close").Size(ByDevice(58, 66)).Children({
                    RoundButton("CloseWarning", Types::Icon::Close, Types::ColorStyle::SecondaryOnWhite).Into(&Self::_close),
                    Picture("CloseSpinner", Sprites::Ring(0.06f), Colors::Blue900).Stretch()
                        .Set(&Image::SetFill, FillMethod::Radial, FillOrigin::Top, true).Into(&Self::_closeSpinner),
                }),
            }),
        }),
    });
    // clang-format on
}

void SmallPartsWarningPresentation::OnCreate() {
    _close->OnClick += Bind(this, [this] { CloseClicked(); });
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
}

} // namespace QudaPlatform
