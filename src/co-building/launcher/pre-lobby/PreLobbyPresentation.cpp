#include "co-building/launcher/pre-lobby/PreLobbyPresentation.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/pre-lobby/BuilderCountSprites.h"
#include "co-building/ui/TransformExtensions.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"

#include <algorithm>

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<PreLobbyPresentation> TEMPLATE{"Presentations/CoBuilding/PreLobby"};

constexpr auto BUTTON_SOUND = "vn_standard_button";
constexpr auto READY_BUTTON = "ReadyButton";
constexpr auto PIN_VIEWER_PANEL = "PinViewerPanel";
constexpr auto PIN_VIEWER_SORT_ORDER = "PinViewerSortOrder";
constexpr auto BUILDERS_COUNT = "BuildersCount";
constexpr auto BUILDERS_IMAGE = "BuildersImage";
/// The launcher's glow along the top of the phone's sheet.
constexpr float PLATFORM_GRADIENT_END = 0.32f;
constexpr Vector2 PLATFORM_GRADIENT_SIZE{0.8878f, 0.12f};

/// The first of the candidates that reads on the backdrop, or the one that reads best when none does.
Color ReadableOn(Color backdrop, std::initializer_list<Color> candidates) {
    constexpr float READABLE = 4.5f;
    const auto contrast = [backdrop](Color text) { return Color::ContrastRatio(text, backdrop); };
    for (const Color candidate : candidates)
        if (contrast(candidate) >= READABLE) return candidate;
    return std::ranges::max(candidates, {}, contrast);
}

} // namespace

Ui::Node PreLobbyPresentation::Layout(std::string name, bool portrait) {
    using namespace Kit;
    // The number stands right under the picture of the builders: above the sheet in portrait, in the middle of what
    // the sheet leaves in landscape.
    const float pictureWidth = ByDevice(360, 440);
    Ui::Node column = Node("Builders")
                          .At(portrait ? Align::Top : Align::Center, {0, portrait ? -ByDevice(112, 136) : 0})
                          .Column({.Spacing = 8})
                          .Fit()
                          .Children({
                              Picture(BUILDERS_IMAGE).Size(pictureWidth, pictureWidth * 120 / 280),
                              Label(BUILDERS_COUNT, Typography::HeadingXL, Colors::Text::Varnel::Default).Size(200, 72),
                          });
    return Node(std::move(name)).Stretch().Children({std::move(column)});
}

Ui::Node PreLobbyPresentation::SheetParts(bool forTablet) {
    using namespace Kit;
    // A tablet's card is as high as the screen's half, and its parts stand in its middle as on the launcher's other
    // cards: at its top they left more than half of it empty below the button.
    return Node("Parts")
        .Stretch({24, 24, 24, 32})
        .Column({.Spacing = 16, .Alignment = forTablet ? Align::Center : Align::Top, .ExpandWidth = true})
        .Children({
            Node(PIN_VIEWER_PANEL)
                .Height(ByDevice(150, 170))
                .Column({.Alignment = Align::Top})
                .Children({
                    Node(PIN_VIEWER_SORT_ORDER).Height(0),
                }),
            ActionButton(READY_BUTTON, {.size = Types::Size::Large, .audioId = BUTTON_SOUND}),
        });
}

Ui::Node PreLobbyPresentation::Template() {
    using namespace Kit;
    using Self = PreLobbyPresentation;
    return Screen({
        Elements({
            Layout("PortraitLayout", true).Into(&Self::_portraitLayoutParent),
            Layout("LandscapeLayout", false).Inactive().Into(&Self::_landscapeLayoutParent),
        }),
        PhoneSheet(300, 260, {SheetParts(false)}),
        TabletSheet(0, 0, {SheetParts(true)}),
    });
}

