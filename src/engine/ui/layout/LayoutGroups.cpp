/*
 * Works out how much room rows, columns and grids ask for, and then places their children, one
 * axis at a time. Measuring gathers the children that take part, finds their sizes and adds the
 * padding; applying gathers and measures afresh, as nothing is kept between the two. Both kinds of
 * group end with a distance from the left or the top, which a shared step turns into an anchored
 * position. Applying reads the group's own rectangle, so its size along that axis has to be
 * settled first.
 */
#include "engine/ui/layout/LayoutGroups.h"

#include "engine/core/Collections.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {
namespace {

/// How far along the axis the alignment lies, counted from the left or the top.
float FractionOf(Align alignment, Axis axis) {
    // Points count upwards but distances here run downwards, so the vertical part is flipped: a y
    // of 1 gives 0, the top.
    return axis == Axis::Horizontal ? PointOf(alignment).x : 1 - PointOf(alignment).y;
}

// Rounds up for counts from zero: 7 by 3 gives (7 + 2) / 3 = 3, and 0 gives 0. The divisor must be
// above zero.
int DivideUp(int count, int divisor) { return (count + divisor - 1) / divisor; }

} // namespace

// A child drops out if its own active flag is off or its element asks to be ignored; one without
// an element takes part.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    return Filter(GetRectTransform()->ChildRects(), [](const RectTransform* child) {
        const LayoutElement* element = child->GetComponent<LayoutElement>();
        return child->GetSceneObject()->ActiveSelf() && !(element && element->IgnoreLayout());
    });
}

// Content of 100 in a width of 200 with 10 of padding on both sides leaves 80, so centred it
// starts at 10 + 40 = 50. Content that is too long makes the surplus negative and sticks out
// according to the alignment.
float LayoutGroup::StartOf(Axis axis, float contentSize, Align alignment) const {
    const Insets padding = Padding();
    const float surplus = On(axis, GetRectTransform()->Size() - padding.Total()) - contentSize;
    return (axis == Axis::Horizontal ? padding.Left : padding.Top) + surplus * FractionOf(alignment, axis);
}

// With both anchors on the same point, the size delta is the size itself. The position is that of
// the pivot, and y grows upwards: a start of 10, a size of 40 and a pivot of 0.5 give -30.
void LayoutGroup::Place(RectTransform& child, Axis axis, float start, float size) {
    RectTransform::Placement placement = child.GetPlacement();
    placement.AnchorMin = placement.AnchorMax = Vector2::Up;
    On(axis, placement.SizeDelta) = size;
    On(axis, placement.AnchoredPosition) =
        axis == Axis::Horizontal ? start + size * placement.Pivot.x : -start - size * (1 - placement.Pivot.y);
    child.SetPlacement(placement);
}

// On an axis that is not controlled, a child's present size counts as both minimum and preferred.
// Expanding still gives it a share, which widens its cell but not the child.
std::vector<LinearLayoutGroup::Item> LinearLayoutGroup::MeasureChildren(Axis axis) const {
    const bool expands = axis == Axis::Horizontal ? _settings.ExpandWidth : _settings.ExpandHeight;
    std::vector<Item> items = Map(LayoutChildren(), [&](RectTransform* child) {
        const float own = On(axis, child->SizeDelta());
        LayoutSize size = Controls(axis) ? Layout::Measure(child, axis, expands) : LayoutSize{own, own, 0};
        if (expands) size.Flexible = Math::Max(size.Flexible, 1.0f);
        return Item{child, size};
    });
    if (_settings.Reverse) std::ranges::reverse(items);
    return items;
}

// Along the direction sizes add up; across it the largest counts. Three items with a spacing of 5
// add 10 of gaps, and the lower bound keeps an empty group from getting a negative gap.
LayoutSize LinearLayoutGroup::Sum(const std::vector<Item>& items, Axis axis) const {
    const bool inLine = axis == _direction;
    const float gaps = inLine ? Spacing() * Math::Max(Count(items) - 1, 0) : 0;
    LayoutSize total{gaps, gaps, 0};
    for (const Item& item : items)
        for (const auto value : {&LayoutSize::Min, &LayoutSize::Preferred, &LayoutSize::Flexible})
            total.*value = inLine ? total.*value + item.Size.*value : Math::Max(total.*value, item.Size.*value);
    return total;
}

LayoutSize LinearLayoutGroup::Measure(Axis axis) const {
    const LayoutSize content = Sum(MeasureChildren(axis), axis);
    const float padding = On(axis, Padding().Total());
    // The flexible part is a share and not a length, so it gets no padding.
    return {content.Min + padding, content.Preferred + padding, content.Flexible};
}

