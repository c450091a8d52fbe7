/*
 * Searches the bricks around the pointer ray for places where a dragged selection can connect.
 * FindBestConnections narrows the scene with CastBricks, sorts what is left by depth, gathers the
 * selection's open fields and saves its poses, then asks FindBestConnectionOnBrick about one brick
 * at a time. That method ranks pairs of fields and passes them to CheckConnectionCandidate, which
 * moves the selection for a trial and needs the saved poses to undo it. Accepted candidates go
 * through one shared buffer, so a search must not start inside another.
 */
#include "scene/building/BrickBuildingUtility.h"

#include <cmath>

#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/BrickUtility.h"
#include "scene/connectivity/Connectivity.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"

namespace QudaPlatform {
namespace {

/// The accepted candidates of the last brick searched.
std::array<ConnectionResult, 3> candidates;

/// Fields that can still take a connection: planar ones with a free point, single points without a partner, and
/// every axle.
bool IsOpen(const ConnectionField& field) {
    if (const auto* planar = dynamic_cast<const PlanarField*>(&field)) return planar->HasAvailableConnections();
    if (const auto* fixed = dynamic_cast<const FixedField*>(&field)) return !fixed->ConnectedField;
    if (const auto* hinge = dynamic_cast<const HingeField*>(&field)) return !hinge->ConnectedField;
    if (const auto* ball = dynamic_cast<const BallField*>(&field)) return !ball->ConnectedField;
    return dynamic_cast<const AxleField*>(&field) != nullptr;
}

// Null for a planar field, which has many points instead of one feature; CanPair takes null to
// mean that there is no interaction to ask about.
const Connection* FeatureOf(const ConnectionField& field) {
    if (const auto* axle = dynamic_cast<const AxleField*>(&field)) return axle->Feature.get();
    if (const auto* fixed = dynamic_cast<const FixedField*>(&field)) return fixed->Feature.get();
    if (const auto* hinge = dynamic_cast<const HingeField*>(&field)) return hinge->Feature.get();
    if (const auto* ball = dynamic_cast<const BallField*>(&field)) return ball->Feature.get();
    return nullptr;
}

Vector3 PositionOf(const ConnectionField& field) { return field.GetTransform()->Position(); }
Vector3 UpOf(const ConnectionField& field) { return field.GetTransform()->Up(); }
Vector3 RightOf(const ConnectionField& field) { return field.GetTransform()->Right(); }

/// Smaller first: how far the pair is from the pointer, or the axles from each other.
float DistanceKey(const ConnectionField& field, const ConnectionField& selected, const Ray& ray) {
    if (const auto* planar = dynamic_cast<const PlanarField*>(&field)) {
        // The grid runs from its origin along negative x and positive z, so a 4 by 2 grid has its
        // centre at (-2, 0, 1) times LU_5. The selected field plays no part here: all pairs of one
        // planar field tie, and the alignment ranks them.
        const float half = BrickUtility::LU_5 * 0.5f;
        const Vector3 centre = planar->GetTransform()->TransformPoint(
            {-static_cast<float>(planar->GridSize.x) * half, 0, static_cast<float>(planar->GridSize.y) * half});
        return (ray.Origin - centre).SqrMagnitude();
    }
    if (dynamic_cast<const AxleField*>(&field)) {
        // The cast relies on CanPair having run first, since that lets through only pairs of the
        // same field class.
        const auto& axle = static_cast<const AxleField&>(selected);
        const Vector3 end = axle.GetTransform()->TransformPoint({0, axle.Length, 0});
        return std::min((PositionOf(field) - PositionOf(selected)).SqrMagnitude(),
                        (PositionOf(field) - end).SqrMagnitude());
    }
    if (FeatureOf(field)) return (ray.Origin - PositionOf(selected)).SqrMagnitude();
    return Math::INFINITE;
}

/// Larger first: how well the two fields already face each other.
float AlignmentKey(const ConnectionField& field, const ConnectionField& selected) {
    const float ups = Vector3::Dot(UpOf(field), UpOf(selected));
    // An axle may go in from either end, so a dot product of -1 ranks as high as 1.
    if (dynamic_cast<const AxleField*>(&field)) return std::abs(ups);
    // With two axes to match, the worse one counts: 0.9 for up and 0.2 for right gives 0.2.
    if (const auto* fixed = dynamic_cast<const FixedField*>(&selected);
        fixed && fixed->Feature->Axes == FixedFeature::AxisType::Dual)
        return std::min(ups, Vector3::Dot(RightOf(field), RightOf(selected)));
    if (dynamic_cast<const PlanarField*>(&field) || FeatureOf(field)) return ups;
    return 0;
}

/// A connector with a receptor of the same field class; single points and axles must also interact.
bool CanPair(const ConnectionField& field, const ConnectionField& selected) {
    if (typeid(field) != typeid(selected) || field.Kind == selected.Kind) return false;
    const Connection* feature = FeatureOf(field);
    return !feature || feature->MatchTypes(FeatureOf(selected)) != ConnectionInteraction::Ignore;
}

} // namespace

bool BrickBuildingUtility::FindBestConnections(Vector3 pickupOffset, const SceneBrickList& selectedBricks,
                                               const Ray& ray, const Matrix4x4& viewTransform,
                                               std::span<SceneBrick* const> bricksToCheck, const Bounds& bounds,
                                               std::vector<ConnectionResult>& result, int maxTries) {
    // Selected bricks without connectivity are left out here, but they still move with the rest,
    // so their poses are saved below as well.
    SceneBrickSet castBricks;
    for (const auto& brick : selectedBricks) {
        if (brick && brick->HasConnectivity()) castBricks.insert(brick);
    }
    SceneBrickList near = CastBricks(castBricks, ray, bricksToCheck);
    result.clear();
    if (near.empty()) return false;

    // Nearest in view first. A brick keeps its bounds in world space, so their centre is used as it is.
    const Matrix4x4 toView = viewTransform.Inverse();
    std::ranges::stable_sort(near, std::less{},
                             [&](const auto& brick) { return toView.MultiplyPoint(brick->GetBrickBounds().Center).z; });

    FieldSet selectedFields;
    for (const auto& brick : castBricks) {
        for (const ScenePart* part : brick->Parts) {
            const Connectivity* connectivity = part ? part->Connectivity() : nullptr;
            if (!connectivity) continue;
            for (ConnectionField* field : connectivity->Fields()) {
                if (IsOpen(*field)) selectedFields.insert(field);
            }
        }
    }
    if (selectedFields.empty()) return false;

    // At least one slot, so a maxTries of 0 or less still looks for one connection.
    result.assign(static_cast<size_t>(std::max(maxTries, 1)), ConnectionResult{});
    oldPositions.clear();
    oldRotations.clear();
    // One entry for each selected brick, in list order, because the reset after a trial matches
    // poses to bricks by index.
    for (const auto& brick : selectedBricks) {
        oldPositions.push_back(brick->GetTransform()->Position());
        oldRotations.push_back(brick->GetTransform()->Rotation());
    }

    size_t count = 0;
    // Tightens with each find: after one at squared distance 25, a candidate at 25 or 30 is
    // refused and one at 24 passes.
    float bound = Math::INFINITE;
    for (const auto& brick : near) {
        ConnectionResult found;
        if (FindBestConnectionOnBrick(selectedBricks, selectedFields, pickupOffset, *brick, ray, bound, bounds,
                                      found)) {
            result[count++] = found;
            bound = found.maxSqrDistance;
        }
        // Tested after each brick, so the next write to the result stays within its slots.
        if (count == result.size()) break;
    }
    return count >= 1;
}

SceneBrickList BrickBuildingUtility::CastBricks(const SceneBrickSet& castBricks, const Ray& ray,
                                                std::span<SceneBrick* const> bricksToCheck) {
    const Bounds selection = BrickUtility::ComputeBounds(SceneBrickList(castBricks.begin(), castBricks.end()));
    // Extents are half sizes, so this is half the box's diagonal: extents of (3, 4, 0) give a
    // radius of 5.
    const float radius = (selection.Extents * 2).Magnitude() / 2;
    const Ray castRay(ray.Origin + ray.Direction, ray.Direction);
    float t = 0;
    Vector3 closest;
    MathUtils::ClosestPointRaySphere(castRay, selection.Center, radius, t, closest);
    // The cone from the pointer that just holds the selection's bounding sphere.
    const float angle = t == 0 ? Math::PI / 2 : std::atan(radius / t);
    const Cone cone(ray.Origin + ray.Direction, ray.Direction, angle);

    SceneBrickList near;
    for (SceneBrick* brick : bricksToCheck) {
        // Looking in castBricks is enough to leave out the whole selection, because a selected
        // brick missing from it has no connectivity and fails the test before.
        if (!brick || !brick->GetSceneObject()->ActiveInHierarchy() || !brick->HasConnectivity() ||
            castBricks.contains(brick))
            continue;
        const Bounds& box = brick->GetBrickBounds();
        const float diameter = (box.Extents * 2).Magnitude();
        if (diameter == 0) continue;
        if (MathUtils::SphereIntersectCone(diameter * 0.5f, box.Center, cone)) near.push_back(brick);
    }
    return near;
}

bool BrickBuildingUtility::FindBestConnectionOnBrick(const SceneBrickList& selectedBricks,
                                                     const FieldSet& selectedFields, Vector3 pickupOffset,
                                                     const SceneBrick& brick, const Ray& ray, float maxSqrDistance,
                                                     const Bounds& bounds, ConnectionResult& result) {
    struct Pair {
        ConnectionField* Field;
        ConnectionField* Selected;
        float Distance;
        float Alignment;
    };
    std::vector<Pair> pairs;
    // Parts are tried in their order, and the first one with an accepted candidate ends the
    // search; later parts are not compared with it.
    for (const ScenePart* part : brick.Parts) {
        const Connectivity* connectivity = part ? part->Connectivity() : nullptr;
        if (!connectivity) continue;
        pairs.clear();
        for (ConnectionField* field : connectivity->Fields()) {
            if (!IsOpen(*field)) continue;
            for (const auto& selected : selectedFields) {
                if (selected && CanPair(*field, *selected))
                    pairs.push_back(
                        {field, selected, DistanceKey(*field, *selected, ray), AlignmentKey(*field, *selected)});
            }
        }
        if (pairs.empty()) continue;
        // Pairs given as (distance, alignment) of (9, 1), (4, 0.2) and (4, 0.9) are tried as (4,
        // 0.9), (4, 0.2), (9, 1). Full ties keep the order in which they were found.
        std::ranges::stable_sort(pairs, [](const Pair& a, const Pair& b) {
            return a.Distance != b.Distance ? a.Distance < b.Distance : a.Alignment > b.Alignment;
        });

        size_t count = 0;
        for (const Pair& pair : pairs) {
            // Only accepted candidates count towards the limit; refused pairs do not use up a
            // slot.
            if (count == candidates.size()) break;
            ConnectionResult candidate;
            if (CheckConnectionCandidate(*pair.Selected, pair.Field, selectedBricks, pickupOffset, ray, maxSqrDistance,
                                         bounds, candidate))
                candidates[count++] = candidate;
        }
        if (count == 0) continue;
        // The range stops at count, since the slots behind it may still hold candidates from an
        // earlier part or brick. If the first collides and the second does not, the second wins;
        // if all collide, the first is returned with its colliding flag set.
        const auto best =
            std::ranges::find_if(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](const ConnectionResult& each) { return !each.colliding; });
        result = best == candidates.begin() + static_cast<std::ptrdiff_t>(count) ? candidates[0] : *best;
        return true;
    }
    result = ConnectionResult::Empty();
    return false;
}

} // namespace QudaPlatform
