/*
 * Builds the frame that cards share, with a shadow, a panel, a clipped cover and a button over it,
 * and fits the card's width to the cover. Face describes the tree and names the members that
 * receive its pieces, so clicks, covers and resizing depend on that tree having been created. A
 * cover must be set before the card is resized, since the size is measured from its sprite.
 */
#include "single-user/cards/BaseCardPresentation.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Sprite.h"
#include "framework/helpers/TextureHelpers.h"
#include "services/theming/FranchiseData.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {
namespace {

// Only a first width; ResizeMainImage replaces it.
constexpr float STARTING_WIDTH = 760;
// The button's box is black, so an alpha of 0 leaves the cover as it is and 0.1 lays a faint shade
// over it.
constexpr WidgetColors DARKENS_WHEN_PRESSED{
    .Normal = {1, 1, 1, 0}, .Pressed = {1, 1, 1, 0.1f}, .Disabled = {1, 1, 1, 0}};

} // namespace

Ref<Texture2D> MakeGreyCover() { return Utils::CreateTextureForColor({0.5f, 0.5f, 0.5f}, 4, 4); }

Ui::Node BaseCardPresentation::Root() {
    return Ui::Node().Screen().Anchors(Vector2::Half, Vector2::Half).Size(STARTING_WIDTH, CardMetrics::HEIGHT);
}

Ui::Node BaseCardPresentation::RoundedPanel(std::string name, Color color, float cornerRadius) {
    return Kit::Panel(std::move(name), color).With([=](StylizedPanel& panel) { panel.SetRounding(2 * cornerRadius); });
}

Ui::Node BaseCardPresentation::CardLabel(std::string name, std::string text, float fontSize, Color color) {
    const TextFormat format{.FontSize = fontSize, .Weight = FontWeight::Bold, .Alignment = Align::Center};
    return Ui::PlainText(std::move(name), std::move(text), format, color).ShrinkToFit();
}

// The caller's parts are added last, after the window that holds the cover and the button.
Ui::Node BaseCardPresentation::Face(Ui::Node face, std::string buttonName, std::vector<Ui::Node> parts) {
    using namespace Kit;
    using Self = BaseCardPresentation;
    // clang-format off
    std::vector<Node> body{
        RoundedPanel("Shadow", Colors::TransparentBlack300, CardMetrics::CORNER_RADIUS).Stretch({0, 0, 16, -16})
            .PassTouches(),
        RoundedPanel("Panel", Colors::Layer::Default, CardMetrics::CORNER_RADIUS).Stretch(),
        Node("Window").Stretch().Clip(CardMetrics::CORNER_RADIUS).Children({
            Picture("MainImage").Stretch({2, 2, 2, 8}).Into(&Self::_mainImage),
            Box(std::move(buttonName), Colors::Black).Stretch().With<Button>()
                .Set(&Button::Colors, DARKENS_WHEN_PRESSED)
                .Into(&Self::_button),
        }),
    };
    // clang-format on
    Append(body, parts);
    return face.Into(&Self::_face).Children({Node("Body").Stretch().Children(std::move(body))});
}

void BaseCardPresentation::OnCreate() {
    _button->OnClick += Bind(this, [this] { CardClicked(); });
}

void BaseCardPresentation::SetCoverImage(Texture2D* coverImage) {
    // A texture already marked for destruction counts as no cover, so the grey one takes its
    // place.
    const bool isShown = coverImage && !coverImage->IsDoomed();
    _mainImage->SetSprite(Make<Sprite>(isShown ? Ref<Texture2D>(coverImage) : MakeGreyCover()));
}

// A card that has no completed image skips this.
void BaseCardPresentation::ApplyFranchiseData(const FranchiseData& franchiseData) {
    // A colour that the theme leaves out reads as white, which would not show on a card.
    if (_completedImage && franchiseData.Model.PathCompleteColorHex)
        _completedImage->SetColor(franchiseData.PathCompleteColor());
}

// Filling keeps the card's height and widens it in proportion: a 200 by 100 picture on a card 300
// high gives a width of 600. The display scale cancels out there, but in the other mode it changes
// the size.
void BaseCardPresentation::ResizeMainImage(bool fill) {
    const float scale = DisplayUtility::GetExternalDisplayScaleFactor();
    const Vector2 picture = Require(_mainImage->GetSprite()).Rect.Size() * scale;
    const float height = _face->Height();
    RectTransform& image = *_mainImage->GetRectTransform();
    if (fill) {
        image.SetOffsetMin({2, 8});
        image.SetAnchors(Vector2::Zero, Vector2::One);
        // A picture of no height would divide by zero, so its own width is used.
        _face->SetSizeDelta({picture.x * (picture.y > 0 ? height / picture.y : 1), height});
    } else {
        _mainImage->SetPreserveAspect(true);
        // Adds the margins at both sides: offsets of 2 and -2, a picture 100 wide and a minimum of
        // 150 give 2 + 150 + 2 = 154. The minimum also keeps the tiny grey cover from collapsing
        // the card.
        const float width = image.OffsetMin().x + Math::Max(picture.x, _minimumWidth) - image.OffsetMax().x;
        // At a scale of about 1 the height stays; otherwise it follows the scaled picture.
        _face->SetSizeDelta({width, Math::Approximately(scale, 1) ? height : picture.y});
    }
}

void BaseCardPresentation::Destroy() {
    // The row must close up now, not a frame later.
    if (!IsDestroyed()) GetSceneObject()->SetActive(false);
    // Runs even when the scene object was already destroyed and the step above was skipped.
    Presentation::Destroy();
}

} // namespace QudaPlatform
