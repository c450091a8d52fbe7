/*
 * Builds the preview and the row of looks, and passes taps on as events without deciding anything
 * itself. The preview tile and its cycle button exist once and are reused, whereas the row is
 * rebuilt at each `ShowOptions`. Pictures come from outside and are only displayed here. Showing
 * and hiding switch objects on and off, with no animation.
 */
#include "agents/basic-customization/BasicCustomizationPresentation.h"

#include "agents/aid-parts/AidViews.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<BasicCustomizationPresentation> TEMPLATE{"Presentations/NaturalScale/BasicCustomization"};

// Used twice, as the gap in the row and in the width of a tile, so that the row fits its
// container.
constexpr float TILE_SPACING = 16;

} // namespace

Ui::Node CustomizationOptionButton::Template(std::string name) {
    using namespace Kit;
    using Self = CustomizationOptionButton;
    // clang-format off
    return Card(std::move(name)).With<Button, Self>().Aspect(1, AspectMode::WidthControlsHeight).Children({
        Node("Window").Stretch(4).Clip(20).Children({
            RawPicture("Picture").Aspect(1, AspectMode::EnvelopeParent).Into(&Self::_rawImage),
        }),
    });
    // clang-format on
}

void CustomizationOptionButton::OnCreate() {
    RequireComponent<Button>()->OnClick += Bind(this, [this] { Clicked(); });
}

void CustomizationOptionButton::Set(Texture* texture) {
    GetSceneObject()->SetActive(true);
    ShowFitted(*_rawImage, texture);
    // Read after `ShowFitted`, so the tile takes over the ratio of the picture's fitter. At 1.5, a
    // tile 384 wide becomes 256 high.
    RequireComponent<AspectRatioFitter>()->SetAspectRatio(
        _rawImage->RequireComponent<AspectRatioFitter>()->AspectRatio());
}

Ui::Node BasicCustomizationPresentation::Template() {
    using namespace Kit;
    using Self = BasicCustomizationPresentation;
    // The row only positions the tiles: `ShowOptions` sets their widths, and their heights follow
    // from the aspect ratio.
    const LinearLayout tiles{.Spacing = TILE_SPACING, .ControlWidth = false, .ControlHeight = false};
    // clang-format off
    return Node().Screen().Children({
        SafeArea().Children({
            Node("Preview").Size(0).At(Align::TopRight, {0, ByDevice(-72, -88)}).Into(&Self::_preview).Children({
                CustomizationOptionButton::Template("NextLook").Width(ByDevice(176, 208)).At(Align::TopRight)
                    .Into(&Self::_previewTile),
                RoundButton("CycleLook", Types::Icon::ArrowsRotate).At(Align::TopRight, {0, ByDevice(-90, -164)})
                    .Into(&Self::_cycleButton),
            }),
            Node("Options").Stretch().Into(&Self::_options).Children({
                Node("Looks").Stretch({ByDevice(8, 48), 64}).Row(tiles).Into(&Self::_optionsContainer),
                RoundButton("CloseLooks", Types::Icon::Close).At(Align::Bottom, {0, 8}).Into(&Self::_exitButton),
            }),
        }),
    });
    // clang-format on
}

void BasicCustomizationPresentation::OnCreate() {
    _previewTile->Clicked += Bind(this, [this] {
        PreviewClicked();
        TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    });
    _cycleButton->OnClick += Bind(this, [this] { CycleClicked(); });
    _exitButton->OnClick += Bind(this, [this] { OnExitClicked(); });
}

void BasicCustomizationPresentation::ShowOptions(const std::vector<CustomizationOption>& options) {
    // Tiles of an earlier opening would otherwise stand beside the new ones.
    for (const Transform* tile : _optionsContainer->Children()) Discard(*tile);
    _options->SetActive(true);
    for (const CustomizationOption& option : options) {
        auto* tile = CustomizationOptionButton::Template("Look" + std::to_string(option.Index))
                         .Build<CustomizationOptionButton>(_optionsContainer);
        // Captures a copy of the option, since the tile can be tapped long after the caller's list
        // has gone.
        tile->Clicked += Bind(this, [this, option] { CustomizationSelected(option); });
        // With 1200 units and three looks, each tile is 1200 / 3 - 16 = 384 wide. The three tiles
        // and two gaps take up 1184.
        RectOf(tile)->SetSizeDelta({_optionsContainer->Width() / Count(options) - TILE_SPACING, 0});
        tile->Set(option.RenderTexture);
    }
    // Places the new tiles at once instead of waiting for a later layout pass.
    Layout::RebuildImmediate(_optionsContainer);
}

// Calls back before it returns, so the caller must be ready for that.
void BasicCustomizationPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    onComplete();
}

void BasicCustomizationPresentation::HideImmediate() {
    // Either of the two may be on screen, so both are switched off.
    HidePreview();
    HideOptions();
}

} // namespace QudaPlatform
