#include "agents/choice-moment/ChoiceMomentPresentation.h"

#include "agents/aid-parts/AidViews.h"
#include "cache/DataDiskCache.h"
#include "engine/async/Wait.h"
#include "engine/device/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/effects/GradientBackground.h"
#include "ui-kit/tokens/Margin.h"
#include "visualizer/navigation/StepNavigationPresentation.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ChoiceMomentPresentation> TEMPLATE{"Presentations/ChoiceMoment"};

constexpr float SLIDE_IN_DURATION = 0.45f;
constexpr float MOVE_TO_FINAL_POSITION_DURATION = 0.4f;
constexpr float ANIMATION_DELAY = 0.3f;
constexpr float BLINKING_ANIMATION_DELAY = 0.9f;
constexpr float CONTENT_MORPH_DELAY = 0.4f;

constexpr float FINAL_CARD_HEIGHT_SCALE = 0.7f;
constexpr float HORIZONTAL_PADDING = 0.85f;
constexpr float MARGINS_RATIO = 0.8f;
/// The highlight goes round a card a little outside it.
constexpr float GAP_ABOVE_STEP_BUTTONS = 24;

constexpr KeyCode NEXT_CARD[] = {KeyCode::RightArrow};
constexpr KeyCode PREVIOUS_CARD[] = {KeyCode::LeftArrow};

} // namespace

void ReleaseChoicePicture(Texture* picture) {
    if (picture && picture != DataDiskCache::ErrorTexture().Get()) picture->Destroy();
}

Ui::Node ChoiceCardItem::Template() {
    using namespace Kit;
    using Self = ChoiceCardItem;
    // clang-format off
    return Node("ChoiceCard").With<Self>().Size(0).At(Align::BottomLeft).Group(0).Into(&Self::Group).Children({
        Node("Container").Into(&Self::Container).Children({
            Card("Choice").Aspect(1).With<Engine::Button>().Into(&Self::Button).Into(&Self::AspectRatioFitter).Children({
                Picture("Outline", Sprites::RoundedOutline(32, 6), Color::Clear).Stretch(-12).Into(&Self::Outline),
                Node("Window").Stretch(6).Clip(18).Children({RawPicture("Picture").Stretch().Into(&Self::Image)}),
            }),
        }),
    });
    // clang-format on
}

Ui::Node ChoiceMomentPresentation::Template() {
    using namespace Kit;
    using Self = ChoiceMomentPresentation;
    // clang-format off
    return Node().Screen().Children({
        Node("Content").Stretch().Clip().CatchTouches().Into(&Self::_content).Children({
            RawPicture("Background").Aspect(1, AspectMode::EnvelopeParent).Into(&Self::_backgroundImage),
            Node("Cards").Stretch().Group().Into(&Self::_cardsContainer),
            Node("Overlay").Stretch().CatchTouches().With<Button>().Into(&Self::_overlayButton),
        }),
    });
    // clang-format on
}

void ChoiceMomentPresentation::OnCreate() {
    _overlayButton->OnClick += Bind(this, [this] { OverlayButtonClicked(); });
    _content->RectChanged += Bind(this, [this] {
        if (GetSceneObject()->ActiveInHierarchy() && !_sequence.IsPlaying()) RecalculateLayout();
    });
}

// The arrows move the highlight from card to card, and Return presses the highlighted card as a touch would. The cards
// stand for the keys, so that nothing hears them while the overlay covers the cards or before the cards can be pressed.
// While the cards slide in the screen stands for them: they are kept, in order, until the cards can be pressed.
void ChoiceMomentPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (!AreChoicesInteractable()) {
        if (_sequence.IsPlaying() && !_choiceCardItems.empty()) KeepKeysWhileSliding();
        return;
    }
    if (!_keptKeys.empty()) PressKeptKeys();
    if (!AreChoicesInteractable() || _highlighted >= _choiceCardItems.size()) return;
    const SceneObject* card = _choiceCardItems[_highlighted]->Button->GetSceneObject();
    Keys::Ask(NEXT_CARD, card, Bind(this, [this] { MoveHighlight(1); }));
    Keys::Ask(PREVIOUS_CARD, card, Bind(this, [this] { MoveHighlight(-1); }));
    Keys::AskForButton(Keys::CONFIRM, card);
}

