#include "co-building/launcher/lobby/LobbyPresentation.h"

#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/ui/LayoutComponents.h"
#include "co-building/ui/TransformExtensions.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/device/Screen.h"
#include "engine/text/Strings.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<LobbyPresentation> TEMPLATE{"Presentations/CoBuilding/Lobby"};

constexpr auto BUTTON_SOUND = "vn_standard_button";
constexpr auto START_BUTTON = "StartButton";
constexpr auto WAIT_BUTTON = "WaitButton";
constexpr auto PIN_VIEWER_SORT_ORDER = "PinViewerSortOrder";
constexpr auto SUB_TITLE = "SubTitle";
constexpr auto TAG = "RecommendedBuildersTag";
constexpr auto LOADING = "Loading";
constexpr auto AVATAR_LAYOUT = "AvatarLayout";
constexpr auto COUNT_PLACEHOLDER = "{[#]}";
/// The height of the launcher's back button row on a phone, with a little room below it.
constexpr float PHONE_TOP_BAR = 64;

} // namespace

Ui::Node RecommendedBuildersTag::Template(std::string name) {
    using namespace Kit;
    using Self = RecommendedBuildersTag;
    return Node(std::move(name))
        .With<Self>()
        .Row({.Spacing = 6})
        .Fit()
        .Children({
            Icon("Icon", Types::Icon::AddBuilder, 24, Colors::Text::Varnel::Default).Into(&Self::_buildersImage),
            Label("Label", Typography::BodyMD, Colors::Text::Varnel::Default).Size(150, 28).Into(&Self::_buildersText),
            Label("Range", Typography::HeadingSM, Colors::Text::Varnel::Default)
                .Size(48, 28)
                .Into(&Self::_buildersNumberText),
        });
}

void RecommendedBuildersTag::SetBuildersCount(int buildersMin, int buildersRecommended) {
    _buildersNumberText->SetText(std::to_string(buildersMin) + "-" + std::to_string(buildersRecommended));
}

void RecommendedBuildersTag::SetTextColor(Color color) {
    _buildersText->SetColor(color);
    _buildersNumberText->SetColor(color);
    _buildersImage->SetColor(color);
}

void RecommendedBuildersTag::SetLocalizedText(const std::string& text) { _buildersText->SetText(text); }

const std::string& RecommendedBuildersTag::Range() const { return _buildersNumberText->GetText(); }

Ui::Node LobbyPresentation::Layout(std::string name) {
    using namespace Kit;
    // The avatars' place: the launcher puts the screen above its sheet on phones and beside it on tablets. On a phone
    // the ring keeps below the back button's row, so that its top bubble does not meet the screen's edge.
    return Node(std::move(name))
        .Stretch()
        .Children({
            Node(AVATAR_LAYOUT).Anchors({0, 0.05f}, {1, 0.95f}, {40, 40, ByDevice(PHONE_TOP_BAR, 0), 0}),
        });
}

Ui::Node LobbyPresentation::SheetParts(bool forTablet) {
    using namespace Kit;
    // A tablet's card is as high as the screen's half, and its parts stand in its middle as on the launcher's other
    // cards: at its top they left more than half of it empty below the button.
    return Node("Parts")
        .Stretch({24, 24, 20, 28})
        .Column({.Spacing = 12, .Alignment = forTablet ? Align::Center : Align::Top, .ExpandWidth = true})
        .Children({
            RecommendedBuildersTag::Template(TAG),
            // Two builders in, the sentence left "ready." alone on a phone's second line. Its height follows its
            // lines, also where the sheet's width changes under it.
            Label(SUB_TITLE, Typography::BodyLG, Colors::Text::Varnel::Subdued)
                .Set(&Text::SetBalancesLines, true)
                .Height(48)
                .With<LayoutElement>()
                .With([](TextContainerLayoutElement& fit) { fit._text = fit.GetSceneObject()->GetComponent<Text>(); }),
            Node(PIN_VIEWER_SORT_ORDER).Height(0),
            // Both buttons wait disabled, the host's until the party can start and every other's for the host, and
            // their words say what for: dimmed with the disabled look on its pale face a child could not read them.
            // The host's words take the enabled text colour, as the hub's waiting build button's do; the others'
            // keep the disabled grey at full strength, so that their white button does not look like one to press.
            ActionButton(START_BUTTON, {.size = Types::Size::Large,
                                        .useOverwriteTextColor = true,
                                        .overwriteTextColor = Colors::Text::On::Primary::Enabled,
                                        .audioId = BUTTON_SOUND}),
            ActionButton(WAIT_BUTTON, {.size = Types::Size::Large,
                                       .style = Types::ColorStyle::Secondary,
                                       .useOverwriteTextColor = true,
                                       .overwriteTextColor = Colors::Text::On::Secondary::Disabled}),
            Loading(),
        });
}

