#include "single-user/closing-moment/HoYMClosingMomentPresentation.h"

#include "engine/graphics/Texture.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Widgets.h"
#include "services/localization/LocalizationService.h"
#include "single-user/closing-moment/HoYMClosingMomentAnimatorControl.h"
#include "single-user/closing-moment/ModelSelectionModelMenuButton.h"
#include "single-user/closing-moment/StatisticsCard.h"

#include <algorithm>

namespace QudaPlatform {

using namespace Kit;

namespace {

const ViewTemplate<HoYMClosingMomentPresentation> TEMPLATE{"Presentations/HoYMClosingMoment"};

/// How far the strip is raised to make room for the buttons below it.
constexpr float SCROLL_TOP_BOTTOM_POS = 46.5f;
constexpr float ANIMATE_IN_DURATION = 0.75f;
constexpr float ANIMATE_OUT_DURATION = 0.6f;
constexpr float CARD_RADIUS = 24;

float CardHeight() { return ByDevice(208, 320); }
float CardWidth() { return ByDevice(212, 288); }
/// The shape of the pictures that fill the wide cards: a film's cover and the story's landscape. A card of another
/// shape would cut what stands at the picture's sides, such as its sun, with its own edges.
constexpr float PICTURE_ASPECT = 16.0f / 9.0f;
float WideCardWidth() { return CardHeight() * PICTURE_ASPECT; }

/// The size of the cards' texts, which are set for cards at their full size. A strip made smaller to fit the screen,
/// to well under half when it is full, sets them larger by as much as it takes for them to read as well as the texts
/// around it, up to what the cards have room for.
float CardTextSize(float stripScale) {
    return std::clamp(ByDevice(11, 13.5f) / stripScale, ByDevice(16, 20), ByDevice(22, 32));
}
float CardPadding() { return ByDevice(10, 14); }

/// The yellow pill at the foot of a card, as tall as its text, which wraps. The whole card is the button.
template <class Member>
Node Caption(Member text) {
    const Node label = Label("Text", "", Typography::LabelMD).Set(&Text::SetBalancesLines, true).Into(text);
    return Panel("Caption", Colors::Yellow200, BorderRadius::Round)
        .Dock(Align::Bottom, 0, CardPadding())
        .Column({.Padding = {ByDevice(12, 16), ByDevice(12, 16), ByDevice(6, 8), ByDevice(6, 8)}, .ExpandWidth = true})
        .FitHeight()
        .Children({label});
}

/// The whole picture shows: its card takes the picture's shape.
void SetCover(SceneObject& card, RawImage& cover, Texture* texture) {
    if (!texture) return;
    const float aspect = static_cast<float>(texture->Width()) / texture->Height();
    cover.SetTexture(texture);
    cover.GetComponent<AspectRatioFitter>()->SetAspectRatio(aspect);
    cover.GetSceneObject()->SetActive(true);
    card.GetComponent<RectTransform>()->SetWidth(CardHeight() * aspect);
}

} // namespace

Node HoYMClosingMomentPresentation::Pressable(std::string name, Event<> Self::* clicked) {
    return Card(std::move(name)).Size(CardWidth(), CardHeight()).Inactive().With([clicked](Button& button) {
        Self* view = button.GetComponentInParent<Self>(true);
        button.OnClick += Bind(view, [view, clicked] { (view->*clicked)(); });
    });
}

Node HoYMClosingMomentPresentation::Invitation(Node card, Types::Icon icon, Handle<Text> Self::* text) {
    return card.Children(
        {Icon("Icon", icon, ByDevice(56, 88), Colors::Blue1000).At(Align::Top, {0, -CardPadding()}), Caption(text)});
}

Node HoYMClosingMomentPresentation::VideoCard(std::string name, Event<> Self::* clicked,
                                              Handle<RawImage> Self::* cover) {
    return Pressable(std::move(name), clicked)
        .Width(WideCardWidth())
        .Children({
            Box("Picture", Colors::Blue1200, CARD_RADIUS)
                .Stretch()
                .Clip(CARD_RADIUS)
                .Children({
                    RawPicture("Cover").Aspect(1, AspectMode::EnvelopeParent).Inactive().Into(cover),
                }),
            Card("Play", Colors::Yellow200, BorderRadius::Round)
                .Size(ByDevice(64, 88))
                .Children({
                    Icon("Icon", Types::Icon::MediaPlaySolid, ByDevice(32, 44)),
                }),
        });
}

Node HoYMClosingMomentPresentation::Cards() {
    // clang-format off
    return Node("Cards").Row({.Spacing = 16}).FitWidth().Children({
        Card("ChoiceCard").Size(WideCardWidth(), CardHeight()).Inactive().Into(&Self::_choiceCard).Children({
            Node("Choices").Stretch().Clip(CARD_RADIUS).Into(&Self::_choiceSelection),
        }),
        ModelSelectionModelMenuButton::Template(Pressable("ModelMenuCard", &Self::ModelSelectionClicked))
            .Into(&Self::_modelSelectionButton).Children({Caption(&Self::_chooseModelText)}),
        StatisticsCard::Template(Pressable("StatisticsCard", &Self::HoYMStatisticsButtonClicked), CardWidth())
            .Into(&Self::_statisticsCard).Children({Caption(&Self::_statisticsText)}),
        Invitation(Pressable("LoginCard", &Self::HoYMLoginButtonClicked), Types::Icon::AddBuilder, &Self::_loginText)
            .Into(&Self::_loginCard).Children({
                // Between the icon and the caption.
                Label("Description", Typography::BodyLG)
                    .Set(&Text::SetBalancesLines, true)
                    .Anchors({0, 0}, {1, 1}, {CardPadding(), CardPadding(), ByDevice(68, 106), ByDevice(54, 72)})
                    .Into(&Self::_loginDescription),
            }),
        VideoCard("VideoCard", &Self::HoYMVideoButtonClicked, &Self::_videoCover).Into(&Self::_videoCard),
        VideoCard("SoahVideoCard", &Self::SoahVideoButtonClicked, &Self::_soahVideoCover).Into(&Self::_soahVideoCard),
        Invitation(Pressable("SurveyCard", &Self::HoYMNPSButtonClicked), Types::Icon::HappyBrick, &Self::_surveyText)
            .Into(&Self::_npsCard),
    });
    // clang-format on
}

Node HoYMClosingMomentPresentation::Template() {
    const ButtonOptions home{.icon = Types::Icon::House, .iconOnLeft = true};
    const ButtonOptions back{.style = Types::ColorStyle::Secondary, .icon = Types::Icon::ArrowLeft, .iconOnLeft = true};
    // clang-format off
    return Node().Screen().Children({
        Node("Animated").Stretch().With<HoYMClosingMomentAnimatorControl>().Into(&Self::_animator).Children({
            Node("Panel").Stretch().Group(0).PassTouches().Children({
                Dimmer(),
                // In the middle of what the screen shows whole, as wide as that at most.
                SafeArea("StripArea").Into(&Self::_safeArea).Children({
                    Node("Strip").Height(CardHeight()).CatchTouches().Set(&ScrollView::Vertical, false).Into(&Self::_strip).Children({
                        Cards().Dock(Align::Left, 0).Into(&ScrollView::Content),
                    }),
                }),
            }),
            SafeArea("Controls").Children({
                Node("BottomRow").At(Align::Bottom, {0, 8}).Row({.Spacing = 16}).Fit().Group(0).Children({
                    ActionButton("ClosingMomentBack", back).Into(&Self::_backButtonBottom),
                    ActionButton("ClosingMomentHome", home).Into(&Self::_homeButton),
                }),
                Node("Back").Stretch().Group(0).Children({
                    RoundButton("ClosingMomentClose", Types::Icon::Close).At(Align::TopRight).Into(&Self::_backButton),
                }),
                ClosingMomentHandle::Template().Into(&Self::MenuHandle),
            }),
        }),
    });
    // clang-format on
}

void HoYMClosingMomentPresentation::OnCreate() {
    MenuHandle->Button->OnClick += Bind(this, &Self::HandleHandlerButtonClicked);
    _backButton->OnClick += Bind(this, [this] { OnBackClicked(PanelState::Top); });
    _backButtonBottom->OnClick += Bind(this, [this] { OnBackClicked(PanelState::Bottom); });
    _homeButton->OnClick += Bind(this, [this] { HoYMHomeButtonClicked(); });
    _strip->OnValueChanged += Bind(this, &Self::AskForFullRate);
}

void HoYMClosingMomentPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (_animator->IsAnimatorPlaying()) AskForFullRate();
    if (std::exchange(_previousChoiceSize, _choiceSelection->Size()) != _choiceSelection->Size()) ScrollSizeChanged();
}