void ChoiceMomentPresentation::KeepKeysWhileSliding() {
    for (const KeyCode key : {NEXT_CARD[0], PREVIOUS_CARD[0], Keys::CONFIRM[0]})
        Keys::Ask({&key, 1}, _content, Bind(this, [this, key] { _keptKeys.push_back(key); }));
}

void ChoiceMomentPresentation::PressKeptKeys() {
    for (const KeyCode key : std::exchange(_keptKeys, {})) {
        if (key == NEXT_CARD[0]) MoveHighlight(1);
        if (key == PREVIOUS_CARD[0]) MoveHighlight(-1);
        // The press closes the choice: whatever came after it has nothing left to act on.
        if (key == Keys::CONFIRM[0] && _highlighted < _choiceCardItems.size()) {
            PressAsTouch(_choiceCardItems[_highlighted]->Button->GetSceneObject());
            return;
        }
    }
}

void ChoiceMomentPresentation::InternalOnDestroy() {
    // A morph leaves these two under another view.
    if (_content) _content->GetSceneObject()->Destroy();
    if (_cardsContainer) _cardsContainer->GetSceneObject()->Destroy();
}

void ChoiceMomentPresentation::Show(const ChoiceImageSets& choicesWithImages, bool immediate, Action<> onComplete) {
    if (choicesWithImages.empty()) return;
    HideContent();
    _fullRate.emplace(*this, HighRefreshRateType::TwoDimensional);
    GetSceneObject()->SetActive(true);
    _cardsContainer->GetSceneObject()->SetActive(true);
    LeaveRoomForStepButtons();
    for (const auto& [identifier, makePicture] : choicesWithImages)
        AddCard(identifier, makePicture ? makePicture() : nullptr);

    CreateSequence();
    _sequence.OnComplete(std::move(onComplete));
    if (immediate) _sequence.Complete();
}

void ChoiceMomentPresentation::AddCard(const std::string& identifier, Texture2D* picture) {
    auto* card = ChoiceCardItem::Template().Build<ChoiceCardItem>(_cardsContainer);
    _choiceCardItems.push_back(card);
    card->Image->SetTexture(picture);
    card->Button->OnClick += Bind(this, [this, identifier] { ChoiceSelected(identifier); });
    card->Button->Interactable = false;
    card->Button->Colors.Disabled = Color::White;
    if (picture) card->AspectRatioFitter->SetAspectRatio(static_cast<float>(picture->Width()) / picture->Height());
    ExpandImage(*card);
}

// A card slides in as large as the room between the step's buttons lets it be.
void ChoiceMomentPresentation::ExpandImage(const ChoiceCardItem& card) const {
    const float ratio = card.AspectRatioFitter->AspectRatio();
    const float verticalPadding = Kit::ByDevice(0.58f, 0.85f);
    const float room = SlideInRoom();
    const float width = Math::Min(ratio > 1 ? _content->Width() * verticalPadding : room * ratio, room * ratio);
    card.Container->SetSizeDelta({width, width / ratio});
}

// The back button of the step hides the choice: it stood on the first card's corner and on its highlight.
void ChoiceMomentPresentation::LeaveRoomForStepButtons() {
    const float room = _aboveStepButtons ? StepNavigationPresentation::ComputeButtonsTop() + GAP_ABOVE_STEP_BUTTONS : 0;
    _cardsContainer->SetOffsetMin({0, room});
}

// The step's close button stays above the choice, in the top row, as far below the top as the step's buttons stand
// above the bottom: a card that slid in at the content's full height lay under it. The cards in their row are smaller,
// and stand in the middle of their container as they always did.
float ChoiceMomentPresentation::SlideInRoom() const {
    if (!_aboveStepButtons) return _cardsContainer->Height();
    const float topMargin =
        Math::Max(Margin::GetDisplayMargins(Screen::Orientation()).Top, DisplayUtility::GetSafeAreasAsPoints().Top) +
        DisplayUtility::HeldTopOfScreen() / DisplayUtility::GetDisplayScaleFactor();
    const float topRow = StepNavigationPresentation::ComputeButtonsTop() -
                         StepNavigationPresentation::ComputeMarginOffset() + topMargin + GAP_ABOVE_STEP_BUTTONS;
    return Math::Max(0.0f, _cardsContainer->Height() - topRow);
}

