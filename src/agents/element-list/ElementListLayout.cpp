/*
 * Sizes bricks for the screen and arranges them in columns sorted by colour and height.
 * AdjustBrick has to run on each brick before PositionBricks, since sorting and column widths rest
 * on the bounds of the turned and shrunk brick. PositionBricks moves a cursor down and towards the
 * camera within a column, then right to the next.
 */
#include "agents/element-list/ElementListLayout.h"

#include "instructions/model/Brick.h"
#include "scene/BoundsUtils.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {
namespace {

constexpr int MAX_SHRINK_PASSES = 5;

// The first surface of the first part decides; a brick without parts or surfaces counts as colour
// 0.
int ColorOf(const SceneBrick& brick) {
    const auto& parts = brick.Brick->Parts;
    return parts.empty() || parts.front()->Surfaces.empty() ? 0 : parts.front()->Surfaces.front().ColorId;
}

/// Puts the left, top and back faces of the brick's bounds on the corner.
void PlaceAt(SceneBrick& brick, Vector3 corner) {
    const Bounds& bounds = brick.GetBrickBounds();
    brick.TranslateTo(brick.GetTransform()->Position() + corner - bounds.Max().WithX(bounds.Min().x));
}

} // namespace

void ElementListLayout::AdjustBrick(SceneBrick& brick) const {
    Transform& transform = *brick.GetTransform();
    transform.SetPositionAndRotation(Vector3::Zero, Quaternion::Euler(0, 180 - CameraAngle, 0));
    brick.CalculateVerticesBounds();

    const float share = brick.GetComponentInChildren<SkinnedMeshRenderer>() ? 0.75f : 2 / 3.0f;
    const Vector2 room = DisplayUtility::GetScreenSize().ToVector2() * share;
    // Bounds are measured anew after each scaling, and the limit ends the loop if they still do
    // not fit. With room for 800 by 600 pixels, a brick of 1600 by 600 is scaled by 0.5, the
    // smaller ratio, to 800 by 300.
    for (int pass = 0; pass < MAX_SHRINK_PASSES; ++pass) {
        const Vector2 size = BoundsUtils::GetScreenBounds(RenderingCamera, brick.GetBrickBounds()).Size();
        if (size.x <= room.x && size.y <= room.y) return;
        transform.SetLocalScale(transform.LocalScale() * Math::Min(room.x / size.x, room.y / size.y));
        brick.CalculateVerticesBounds();
    }
}

std::vector<SceneBrickList> ElementListLayout::GroupByColor(const std::vector<ListedElement>& elements) const {
    SceneBrickList bricks = Map(elements, &ListedElement::Brick);
    std::erase_if(bricks, [](const Handle<SceneBrick>& brick) { return !brick; });
    const float tilt = CameraAngle * Math::DEG_TO_RAD;
    // Sorts by the height the tilted camera sees, not by size.y alone. At 30 degrees, a box 1 high
    // and 4 deep counts as 2.87 and comes after one 2 high and 1 deep, with 2.23.
    std::ranges::stable_sort(bricks, {}, [tilt](const SceneBrick* brick) {
        const Vector3 size = brick->GetBrickBounds().Size();
        return size.y * std::cos(tilt) + size.z * std::sin(tilt);
    });

    OrderedMap<int, SceneBrickList> byColor;
    for (const Handle<SceneBrick>& brick : bricks) byColor[ColorOf(*brick)].push_back(brick);
    auto groups = Map(byColor, [](const auto& entry) { return entry.second; });
    std::ranges::stable_sort(groups, std::greater{}, &SceneBrickList::size);
    return groups;
}

float ElementListLayout::PositionBricks(const std::vector<ListedElement>& elements) const {
    Vector3 cursor;
    float columnWidth = MinColumnWidth;
    float rightEnd = 0;
    const auto startColumn = [&] {
        // Moves on by the widest brick so far and resets the width for the new column: from x 0
        // with width 3 and spacer 1, the next starts at 4.
        cursor = {cursor.x + std::exchange(columnWidth, MinColumnWidth) + ColumnSpacer, 0, 0};
    };

    for (const SceneBrickList& group : GroupByColor(elements)) {
        for (SceneBrick* brick : group) {
            // The box that its card will be drawn around, so that cards line up.
            brick->CalculateBounds(true);
            const Vector3 size = brick->GetBrickBounds().Size();
            const Vector3 step{0, -size.y - YSpacer, -size.z};
            const bool isColumnEmpty = cursor.y == 0;
            // An empty column takes its brick however tall it is; otherwise a brick too tall for
            // the view would start new columns without end.
            if (!isColumnEmpty && RenderingCamera.WorldToScreenPoint(cursor + step).y < ScrollBarTop) startColumn();
            PlaceAt(*brick, cursor);
            columnWidth = Math::Max(columnWidth, size.x);
            rightEnd = Math::Max(rightEnd, cursor.x + size.x);
            cursor += step;
        }
        if (Count(group) >= COLOR_BRICK_COUNT_THRESHOLD) startColumn();
    }
    return rightEnd;
}

} // namespace QudaPlatform
