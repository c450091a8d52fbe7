/*
 * Shows a column of tiles, one for each configuration, and reports selections by name through
 * CustomizeConfigSelected. A press on a tile and a turn of the endless loop both go through
 * Select, which moves the highlight and raises the event. SetCarrouselButtons has to come before
 * StartLoopingAnimation, because the loop is built from the tiles present at that moment. A press
 * on a tile or the background, as well as Hide, ends the loop until it is started again.
 */
#include "agents/while-building-browser/WhileBuildingBrowserPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "engine/ui/widgets/Widgets.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<WhileBuildingBrowserPresentation> TEMPLATE{"Presentations/WhileBuildingBrowser"};

constexpr float SELECTION_PAUSE = 1;
constexpr float TOTAL_ANIMATION_DURATION = 4.05f;

} // namespace

// ConfigName is what listeners receive on a selection, so two items with the same name could not
// be told apart by them.
Ui::Node WhileBuildingBrowserCarrouselItem::Template(const WbbCarrouselItemData& item, float height) {
    using namespace Kit;
    using Self = WhileBuildingBrowserCarrouselItem;
    // clang-format off
    return Box(item.Name, Color::White, 16).Height(height).Clip(16).With<Button>().Set(&Self::ConfigName, item.Name)
        .Into(&Self::_maskImage).Children({
            RawPicture("Rest", item.GreyScaledBackgroundImage).Stretch().Into(&Self::_backgroundImage),
            RawPicture("Module", item.Image).Stretch().Into(&Self::_image),
            Outline("Outline", Colors::Blue900, 16, 4).Into(&Self::_outline),
        });
    // clang-format on
}

// Changes the mask, the background and the outline; the color of the module picture stays as it
// is.
void WhileBuildingBrowserCarrouselItem::SetHighlighted(bool isHighlighted) {
    _maskImage->SetColor(isHighlighted ? MaskHighlightedColor : MaskUnhighlightedColor);
    _backgroundImage->SetColor(isHighlighted ? HighlightedGreyScaleBackGroundColor : GreyScaleBackGroundColor);
    _outline->SetActive(isHighlighted);
}

// The tile owns both textures and destroys them with itself, so an item needs pictures that no
// other tile shows.
void WhileBuildingBrowserCarrouselItem::OnDestroy() {
    for (const RawImage* picture : {_backgroundImage, _image})
        if (Texture* texture = picture->GetTexture()) texture->Destroy();
}

Ui::Node WhileBuildingBrowserPresentation::Template() {
    using namespace Kit;
    using Self = WhileBuildingBrowserPresentation;
    const Node tiles =
        Node("Tiles").Column({.Spacing = 8, .ExpandWidth = true}).FitHeight().Into(&Self::_scrollViewContent);
    // clang-format off
    return Node().Screen().Children({
        Node("BrowserBackground").Stretch().CatchTouches().With<Button>().Into(&Self::_backgroundButton),
        SafeArea().Children({
            ScrollArea("Carrousel", Axis::Vertical, tiles).Dock(Align::Left, ByDevice(132, 200), {0, 0, 8, 88}),
        }),
    });
    // clang-format on
}

// The loop is killed before the event is raised, so a listener that starts a new loop in response
// keeps it.
void WhileBuildingBrowserPresentation::OnCreate() {
    _backgroundButton->OnClick += Bind(this, [this] {
        _loopingAnimation.Kill();
        BackgroundButtonPressed();
    });
}

// The height follows from the current width of the column, and fractions are cut off: a width of
// 200 gives 200 / 1.4 = 142.86, hence a tile of 200 by 142.
Vector2Int WhileBuildingBrowserPresentation::CarrouselItemSize() const {
    const float width = _scrollViewContent->Width();
    return {static_cast<int>(width), static_cast<int>(width / WhileBuildingBrowserCarrouselItem::ASPECT_RATIO)};
}

void WhileBuildingBrowserPresentation::SetCarrouselButtons(const std::vector<WbbCarrouselItemData>& items) {
    using Tile = WhileBuildingBrowserCarrouselItem;
    // The exchange empties the member before the old tiles are discarded, so the list never holds
    // a discarded one.
    for (const Tile* tile : std::exchange(_carrouselItems, {})) Discard(*tile);
    for (const WbbCarrouselItemData& item : items) {
        Tile* tile = Tile::Template(item, CarrouselItemSize().y).Build<Tile>(_scrollViewContent);
        _carrouselItems.push_back(tile);
        // Killing the loop keeps the next turn from replacing the tile that was just pressed.
        tile->RequireComponent<Button>()->OnClick += Bind(this, [this, tile] {
            _loopingAnimation.Kill();
            Select(tile);
        });
    }
    // Only highlights the first tile and raises no event, unlike Select.
    if (!items.empty()) Highlight(_carrouselItems.front());
}

// A tile that is not in the list, or null, leaves all tiles unhighlighted.
void WhileBuildingBrowserPresentation::Highlight(const WhileBuildingBrowserCarrouselItem* selected) {
    for (WhileBuildingBrowserCarrouselItem* tile : _carrouselItems) Require(tile).SetHighlighted(tile == selected);
}

void WhileBuildingBrowserPresentation::Select(const WhileBuildingBrowserCarrouselItem* tile) {
    Highlight(tile);
    CustomizeConfigSelected(tile->ConfigName);
}

void WhileBuildingBrowserPresentation::StartLoopingAnimation() {
    _loopingAnimation.Kill();
    _loopingAnimation = Sequence::Create(this).SetLoops(Sequence::ENDLESS);
    // Starting at 1 makes the loop begin with the second tile, since the first is highlighted from
    // the outset: three tiles are selected in the order 1, 2, 0. A single tile is selected again
    // on each turn, and without tiles the body is not entered, so the modulo never divides by
    // zero. Successive selections lie 4.05 + 1 = 5.05 apart.
    for (size_t turn = 1; turn <= _carrouselItems.size(); ++turn) {
        const WhileBuildingBrowserCarrouselItem* tile = _carrouselItems[turn % _carrouselItems.size()];
        _loopingAnimation.AppendInterval(SELECTION_PAUSE)
            .AppendCallback(Bind(tile, [this, tile] { Select(tile); }))
            .AppendInterval(TOTAL_ANIMATION_DURATION);
    }
}

void WhileBuildingBrowserPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    onComplete();
}

// The loop has to end here, or it could go on selecting configurations while the carrousel is
// hidden. Show does not restart it.
void WhileBuildingBrowserPresentation::Hide(Action<> onComplete) {
    _loopingAnimation.Kill();
    GetSceneObject()->SetActive(false);
    onComplete();
}

} // namespace QudaPlatform