Ui::Node LobbyPresentation::Template() {
    using Self = LobbyPresentation;
    return Screen({
        Elements({
            Layout("PortraitLayout").Into(&Self::_portraitLayoutParent),
            Layout("LandscapeLayout").Inactive().Into(&Self::_landscapeLayoutParent),
        }),
        PhoneSheet(460, 420, {SheetParts(false)}),
        TabletSheet(0, 0, {SheetParts(true)}),
    });
}

std::string LobbyPresentation::Localized(const char* key) const {
    ILocalizationService* localization = GetLocalizationService();
    return localization ? localization->GetString(key, true) : std::string();
}

void LobbyPresentation::UpdateLayout() {
    const bool portrait = Engine::IsPortrait(Engine::Screen::Orientation());
    if (_portraitLayoutParent) _portraitLayoutParent->GetSceneObject()->SetActive(portrait);
    if (_landscapeLayoutParent) _landscapeLayoutParent->GetSceneObject()->SetActive(!portrait);
    if (LauncherSheetContent* sheet = GetSheetContent()) {
        using TransformExtensions::FindComponent;
        const Transform* root = sheet->GetTransform();
        _startButton = FindComponent<ConfigurableButton>(root, START_BUTTON);
        _waitButton = FindComponent<ConfigurableButton>(root, WAIT_BUTTON);
        _pinViewerSortOrderObject = FindComponent<RectTransform>(root, PIN_VIEWER_SORT_ORDER);
        _subTitle = FindComponent<LayoutElement>(root, SUB_TITLE);
        _subTitleText = FindComponent<Text>(root, SUB_TITLE);
        _recommendedBuildersTag = FindComponent<RecommendedBuildersTag>(root, TAG);
        _loadingRectTransform = FindComponent<RectTransform>(root, LOADING);
    }
    if (RectTransform* shown = portrait ? _portraitLayoutParent : _landscapeLayoutParent) {
        RectTransform* previous = _avatarLayout;
        _avatarLayout = TransformExtensions::FindComponent<RectTransform>(shown->GetTransform(), AVATAR_LAYOUT);
        // The avatars move along to the variant that shows.
        if (previous && _avatarLayout && previous != _avatarLayout)
            while (previous->GetTransform()->ChildCount() > 0)
                previous->GetTransform()->GetChild(0)->SetParent(_avatarLayout->GetTransform(), false);
    }
    UpdateLocalizations();
    RefreshLobbyState();
}

void LobbyPresentation::UpdateLocalizations() {
    if (_startButton) _startButton->SetText(Localized(TermsCollection::OnboardingLobbyStartButtonV2));
    if (_waitButton) _waitButton->SetText(Localized(TermsCollection::OnboardingLobbyWaitToStartButton));
    if (_recommendedBuildersTag)
        _recommendedBuildersTag->SetLocalizedText(Localized(TermsCollection::OnboardingLobbyRecommendedBuildersTag));
    RefreshLobbyState();
}

void LobbyPresentation::SetIsHost(bool isHost) {
    if (!_isHost && isHost) _showHostPopUp = true;
    if (!isHost) _showHostPopUp = false;
    _isHost = isHost;
    if (_startButton) {
        _startButton->GetSceneObject()->SetActive(isHost);
        _startButton->OnClick.Clear();
        _startButton->OnClick += Bind(this, [this] { StartClicked(); });
        _startButton->SetAudioId(BUTTON_SOUND);
    }
    RefreshSubTitleText();
}

void LobbyPresentation::SetBuilderCountToStart(int builderCountToStart) {
    _builderCountToStart = builderCountToStart;
    RefreshSubTitleText();
    RefreshStartButton();
}

void LobbyPresentation::RefreshLobbyState() {
    RefreshSubTitleText();
    RefreshStartButton();
}