void HoYMClosingMomentPresentation::UpdateLocalizations() {
    const ILocalizationService& texts = Require(GetLocalizationService());
    _homeButton->SetText(texts.GetString("HOYM/Home"));
    _backButtonBottom->SetText(texts.GetString("HOYM/Back"));
    _surveyText->SetText(texts.GetString("HOYM/Survey"));
    _loginText->SetText(texts.GetString("Account/CreateAccount"));
    _loginDescription->SetText(texts.GetString("Statistics/SignInOrCreateAccount"));
    _statisticsText->SetText(texts.GetString("Statistics/StatisticsButtonText"));
    _chooseModelText->SetText(texts.GetString("Quda/SoloBuilder/ModelMenu/ChooseModelButton"));
}

void HoYMClosingMomentPresentation::Play(const std::string& state) {
    _animator->Play("HoYMClosingMoment" + state);
    UpdateScrollRectSize();
}

void HoYMClosingMomentPresentation::Show(PanelState panelState) {
    if (panelState == PanelState::Collapsed) {
        Play("Closed");
        MenuHandle->EnableAndAnimateIn();
    } else {
        const bool top = panelState == PanelState::Top;
        HoYMClosingMomentToggle(true);
        Play(top ? "Phase1" : "Phase2");
        MoveStrip({0, top ? SCROLL_TOP_BOTTOM_POS : 0}, 0, Ease::Linear);
    }
    _backButtonClicked = _handlerButtonClicked = false;
}

