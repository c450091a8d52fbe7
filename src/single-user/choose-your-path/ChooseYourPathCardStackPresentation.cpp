#include "single-user/choose-your-path/ChooseYourPathCardStackPresentation.h"

#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Masks.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Widgets.h"
#include "rendering/cameras/StepCamera.h"
#include "single-user/cards/BaseCardPresentation.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<ChooseYourPathCardStackPresentation> TEMPLATE{"Presentations/ChooseYourPathCardStack"};

constexpr float SLIDE_IN_ITEMS_DELAY = 0.15f;
constexpr float SLIDE_IN_CARD_DURATION = 0.5f;
constexpr float SLIDE_IN_RUN_UP = 250;
constexpr float FOCUS_DURATION = 1;

} // namespace

Ui::Node ChooseYourPathCardStackPresentation::Template() {
    using namespace Kit;
    using Self = ChooseYourPathCardStackPresentation;
    // Scaled down to the units of the cards, and as much larger, so that it still covers its parent.
    const Vector2 reach = Vector2::Half / CardMetrics::Scale();
    const LinearLayout row{.Spacing = CardMetrics::SPACING, .ControlWidth = false, .ControlHeight = false};
    // clang-format off
    return Node().Screen().Anchors(Vector2::Half - reach, Vector2::Half + reach).Scale(CardMetrics::Scale()).Children({
        ScrollArea("TouchArea", Axis::Horizontal,
                   Node("Cards").Row(row).FitWidth().With<LayoutElement>().Into(&Self::_horizontalLayoutGroup)
                       .Into(&Self::_rowSize))
            // The cards run on through the screen's margins.
            .Stretch().With([](RectMask& mask) { mask.SetEnabled(false); }).Into(&Self::_scroll),
    });
    // clang-format on
}

void ChooseYourPathCardStackPresentation::OnCreate() {
    SceneObject* camera = StepCamera::Create();
    camera->Name = "CoverCamera";
    camera->SetActive(false);
    _camera = camera->RequireComponent<Camera>();
    _scroll->OnValueChanged += Bind(this, &ChooseYourPathCardStackPresentation::AskForFullRate);
    // Its rectangle spans its holder's: a notice that takes or gives back the top of the screen, a turn and a new
    // resolution all reach it through the holder, in the frame in which they change it, and nothing else does.
    GetRectTransform()->RectChanged += Bind(this, &ChooseYourPathCardStackPresentation::FollowHolder);
    FollowHolder();
}

void ChooseYourPathCardStackPresentation::FollowHolder() {
    FitToHolder();
    FitRowToScreen();
}

void ChooseYourPathCardStackPresentation::InternalOnDestroy() {
    if (_camera) _camera->GetSceneObject()->Destroy();
}

void ChooseYourPathCardStackPresentation::OnUpdate() {
    Presentation::OnUpdate();
    if (std::exchange(_isContentStale, false)) Layout::RebuildImmediate(GetContentHolder());
}

void ChooseYourPathCardStackPresentation::FitToHolder() {
    const RectTransform* holder = GetRectTransform()->ParentRect();
    if (!holder || holder->Height() <= 0) return;
    // A notice that holds the top of the screen leaves less room than a card is tall on a phone: the cards then shrink
    // to the room there is, rather than run under the buttons above and off the bottom, and grow back as it goes.
    const float scale = Math::Min(CardMetrics::Scale(), holder->Height() / CardMetrics::HEIGHT);
    if (Math::Approximately(scale, GetTransform()->LocalScale().x)) return;
    // Scaled first: the new anchors change its rectangle, which brings it back here.
    GetTransform()->SetLocalScale({scale, scale, 1});
    const Vector2 reach = Vector2::Half / scale;
    GetRectTransform()->SetAnchors(Vector2::Half - reach, Vector2::Half + reach);
}

void ChooseYourPathCardStackPresentation::FitRowToScreen() { _rowSize->SetMinWidth(GetRectTransform()->Width()); }