void PreLobbyPresentation::UpdateLayout() {
    _isPortrait = Engine::IsPortrait(Engine::Screen::Orientation());
    if (_portraitLayoutParent) _portraitLayoutParent->GetSceneObject()->SetActive(_isPortrait);
    if (_landscapeLayoutParent) _landscapeLayoutParent->GetSceneObject()->SetActive(!_isPortrait);
    if (LauncherSheetContent* sheet = GetSheetContent()) {
        const Transform* root = sheet->GetTransform();
        _startButton = TransformExtensions::FindComponent<ConfigurableButton>(root, READY_BUTTON);
        _pinViewerPanel = TransformExtensions::FindComponent<RectTransform>(root, PIN_VIEWER_PANEL);
        _pinViewerSortOrderObject = TransformExtensions::FindComponent<RectTransform>(root, PIN_VIEWER_SORT_ORDER);
    }
    RectTransform* active = _isPortrait ? _portraitLayoutParent : _landscapeLayoutParent;
    if (active) {
        _buildersCountText = TransformExtensions::FindComponent<Text>(active->GetTransform(), BUILDERS_COUNT);
        _buildersImage = TransformExtensions::FindComponent<Image>(active->GetTransform(), BUILDERS_IMAGE);
    }
    OnUpdateFranchiseData();
    Refresh();
}

void PreLobbyPresentation::OnFirstFrame() {
    BaseLauncherScreenPresentation::OnFirstFrame();
    if (!_startButton) return;
    if (ILocalizationService* localization = GetLocalizationService())
        _startButton->SetText(localization->GetString(TermsCollection::ObboardingReadyToParty, true));
    _startButton->OnClick += Bind(this, [this] { StartClicked(); });
    _startButton->SetAudioId(BUTTON_SOUND);
}

void PreLobbyPresentation::OnUpdateFranchiseData() {
    // The number stands on the backdrop, not on the sheet, whose text colour a light theme makes dark: a phone shows
    // it on the backdrop's dark colour, a tablet in the light middle of its glow.
    if (_buildersCountText) {
        const ColorPairData content = GetColorSet().Content.value_or(*DefaultColorSet().Content);
        const Color backdrop = DisplayUtility::IsTablet() ? content.LightColor() : content.DarkColor();
        const Color themed = GetFranchiseData() ? GetFranchiseData()->TextColor() : Colors::Text::Varnel::Default;
        _buildersCountText->SetColor(
            ReadableOn(backdrop, {themed, Colors::Text::Varnel::Strong, Colors::Text::Strong}));
    }
    BaseLauncherScreenPresentation::OnUpdateFranchiseData();
}

void PreLobbyPresentation::SetBuildersCount(int count) {
    if (_builderImages.empty()) _builderImages = BuilderCountSprites::All();
    if (count < 1 || count > static_cast<int>(_builderImages.size())) Log::Error("Invalid builders count");
    _buildersCount = count;
    Refresh();
}

// Outside the pictures the nearest one stands in, and the number still says how many there are.
void PreLobbyPresentation::Refresh() {
    if (_builderImages.empty() || _buildersCount == 0) return;
    const int picture = Math::Clamp(_buildersCount, 1, static_cast<int>(_builderImages.size())) - 1;
    if (_buildersImage) _buildersImage->SetSprite(_builderImages[picture]);
    if (_buildersCountText) _buildersCountText->SetText(std::to_string(_buildersCount));
}

int PreLobbyPresentation::GetPinViewerOrderIndex() const {
    return _pinViewerSortOrderObject ? _pinViewerSortOrderObject->SiblingIndex() : 0;
}

const std::string& PreLobbyPresentation::ShownCount() const {
    static const std::string none;
    return _buildersCountText ? _buildersCountText->GetText() : none;
}

const Sprite* PreLobbyPresentation::ShownPicture() const {
    return _buildersImage ? _buildersImage->GetSprite() : nullptr;
}

LauncherBackgroundOptions PreLobbyPresentation::GetPhoneBackgroundOptions() {
    const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetPhoneBackgroundOptions());
    PlatformGradientBackgroundOptions options;
    options.Color1 = base.Color1;
    options.Color2 = base.Color2;
    options.GradientEnd = PLATFORM_GRADIENT_END;
    options.GradientSize = PLATFORM_GRADIENT_SIZE;
    return options;
}

LauncherBackgroundOptions PreLobbyPresentation::GetTabletBackgroundOptions() {
    const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetTabletBackgroundOptions());
    RadialGradientBackgroundOptions options;
    options.Color1 = base.Color1;
    options.Color2 = base.Color2;
    options.Center = {0.75f, 0.5f};
    options.GradientSize = _gradientSizeLandscape;
    options.GradientEnd = _gradientEndLandscape;
    return options;
}

} // namespace QudaPlatform::CoBuilding