void HoYMClosingMomentPresentation::Hide(PanelState panelState) {
    if (panelState == PanelState::Collapsed) {
        Play("Closed");
    } else {
        Play(panelState == PanelState::Top ? "Phase1SlideOut" : "Phase2SlideOut");
        SlideOut(false);
    }
    HoYMClosingMomentToggle(false);
}

void HoYMClosingMomentPresentation::HideCompletely() {
    // The handle leads to the other models too, so where there are some it stays, shown or hidden as the hub says.
    Play(_leadsToOtherModels ? "Closed" : "Hidden");
}

void HoYMClosingMomentPresentation::ShowAnimatedNoVideoClosingMoment() {
    HoYMClosingMomentToggle(true);
    _currentState = PanelState::Top;
    Play("Phase2SlideInNoVideo");
    SlideIn(true);
    _backButtonClicked = _handlerButtonClicked = false;
}

void HoYMClosingMomentPresentation::HandleHandlerButtonClicked() {
    ShowModelSelectionMenuClicked();
    if (std::exchange(_handlerButtonClicked, true)) return;
    _backButtonClicked = false;
    HoYMClosingMomentToggle(true);
    _currentState = PanelState::Bottom;
    Play("Phase2SlideIn");
    SlideIn(false);
}

void HoYMClosingMomentPresentation::OnBackClicked(PanelState state) {
    _currentState = state;
    BackButtonClicked();
}

void HoYMClosingMomentPresentation::AnimateClose() {
    if (std::exchange(_backButtonClicked, true)) return;
    _handlerButtonClicked = false;
    HoYMClosingMomentToggle(false);
    const bool top = _currentState == PanelState::Top;
    Play(top ? "Phase2SlideOut" : "Phase1SlideOut");
    SlideOut(top);
    if (!top) MenuHandle->EnableAndAnimateIn();
}

