#include "co-building/photo/model-menu/ModelMenuPresentation.h"

#include "co-building/photo/PhotoMomentPresentation.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "engine/async/Wait.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Kit;

const Ui::ViewTemplate<ModelMenuPresentation> TEMPLATE{"Presentations/CoBuilding/ModelMenu"};

constexpr float DARKENER_ALPHA = 0.6f;
/// The film's title, on its band, above the foot of its card.
constexpr Color TITLE_BACKING = Colors::TransparentBlack1400;
constexpr Vector2 TITLE_PADDING{12, 4};
constexpr float TITLE_MARGIN = 12;
constexpr float CARD_HEIGHT = 300;
/// Around the cards, inside the margin that the screen keeps.
constexpr float CARDS_PADDING = 32;
/// The celebration under the menu keeps its buttons in the screen's corners, which the backdrop dims, and the menu's
/// close button stands in the upper right one: the rows that they take at the top and the bottom of the screen, with a
/// gap, which the cards keep clear of.
float CornerButtonsRow() { return ByDevice(104, 136); }

float RoundingXl() { return Morvik::Border::Radius::Xl; }

void SetActive(const auto& handle, bool active) {
    if (handle) handle->GetSceneObject()->SetActive(active);
}

Node NpsCardTemplate() {
    // clang-format off
    return Card("NpsCard", Colors::White, BorderRadius::Lg).Size(ByDevice(264, 320), CARD_HEIGHT)
        .Column({.Spacing = 16, .Padding = 24}).Children({
        Icon("Smile", Types::Icon::ModalMenuHappy, 96, Colors::Purple1000),
        // A question of a few words reads as unfinished with its last one alone on a line.
        Label("Title", Typography::HeadingSM, Colors::Text::Default).Height(72).ShrinkToFit()
            .Set(&Text::SetBalancesLines, true),
        ActionButton("SurveyButton", {.text = "Tell us"}),
    });
    // clang-format on
}

} // namespace

// -- The video card ------------------------------------------------------------------------------------------------

Ui::Node ModelMenuVideoCard::Template() {
    using Self = ModelMenuVideoCard;
    // clang-format off
    return Node("VideoCard").Size(ByDevice(435, 512) * 0.6f, CARD_HEIGHT).With<Self, LayoutElement>().Group()
        .Into(&Self::_cardRect).Into(&Self::_alphaGroup).Into(&Self::_layoutElement).Children({
        Picture("Cover").Stretch().CatchTouches().With<FigmaRoundedCorners>().Into(&Self::_coverImage)
            .Into(&Self::_cornerRounder)
            .With([](Image& cover) { cover.SetPreserveAspect(false); cover.SetColor(Colors::Purple1200); }),
        Panel("Overlay", Color{0, 0, 0, 0.25f}, BorderRadius::Xl).Stretch().PassTouches().Into(&Self::_overlayPanel),
        RoundButton("Play", Types::Icon::MediaPlaySolid, Types::ColorStyle::Primary, Types::Size::Large)
            .Into(&Self::_playButton),
        Panel("TitleBacking", TITLE_BACKING, BorderRadius::Md).At(Align::Bottom, {0, TITLE_MARGIN}).PassTouches()
            .Into(&Self::_titleBacking),
        Label("Title", Typography::HeadingSM, Colors::White, Align::Bottom)
            .Dock(Align::Bottom, 56, {16, 16, 0, TITLE_MARGIN + TITLE_PADDING.y}).ShrinkToFit().Into(&Self::_title),
    });
    // clang-format on
}

void ModelMenuVideoCard::OnCreate() {
    if (_layoutElement) _layoutElement->SetPreferredWidth(DisplayUtility::IsTablet() ? 512 : 435);
    if (_playButton) _playButton->OnClick += Bind(this, [this] { Clicked(); });
    _originalCardSize = GetRectTransform()->Size();
    // White words over a light cover cannot be read, as over a film.
    if (_title && _titleBacking) _titleFit.Follow(*this, *_title, *_titleBacking, TITLE_PADDING);
}

