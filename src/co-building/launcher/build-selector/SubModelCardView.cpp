/*
 * Builds the cards and runs the carousel that scrolls, snaps and focuses them. AddCard makes a
 * card and pads the row; the first card of an empty carousel also schedules Initialize for its
 * next frame, which scrolls to the row's first card. From then on OnUpdate follows drags and
 * scrolls, moves the focus to the card nearest the middle and snaps to it once the row is at rest.
 * Clicks go through ScrollToCard, which holds a lock while it scrolls. The flags for dragging,
 * snapping and locking decide which of these may move the row.
 */
#include "co-building/launcher/build-selector/SubModelCardView.h"

#include "co-building/launcher/lobby/LobbyPresentation.h"
#include "engine/graphics/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LayoutGroups.h"
#include "ui-kit/Kit.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/ImageEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr float CARD_SPACING = 8;

// Gives -1, 0 or 1; zero itself gives 0, which ScrollTarget relies on for a centred pivot.
float SignOf(float value) { return static_cast<float>((value > 0) - (value < 0)); }

// Used both to build the card and to work out the row's padding; if the two differed, the end
// cards would miss the middle.
Vector2 CardSize() { return DisplayUtility::IsTablet() ? Vector2{300, 380} : Vector2{236, 300}; }

} // namespace

Ui::Node SubModelCard::Template() {
    using namespace Kit;
    using Self = SubModelCard;
    const Vector2 size = CardSize();
    // clang-format off
    return Node("SubModelCard").Size(size.x, size.y).With<Self>().Children({
        Node("Content").Stretch({UNFOCUSED_INSET, UNFOCUSED_INSET, UNFOCUSED_INSET, UNFOCUSED_INSET})
            .Into(&Self::_content).Children({
            Card("Panel", Colors::Layer::Default, BorderRadius::Xl).Stretch().Into(&Self::_stylizedPanel),
            Picture("Cover").Stretch({16, 16, 16, 64}).With<HSBEffect>().PassTouches()
                .Set(&Image::SetPreserveAspect, true).Into(&Self::_image),
            Box("BuildersCount", Color::White, 20).Dock(Align::Bottom, 48, {12, 12, 0, 12}).PassTouches()
                .Into(&Self::_builderCountBackground).Children({
                RecommendedBuildersTag::Template().At(Align::Center).Into(&Self::_recommendedBuildersTag),
            }),
        }),
    });
    // clang-format on
}

// A null texture clears the cover.
void SubModelCard::SetTexture(Texture* texture) {
    if (!_image) return;
    _image->SetSprite(texture ? Make<Sprite>(Ref<Texture>(texture)).Get() : nullptr);
}

void SubModelCard::SetSubModelId(std::string id) {
    _subModelId = std::move(id);
    GetSceneObject()->Name = "SubModelCard_" + _subModelId;
}

// Stores the state before it looks for the image, so IsSelectable is right even without a cover. A
// disabled card gets the disabled tint and a blend of 0.8; an enabled one is drawn white with no
// blend.
void SubModelCard::SetEnabled(bool enabled) {
    _selectable = enabled;
    if (!_image) return;
    _image->SetColor(enabled ? Color::White : _disabledColorHue);
    if (auto* effect = _image->GetSceneObject()->GetComponent<HSBEffect>()) {
        effect->SetHSB(1, 1, 1);
        effect->SetColorizeAmount(enabled ? 1.0f : 0.0f);
        effect->SetBlendAmount(enabled ? 0.0f : 0.8f);
    }
}

void SubModelCard::SetRecommendedBuilders(int recommended, const std::string& buildersText) {
    if (!_recommendedBuildersTag) return;
    _recommendedBuildersTag->SetBuildersCount(1, recommended);
    _recommendedBuildersTag->SetLocalizedText(buildersText);
}

void SubModelCard::SetRecommendedBuildersState(bool shown) {
    if (_builderCountBackground) _builderCountBackground->GetSceneObject()->SetActive(shown);
}

