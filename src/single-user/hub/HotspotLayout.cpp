/*
 * Finds a place on the canvas for a path's hotspot and picks the path whose hotspot should
 * pulsate. FindAnchorBricks must run first for a path, since it stores the brick bounds and the
 * mean position that SolveOverlaps then projects onto the canvas. SolveOverlaps remembers the
 * places it gives out, so the order in which paths are solved changes the result, and a new layout
 * needs a new object. ChoosePulsingPath is independent of this and works from saved progress and
 * bag numbers.
 */
#include "single-user/hub/HotspotLayout.h"

#include "content/quality/QualityManager.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "instructions/model/Bag.h"
#include "instructions/model/Step.h"
#include "scene/BoundsUtils.h"
#include "scene/SceneBrick.h"
#include "single-user/hub/ScreenRaycaster.h"
#include "single-user/progress/SkuProgressController.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/step-view/StepVisualizerPresentation.h"

#include <algorithm>

namespace QudaPlatform {
namespace {

constexpr float MINIMUM_EDGE_PIXELS = 75;
constexpr float EDGE_ROOM = 50;

// In hotspot radii.
constexpr float NEIGHBOUR_RANGE = 3;
// The reach sets how far from the closest brick the aiming point lies, by which the anchors are
// ranked. Beside other hotspots it is longer, so that anchors further from the crowd come first.
constexpr float REACH_ALONE = 1.4f;
constexpr float REACH_BESIDE_OTHERS = 2.5f;
// Hotspots overlap below a distance of 2 radii, so one centred on an anchor this far away leaves
// half a radius free.
constexpr float CLEARANCE = 2.5f;

template <class Vector>
Vector GetMeanPosition(const std::vector<Vector>& positions) {
    // An empty list returns this starting value, which avoids a division by zero.
    Vector sum;
    for (const Vector& position : positions) sum += position;
    return positions.empty() ? sum : sum / static_cast<float>(positions.size());
}

auto DistanceFrom(Vector2 origin) {
    return [origin](Vector2 point) { return Vector2::Distance(point, origin); };
}

const SceneBrick* GetSceneBrickComponentInParent(const Collider& collider) {
    // Null when the collider carries no marker or the marker refers to nothing, so that such a
    // collider matches no brick but still hides those behind it.
    const auto* marker = collider.GetComponent<ParentSceneBrick>();
    return marker && marker->reference ? marker->reference->GetComponent<SceneBrick>() : nullptr;
}

} // namespace

void HotspotLayout::FindAnchorBricks(HoymPathData& path, const ScreenRaycaster& view) const {
    SceneBrickList anchors =
        Filter(path.BricksActiveInEOAH, [&](const SceneBrick* brick) { return IsSeen(*brick, view); });
    // Keeps a path whose bricks are all hidden or off screen from ending up without anchors.
    if (anchors.empty()) anchors = path.BricksActiveInEOAH;

    // Cleared because the same path may be noted again from another view, and old anchors would
    // otherwise mix with the new.
    path.AdditionalBrickData.clear();
    for (SceneBrick* brick : anchors) path.AdditionalBrickData[brick] = {brick->GetBrickBounds()};
    path.Bounds = BoundsUtils::GetBounds(anchors, BoundsUtils::BoundType::MeshBounds);
    path.MeanPositionOfBricks = GetMeanPosition(
        Map(path.AdditionalBrickData, [](const auto& entry) { return entry.second.BrickBounds.Center; }));
}

// A brick is judged by its centre alone: if that is covered by another collider the brick counts
// as unseen, even when its edges show. The margin test goes first and spares the ray.
bool HotspotLayout::IsSeen(const SceneBrick& brick, const ScreenRaycaster& view) const {
    const Vector3 onScreen = view.GetCamera().WorldToScreenPoint(brick.GetBrickBounds().Center);
    if (!IsWithinSafeArea(onScreen)) return false;
    const Collider* hit = view.FirstHit(onScreen.XY());
    return hit && GetSceneBrickComponentInParent(*hit) == &brick;
}

bool HotspotLayout::IsWithinSafeArea(Vector3 screenPosition) const {
    const Vector2 screen = QualityManager::GetBaseScreenSize().ToVector2();
    const DisplayMargins insets = DisplayUtility::GetSafeAreasAsPixels();
    // The larger of inset and minimum counts, not their sum: with a radius of 32, an inset of 20
    // gives 75 + 32 = 107 and one of 100 gives 132.
    const auto margin = [this](float inset) { return std::max(inset, MINIMUM_EDGE_PIXELS) + _hotspotRadius; };
    return screenPosition.x >= margin(insets.Left) && screenPosition.x <= screen.x - margin(insets.Right) &&
           screenPosition.y >= margin(insets.Bottom) && screenPosition.y <= screen.y - margin(insets.Top);
}

Vector2 HotspotLayout::SolveOverlaps(const HoymPathData& path, const Camera& camera) {
    // Viewport coordinates run from 0 to 1, so (0.5, 0.25) on a canvas of 1000 by 800 becomes
    // (500, 200).
    return SolveOverlaps(path.GetCanvasSpacePositionsOfBricks(camera, _canvasSize),
                         Vector2::Scale(camera.WorldToViewportPoint(path.MeanPositionOfBricks).XY(), _canvasSize));
}

Vector2 HotspotLayout::SolveOverlaps(std::vector<Vector2> anchors, Vector2 meanPoint) {
    // The steps below take the minimum and the front of the list, which needs at least one anchor.
    if (anchors.empty()) anchors = {meanPoint};
    const Vector2 closest = std::ranges::min(anchors, {}, DistanceFrom(meanPoint));

    // Unit vectors that point away from the hotspots near the closest anchor. With a radius of 32,
    // near means under 96: one placed at (400, 300) pushes an anchor at (450, 300) along (1, 0).
    std::vector<Vector2> pushes;
    for (const Vector2 placed : _alreadyPlacedHotspotsCanvasPositions)
        if (Vector2::Distance(placed, closest) < NEIGHBOUR_RANGE * _hotspotRadius)
            pushes.push_back((closest - placed).Normalized());
    const Vector2 direction =
        pushes.empty() ? GetInitialOffsetDirection(closest) : GetMeanPosition(pushes).Normalized();
    const float reach = (pushes.empty() ? REACH_ALONE : REACH_BESIDE_OTHERS) * _hotspotRadius;

    // Ranks the anchors by how near they are to the aiming point; equal ones keep their order. The
    // hotspot then stands one radius off the first, so that its rim touches the brick's centre
    // instead of covering it.
    std::ranges::stable_sort(anchors, {}, DistanceFrom(closest + direction * reach));
    Vector2 position = anchors.front() + direction * _hotspotRadius;
    for (const Vector2 placed : _alreadyPlacedHotspotsCanvasPositions) {
        if (!HotspotOverlaps(position, placed)) continue;
        const auto clear = std::ranges::find_if(
            anchors, [&](Vector2 anchor) { return Vector2::Distance(anchor, placed) > CLEARANCE * _hotspotRadius; });
        // On a collision the hotspot moves right onto an anchor, without the offset: the first in
        // rank that clears the placed one, or else the last in rank. Sorting again ranks the
        // anchors from the new position for the next collision.
        position = clear == anchors.end() ? anchors.back() : *clear;
        std::ranges::stable_sort(anchors, {}, DistanceFrom(position));
    }
    return _alreadyPlacedHotspotsCanvasPositions.emplace_back(position);
}

Vector2 HotspotLayout::GetInitialOffsetDirection(Vector2 point) const {
    const float room = 2 * _hotspotRadius + EDGE_ROOM;
    const float right = _canvasSize.x - point.x;
    const float top = _canvasSize.y - point.y;
    // The menu takes its width from the room on the left. With a radius of 32 the room needed is
    // 114 on every side.
    if (std::min({right, top, point.y, point.x - _menuWidth}) >= room) return Vector2::Down;

    // The exact comparisons below hold because this is a copy of one of the four values. On a tie
    // the top goes before the bottom, then the left, then the right.
    const float nearest = std::min({right, top, point.x, point.y});
    if (top == nearest) return Vector2::Down;
    if (point.y == nearest) return Vector2::Up;
    return point.x == nearest ? Vector2::Right : Vector2::Left;
}

bool HotspotLayout::HotspotOverlaps(Vector2 first, Vector2 second) const {
    // Hotspots that just touch do not overlap.
    return Vector2::Distance(first, second) < 2 * _hotspotRadius;
}

namespace Hoym {
namespace {

using Nodes = std::vector<Ref<Node>>;

Node* FindPath(const Nodes& paths, const std::string& id, const std::string& name) {
    // Searches one field through all the paths, so an id match in a late path beats a name match
    // in an early one. Empty text matches nothing, or a nameless sub-build could be picked.
    const auto find = [&](auto MekLib::SubBuild::* field, const std::string& text) -> Node* {
        for (Node* path : paths)
            for (const MekLib::SubBuild* subBuild : path->PathSubBuilds)
                if (subBuild && !text.empty() && subBuild->*field == text) return path;
        return nullptr;
    };
    Node* byId = find(&MekLib::SubBuild::PersistentId, id);
    return byId ? byId : find(&MekLib::SubBuild::Name, name);
}

/// -1 when none of its bricks comes in a bag.
int GetLowestBagNumberInNode(const Node& path) {
    int lowest = -1;
    for (const SceneBrick* brick : path.SceneBricks) {
        if (!brick || !brick->Bag) continue;
        const int number = static_cast<int>(brick->Bag->Number);
        if (lowest < 0 || number < lowest) lowest = number;
    }
    return lowest;
}

/// The id of the path with the lowest numbered bag among those that the candidates' records name; empty for none.
std::string GetPathWithLowestBagNumber(const Nodes& paths, const Nodes& candidates) {
    std::vector<std::string> names;
    for (const Node* candidate : candidates)
        for (const PathProgress& record : candidate->PathProgressSettings.PathProgressSettings)
            if (record) names.push_back(record->pathName);

    std::string id;
    std::optional<int> lowest;
    for (const Node* path : paths) {
        const int bag = Contains(names, NameOf(*path)) ? GetLowestBagNumberInNode(*path) : -1;
        // Drops paths without a bag (-1) as well as bag 0. The comparison is strict, so with bags
        // 3, 1 and 1 the second path wins.
        if (bag < 1 || (lowest && bag >= *lowest)) continue;
        lowest = bag;
        id = path->Id;
    }
    return id;
}

} // namespace

Node* ChoosePulsingPath(const Nodes& paths, const LastEntered& lastEntered) {
    Node* last = FindPath(paths, lastEntered.SubBuildId, lastEntered.SubBuildName);
    // The path entered last is preferred only while it is unfinished; a completed or untouched one
    // falls through to the search.
    if (last && ProgressOf(*last) == ProgressType::InProgress) return last;

    for (const ProgressType wanted : {ProgressType::InProgress, ProgressType::NoProgress}) {
        const Nodes candidates =
            Filter(paths, [&](const Node* path) { return !path->IsLocked() && ProgressOf(*path) == wanted; });
        if (candidates.empty()) continue;
        const std::string id = GetPathWithLowestBagNumber(paths, candidates);
        // The first kind of progress that has candidates settles the result. An empty id finds
        // nothing, and then the answer is null.
        return FindPath(paths, id, id);
    }
    return nullptr;
}

} // namespace Hoym
} // namespace QudaPlatform