void ModelMenuVideoCard::KeepLaidOutSize() {
    if (_layoutElement && _layoutElement->IgnoreLayout()) return;
    _originalCardSize = GetRectTransform()->Size();
}

void ModelMenuVideoCard::SetCover(Texture2D* texture) {
    if (!texture || !_coverImage) return;
    _coverImage->SetSprite(Make<Sprite>(Ref<Texture>(texture)));
    _coverImage->SetColor(Color::White);
}

Vector2 ModelMenuVideoCard::FullScreenSize() {
    const float f = DisplayUtility::GetDisplayScaleFactor();
    return {Screen::Width() / f, Screen::Height() / f};
}

void ModelMenuVideoCard::SetRounding(float rounding) {
    if (_cornerRounder) _cornerRounder->SetRounding(rounding);
    if (_overlayPanel) _overlayPanel->SetRounding(rounding);
}

Sequence ModelMenuVideoCard::CardToFullScreen() {
    RectTransform* rect = GetRectTransform();
    const Vector2 from = _originalCardSize;
    return Sequence::Create(this)
        .OnStart(Bind(this,
                      [this, from] {
                          if (_layoutElement) _layoutElement->SetIgnoreLayout(true);
                          if (_alphaGroup) _alphaGroup->SetAlpha(1);
                          GetRectTransform()->SetSizeDelta(from);
                          if (_playButton) _playButton->GetSceneObject()->SetActive(true);
                      }))
        .Append(Tweens::SizeDelta(rect, FullScreenSize(), 0.5f).SetEase(Ease::OutBack))
        .Join(Tweens::Value(this, RoundingXl(), 0.0f, 0.5f, [this](float rounding) {
                  SetRounding(rounding);
              }).SetEase(Ease::OutBack));
}

Sequence ModelMenuVideoCard::FullScreenToCard() {
    RectTransform* rect = GetRectTransform();
    return Sequence::Create(this)
        .OnStart(Bind(this,
                      [this] {
                          if (_layoutElement) _layoutElement->SetIgnoreLayout(true);
                          if (_alphaGroup) _alphaGroup->SetAlpha(1);
                          GetRectTransform()->SetSizeDelta(FullScreenSize());
                          if (_playButton) _playButton->GetSceneObject()->SetActive(false);
                      }))
        .Append(Tweens::SizeDelta(rect, _originalCardSize, 1).SetEase(Ease::OutBack))
        .Join(Tweens::Value(this, 0.0f, RoundingXl(), 1, [this](float rounding) { SetRounding(rounding); })
                  .SetEase(Ease::OutBack))
        .OnComplete(Bind(this,
                         [this] {
                             if (_layoutElement) _layoutElement->SetIgnoreLayout(false);
                             if (_playButton) _playButton->GetSceneObject()->SetActive(true);
                         }))
        .SetEase(Ease::InOutBack);
}

// -- The menu ------------------------------------------------------------------------------------------------------

Ui::Node ModelMenuPresentation::Template() {
    using Self = ModelMenuPresentation;
    // clang-format off
    return Node().Screen()
        .Do([](SceneObject& root) {
            auto& menu = *root.GetComponent<Self>();
            menu._modelMenuVideoCardTemplate = ModelMenuVideoCard::Template().ToTemplate();
            menu._npsCardTemplate = NpsCardTemplate().ToTemplate();
            menu._photoMomentCardTemplate = PhotoMomentCard::Template().ToTemplate();
        })
        .Children({
            Box("Darkener", Color::Black).Stretch().Tint({0, 0, 0, 0}).Into(&Self::_darkener),
            // As wide as the screen, so that the cards stand in its middle and the panel slides in from beyond it.
            Node("Content").Anchors({0, 0.5f}, {1, 0.5f}).Height(CARD_HEIGHT + 48).Into(&Self::_content).Children({
                Node("Cards").Row({.Spacing = 24}).Fit().Into(&Self::_cardContainer),
            }),
            Node("CloseArea").Stretch({0, 24, 16, 0}).Children({
                RoundButton("Close", Types::Icon::Close).Anchors({1, 1}, {1, 1}).Pivot({1, 0.5f}).Offset({0, 100})
                    .Into(&Self::_closeButton),
            }),
        });
    // clang-format on
}

void ModelMenuPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (_closeButton) ClickOnBackKey(_closeButton->GetSceneObject());
}

void ModelMenuPresentation::Init() {
    if (_hasVideoCard && !_videoCard && _cardContainer) {
        _videoCard = _modelMenuVideoCardTemplate.Instantiate<ModelMenuVideoCard>(_cardContainer);
        _videoCard->GetTransform()->SetAsFirstSibling();
        _videoCard->Clicked += Bind(this, &ModelMenuPresentation::OnVideoCardTapped);
        UpdateLocalizations();
    }
    if (_closeButton) {
        _closeButton->OnClick.Clear();
        _closeButton->OnClick += Bind(this, [this] { CloseButtonClicked(); });
    }
    if (!_npsCard && _cardContainer) {
        _npsCard = _npsCardTemplate.Instantiate(_cardContainer);
        if (auto* button = _npsCard->GetComponentInChildren<ConfigurableButton>(true))
            button->OnClick += Bind(this, [this] { NpsCardClicked(); });
        _npsCard->SetActive(false);
        UpdateLocalizations();
    }
    // The photo card may come before the view first runs; it stays the last of the cards.
    if (_photoMomentCard) _photoMomentCard->GetTransform()->SetAsLastSibling();
}

void ModelMenuPresentation::UpdateLocalizations() {
    const ILocalizationService* localization = GetLocalizationService();
    if (_videoCard && localization)
        if (auto* title = _videoCard->GetTransform()->Find("Title"))
            title->GetSceneObject()->GetComponent<Text>()->SetText(
                LocalizationServiceExtensions::GetStringWithFallback(localization, "ModelMenu/VideoTitle", ""));
    if (!_npsCard || !localization) return;
    if (auto* title = _npsCard->GetTransform()->Find("Title"))
        title->GetSceneObject()->GetComponent<Text>()->SetText(
            LocalizationServiceExtensions::GetStringWithFallback(localization, "ModelMenu/SurveyTitle", ""));
    if (auto* button = _npsCard->GetComponentInChildren<ConfigurableButton>(true))
        button->SetText(
            LocalizationServiceExtensions::GetStringWithFallback(localization, "ModelMenu/SurveyButton", "Tell us"));
}

void ModelMenuPresentation::SetPhotoMomentData(const std::shared_ptr<PhotoMomentCardData>& data) {
    _photoMomentCardData = data;
    Init();
    if (_photoMomentCard || !_cardContainer) return;
    _photoMomentCard = _photoMomentCardTemplate.Instantiate<PhotoMomentCard>(_cardContainer);
    if (_photoMomentCard->ActionButton)
        _photoMomentCard->ActionButton->OnClick += Bind(this, [this] { PhotoMomentCardClicked(); });
    if (data) _photoMomentCard->SetData(data.get());
    _photoMomentCard->GetTransform()->SetAsLastSibling();
    _photoMomentCard->GetSceneObject()->SetActive(false);
}

void ModelMenuPresentation::SetCardsActive(bool nps, bool photo) {
    if (_npsCard) _npsCard->SetActive(nps);
    if (_photoMomentCard) _photoMomentCard->GetSceneObject()->SetActive(photo);
}

void ModelMenuPresentation::Show(Action<> onComplete) {
    Init();
    SetCardsActive(_shouldShowNpsCard, true);
    if (_videoCard) _videoCard->GetSceneObject()->SetActive(_hasVideoCard);
    _showSequence.Kill();
    _hideSequence.Kill();
    GetSceneObject()->SetActive(true);
    FitContent();
    RectTransform* close = _closeButton ? _closeButton->GetRectTransform() : nullptr;
    // A button that has never been active, as under the hub's hidden celebration, has no height yet.
    if (close) {
        SetActive(_closeButton, true);
        Layout::RebuildImmediate(close);
    }
    const float width = _content->Width();
    if (_hasVideoCard && _videoCard) _videoCard->SetCover(_videoThumbnail);
    _showSequence = Sequence::Create(this)
                        .OnStart(Bind(this, [this] { SetActive(_closeButton, true); }))
                        .Append(Tweens::Fade(_darkener.Get(), 0, 0))
                        .Append(Tweens::AnchoredPositionX(_content, width, 0.5f))
                        .AppendCallback(Bind(this, [this] { GetSceneObject()->SetActive(true); }))
                        .Append(Tweens::AnchoredPositionX(_content, 0, 0.5f).SetEase(Ease::OutBack));
    if (close)
        _showSequence.Join(Tweens::AnchoredPositionY(close, -0.5f * close->Height(), 0.5f).SetEase(Ease::OutBack));
    _showSequence.Join(Tweens::Fade(_darkener.Get(), DARKENER_ALPHA, 0.5f))
        .AppendCallback(Bind(this, [this] { SetActive(_closeButton, true); }))
        .OnComplete(std::move(onComplete));
}