RectTransform* HoYMClosingMomentPresentation::InitializeHandleButtonOnRightSide() {
    // Hidden or open, the panel hides the handle's place too, and with it what flies into the handle.
    if (!_animator->ShowsHandle()) Play("Closed");
    return MenuHandle->Enable();
}

void HoYMClosingMomentPresentation::SlideIn(bool top) {
    const float height = top ? SCROLL_TOP_BOTTOM_POS : 0;
    RectOf(_strip)->SetAnchoredPosition({GetRectTransform()->Width(), height});
    MoveStrip({0, height}, ANIMATE_IN_DURATION, Ease::OutBack);
}

void HoYMClosingMomentPresentation::SlideOut(bool top) {
    MoveStrip({GetRectTransform()->Width(), top ? 0 : SCROLL_TOP_BOTTOM_POS}, ANIMATE_OUT_DURATION, Ease::Linear);
}

void HoYMClosingMomentPresentation::MoveStrip(Vector2 position, float duration, Ease ease) {
    _slide.Kill();
    _slide = Tweens::AnchoredPosition(RectOf(_strip), position, duration)
                 .SetEase(ease)
                 .OnUpdate(Bind(this, &Self::AskForFullRate));
}

/// As wide as its cards, so that a few stand in the middle; more than fit are made smaller, so that none is cut by the
/// edge of the screen.
void HoYMClosingMomentPresentation::UpdateScrollRectSize() {
    RectTransform* cards = _strip->Content;
    Layout::RebuildImmediate(cards);
    const float width = cards->Width();
    const float scale = width > _safeArea->Width() ? _safeArea->Width() / width : 1;
    cards->SetLocalScale(Vector3(scale, scale, 1));
    // The cards keep their widths; their captions take the height of their texts.
    for (Text* text : {_surveyText, _loginText, _loginDescription, _statisticsText, _chooseModelText})
        text->SetFontSize(CardTextSize(scale));
    Layout::RebuildImmediate(cards);
    RectOf(_strip)->SetWidth(width * scale);
}

void HoYMClosingMomentPresentation::SetCards(const ClosingMomentCards& cards) {
    _npsCard->SetActive(cards.Survey);
    _videoCard->SetActive(cards.Video);
    _statisticsCard->GetSceneObject()->SetActive(cards.Statistics.has_value());
    if (cards.Statistics)
        _statisticsCard->Setup(*cards.Statistics, Bind(this, &Self::AskForFullRate), *GetLocalizationService());
    _soahVideoCard->SetActive(cards.SoahVideo);
    _loginCard->SetActive(cards.Login);
    _choiceCard->SetActive(cards.ChoiceSelection);
    _modelSelectionButton->GetSceneObject()->SetActive(cards.ModelSelection);
    UpdateScrollRectSize();
}

void HoYMClosingMomentPresentation::HideNpsCard() {
    _npsCard->SetActive(false);
    UpdateScrollRectSize();
    MoveStrip({0, _currentState == PanelState::Top ? SCROLL_TOP_BOTTOM_POS : 0}, 0, Ease::Linear);
}

void HoYMClosingMomentPresentation::SetVideoCoverCardImage(Texture* texture) {
    SetCover(*_videoCard, *_videoCover, texture);
}
void HoYMClosingMomentPresentation::SetSoahVideoCoverCardImage(Texture* texture) {
    SetCover(*_soahVideoCard, *_soahVideoCover, texture);
}

void HoYMClosingMomentPresentation::AddModelMenuButton(const ModelSelectionColors& colors,
                                                       const std::vector<ModelSelectionEntryInfo>& entries,
                                                       const std::optional<ModelSelectionEntryInfo>& highlighted) {
    _modelSelectionButton->GetSceneObject()->SetActive(false);
    _modelSelectionButton->Setup(colors, entries, highlighted, this);
    _leadsToOtherModels = true;
}

} // namespace QudaPlatform