// The cards stand in the middle of the room that their container leaves.
void ChoiceMomentPresentation::CreateSequence() {
    const float width = _content->Width();
    const float height = _cardsContainer->Height();
    const float slideInY = SlideInRoom() / 2;
    const float slotWidth = width * MARGINS_RATIO / Count(_choiceCardItems);
    float slotCenter = (width - width * MARGINS_RATIO + slotWidth) / 2;

    _sequence.Kill();
    _sequence = Sequence::Create(this).SetAutoKill(false);
    for (const ChoiceCardItem* card : _choiceCardItems) {
        const Vector2 finalSize{HORIZONTAL_PADDING * slotWidth,
                                width * FINAL_CARD_HEIGHT_SCALE / card->AspectRatioFitter->AspectRatio()};
        _sequence.Append(Tweens::LocalMove(card->Container, {1.5f * width, slideInY, 0}, 0))
            .Append(Tweens::Fade(card->Group, 1, 0))
            .Append(Tweens::LocalMoveX(card->Container, width / 2, SLIDE_IN_DURATION).SetEase(Ease::OutCubic))
            .AppendInterval(ANIMATION_DELAY)
            .Append(Tweens::LocalMoveX(card->Container, slotCenter, MOVE_TO_FINAL_POSITION_DURATION))
            .Join(Tweens::LocalMoveY(card->Container, height / 2, MOVE_TO_FINAL_POSITION_DURATION))
            .Join(Tweens::SizeDelta(card->Container, finalSize, MOVE_TO_FINAL_POSITION_DURATION))
            .AppendInterval(ANIMATION_DELAY);
        slotCenter += slotWidth;
    }
}

void ChoiceMomentPresentation::RecalculateLayout() {
    // Whoever waits for a slide-in that is cut short must still hear of its end.
    if (_sequence.IsPlaying()) _sequence.Complete();
    if (_choiceCardItems.empty()) return;
    LeaveRoomForStepButtons();
    for (const ChoiceCardItem* card : _choiceCardItems) ExpandImage(*card);
    CreateSequence();
    _sequence.Complete();
}

void ChoiceMomentPresentation::Hide(Action<> onComplete) {
    HideImmediate();
    onComplete();
}

void ChoiceMomentPresentation::HideImmediate() {
    _fullRate.reset();
    if (_sequence.IsPlaying()) _sequence.Complete();
    GetSceneObject()->SetActive(false);
    HideContent();
}

void ChoiceMomentPresentation::HideContent() {
    ToggleHighlightAnimation(false);
    MakeChoicesInteractable(false);
    ToggleOverlayButton(false);
    _keptKeys.clear();
    for (const ChoiceCardItem* card : std::exchange(_choiceCardItems, {})) Discard(*card);
    _cardsContainer->GetSceneObject()->SetActive(false);
}

void ChoiceMomentPresentation::AddContentBackground(Texture* texture) {
    if (auto* gradient = _backgroundImage->GetComponent<LinearGradientBackground>()) gradient->DestroyImmediate();
    _backgroundImage->SetMaterial(nullptr);
    ShowFitted(*_backgroundImage, texture);
}

void ChoiceMomentPresentation::CreateGradientBackground(const LinearGradientBackgroundOptions& options) {
    _backgroundImage->SetTexture(nullptr);
    _backgroundImage->RequireComponent<AspectRatioFitter>()->SetAspectRatio(_content->Width() /
                                                                            Math::Max(_content->Height(), 1.0f));
    _backgroundImage->GetSceneObject()->GetOrAddComponent<LinearGradientBackground>()->SetOptions(options);
}

void ChoiceMomentPresentation::MakeChoicesInteractable(bool interactable) {
    for (const ChoiceCardItem* card : _choiceCardItems) {
        card->Button->Interactable = interactable;
        card->Group->SetInteractable(interactable);
        card->Group->SetBlocksRaycasts(interactable);
    }
}

