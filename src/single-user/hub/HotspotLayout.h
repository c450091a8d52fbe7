#pragma once

#include "single-user/hub/HoymPathData.h"

namespace Engine {
class Collider;
}

namespace QudaPlatform {

class ScreenRaycaster;
struct LastEntered;

/// Places hotspots one after another, each beside its path's bricks and clear of those before it.
/// Lengths are in canvas units, from the lower left corner.
class HotspotLayout {
public:
    HotspotLayout(float hotspotRadius, Vector2 canvasSize, float menuWidth)
        : _hotspotRadius(hotspotRadius), _canvasSize(canvasSize), _menuWidth(menuWidth) {}

    /// Notes the path's bricks that the camera sees, or all of them when it sees none. They need colliders.
    void FindAnchorBricks(HoymPathData& path, const ScreenRaycaster& view) const;
    bool IsWithinSafeArea(Vector3 screenPosition) const;

    /// The next hotspot's place.
    Vector2 SolveOverlaps(const HoymPathData& path, const Camera& camera);
    Vector2 SolveOverlaps(std::vector<Vector2> anchors, Vector2 meanPoint);
    /// Down, unless an edge is near; then away from that.
    Vector2 GetInitialOffsetDirection(Vector2 point) const;

private:
    bool HotspotOverlaps(Vector2 first, Vector2 second) const;
    bool IsSeen(const SceneBrick& brick, const ScreenRaycaster& view) const;

    float _hotspotRadius;
    Vector2 _canvasSize;
    float _menuWidth;
    std::vector<Vector2> _alreadyPlacedHotspotsCanvasPositions;
};

namespace Hoym {
/// The path that invites the builder: the one last left unfinished, else an open one with the lowest bag. May be null.
Node* ChoosePulsingPath(const std::vector<Ref<Node>>& paths, const LastEntered& lastEntered);
} // namespace Hoym

} // namespace QudaPlatform
