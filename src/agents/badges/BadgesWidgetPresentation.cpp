/*
 * Lays out a row of badges for bag numbers and scales it down to a maximum width. ShowBadges sorts
 * the numbers, hides the old badges, prints one label per run on badges from a pool, and ends in
 * Resize. Badges are hidden and reused rather than destroyed, so the pool grows to the largest
 * number shown at once.
 */
#include "agents/badges/BadgesWidgetPresentation.h"

#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<BadgesWidgetPresentation> TEMPLATE{"Presentations/BadgesWidget"};

constexpr float SPACING = 4;
constexpr float VERTICAL_PADDING = 8;

// Whether a badge is in use is kept on its slot, not on the badge itself, so that a hidden one
// leaves no gap in the row.
SceneObject* SlotOf(const BagBadge* badge) { return badge->GetTransform()->Parent()->GetSceneObject(); }

} // namespace

Ui::Node BadgesWidgetPresentation::Template() {
    using namespace Kit;
    using Self = BadgesWidgetPresentation;
    // clang-format off
    return Node().Screen().At(Align::Center).Size(0).PassTouches().Children({
        Panel("Content", Colors::White, BorderRadius::Sm).Stretch().Inactive().Into(&Self::_content)
            .Row({.ControlWidth = false, .ControlHeight = false}).Into(&Self::_container).Children({
                Icon("LooseBrickBadge(Clone)", Types::Icon::LooseBricks).Inactive().Into(&Self::_looseBricksBadge),
            }),
    });
    // clang-format on
}

std::vector<std::string> BadgesWidgetPresentation::Labels(const std::vector<int>& bags) {
    std::vector<std::string> labels;
    for (int first = 0; first < Count(bags);) {
        // Extends the run while the next number is one higher. 1, 2, 4, 5, 6 gives "1-2" and
        // "4-6", but 1, 2 alone stays "1" and "2", because two bags never form a range.
        int last = first;
        while (Count(bags) > 2 && last + 1 < Count(bags) && bags[last + 1] - 1 == bags[last]) ++last;
        labels.push_back(first == last ? std::to_string(bags[first]) : Format("{0}-{1}", bags[first], bags[last]));
        first = last + 1;
    }
    return labels;
}

void BadgesWidgetPresentation::ShowBadges(std::vector<int> bags, bool showLooseBricksBadge) {
    // Sorting lets Labels find the runs, and makes the comparison below independent of the order
    // in which the bags were passed.
    std::ranges::sort(bags);
    if (bags == _currentBags && showLooseBricksBadge == _showLooseBricksBadge) return;
    _currentBags = std::move(bags);
    _showLooseBricksBadge = showLooseBricksBadge;

    Clear();
    const std::vector<std::string> labels = Labels(_currentBags);
    for (const std::string& label : labels) {
        Log::Info("Showing badge " + label);
        TakeBagBadge()->PrintLabel(label);
    }
    _looseBricksBadge->SetActive(showLooseBricksBadge);
    // New slots are added at the end of the row, behind this badge, so it has to be moved back to
    // last place.
    _looseBricksBadge->GetTransform()->SetAsLastSibling();

    const int badgeCount = Count(labels) + (showLooseBricksBadge ? 1 : 0);
    _content->SetActive(badgeCount > 0);
    if (badgeCount > 0) Resize(badgeCount);
}

void BadgesWidgetPresentation::Clear() {
    _looseBricksBadge->SetActive(false);
    for (BagBadge* badge : _bagBadgePool) SlotOf(badge)->SetActive(false);
}

bool BadgesWidgetPresentation::IsEmpty() const {
    const auto isShown = [](const BagBadge* badge) { return SlotOf(badge)->ActiveSelf(); };
    return !_looseBricksBadge->ActiveSelf() && std::ranges::none_of(_bagBadgePool, isShown);
}

BagBadge* BadgesWidgetPresentation::TakeBagBadge() {
    for (BagBadge* badge : _bagBadgePool) {
        // Searching from the front after Clear hands the badges out in the order of their slots,
        // which keeps the labels in ascending order on screen.
        if (SlotOf(badge)->ActiveSelf()) continue;
        SlotOf(badge)->SetActive(true);
        return badge;
    }
    // A badge has the size of its picture, so the row lays out a square for it to be scaled into.
    const SceneObject* slot = Ui::Node("Slot").Children({BagBadge::Template()}).Build(_container->GetTransform());
    return _bagBadgePool.emplace_back(slot->GetComponentInChildren<BagBadge>(true));
}

void BadgesWidgetPresentation::Resize(int badgeCount) {
    const float side = Kit::ByDevice(38, 48);
    const float singlePadding = Kit::ByDevice(8, 12);
    const float padding = badgeCount == 1 ? singlePadding : Kit::ByDevice(12, 16);
    // Each badge is counted with a gap, so one gap too many comes off again: three badges of 38
    // with padding 12 need 3 * 42 + 24 - 4 = 146.
    const float naturalWidth = static_cast<float>(badgeCount) * (side + SPACING) + 2 * padding - SPACING;
    // Never wider than natural, so the row shrinks but does not grow: a maximum of 73 against 146
    // gives a scale of 0.5. Until SetMaxWidth is called the maximum is 0, and so is the scale.
    const float width = Math::Clamp(_maxWidth, 0.0f, naturalWidth);
    const float scale = width / naturalWidth;

    RectOf(_looseBricksBadge)->SetSize(Vector2::One * side * scale);
    for (BagBadge* badge : _bagBadgePool) {
        RectOf(SlotOf(badge))->SetSize(Vector2::One * side * scale);
        const Vector2 picture = badge->GetComponentInChildren<Image>(true)->NativeSize();
        // Dividing by the picture's longer side fits it into the square slot without distortion.
        badge->GetTransform()->SetLocalScale(Vector3::One * side * scale / Math::Max(picture.x, picture.y));
    }
    _container->SetPadding({std::trunc(padding * scale), std::trunc(VERTICAL_PADDING * scale)});
    _container->SetSpacing(SPACING * scale);
    // The height is not scaled, so the row keeps it however narrow it gets. A single unscaled
    // badge comes out square: 38 + 16 = 54 both ways.
    GetRectTransform()->SetSize({width, side + 2 * singlePadding});
}

} // namespace QudaPlatform