void SubModelCard::SetColor(Color panelColor, Color disabledHue, Color textColor) {
    _disabledColorHue = disabledHue;
    if (_stylizedPanel) _stylizedPanel->SetPrimaryColor(panelColor);
    if (_builderCountBackground) _builderCountBackground->SetColor(panelColor.WithAlpha(0.75f));
    if (_recommendedBuildersTag) _recommendedBuildersTag->SetTextColor(textColor);
    // Applies the current state again, so that a disabled cover takes the new hue.
    SetEnabled(_selectable);
}

// The inset falls from 24 at 0 percent to 4 at 50 and to -16 at 100, where the content reaches 16
// units past its frame on each side. Higher values count as 100, and a card that cannot be chosen
// stays at 24.
void SubModelCard::SetScalePercentage(float percentage) {
    const float share = percentage / 100;
    const float inset =
        !_selectable || share < 0 ? UNFOCUSED_INSET : UNFOCUSED_INSET - FOCUS_GROWTH * std::min(share, 1.0f);
    if (!_content) return;
    _content->SetOffsetMin({inset, inset});
    _content->SetOffsetMax({-inset, -inset});
}

void SubModelCard::FitRecommendedBuilders() {
    if (!_recommendedBuildersTag || !_builderCountBackground) return;
    // The tag keeps the width of its texts, and a card out of focus draws its content in: the tag shrinks with it
    // rather than stand out of the card. Both widths are known only once the row has been laid out.
    const float room = _builderCountBackground->GetRectTransform()->Size().x - 2 * TAG_MARGIN;
    const float width = _recommendedBuildersTag->GetRectTransform()->Size().x;
    // A tag 185 wide with room for 148 is scaled to 0.8. One that fits, or a box not yet wide
    // enough to have room, gives 1.
    const float scale = width > room && room > 0 ? room / width : 1;
    Transform* tag = _recommendedBuildersTag->GetTransform();
    // Runs each frame, so the transform is written only when the scale changes.
    if (tag->LocalScale().x != scale) tag->SetLocalScale({scale, scale, 1});
}

void SubModelCard::OnPointerClick(PointerEventData&) {
    if (OnClick) OnClick();
}

void SubModelCard::OnUpdate() {
    // Empties the slot before the call, so an action that schedules another does not have it
    // wiped.
    if (_cachedAction) std::exchange(_cachedAction, nullptr)();
    FitRecommendedBuilders();
}

Ui::Node SubModelCardView::Template(std::string name) {
    using namespace Kit;
    // The cards' row keeps its middle on the scroll view's, so that a card's target is its distance from the start.
    return Node(std::move(name))
        .CatchTouches()
        .Set(&ScrollView::Vertical, false)
        .Set(&ScrollView::Movement, ScrollMovement::Elastic)
        .With<SubModelCardView>()
        .Children({
            Node("Cards").At(Align::Center).Row({.Spacing = CARD_SPACING}).Fit().Into(&ScrollView::Content),
        });
}

void SubModelCardView::OnCreate() {
    _scrollView = GetSceneObject()->GetComponent<ScrollView>();
    _viewPort = GetRectTransform();
    if (_scrollView) _content = _scrollView->Content;
    if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(1);
}

void SubModelCardView::AddCard(Texture* subModelImage, std::string subModelId, bool subModelIsEnabled,
                               int recommendedBuilders, const std::string& builderText) {
    if (!_content) return;
    auto* card = _cardTemplate.Instantiate<SubModelCard>(_content);
    // The handle is checked on the click, as ClearCards may have destroyed the card by then.
    card->OnClick = Bind(this, [this, handle = Handle<SubModelCard>(card)] {
        if (handle) ScrollToCard(handle);
    });
    card->SetTexture(subModelImage);
    card->SetSubModelId(std::move(subModelId));
    // Has to precede SetScalePercentage, which reads whether the card is selectable.
    card->SetEnabled(subModelIsEnabled);
    card->SetColor(_cardBackgroundColor, _cardBackgroundColorDisabled, _textColor);
    card->SetRecommendedBuildersState(subModelIsEnabled);
    card->SetRecommendedBuilders(recommendedBuilders, builderText);
    card->SetScalePercentage(0);
    // The carousel can find its middle only once the row has been laid out.
    if (_cards.empty()) card->CallActionOnce(Bind(this, &SubModelCardView::Initialize));
    _cards.emplace_back(card);
    PadContent();
}

