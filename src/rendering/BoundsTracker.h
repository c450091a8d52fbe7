#pragma once

#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;

/// Measures a model, for placing the ground and the shadow plane under it.
class BoundsTracker {
public:
    using Bricks = std::vector<Handle<SceneBrick>>;

    /// What `GetShadowPlaneHeight` gives when it measured nothing.
    static constexpr float NO_HEIGHT = 10000;

    explicit BoundsTracker(Bricks sceneBricks);

    /// Takes the union of the bricks' cached boxes.
    void ProcessBounds();
    /// That union, with its size grown by `boundsOverExtent`.
    Bounds GetBounds(float boundsOverExtent, bool recalculate);
    static Bounds GetExtendedBoundsWithPoint(Bounds bounds, Vector3 point, float boundsOverExtent);

    /// These renew the boxes of the bricks that are not hidden, and give zero when there is nothing to measure.
    Bounds ComputeVisibleBricksBounds() const;
    Vector3 ComputeCenterOfMass() const;
    Vector3 ComputeAverageCenter() const;

    float RefineShadowPlaneHeight() const { return GetShadowPlaneHeight(_allBricks); }
    /// The height of the lowest vertex that is shown. Flexible bricks never count.
    static float GetShadowPlaneHeight(const Bricks& bricks);
    /// The least dot product of a vertex with the normal; the largest float when it measured nothing.
    static float GetLowestPointAlongNormal(std::span<const Handle<SceneBrick>> bricks, Vector3 normal,
                                           bool filterHiddenBricks);
    static float AabbMinProjection(const Bounds& bounds, Vector3 normal);

private:
    std::vector<Bounds> VisibleBoxes() const;

    Bounds _bounds;
    Bricks _allBricks;
};

} // namespace QudaPlatform
