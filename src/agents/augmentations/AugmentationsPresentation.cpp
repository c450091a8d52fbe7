#include "agents/augmentations/AugmentationsPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "ui-kit/display/SafeZones.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<AugmentationsPresentation> TEMPLATE{"Presentations/Augmentations"};

/// An empty line takes no room.
void SetLine(Text& label, const std::string& text) {
    label.SetText(text);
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
            Card("Card").Size(ByDevice(480, 680), ByDevice(340, 560)).Column({.Spacing = 8, .Padding = 16}).Children({
                Label("Headline", Typography::HeadingLG).Width(ByDevice(360, 520)).Into(&Self::_popupHeadline),
                Node("PictureArea").Size(0).GrowWidth().GrowHeight().Children({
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
    for (size_t index = 0; index < configuration.size(); ++index)
        _buttons[index]->GetSceneObject()->SetActive(configuration[index]);
    HidePopup();
}

void AugmentationsPresentation::ShowPopup(const std::string& headline, Texture* popupImage, const std::string& legal) {
    _popup->SetActive(true);
    SetLine(*_popupHeadline, headline);
    SetLine(*_popupLegal, legal);
    ShowFitted(*_popupImage, popupImage);
    _popupImage->SetEnabled(popupImage != nullptr);
}

void AugmentationsPresentation::HideImmediate() {
    HideHeadlineAugmentation();
    HidePopup();
    HidePopupAugmentation();
    GetSceneObject()->SetActive(false);
}

} // namespace QudaPlatform
