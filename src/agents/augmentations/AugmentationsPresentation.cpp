/*
 * Builds the view of a headline, a row of buttons and a popup, and passes clicks on as events
 * without opening or closing anything by itself. OnCreate ties each button to an enum value by its
 * place in the row. The Set methods fill in content, and the Show and Hide methods switch the
 * parts. ShowPopup sets the texts first and then has FitPopupPicture give the picture the height
 * that those texts leave.
 */
#include "agents/augmentations/AugmentationsPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutElement.h"
#include "ui-kit/display/SafeZones.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<AugmentationsPresentation> TEMPLATE{"Presentations/Augmentations"};

// Used both by the card's column in Template and by the sums in FitPopupPicture, which must agree
// for the card to stay within PopupHeight.
constexpr float POPUP_PADDING = 16;
constexpr float POPUP_SPACING = 8;
/// The shape of the story's pictures, for a picture that is not there.
constexpr float PICTURE_ASPECT = 16.0f / 9;

float PopupWidth() { return Kit::ByDevice(480, 680); }
/// As high as the card may grow, words and picture together.
float PopupHeight() { return Kit::ByDevice(340, 560); }

/// An empty line takes no room.
void SetLine(Text& label, const std::string& text) {
    label.SetText(text);
    // Also switches a label back on that an earlier, empty text had switched off. FitPopupPicture
    // reads this same flag to decide which lines take height.
    label.GetSceneObject()->SetActive(!text.empty());
}

} // namespace

Ui::Node AugmentationsPresentation::Template() {
    using namespace Kit;
    using Self = AugmentationsPresentation;
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Card("Headline").Width(ByDevice(400, 560)).At(Align::Top, {0, -8}).PassTouches()
                .Column({.Spacing = 2, .Padding = {24, 12}}).FitHeight().Into(&Self::_headlineContainer).Children({
                    Label("Title", Typography::HeadingLG).Into(&Self::_title),
                    Label("Subtitle", Typography::BodyMD, Colors::Text::Subdued).Into(&Self::_subtitle),
                }),
            Node("Buttons").At(Align::Bottom, {0, ByDevice(64, 80)}).Row({.Spacing = 16}).Fit().Into(&Self::_popupContainer).Children({
                RoundButton("BrickSeparator", Types::Icon::Wrench).Into(&Self::_buttons),
                RoundButton("LeftInspiration", Types::Icon::Picture).Into(&Self::_buttons),
                RoundButton("CenterInspiration", Types::Icon::HappyBrick).Into(&Self::_buttons),
                RoundButton("RightInspiration", Types::Icon::Crown).Into(&Self::_buttons),
            }),
        }),
        // The step screen's root keeps clear of the screen's cut-outs; the dimming reaches over them.
        Dimmer("StoryPopup")
            .With([](SafeZoneLayoutComponent& layout) { layout.IgnoreRegion = {true, true, true, true}; })
            .Into(&Self::_popup).Children({
            Card("Card").Width(PopupWidth()).Column({.Spacing = POPUP_SPACING, .Padding = POPUP_PADDING}).FitHeight()
                .Children({
                Label("Headline", Typography::HeadingLG).Width(ByDevice(360, 520)).Into(&Self::_popupHeadline),
                Node("PictureArea").Size(0).GrowWidth().Into(&Self::_popupPictureArea).Children({
                    RawPicture("PopupPicture").Aspect(1).Into(&Self::_popupImage),
                }),
                Label("Legal", Typography::BodySM, Colors::Text::Subdued).Into(&Self::_popupLegal),
                RoundButton("ClosePopup", Types::Icon::Close).IgnoreLayout().At(Align::TopRight, {16, 16})
                    .Into(&Self::_closePopupButton),
            }),
        }),
    });
    // clang-format on
}

void AugmentationsPresentation::OnCreate() {
    // The index is cast to the enum, so the buttons in Template must stand in the order of
    // InspirationalButtonType: index 2, CenterInspiration, reports Center.
    for (int index = 0; index < Count(_buttons); ++index) {
        const auto type = static_cast<InspirationalButtonType>(index);
        _buttons[index]->OnClick += Bind(this, [this, type] { AugmentationButtonClicked(type); });
    }
    _closePopupButton->OnClick += Bind(this, [this] { ClosePopupButtonClicked(); });
}

void AugmentationsPresentation::SetHeadlineAugmentation(const HeadlineAugmentationConfiguration& configuration) {
    SetLine(*_title, configuration.Headline);
    SetLine(*_subtitle, configuration.Subtitle);
}

void AugmentationsPresentation::SetPopupAugmentation(const PopupAugmentationConfiguration& configuration) {
    // Goes by position and needs a button for each entry: {true, false, false, true} leaves the
    // first and the last showing.
    for (size_t index = 0; index < configuration.size(); ++index)
        _buttons[index]->GetSceneObject()->SetActive(configuration[index]);
    HidePopup();
}

void AugmentationsPresentation::ShowPopup(const std::string& headline, Texture* popupImage, const std::string& legal) {
    _popup->SetActive(true);
    SetLine(*_popupHeadline, headline);
    SetLine(*_popupLegal, legal);
    ShowFitted(*_popupImage, popupImage);
    // Without a texture the image is disabled, yet its area keeps a height, since FitPopupPicture
    // then falls back on 16:9.
    _popupImage->SetEnabled(popupImage != nullptr);
    FitPopupPicture(popupImage);
}

// The card is as high as the lines that it has: a popup without a headline or a legal line shows no empty band for
// them, nor around a picture that is wider than the card's old shape.
void AugmentationsPresentation::FitPopupPicture(const Texture* picture) {
    // Gives the labels their current widths, against which their wrapped heights are measured
    // below.
    Layout::RebuildImmediate(_popupPictureArea->ParentRect());
    float room = PopupHeight() - 2 * POPUP_PADDING;
    for (const Text* line : {_popupHeadline.Get(), _popupLegal.Get()})
        if (line->GetSceneObject()->ActiveSelf())
            room -= line->PreferredSize(line->GetRectTransform()->Width()).y + POPUP_SPACING;
    const float aspect = picture ? static_cast<float>(picture->Width()) / picture->Height() : PICTURE_ASPECT;
    const float width = PopupWidth() - 2 * POPUP_PADDING;
    // The picture takes the full width unless that makes it too high: with 448 across and 270
    // left, a 16:9 picture gets a height of 252, a square one 270.
    _popupPictureArea->GetSceneObject()->GetOrAddComponent<LayoutElement>()->SetPreferredHeight(
        Math::Min(width / aspect, room));
}

void AugmentationsPresentation::HideImmediate() {
    // The parts are switched off as well as the root, so a later ShowImmediate brings back an
    // empty view until each part is shown again.
    HideHeadlineAugmentation();
    HidePopup();
    HidePopupAugmentation();
    GetSceneObject()->SetActive(false);
}

} // namespace QudaPlatform