void LinearLayoutGroup::ApplyLayout(Axis axis) {
    const std::vector<Item> items = MeasureChildren(axis);
    const float room = On(axis, GetRectTransform()->Size() - Padding().Total());
    if (axis != _direction) {
        for (const Item& item : items) {
            // Across the direction a child is sized by itself: with a room of 100 and a preferred
            // size of 60 it gets 60, or 100 if it is flexible.
            const float size = Math::Clamp(room, item.Size.Min, item.Size.Flexible > 0 ? room : item.Size.Preferred);
            PlaceInCell(item, axis, StartOf(axis, size, _settings.Alignment), size);
        }
        return;
    }

    // Short room is split between minimum and preferred: two items of 20 to 60 in a room of 100
    // lie at (100 - 40) / 80 = 0.75, so both get 50. Spare room goes by shares: 40 left over for
    // shares of 1 and 3 adds 10 and 30.
    const LayoutSize total = Sum(items, axis);
    const float surplus = Math::Max(room - total.Preferred, 0.0f);
    const float perShare = total.Flexible > 0 ? surplus / total.Flexible : 0;
    const float towardsPreferred = Math::InverseLerp(total.Min, total.Preferred, room);
    // Content that is too long starts at the padding, whatever the alignment.
    float position = StartOf(axis, total.Flexible > 0 ? room : room - surplus, _settings.Alignment);
    for (const Item& item : items) {
        const float size =
            Math::Lerp(item.Size.Min, item.Size.Preferred, towardsPreferred) + item.Size.Flexible * perShare;
        PlaceInCell(item, axis, position, size);
        // Steps by the cell and not by the child, which may be smaller than its cell.
        position += size + Spacing();
    }
}

void LinearLayoutGroup::PlaceInCell(const Item& item, Axis axis, float start, float size) const {
    if (item.Child->IsDestroyed()) return;
    const float used = Controls(axis) ? size : On(axis, item.Child->SizeDelta());
    Place(*item.Child, axis, start + (size - used) * FractionOf(_settings.Alignment, axis), used);
}

// The direction is not copied, since the constructor of the concrete class sets it.
void LinearLayoutGroup::CopyFrom(const Component& original, const CopyMap&) {
    _settings = static_cast<const LinearLayoutGroup&>(original)._settings;
}

// The count has no effect while the constraint is flexible.
void GridLayoutGroup::SetConstraint(GridConstraint constraint, int count) {
    Change(_settings.Constraint, constraint);
    Change(_settings.ConstraintCount, count);
}

Vector2Int GridLayoutGroup::CellsFor(int count) const {
    const bool flexible = _settings.Constraint == GridConstraint::Flexible;
    const bool limitsColumns =
        flexible ? _settings.StartAxis == Axis::Horizontal : _settings.Constraint == GridConstraint::FixedColumnCount;
    // One more spacing is added because n cells have n - 1 gaps: 320 wide with cells of 100 and
    // gaps of 10 fits 330 / 110 = 3. The small extra keeps rounding from losing a cell that just
    // fits.
    const Vector2 room = GetRectTransform()->Size() - Padding().Total() + _settings.Spacing + Vector2::One * 0.001f;
    const Vector2Int fitting = Vector2Int::Floor(room / (_settings.CellSize + _settings.Spacing));
    const int limit = flexible ? (limitsColumns ? fitting.x : fitting.y) : _settings.ConstraintCount;
    // At least 1, so that the division below holds without children, and no more than there are
    // children.
    const int limited = Math::Clamp(limit, 1, Math::Max(count, 1));
    return limitsColumns ? Vector2Int{limited, DivideUp(count, limited)}
                         : Vector2Int{DivideUp(count, limited), limited};
}

float GridLayoutGroup::SpanOf(Axis axis, int cells) const {
    return cells * On(axis, _settings.CellSize) + Math::Max(cells - 1, 0) * On(axis, _settings.Spacing);
}

LayoutSize GridLayoutGroup::Measure(Axis axis) const {
    const int count = Count(LayoutChildren());
    const float padding = On(axis, Padding().Total());
    // The free side of a flexible grid would like to be as long as the other.
    if (_settings.Constraint == GridConstraint::Flexible && axis == _settings.StartAxis)
        return {SpanOf(axis, 1) + padding, SpanOf(axis, Math::CeilToInt(std::sqrt(1.0f * count))) + padding};
    // In a flexible grid this reads the rectangle's size along the start axis, so that axis must
    // be applied before the other is measured.
    const Vector2Int cells = CellsFor(count);
    const float size = SpanOf(axis, axis == Axis::Horizontal ? cells.x : cells.y) + padding;
    return {size, size};
}

void GridLayoutGroup::ApplyLayout(Axis axis) {
    const std::vector<RectTransform*> children = LayoutChildren();
    const Vector2Int cells = CellsFor(Count(children));
    const float start = StartOf(axis, SpanOf(axis, axis == Axis::Horizontal ? cells.x : cells.y), _settings.Alignment);
    const int perLine = _settings.StartAxis == Axis::Horizontal ? cells.x : cells.y;
    for (int i = 0; i < Count(children); ++i) {
        // With three columns filled row by row, child 4 lands in column 4 % 3 = 1 and row 4 / 3 =
        // 1.
        const int cell = axis == _settings.StartAxis ? i % perLine : i / perLine;
        Place(*children[i], axis, start + cell * On(axis, _settings.CellSize + _settings.Spacing),
              On(axis, _settings.CellSize));
    }
}

void GridLayoutGroup::CopyFrom(const Component& original, const CopyMap&) {
    _settings = static_cast<const GridLayoutGroup&>(original)._settings;
}

} // namespace Engine
