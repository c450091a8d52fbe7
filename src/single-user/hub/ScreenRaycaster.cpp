/*
 * Sorts the scene's colliders into a grid over the screen once, then answers each ray from the
 * single cell under its point. The grid is a snapshot: if the camera, its pixel size or a collider
 * changes, a new raycaster is needed. Colliders are kept as plain pointers, so they must outlive
 * it.
 */
#include "single-user/hub/ScreenRaycaster.h"

#include <algorithm>
#include <limits>

#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "framework/helpers/BoundsHelpers.h"

namespace QudaPlatform {

ScreenRaycaster::ScreenRaycaster(const Camera& camera, QueryFilter filter)
    : _camera(camera),
      _screen(static_cast<float>(camera.PixelWidth()), static_cast<float>(camera.PixelHeight())),
      _cells(CELLS * CELLS) {
    for (Collider* collider : Collider::All()) {
        if ((!filter.HitsTriggers && collider->IsTrigger) ||
            !Layers::Contains(filter.Mask, collider->GetSceneObject()->Layer()))
            continue;
        // Under perspective the box's outline lies within the outline of its corners, unless one is behind the eye.
        constexpr float FAR = std::numeric_limits<float>::max();
        Vector2 low(FAR, FAR);
        Vector2 high(-FAR, -FAR);
        bool isBehind = false;
        for (const Vector3 corner : Utils::GetBoundsCorners(collider->WorldBounds())) {
            const Vector3 point = camera.WorldToScreenPoint(corner);
            // A corner at or behind the eye has no usable place on the screen, so one such corner
            // files the collider under every cell.
            isBehind = isBehind || point.z <= 0;
            low = Vector2::Min(low, point.XY());
            high = Vector2::Max(high, point.XY());
        }
        // One pixel of margin on each side keeps rounding at a cell's border from losing a
        // collider.
        const int left = isBehind ? 0 : CellAlong(low.x - 1, _screen.x);
        const int right = isBehind ? CELLS - 1 : CellAlong(high.x + 1, _screen.x);
        const int bottom = isBehind ? 0 : CellAlong(low.y - 1, _screen.y);
        const int top = isBehind ? CELLS - 1 : CellAlong(high.y + 1, _screen.y);
        for (int row = bottom; row <= top; ++row)
            for (int column = left; column <= right; ++column) _cells[row * CELLS + column].push_back(collider);
    }
}

// On a screen 1920 wide, 500 pixels give 6.25 and so cell 6. Points beyond the edges fall into the
// outermost cells, for colliders and rays alike, so both still meet there. A length of 0 gives
// cell 0 instead of a division by zero.
int ScreenRaycaster::CellAlong(float pixels, float length) const {
    if (!(length > 0)) return 0;
    return std::clamp(static_cast<int>(std::floor(pixels / length * CELLS)), 0, CELLS - 1);
}

Collider* ScreenRaycaster::FirstHit(Vector2 screenPoint) const {
    const Ray ray = _camera.ScreenPointToRay(screenPoint);
    Collider* nearest = nullptr;
    float distance = std::numeric_limits<float>::infinity();
    const int cell = CellAlong(screenPoint.y, _screen.y) * CELLS + CellAlong(screenPoint.x, _screen.x);
    for (Collider* collider : _cells[cell]) {
        // The cheap test against the box spares the exact shape test for colliders that merely
        // share the cell.
        if (!collider->WorldBounds().IntersectRay(ray)) continue;
        // The earlier collider wins a tie, as in physics' stable order.
        if (const auto hit = collider->WorldShape().Raycast(ray); hit && hit->Distance < distance) {
            distance = hit->Distance;
            nearest = collider;
        }
    }
    return nearest;
}

} // namespace QudaPlatform