void LobbyPresentation::RefreshSubTitleText() {
    if (!_subTitleText) return;
    std::string text;
    if (!_isHost)
        text = Localized(TermsCollection::OnboardingLobbyClientSubTitle);
    else if (_currentBuildersCount == 1)
        text = Localized(TermsCollection::OnboardingLobbyHostSubTitleWait);
    else
        text = Strings::Replace(Localized(TermsCollection::OnboardingLobbyHostSubTitle), COUNT_PLACEHOLDER,
                                std::to_string(_currentBuildersCount));
    _subTitleText->SetText(std::move(text));
    // The sheet takes the theme's layer colour, light for most products, so the text takes the theme's too.
    if (const VarnelFranchiseData* theme = GetFranchiseData()) _subTitleText->SetColor(theme->SubduedTextColor());
    if (_subTitle) _subTitle->SetPreferredHeight(_subTitleText->PreferredHeight());
}

void LobbyPresentation::RefreshStartButton() {
    if (_startButton) {
        _startButton->GetSceneObject()->SetActive(_isHost);
        const bool enabled = _currentBuildersCount >= _builderCountToStart;
        _startButton->SetEnabled(enabled);
        _startButton->SetText(Localized(enabled ? TermsCollection::OnboardingLobbyStartButtonV2
                                                : TermsCollection::OnboardingLobbyStartButtonWaitingV2));
    }
    if (_waitButton) {
        _waitButton->GetSceneObject()->SetActive(!_isHost);
        _waitButton->SetEnabled(false);
    }
}

void LobbyPresentation::SetRecommendedBuilders(int recommendedBuilders) {
    if (!_recommendedBuildersTag) return;
    _recommendedBuildersTag->SetBuildersCount(1, recommendedBuilders);
    const VarnelFranchiseData* theme = GetFranchiseData();
    _recommendedBuildersTag->SetTextColor(theme ? theme->TextColor() : Colors::Text::Varnel::Default);
    Layout::RebuildImmediate(_recommendedBuildersTag->GetRectTransform());
}

const std::string& LobbyPresentation::SubTitle() const {
    static const std::string none;
    return _subTitleText ? _subTitleText->GetText() : none;
}

int LobbyPresentation::GetPinViewerOrderIndex() const {
    return _pinViewerSortOrderObject ? _pinViewerSortOrderObject->SiblingIndex() : 0;
}

// The sheet's column, on phones and tablets alike: the viewer then takes its place among the sheet's parts.
RectTransform* LobbyPresentation::GetPartyViewerRectTransform() const {
    LauncherSheetContent* sheet = GetSheetContent();
    if (!sheet || sheet->GetTransform()->ChildCount() == 0) return sheet ? sheet->Rect() : nullptr;
    return dynamic_cast<RectTransform*>(sheet->GetTransform()->GetChild(0));
}

void LobbyPresentation::ToggleLoading(bool loading) {
    if (RectTransform* indicator = GetLoadingTransform()) indicator->GetSceneObject()->SetActive(loading);
    if (_startButton) _startButton->GetSceneObject()->SetActive(!loading && _isHost);
}

void LobbyPresentation::OnUpdate() {
    if (_showHostPopUp) {
        VarnelShowHideAnimator* animator = GetVarnelShowHideAnimator();
        if (animator && animator->HideSequence && !animator->HideSequence.IsPlaying()) {
            _showHostPopUp = false;
            NewHost();
        }
    }
    BaseLauncherScreenPresentation::OnUpdate();
}

LauncherBackgroundOptions LobbyPresentation::GetPhoneBackgroundOptions() {
    const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetPhoneBackgroundOptions());
    RadialGradientBackgroundOptions options;
    options.Color1 = base.Color1;
    options.Color2 = base.Color2;
    options.Center = {0.5f, 0.3252f};
    options.GradientSize = {0.6f, 0.3f};
    options.GradientEnd = 0.4925f;
    return options;
}

LauncherBackgroundOptions LobbyPresentation::GetTabletBackgroundOptions() {
    const GradientBackgroundOptions base = GradientOf(BaseLauncherScreenPresentation::GetTabletBackgroundOptions());
    RadialGradientBackgroundOptions options;
    options.Color1 = base.Color1;
    options.Color2 = base.Color2;
    options.Center = {0.75f, 0.55f};
    options.GradientSize = {0.4f, 0.5f};
    options.GradientEnd = 0.4925f;
    return options;
}

} // namespace QudaPlatform::CoBuilding