void SubModelCardView::ClearCards() {
    for (const Handle<SubModelCard>& card : _cards)
        if (card) card->GetSceneObject()->Destroy();
    _cards.clear();
    // Without a focused card, ScrollToCard accepts the next first card, and the emptied list makes
    // AddCard schedule Initialize again.
    _focusedCard = nullptr;
}

void SubModelCardView::SetLocked(bool locked) {
    // Takes the lock over from a running scroll, whose end would otherwise lift a lock set from
    // outside.
    _isLockedForScroll = false;
    Lock(locked);
}

void SubModelCardView::Lock(bool locked) {
    _isLocked = locked;
    if (_scrollView) _scrollView->SetEnabled(!locked);
}

void SubModelCardView::SetCardColor(Color cardBackground, Color cardBackgroundDisabled, Color text) {
    _cardBackgroundColor = cardBackground;
    _cardBackgroundColorDisabled = cardBackgroundDisabled;
    _textColor = text;
}

// Does nothing during a drag or for the card already in focus. The focus is set at once, while the
// row still moves.
void SubModelCardView::ScrollToCard(SubModelCard* focusCard) {
    if (!focusCard || _isDragging || focusCard == _focusedCard.Get()) return;
    // A lock from outside, such as the chooser's after a confirm, outlasts the scroll.
    if (!_isLocked) {
        Lock(true);
        _isLockedForScroll = true;
    }
    _isSnapping = true;
    StopScrollTweens();
    TweenTo(ScrollTarget(*focusCard)).OnComplete(Bind(this, [this] {
        _isSnapping = false;
        _isInitialized = true;
        // Lifts only the lock this scroll took, and clears the flag so that it is lifted once.
        if (std::exchange(_isLockedForScroll, false)) Lock(false);
    }));
    FocusedCardChanged(focusCard);
    _focusedCard = focusCard;
}

// Sets the position without a tween and leaves the lock alone. The event is raised even when the
// card already has the focus.
void SubModelCardView::FocusCard(const std::string& subModelId) {
    const auto found = std::ranges::find_if(
        _cards, [&](const Handle<SubModelCard>& card) { return card && card->SubModelId() == subModelId; });
    if (found == _cards.end()) return;
    SubModelCard* card = *found;
    _isSnapping = true;
    StopScrollTweens();
    if (_scrollView) _scrollView->SetHorizontalNormalizedPosition(ScrollTarget(*card));
    _isSnapping = false;
    FocusedCardChanged(card);
    _focusedCard = card;
}

void SubModelCardView::Initialize() {
    if (!_content || _content->ChildCount() == 0) return;
    // ScrollTarget reads the card's position and the row's width, which are right only after the
    // layout has run.
    Layout::RebuildImmediate(_content);
    auto* first = _content->GetChild(0)->GetSceneObject()->GetComponent<SubModelCard>();
    ScrollToCard(first);
}

// With centred pivots, a viewport of 400 and three cards of 236, the padding is 82 and the row 888
// wide. The card centres lie at 200, 444 and 688, which gives 0, 0.5 and 1.
float SubModelCardView::ScrollTarget(const SubModelCard& card) const {
    if (!_content || !_viewPort) return 0;
    const RectTransform* rect = card.GetRectTransform();
    const float contentWidth = _content->Width();
    const float viewportWidth = _viewPort->Width();
    // A single card of 236 padded by 82 on both sides is just as wide as a viewport of 400: there
    // is nothing to scroll, and the division below would be by zero.
    if (contentWidth - viewportWidth <= 0) return 0;
    const Vector2 contentPivot = _content->Pivot();
    // Where the card's pivot lies, from the left edge of the row.
    const float cardX = _content->InverseTransformPoint(rect->Position()).x + contentWidth * contentPivot.x;
    // A row pivot of 0.5 makes the sign 0, so the card's own pivot adds nothing.
    const float reference = cardX + rect->Width() * rect->Pivot().x * SignOf(contentPivot.x - 0.5f);
    return (_offset + reference - viewportWidth * contentPivot.x) / (contentWidth - viewportWidth);
}

void SubModelCardView::OnBeginDrag(PointerEventData&) {
    _isDragging = true;
    // Ends a running scroll, which would otherwise pull the row against the pointer.
    StopScrollTweens();
}

