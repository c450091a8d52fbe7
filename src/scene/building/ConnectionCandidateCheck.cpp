/*
 * Decides whether two connection fields can join near the pointer, and works out the turn and move
 * for it. CheckConnectionCandidate picks a checker by the class that both fields share; the
 * checker compares the pair with the caller's distance bound, projects the source to where the
 * pointer meets the destination, and moves the real selection there to test for collisions. Those
 * trials use the poses that the caller saved in oldPositions and oldRotations, and each path that
 * moved the bricks puts them back before it returns. CheckRejection and Colliding read live
 * transforms, so they describe the selection at its trial pose only while it stands there.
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

/// How far an axle may stick out through a capped end, and overlap its mate, while it is placed; once seated it
/// must overlap by more than 0.1.
constexpr float CAPPED_EPSILON = AxleFeature::CAPPED_EPSILON;
constexpr float OVERLAP_EPSILON = AxleFeature::CAPPED_EPSILON;
constexpr float SEATED_OVERLAP_EPSILON = -0.1f;

const Matrix4x4& LocalToWorld(const ConnectionField& field) { return field.GetTransform()->LocalToWorldMatrix(); }

Vector3 InLocalFrame(const ConnectionField& field, Vector3 point) {
    return LocalToWorld(field).Inverse().MultiplyPoint3x4(point);
}

// The reverse of InLocalFrame: takes a point in the field's frame and gives its world position.
Vector3 LocalPoint(const ConnectionField& field, Vector3 point) { return LocalToWorld(field).MultiplyPoint3x4(point); }

/// Where the pointer ray meets the destination's plane, from `local` in its frame, snapped to its grid.
Vector3 ProjectOntoGrid(const ConnectionField& destination, Vector3 local, const Ray& ray) {
    // The direction goes into the destination's frame, where the plane is y = 0. From (0, 4, 0)
    // along (1, -2, 0) the factor is 2, which lands on (2, 0, 0) before snapping.
    const Vector3 direction = LocalToWorld(destination).Inverse().MultiplyVector(ray.Direction);
    Vector3 point = local + direction * (-local.y / direction.y);
    // The identity is right here because the point is already in the destination's frame.
    BrickBuildingUtility::AlignToGrid(point, Matrix4x4::Identity, BrickUtility::LU_5);
    return point;
}

float SqrDistance(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude(); }

/// The trial move's collision test, after which the selection goes back.
bool TestAndReset(const SceneBrickList& selectedBricks, const Bounds& bounds) {
    int hits = 0;
    // Has to be asked before the reset, while the bricks still stand at the trial pose.
    const bool colliding = BrickBuildingUtility::Colliding(selectedBricks, bounds, hits);
    BrickBuildingUtility::ResetTransformations(selectedBricks, BrickBuildingUtility::oldPositions,
                                               BrickBuildingUtility::oldRotations);
    return colliding;
}

struct Move {
    Vector3 Offset;
    float Angle = 0;
    Vector3 Axis;
};

// Called only once a candidate is accepted, so a refused one keeps the empty record set by
// CheckConnectionCandidate. The axle's intersection point is not filled in here; CheckAxle adds it
// afterwards.
void Describe(ConnectionResult& result, Connection* source, Connection* destination, float sqrDistance,
              const Move& move, bool colliding) {
    result.srcConnection = source;
    result.dstConnection = destination;
    result.interaction = source->MatchTypes(destination);
    result.maxSqrDistance = sqrDistance;
    result.angleToConnect = move.Angle;
    result.rotationAxisToConnect = move.Axis;
    result.connectionOffset = move.Offset;
    result.colliding = colliding;
}

/// Fixed, hinge and ball pairs: one point each, joined where the pointer meets the destination.
template <class Field>
bool CheckSinglePoint(Field& source, Field& destination, const SceneBrickList& selectedBricks, Vector3 pivot,
                      const Ray& ray, float maxSqrDistance, const Bounds& bounds, ConnectionResult& result) {
    const float sqrDistance = SqrDistance(ray.Origin, destination.GetTransform()->Position());
    // An equal distance is refused too, so a later find must be strictly nearer than the one that
    // set the bound.
    if (maxSqrDistance <= sqrDistance) return false;

    Vector3 local;
    if constexpr (std::is_same_v<Field, BallField>) {
        // No turn is worked out for a ball, so the pivot is projected in place of the source's
        // turned origin.
        local = InLocalFrame(destination, pivot);
    } else {
        Quaternion rotation;
        bool aligned = false;
        if constexpr (std::is_same_v<Field, FixedField>)
            aligned = FixedField::AlignRotation(LocalToWorld(source), LocalToWorld(destination),
                                                destination.Feature->Axes, rotation);
        else
            aligned = HingeField::AlignRotation(LocalToWorld(source), LocalToWorld(destination), rotation);
        if (!aligned) return false;
        // Only a matrix is turned here; the bricks themselves have not moved yet.
        local = InLocalFrame(destination, MathUtils::RotateAround(LocalToWorld(source), pivot, rotation).Position());
    }
    // The projected point is in the destination's frame, so its length is the distance from the
    // destination's origin: (1, 0, 1), at about 1.41, passes, while (1.6, 0, 0) does not.
    if (ProjectOntoGrid(destination, local, ray).Magnitude() >= BrickBuildingUtility::fixedDistanceTolerance)
        return false;

    Move move;
    if constexpr (std::is_same_v<Field, BallField>) {
        // A ball turns whichever way it is pressed on, so the selection is tested where it is.
        BallField::GetConnectedTransformation(source.Feature.get(), destination.Feature.get(), move.Offset);
    } else {
        Field::GetConnectedTransformation(source.Feature.get(), destination.Feature.get(), pivot, move.Offset,
                                          move.Angle, move.Axis);
        BrickBuildingUtility::AlignTransformations(selectedBricks, pivot, move.Axis, move.Angle, move.Offset);
    }
    float compensation = 0;
    if (BrickBuildingUtility::CheckRejection(selectedBricks, compensation, destination.Brick())) {
        BrickBuildingUtility::ResetTransformations(selectedBricks, BrickBuildingUtility::oldPositions,
                                                   BrickBuildingUtility::oldRotations);
        return false;
    }
    const bool colliding = TestAndReset(selectedBricks, bounds);
    Describe(result, source.Feature.get(), destination.Feature.get(), sqrDistance, move, colliding);
    return true;
}

bool CheckPlanar(PlanarField& source, PlanarField& destination, const SceneBrickList& selectedBricks, Vector3 pivot,
                 const Ray& ray, float maxSqrDistance, const Bounds& bounds, ConnectionResult& result) {
    Quaternion rotation;
    if (!PlanarField::AlignRotation(LocalToWorld(source), LocalToWorld(destination), rotation)) return false;
    // The turn stays the same for all offsets tried below; only the translation is replaced for
    // each.
    const Matrix4x4 turned = MathUtils::RotateAround(LocalToWorld(source), pivot, rotation);
    const Vector3 projected = ProjectOntoGrid(destination, InLocalFrame(destination, turned.Position()), ray);

    for (const auto& [x, y] : BrickBuildingUtility::ConnectionFieldOffsets) {
        // The first number steps towards negative x and the second towards positive z, so (1, 1)
        // moves the centre by (-LU_5, 0, LU_5).
        const Vector3 centre = projected + Vector3(-BrickUtility::LU_5 * static_cast<float>(x), 0,
                                                   BrickUtility::LU_5 * static_cast<float>(y));
        const Matrix4x4 placed = MathUtils::SetTranslation(turned, LocalPoint(destination, centre));
        Vector2Int min, max;
        if (!PlanarField::GetOverlap(destination, source, LocalToWorld(destination), placed, min, max)) {
            // Without an overlap where the pointer is, the neighbours are not worth trying.
            if (x == 0 && y == 0) return false;
            continue;
        }
        bool reject = false;
        const auto pairs = PlanarField::GetConnectionsOnOverlap(destination, source, placed, min, max, reject);
        // A rejected overlap rules out this offset alone, and the next neighbour may still fit.
        if (reject) continue;
        for (const auto& [sourcePoint, destinationPoint] : pairs) {
            const float sqrDistance = SqrDistance(ray.Origin, destinationPoint->GetPosition());
            // Points of one overlap lie at different distances, so one that is too far does not
            // rule out the rest. The first that passes settles the move for the whole selection.
            if (maxSqrDistance <= sqrDistance) continue;
            Move move;
            PlanarField::GetConnectedTransformation(sourcePoint, destinationPoint, pivot, move.Offset, move.Angle,
                                                    move.Axis);
            BrickBuildingUtility::AlignTransformations(selectedBricks, pivot, move.Axis, move.Angle, move.Offset);
            float compensation = 0;
            if (BrickBuildingUtility::CheckRejection(selectedBricks, compensation)) {
                BrickBuildingUtility::ResetTransformations(selectedBricks, BrickBuildingUtility::oldPositions,
                                                           BrickBuildingUtility::oldRotations);
                break;
            }
            const bool colliding = TestAndReset(selectedBricks, bounds);
            Describe(result, sourcePoint, destinationPoint, sqrDistance, move, colliding);
            return true;
        }
    }
    return false;
}

/// Where the ray from the eye through `point` meets the plane through `origin` facing along the ray.
Vector3 ProjectAlongRay(const Ray& ray, Vector3 point, Vector3 origin) {
    return MathUtils::IntersectRayPlane(Ray(ray.Origin, point - ray.Origin), origin, ray.Direction.Normalized());
}

bool CheckAxle(AxleField& source, AxleField& destination, const SceneBrickList& selectedBricks, Vector3 pivot,
               const Ray& ray, float maxSqrDistance, const Bounds& bounds, ConnectionResult& result) {
    Quaternion rotation;
    bool sameDir = false;
    if (!AxleField::AlignRotation(LocalToWorld(source), LocalToWorld(destination), rotation, sameDir)) return false;
    const Matrix4x4 turned = MathUtils::RotateAround(LocalToWorld(source), pivot, rotation);
    const Vector3 sourceStart = turned.Position();
    // Axles run along their own y axis, which is column 1 of the matrix.
    const Vector3 sourceEnd = sourceStart + MathUtils::GetColumn(turned, 1) * source.Length;
    const Vector3 start = destination.GetTransform()->Position();
    const Vector3 up = destination.GetTransform()->Up();
    const Vector3 end = start + up * destination.Length;

    // Both axles as the user sees them, on a plane square to the pointer.
    Vector3 closestOnDestination, closestOnSource;
    float alongDestination = 0, alongSource = 0;
    // The destination's start lies on the projection plane already, so it is the one end that is
    // not projected. The last two outputs are fractions of the segments, which is why they are
    // multiplied by the lengths below.
    MathUtils::ClosestLineSegmentLineSegment(
        start, ProjectAlongRay(ray, end, start), ProjectAlongRay(ray, sourceStart, start),
        ProjectAlongRay(ray, sourceEnd, start), closestOnDestination, closestOnSource, alongDestination, alongSource);
    // The tolerance is squared: 0.16 lets the projected axles pass up to 0.4 apart.
    if (SqrDistance(closestOnDestination, closestOnSource) > BrickBuildingUtility::axleDistanceTolerance) return false;
    float along = alongDestination * destination.Length;
    // Measured at the contact point on the destination, before the position is shifted to where
    // the source starts.
    const float sqrDistance = SqrDistance(start + up * along, ray.Origin);
    if (maxSqrDistance <= sqrDistance) return false;
    // Goes from the contact point to the source's start. With the contact at 4 on the destination
    // and at 0.25 of a source of length 4, the start lies at 3 when both point the same way and at
    // 5 when they are opposed.
    along += (sameDir ? -alongSource : alongSource) * source.Length;

    const Matrix4x4& destinationFrame = LocalToWorld(destination);
    float capped = 0, overlap = 0;
    // The first pass uses the loose tolerances. It must find an overlap, and the correction it
    // gives along the destination is added before the bricks move.
    if (!AxleFeature::GetOverlap(source, destination,
                                 MathUtils::SetTranslation(turned, LocalPoint(destination, {0, along, 0})),
                                 destinationFrame, capped, overlap, destinationFrame, CAPPED_EPSILON, OVERLAP_EPSILON))
        return false;
    along += capped;
    Vector3 intersection = LocalPoint(destination, {0, along, 0});

    Move move;
    // Captures by reference, so a second call uses the corrected intersection and overwrites the
    // move that will be reported.
    const auto seat = [&] {
        AxleField::GetConnectedTransformation(source.Feature.get(), destination.Feature.get(), pivot, intersection,
                                              move.Offset, move.Angle, move.Axis);
        BrickBuildingUtility::AlignTransformations(selectedBricks, pivot, move.Axis, move.Angle, move.Offset);
    };
    seat();
    float compensation = 0;
    // The destination's own brick is passed over, since overlapping its axle is the purpose of the
    // move. Only the compensation is used.
    BrickBuildingUtility::CheckRejection(selectedBricks, compensation, destination.Brick());
    // Zero means that nothing has to be corrected, and NaN would spoil every position computed
    // from it.
    if (compensation != 0 && !std::isnan(compensation)) {
        // Slide back out of the axle that the trial pierced.
        BrickBuildingUtility::ResetTransformations(selectedBricks, BrickBuildingUtility::oldPositions,
                                                   BrickBuildingUtility::oldRotations);
        // The slide is measured along the source, but applied along the destination. With opposed
        // axles a compensation of 2 therefore takes a start at 5 to 3.
        if (!sameDir) compensation = -compensation;
        intersection = LocalPoint(destination, {0, along + compensation, 0});
        seat();
    }

    float capped2 = 0, overlap2 = 0;
    // Asked again because the slide may have pulled the axle too far out. The negative tolerance
    // now demands a real overlap, and the two outputs are not used.
    if (!AxleFeature::GetOverlap(source, destination, MathUtils::SetTranslation(turned, intersection), destinationFrame,
                                 capped2, overlap2, Matrix4x4::Identity, CAPPED_EPSILON, SEATED_OVERLAP_EPSILON)) {
        BrickBuildingUtility::ResetTransformations(selectedBricks, BrickBuildingUtility::oldPositions,
                                                   BrickBuildingUtility::oldRotations);
        return false;
    }
    const bool colliding = TestAndReset(selectedBricks, bounds);
    Describe(result, source.Feature.get(), destination.Feature.get(), sqrDistance, move, colliding);
    result.intersectionPoint = intersection;
    return true;
}

template <class Field>
Field* As(ConnectionField* field) {
    return dynamic_cast<Field*>(field);
}

} // namespace

ConnectionResult ConnectionResult::Empty() {
    ConnectionResult empty;
    // Unlike a default record, whose distance is 0, this one is infinitely far, so it never looks
    // nearer than a real candidate.
    empty.interaction = ConnectionInteraction::Ignore;
    empty.maxSqrDistance = Math::INFINITE;
    return empty;
}

bool ConnectionResult::IsEmpty() const {
    if (!srcConnection.IsGiven() && !dstConnection.IsGiven()) return true;
    // A record with just one side given is not empty as long as that side's connection still
    // exists.
    return (srcConnection.IsGiven() && !srcConnection) || (dstConnection.IsGiven() && !dstConnection);
}

bool BrickBuildingUtility::CheckConnectionCandidate(ConnectionField& sourceField, ConnectionField* destinationField,
                                                    const SceneBrickList& selectedBricks, Vector3 pickupOffset,
                                                    const Ray& ray, float maxSqrDistance, const Bounds& bounds,
                                                    ConnectionResult& result) {
    // Emptied before anything can fail, so every refusal leaves an empty record.
    result = ConnectionResult::Empty();
    // The world point about which the trial turns go: the source's brick plus the pick-up offset.
    const Vector3 pivot = Require(sourceField.Brick()).GetTransform()->Position() + pickupOffset;
    if (!destinationField) return false;
    const auto check = [&](auto* source, auto* destination, auto checker) {
        return source && destination &&
               checker(*source, *destination, selectedBricks, pivot, ray, maxSqrDistance, bounds, result);
    };
    // Both fields must be of the same class. An axle against a hinge matches none of the tests and
    // ends in false.
    ConnectionField* source = &sourceField;
    if (As<AxleField>(source) && As<AxleField>(destinationField))
        return check(As<AxleField>(source), As<AxleField>(destinationField), &CheckAxle);
    if (As<FixedField>(source) && As<FixedField>(destinationField))
        return check(As<FixedField>(source), As<FixedField>(destinationField), &CheckSinglePoint<FixedField>);
    if (As<HingeField>(source) && As<HingeField>(destinationField))
        return check(As<HingeField>(source), As<HingeField>(destinationField), &CheckSinglePoint<HingeField>);
    if (As<BallField>(source) && As<BallField>(destinationField))
        return check(As<BallField>(source), As<BallField>(destinationField), &CheckSinglePoint<BallField>);
    if (As<PlanarField>(source) && As<PlanarField>(destinationField))
        return check(As<PlanarField>(source), As<PlanarField>(destinationField), &CheckPlanar);
    return false;
}

void BrickBuildingUtility::AlignTransformations(const SceneBrickList& selectedBricks, Vector3 pivot, Vector3 axis,
                                                float angle, Vector3 offset) {
    for (const auto& brick : selectedBricks) {
        Transform& transform = *brick->GetTransform();
        // One pivot for all bricks keeps their layout rigid. The turn must come first: a brick at
        // (1, 0, 0), turned half round y about the origin and moved by (3, 0, 0), ends at (2, 0,
        // 0), but moving first would leave it at (-4, 0, 0).
        transform.RotateAround(pivot, axis, angle);
        transform.SetPosition(transform.Position() + offset);
    }
}

bool BrickBuildingUtility::CheckRejection(const SceneBrickList& bricks, float& overlapCompensation,
                                          const SceneBrick* ignore) {
    overlapCompensation = 0;
    for (const auto& brick : bricks) {
        if (!brick || !brick->HasConnectivity()) continue;
        for (const ScenePart* part : brick->Parts) {
            const Connectivity* connectivity = part ? part->Connectivity() : nullptr;
            if (!connectivity) continue;
            for (AxleField* field : connectivity->AxleFields) {
                if (!field) continue;
                bool reject = false;
                const ConnectionPairSet pairs = field->QueryConnections(reject, true, nullptr);
                if (!reject || pairs.empty()) continue;
                // Only the first pair of a rejected query is measured.
                const auto* own = static_cast<const AxleFeature*>(pairs.begin()->first);
                const auto* other = static_cast<const AxleFeature*>(pairs.begin()->second);
                const AxleField& a = Require(own->Field());
                const AxleField& b = Require(other->Field());
                const SceneBrick* otherBrick = b.Brick();
                // Overlaps with the ignored brick or within the dragged selection need no slide,
                // so the search goes on with the next field.
                if ((ignore && otherBrick == ignore) || Contains(bricks, otherBrick)) continue;
                float capped = 0, overlap = 0;
                AxleFeature::GetOverlap(a, b, LocalToWorld(a), LocalToWorld(b), capped, overlap, LocalToWorld(b),
                                        CAPPED_EPSILON, OVERLAP_EPSILON);
                if (overlap == 0 || std::isnan(overlap)) continue;
                const Transform& otherTransform = *b.GetTransform();
                // Heights of the other axle's two ends along this one, whose own ends are at 0 and
                // its length.
                const float endHeight = InLocalFrame(a, otherTransform.Position() + otherTransform.Up() * b.Length).y;
                const float startHeight = InLocalFrame(a, otherTransform.Position()).y;
                // For a length of 10: other ends at -3 and 4 leave this axle sticking out beyond
                // them, so it slides forwards. Ends at 4 and 12 make it slide backwards. Ends at
                // -2 and 12 enclose it, and the overlap keeps its own sign.
                if (a.Length > std::max(endHeight, startHeight))
                    overlapCompensation = std::abs(overlap);
                else if (std::min(endHeight, startHeight) > 0)
                    overlapCompensation = -std::abs(overlap);
                else
                    overlapCompensation = overlap;
                // The first usable overlap ends the search; later ones are not added to it.
                return false;
            }
        }
    }
    return false;
}

bool BrickBuildingUtility::Colliding(const SceneBrickList& bricks, const Bounds& bounds, int& hits, bool checkRejection,
                                     std::span<Collider*> colliderBuffer) {
    const std::span<Collider*> buffer = colliderBuffer.empty() ? BrickUtility::ColliderBuffer() : colliderBuffer;
    // A coarse test of the whole box. The count handed back includes colliders of the selection
    // itself, so it is not a number of collisions.
    hits = Physics::Overlap(CollisionShape::Box(bounds.Center, bounds.Extents), buffer,
                            {BrickUtility::IgnoreMask(), false});
    // A collider that belongs to no brick counts as foreign, and so does an empty slot. This must
    // be settled before the part tests below, which write to the shared buffer again.
    const bool touchesOthers = std::ranges::any_of(buffer.first(static_cast<size_t>(hits)), [&](Collider* collider) {
        const SceneBrick* owner = collider ? collider->GetComponentInParent<SceneBrick>() : nullptr;
        return !owner || !Contains(bricks, owner);
    });
    // With nothing foreign in the box, the costlier test of each part is skipped.
    if (!touchesOthers) return false;
    float compensation = 0;
    if (checkRejection && CheckRejection(bricks, compensation)) return true;
    return std::ranges::any_of(bricks, [&](const auto& brick) { return IsCollidingAtTransformation(*brick, bricks); });
}

bool BrickBuildingUtility::IsCollidingAtTransformation(const SceneBrick& brick, const SceneBrickList& ignoreList) {
    // Holds the whole selection, so bricks that are dragged together do not count as obstacles to
    // each other.
    SceneBrickSet ignored(ignoreList.begin(), ignoreList.end());
    // One colliding part is enough; null parts are passed over, and a brick without parts collides
    // with nothing.
    for (const ScenePart* part : brick.Parts) {
        int hits = 0;
        if (part && ScenePart::IsColliding(*part, brick.GetTransform()->LocalToWorldMatrix(),
                                           BrickUtility::ColliderBuffer(), hits, &ignored, true))
            return true;
    }
    return false;
}

} // namespace QudaPlatform
