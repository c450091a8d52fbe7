/*
 * Measures bricks as boxes and as points along a direction. The constructor caches the union of
 * the boxes that the bricks already hold, and `GetBounds` pads a copy of it. The measures of
 * visible bricks go through `VisibleBoxes` instead, which renews each box first and leaves the
 * cached union alone. The search for the lowest point works on mesh vertices and uses boxes only
 * to skip work.
 */
#include "rendering/BoundsTracker.h"

#include "engine/core/Collections.h"
#include "engine/graphics/renderers/Renderer.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace {

// Starts from the first box, because a default one would pull its own position into the union. An
// empty list gives the default box.
Bounds UnionOf(const std::vector<Bounds>& boxes) {
    Bounds all = boxes.empty() ? Bounds() : boxes.front();
    for (const Bounds& box : boxes) all.Encapsulate(box);
    return all;
}

// Divides the weighted sum of centers by the total weight: centers at x = 0 and 4 with weights 1
// and 3 give 12 / 4 = 3. A total of zero, from an empty list or from flat boxes weighed by volume,
// gives the origin.
Vector3 WeightedCenter(const std::vector<Bounds>& boxes, float (*weightOf)(Vector3 size)) {
    Vector3 sum;
    float total = 0;
    for (const Bounds& box : boxes) {
        sum += box.Center * weightOf(box.Size());
        total += weightOf(box.Size());
    }
    return total > 0 ? sum / total : Vector3::Zero;
}

} // namespace

BoundsTracker::BoundsTracker(Bricks sceneBricks) : _allBricks(std::move(sceneBricks)) { ProcessBounds(); }

void BoundsTracker::ProcessBounds() {
    _bounds = UnionOf(Map(_allBricks, [](const Handle<SceneBrick>& brick) { return brick->GetBrickBounds(); }));
}

Bounds BoundsTracker::GetBounds(float boundsOverExtent, bool recalculate) {
    if (recalculate) ProcessBounds();
    // Grows a copy, so that the padding does not add up over repeated calls.
    Bounds grown = _bounds;
    grown.Expand(boundsOverExtent);
    return grown;
}

Bounds BoundsTracker::GetExtendedBoundsWithPoint(Bounds bounds, Vector3 point, float boundsOverExtent) {
    // The point goes in before the padding, so it gets the margin too.
    bounds.Encapsulate(point);
    bounds.Expand(boundsOverExtent);
    return bounds;
}

std::vector<Bounds> BoundsTracker::VisibleBoxes() const {
    std::vector<Bounds> boxes;
    for (const Handle<SceneBrick>& brick : _allBricks) {
        if (brick->IsHidden()) continue;
        // Must come before the box is read, or a brick that has moved would be measured where it
        // was.
        brick->CalculateBounds(true);
        boxes.push_back(brick->GetBrickBounds());
    }
    return boxes;
}

Bounds BoundsTracker::ComputeVisibleBricksBounds() const { return UnionOf(VisibleBoxes()); }

Vector3 BoundsTracker::ComputeCenterOfMass() const {
    return WeightedCenter(VisibleBoxes(), [](Vector3 size) { return size.x * size.y * size.z; });
}

Vector3 BoundsTracker::ComputeAverageCenter() const {
    return WeightedCenter(VisibleBoxes(), [](Vector3) { return 1.0f; });
}

float BoundsTracker::GetShadowPlaneHeight(const Bricks& bricks) {
    // An empty measurement comes back as the largest float, which this minimum turns into
    // `NO_HEIGHT`. Real heights above that are capped as well.
    return Math::Min(GetLowestPointAlongNormal(bricks, Vector3::Up, true), NO_HEIGHT);
}

float BoundsTracker::GetLowestPointAlongNormal(std::span<const Handle<SceneBrick>> bricks, Vector3 normal,
                                               bool filterHiddenBricks) {
    float lowest = Math::MAX_FLOAT;
    // No point inside a box projects lower than the box itself, so a box that fails this test
    // cannot improve the result. This holds only while the box encloses its vertices.
    const auto mayBeLower = [&](const Bounds& box) { return AabbMinProjection(box, normal) < lowest; };
    for (const Handle<SceneBrick>& brick : bricks) {
        if (brick->IsFlexBrick() || !mayBeLower(brick->GetBrickBounds()) || (filterHiddenBricks && brick->IsHidden()))
            continue;
        for (Renderer* renderer : brick->Renderers) {
            if (!renderer || (filterHiddenBricks && !renderer->GetSceneObject()->ActiveInHierarchy())) continue;
            const Mesh* mesh = mayBeLower(renderer->WorldBounds()) ? BoundsUtils::MeasurableMesh(*renderer) : nullptr;
            if (!mesh) continue;
            const Matrix4x4& toWorld = renderer->ObjectToWorld();
            for (const Vector3 vertex : mesh->Vertices())
                lowest = Math::Min(Vector3::Dot(toWorld.MultiplyPoint3x4(vertex), normal), lowest);
        }
    }
    return lowest;
}

// Subtracts the box's reach along the normal from its center: center height 5 and extent 2 with an
// upward normal give 3. The absolute values pick the lowest corner whatever the normal's signs.
float BoundsTracker::AabbMinProjection(const Bounds& bounds, Vector3 normal) {
    const Vector3 reach(Math::Abs(normal.x), Math::Abs(normal.y), Math::Abs(normal.z));
    return Vector3::Dot(bounds.Center, normal) - Vector3::Dot(reach, bounds.Extents);
}

} // namespace QudaPlatform