void SubModelCardView::OnEndDrag(PointerEventData&) { _isDragging = false; }

// Measures from the viewport's own origin and gives null without cards. Of two equally near cards
// the earlier wins. The viewport must exist, which OnUpdate checks first.
SubModelCard* SubModelCardView::ClosestCard() const {
    SubModelCard* closest = nullptr;
    float smallest = std::numeric_limits<float>::infinity();
    for (const Handle<SubModelCard>& card : _cards) {
        if (!card) continue;
        const float distance = std::abs(_viewPort->InverseTransformPoint(card->GetTransform()->Position()).x);
        if (distance < smallest) {
            smallest = distance;
            closest = card;
        }
    }
    return closest;
}

void SubModelCardView::OnUpdate() {
    if (!_scrollView || !_viewPort) return;
    // A viewport that changed its width, as when the launcher lays out a new screen, needs new room at the ends; the
    // card in focus stays in the middle.
    if (_viewPort->Width() != _paddedWidth && PadContent() && _focusedCard && !_isDragging) {
        Layout::RebuildImmediate(_content);
        StopScrollTweens();
        _scrollView->SetHorizontalNormalizedPosition(ScrollTarget(*_focusedCard));
    }
    // Focus follows the nearest card during scrolls too, so listeners may hear of cards that are
    // merely passed.
    if (_isDragging || _isSnapping) {
        if (SubModelCard* closest = ClosestCard()) {
            if (closest != _focusedCard.Get()) {
                FocusedCardChanged(closest);
                // A card that has passed the middle goes back into its frame, or it would stay half grown.
                if (_focusedCard) _focusedCard->SetScalePercentage(0);
                _focusedCard = closest;
            }
            const float distance = _viewPort->InverseTransformPoint(closest->GetTransform()->Position()).x;
            // In a viewport of 400, a card 100 off the middle has a share of 0.25 and grows to 75
            // percent. The lower bound of 1 avoids dividing by a width of zero.
            const float share = std::abs(distance) / std::max(_viewPort->Width(), 1.0f);
            closest->SetScalePercentage(share < 0 ? 100 : 100 * (1 - std::min(share, 1.0f)));
        }
    }
    const float velocity = _scrollView->Velocity.x;
    if (_isSnapping && std::abs(velocity) > _snapSpeedThreshold) return StopScrollTweens();
    // The lock held by ScrollToCard matters here: without it, this snap could replace the scroll
    // to the clicked card with one to the nearest.
    if (velocity != 0 || _isDragging || _isLocked) return;
    SubModelCard* closest = ClosestCard();
    if (!closest) return;
    _isSnapping = true;
    StopScrollTweens();
    TweenTo(ScrollTarget(*closest)).OnComplete(Bind(this, [this] { _isSnapping = false; }));
}

void SubModelCardView::OnDisable() {
    StopScrollTweens();
    // A drag cut short here would otherwise keep blocking both ScrollToCard and the snap.
    _isDragging = false;
}

void SubModelCardView::OnDestroy() { StopScrollTweens(); }

void SubModelCardView::StopScrollTweens() {
    if (_scrollView) Tweens::Kill(_scrollView.Get());
}

Tween SubModelCardView::TweenTo(float target) {
    return Tweens::HorizontalNormalizedPosition(_scrollView, target, SNAP_DURATION);
}

// Half the space left beside one card goes on each end: 82 for a viewport of 400 and a card of
// 236, and 0 where the viewport is narrower than the card.
bool SubModelCardView::PadContent() {
    if (!_content || !_viewPort) return false;
    auto* row = _content->GetSceneObject()->GetComponent<LinearLayoutGroup>();
    if (!row) return false;
    // Recorded even when the padding turns out unchanged, so OnUpdate does not try again at the
    // same width.
    _paddedWidth = _viewPort->Width();
    LinearLayout settings = row->Settings();
    const float side = std::max(0.0f, (_paddedWidth - CardSize().x) / 2);
    if (settings.Padding.Left == side && settings.Padding.Right == side) return false;
    settings.Padding.Left = settings.Padding.Right = side;
    row->SetSettings(settings);
    return true;
}

} // namespace QudaPlatform::CoBuilding
