/*
 * Lays out a horizontal carousel of cards with a row of dots, and keeps the two in step. Scrolling
 * reports a position from 0 to 1, which is turned into the nearest card's index and passed to the
 * dots. When a drag ends, the same index picks the card that a tween scrolls to. RebuildLayout has
 * to run after the cards are added, since both the dots and the index depend on the number of
 * children.
 */
#include "single-user/statistics/StatisticsPresentation.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/Widgets.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<StatisticsPresentation> TEMPLATE{"Presentations/Statistics"};

constexpr float DOT_FILL_DURATION = 0.2f;
constexpr float SNAP_DURATION = 0.5f;

} // namespace

void Pagination::Setup(int count) {
    using namespace Kit;
    // Fills are collected in the order of the dots, so an index into _fills is also a card's
    // index. They start at scale 0, which leaves just the faint circle visible.
    for (int dot = 0; dot < count; ++dot) {
        Picture("Dot", Sprites::Circle(), Colors::TransparentWhite300)
            .Size(12)
            .Children({Picture("Fill", Sprites::Circle()).Stretch().Scale(0).Into(_fills)})
            .Build(GetTransform());
    }
    // Needs a count of at least 1, as SetActive looks the fill up with at(), which throws on an
    // empty list.
    SetActive(_currentIndex = 0, true);
}

void Pagination::UpdateIndex(int index) {
    // Scrolling calls this far more often than the card changes. Without the return, the current
    // dot would be filled and then emptied again by the two calls below.
    if (index == _currentIndex) return;
    SetActive(index, true);
    // The exchange stores the new index and yields the old one: going from 1 to 2 fills dot 2 and
    // empties dot 1.
    SetActive(std::exchange(_currentIndex, index), false);
}

void Pagination::SetActive(int index, bool isActive) {
    RectTransform* fill = _fills.at(index);
    // Ends a tween still running on this fill, so that a quick swipe back and forth doesn't leave
    // two of them setting one scale.
    Tweens::Kill(fill);
    if (isActive) fill->SetLocalScale(Vector3::Zero);
    Tweens::Scale(fill, isActive ? 1.0f : 0.0f, DOT_FILL_DURATION);
}

Ui::Node StatisticsPresentation::Template() {
    using namespace Kit;
    using Self = StatisticsPresentation;
    // clang-format off
    return Node().Screen().Children({
        Backdrop("Backdrop", Colors::Blue1200, Color::FromHex(0x0B1F47)),
        Node("Carrousel").Stretch().CatchTouches().Set(&ScrollView::Vertical, false).Into(&Self::_scrollRect).Children({
            // As wide as a card, so that the ends of the scroll range put the first and the last one in the middle.
            // A phone's cards stand a little low, so that the close button in the corner stays above the next one.
            Node("Viewport").Size(ByDevice(400, 560), ByDevice(256, 420)).Offset({0, ByDevice(-12, 12)})
                .Into(&ScrollView::Viewport).Children({
                Node("Cards").At(Align::Left).Row({.Spacing = 24}).Fit().Into(&ScrollView::Content).Into(&Self::_carrouselContent),
            }),
        }),
        SafeArea().Children({
            Node("Pagination").At(Align::Bottom, {0, 8}).Row({.Spacing = 12}).Fit().With<Pagination>().Into(&Self::_pagination),
            RoundButton("CloseStatistics", Types::Icon::Close).At(Align::TopRight).Into(&Self::_closeButton),
        }),
    });
    // clang-format on
}

void StatisticsPresentation::OnCreate() {
    _closeButton->OnClick += Bind(this, [this] { CloseButtonClicked(); });
}

void StatisticsPresentation::RebuildLayout() {
    Layout::RebuildImmediate(_carrouselContent);
    _pagination->Setup(_carrouselContent->ChildCount());
    // Subscribed after Setup, because OnScrolled reaches into the fills that Setup creates.
    _scrollRect->OnValueChanged += Bind(this, &StatisticsPresentation::OnScrolled);
}

void StatisticsPresentation::OnScrolled() {
    TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional);
    _pagination->UpdateIndex(NearestCard());
}

/// Watches the drag and not the position: a finger that is lifted while at rest changes no position.
void StatisticsPresentation::OnUpdate() {
    Presentation::OnUpdate();
    // A new drag stops a running snap, so the tween doesn't pull against the finger. The flag is
    // cleared on the first update after the release, which starts one snap per drag.
    if (_scrollRect->IsDragging()) {
        _snapTween.Kill();
        _needsSnap = true;
    } else if (std::exchange(_needsSnap, false)) {
        SnapTo(NearestCard());
    }
}

int StatisticsPresentation::NearestCard() const {
    const int last = _carrouselContent->ChildCount() - 1;
    // With four cards, position 0.4 gives 0.4 * 3 = 1.2 and so card 1. The clamp covers positions
    // outside 0 to 1. At least one card is required, or the upper bound would be -1.
    return std::clamp(Math::RoundToInt(_scrollRect->HorizontalNormalizedPosition() * last), 0, last);
}

void StatisticsPresentation::SnapTo(int card) {
    // The reverse of NearestCard: card 2 of four lies at 2 / 3. The max avoids a division by zero
    // when there is a single card.
    const float target = static_cast<float>(card) / std::max(1, _carrouselContent->ChildCount() - 1);
    const auto scrollTo = [this](float position) {
        // Clears leftover scroll velocity on each tween step, which would otherwise move the
        // content away from the position set next.
        _scrollRect->StopMovement();
        _scrollRect->SetHorizontalNormalizedPosition(position);
    };
    // OutBack runs a little past the target before it settles.
    _snapTween = Tweens::Value(this, _scrollRect->HorizontalNormalizedPosition(), target, SNAP_DURATION, scrollTo)
                     .SetEase(Ease::OutBack);
}

} // namespace QudaPlatform