void ChooseYourPathCardStackPresentation::SetContentX(float x) {
    GetContentHolder()->SetAnchoredPosition({x, GetContentHolder()->AnchoredPosition().y});
}

void ChooseYourPathCardStackPresentation::ResetScrollPosition() {
    _scroll->StopMovement();
    SetContentX(0);
}

bool ChooseYourPathCardStackPresentation::IsInView(float x) const {
    const Rect& view = GetRectTransform()->GetRect();
    return x >= view.Min().x && x <= view.Max().x;
}

bool ChooseYourPathCardStackPresentation::CardIsFullyVisible(const RectTransform* card, bool forceCanvasUpdate) const {
    if (forceCanvasUpdate) Canvas::ForceUpdateCanvases();
    const Rect bounds = card->BoundsIn(*GetTransform());
    return IsInView(bounds.Min().x + 1) && IsInView(bounds.Max().x - 1);
}

float ChooseYourPathCardStackPresentation::GetTargetPosition(const RectTransform& card) const {
    const float farthest = GetContentHolder()->Width() - _scroll->GetRectTransform()->Width();
    return -Math::Max(0.0f, Math::Min(card.BoundsIn(*GetContentHolder()).Min().x, farthest));
}

Tween ChooseYourPathCardStackPresentation::GoToCard(RectTransform* card, Action<> onComplete) {
    Canvas::ForceUpdateCanvases();
    _scroll->StopMovement();
    _scroll->SetEnabled(false);
    // Aimed anew at every step, since the row may still be changing.
    const auto move = [this, from = GetContentHolder()->AnchoredPosition().x,
                       target = Handle<RectTransform>(card)](float share) {
        if (target) SetContentX(Math::Lerp(from, GetTargetPosition(*target), share));
        AskForFullRate();
    };
    return Tweens::Value(this, 0.0f, 1, FOCUS_DURATION, move)
        .SetEase(Ease::InOutCirc)
        .OnComplete(Bind(this, [this, onComplete] {
            _scroll->SetEnabled(true);
            onComplete();
        }));
}

void ChooseYourPathCardStackPresentation::AnimateInVisibleCards(Action<> onComplete) {
    ResetScrollPosition();
    Canvas::ForceUpdateCanvases();
    const auto cards = Filter(_horizontalLayoutGroup->LayoutChildren(), [this](const RectTransform* card) {
        return IsInView(card->BoundsIn(*GetTransform()).Min().x + 1);
    });
    _scroll->SetEnabled(false);
    _horizontalLayoutGroup->SetEnabled(false);

    const Sequence slides = Sequence::Create(this);
    slides.AppendInterval(SLIDE_IN_ITEMS_DELAY * Math::Max(Count(cards) - 1, 0));
    for (RectTransform* card : cards) {
        const Vector2 home = card->AnchoredPosition();
        card->SetAnchoredPosition({GetRectTransform()->Width() + SLIDE_IN_RUN_UP + card->Width() / 2, home.y});
        slides.AppendCallback(Bind(this, [this] { CardSlideInBegin(); }))
            .Append(Tweens::AnchoredPositionX(card, home.x, SLIDE_IN_CARD_DURATION).SetEase(Ease::OutCirc));
    }
    // A tap can replace the cards on their way, which ends the sequence early.
    slides.OnUpdate(Bind(this, &ChooseYourPathCardStackPresentation::AskForFullRate))
        .OnKill(Bind(this, [this, onComplete] {
            if (GetSceneObject()->IsDoomed()) return;
            _horizontalLayoutGroup->SetEnabled(true);
            _scroll->SetEnabled(true);
            onComplete();
        }));
}

void ChooseYourPathCardStackPresentation::StartTrackingTimer() {
    _timeTracked = 0;
    _isTracking = GetSceneObject()->ActiveInHierarchy();
}

void ChooseYourPathCardStackPresentation::StopTrackingTimer() {
    if (std::exchange(_isTracking, false)) _timeTracked = 0;
}

void ChooseYourPathCardStackPresentation::OnEndOfFrame() {
    if (_isTracking) _timeTracked += Time::Delta();
}

} // namespace QudaPlatform