// A hide still sliding when the menu is shown again, as the one at its making when a party opens on its finished
// model, would switch the menu off under the film that it plays.
void ModelMenuPresentation::ShowImmediate() {
    _hideSequence.Kill();
    GetSceneObject()->SetActive(true);
}

void ModelMenuPresentation::HideImmediate() {
    _showSequence.Kill();
    _hideSequence.Kill();
    GetSceneObject()->SetActive(false);
}

void ModelMenuPresentation::Hide(Action<> onComplete) {
    _showSequence.Kill();
    _hideSequence.Kill();
    RectTransform* close = _closeButton ? _closeButton->GetRectTransform() : nullptr;
    _hideSequence = Sequence::Create(this).Append(
        Tweens::AnchoredPositionX(_content, _content->Width(), 0.5f).SetEase(Ease::InBack));
    if (close) _hideSequence.Join(Tweens::AnchoredPositionY(close, 100, 0.5f).SetEase(Ease::OutQuart));
    _hideSequence.Join(Tweens::Fade(_darkener.Get(), 0, 0.5f))
        .AppendCallback(Bind(this, [this] { SetActive(_closeButton, false); }))
        .OnComplete(Bind(this, [this, onComplete = std::move(onComplete)] {
            GetSceneObject()->SetActive(false);
            onComplete();
        }));
}

// The three cards side by side are wider than a phone, and on a phone held sideways higher than the band between the
// rows of corner buttons; there they are made smaller.
void ModelMenuPresentation::FitContent() {
    Layout::RebuildImmediate(_cardContainer);
    const Vector2 screen = GetRectTransform()->Size();
    const float wide = (screen.x - 2 * 48) / (_cardContainer->Width() + 2 * CARDS_PADDING);
    const float high =
        _cardContainer->Height() > 0 ? (screen.y - 2 * CornerButtonsRow()) / _cardContainer->Height() : 1;
    const float scale = std::min({1.0f, wide, high});
    _cardContainer->SetLocalScale({scale, scale, 1});
}

// A card that leaves with the menu is not heard: a film begun under the leaving menu would stop its hide, and what was
// to follow it, as the group photo that the photo card asked for.
void ModelMenuPresentation::OnVideoCardTapped() {
    if (_hideSequence.IsActive()) return;
    SetCardsActive(false, false);
    StartRoutine(PlayCardToFullScreen());
}

Routine ModelMenuPresentation::PlayCardToFullScreen() {
    co_await NextFrame();
    _videoCardSequence.Kill();
    _videoCardSequence = _videoCard->CardToFullScreen().OnComplete(Bind(this, [this] { VideoCardClicked(); }));
}

void ModelMenuPresentation::ShowCardShrinkAnimation(Action<> onComplete) {
    Init();
    Show({});
    _showSequence.Complete();
    SetCardsActive(false, false);
    _videoCardSequence.Kill();
    _videoCardSequence = Sequence::Create(this).Append(Tweens::Fade(_darkener.Get(), DARKENER_ALPHA, 0));
    if (_videoCard) _videoCardSequence.Append(_videoCard->FullScreenToCard());
    _videoCardSequence.OnComplete(Bind(this, [this, onComplete = std::move(onComplete)] {
        SetCardsActive(_shouldShowNpsCard, true);
        onComplete();
    }));
}

} // namespace QudaPlatform::CoBuilding