bool ChoiceMomentPresentation::AreChoicesInteractable() const {
    return GetSceneObject()->ActiveInHierarchy() && !_choiceCardItems.empty() &&
           _choiceCardItems.front()->Button->IsInteractable();
}

void ChoiceMomentPresentation::ToggleHighlightAnimation(bool on) {
    _highlightRoutine.Stop();
    _highlighted = 0;
    if (on && _choiceCardItems.size() > 1) _highlightRoutine = StartRoutine(Highlight());
}

Routine ChoiceMomentPresentation::Highlight() {
    size_t previous = _choiceCardItems.size() - 1;
    for (float timer = 0;;) {
        if (timer > BLINKING_ANIMATION_DELAY) {
            previous = std::exchange(_highlighted, (_highlighted + 1) % _choiceCardItems.size());
            timer = std::fmod(timer, BLINKING_ANIMATION_DELAY);
        }
        timer += Time::Delta();
        _choiceCardItems[_highlighted]->Outline->SetColor(Color::White);
        _choiceCardItems[previous]->Outline->SetColor(Color::White.WithAlpha(0));
        co_await NextFrame();
    }
}

// A child who moves the highlight takes it over: it stays where the keys put it, for Return to press.
void ChoiceMomentPresentation::MoveHighlight(int by) {
    const auto count = static_cast<int>(_choiceCardItems.size());
    if (count < 2) return;
    _highlightRoutine.Stop();
    _highlighted = static_cast<std::size_t>((static_cast<int>(_highlighted) + by + count) % count);
    for (std::size_t at = 0; at < _choiceCardItems.size(); ++at)
        _choiceCardItems[at]->Outline->SetColor(Color::White.WithAlpha(at == _highlighted ? 1.0f : 0.0f));
}

void ChoiceMomentPresentation::ToggleOverlayButton(bool isOn) {
    // It lies over the cards, so it must not even take touches while it is off.
    _overlayButton->GetSceneObject()->SetActive(isOn);
}

float ChoiceMomentPresentation::CalculateTargetScale(const RectTransform& animated, const RectTransform& target) {
    return Math::Max(target.Width() / animated.Width(), target.Height() / animated.Height());
}

void ChoiceMomentPresentation::AnimatePositionAndScale(RectTransform* animated, RectTransform* target, float scale,
                                                       float duration, Ease ease, Action<> onComplete) {
    const auto corners = target->WorldCorners();
    const Vector3 center = (corners[0] + corners[2]) / 2;
    // It keeps its size, whatever the container's is.
    const Vector2 size = animated->Size();
    animated->SetPlacement({.SizeDelta = size});
    animated->SetParent(target, true);
    Sequence::Create(this)
        .Append(Tweens::Move(animated, center, duration).SetEase(ease))
        .Join(Tweens::Scale(animated, {scale, scale, 1}, duration).SetEase(ease))
        .OnComplete([animated = Handle<RectTransform>(animated), center, onComplete] {
            if (animated) animated->SetPosition(center);
            onComplete();
        });
}

void ChoiceMomentPresentation::AnimateToContainer(RectTransform* target, float duration, Action<> onComplete) {
    AnimatePositionAndScale(_content, target, CalculateTargetScale(*_content, *target), duration, Ease::InOutQuad,
                            std::move(onComplete));
}

void ChoiceMomentPresentation::AnimateContentToContainer(RectTransform* target, float duration, Action<> onComplete) {
    // Measured at the call: what the target does during the wait does not change the morph.
    const float scale = CalculateTargetScale(*_cardsContainer, *target);
    Tweens::DelayedCall(
        this, CONTENT_MORPH_DELAY, Bind(this, [=, this, container = Handle<RectTransform>(target)] {
            if (!container) return onComplete();
            Tweens::Fade(_cardsContainer->RequireComponent<CanvasGroup>(), 0, 0.8f * duration).SetEase(Ease::InQuad);
            AnimatePositionAndScale(_cardsContainer, container, scale, duration, Ease::InQuad, onComplete);
        }));
}

void ChoiceMomentPresentation::AnimateBackgroundFade(float duration, Action<> onComplete) {
    Tweens::Fade(_backgroundImage, 0, duration).OnComplete(std::move(onComplete));
}

} // namespace QudaPlatform
