/*
 * Joins points of two flat grids and breaks those joins again. A joined point is recorded twice in
 * its field: ConnectedTo names the partner field and index, and Connected lists the point's own
 * index; Connect and Disconnect keep both up to date at both ends. A query runs from a box around
 * the grid, through candidate fields and the grid range they share, to pairs of free points whose
 * types match, and it joins nothing itself. The bulk disconnects share one filtered pass that
 * returns the partner fields. AlignRotation and GetConnectedTransformation compute the move that
 * would seat one field on another without applying it.
 */
#include "scene/connectivity/PlanarField.h"

#include <cmath>

#include "engine/core/Log.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/Connectivity.h"
#include "scene/connectivity/MathUtils.h"

namespace QudaPlatform {
namespace {

constexpr float LU_5 = BrickUtility::LU_5;

/// The nearest integer of a single-precision quotient, halves to even.
int Nearest(float quotient) { return static_cast<int>(std::nearbyint(static_cast<double>(quotient))); }

// Columns run toward negative x and rows toward positive z. With 5 columns, index 7 is column 2 of
// row 1 and lies at (-2, 0, 1) pitches.
Vector3 LocalPosition(int index, int columns) {
    const int column = index % columns;
    const int row = index / columns;
    return {-static_cast<float>(column) * LU_5, 0, static_cast<float>(row) * LU_5};
}

} // namespace

Vector3 PlanarField::GetPosition(const PlanarFeature& point) const {
    return GetTransform()->TransformPoint(LocalPosition(point.Index, GridSize.x + 1));
}

// The inverse of LocalPosition, hence the sign change in x: -1.6 pitches rounds to -2 and gives
// column 2. The height is dropped, and the result may lie outside the grid.
Vector2Int PlanarField::ToGridPos(Vector3 localPos) {
    const float column = localPos.x / LU_5;
    const float row = localPos.z / LU_5;
    return {-Nearest(column), Nearest(row)};
}

// The upper limits are inclusive because 4 cells have 5 points. The position is checked before the
// index is formed: at that width (5, 0) would give index 5, the first point of row 1.
PlanarFeature* PlanarField::GetConnectionAt(Vector2Int gridPos) const {
    if (gridPos.x < 0 || gridPos.y < 0 || gridPos.x > GridSize.x || gridPos.y > GridSize.y) return nullptr;
    const int index = GetIndex(gridPos);
    return index < static_cast<int>(Connections.size()) ? Connections[index].get() : nullptr;
}

PlanarFeature* PlanarField::GetConnectionAt(Vector3 worldPos) const {
    return GetConnectionAt(ToGridPos(GetTransform()->WorldToLocalMatrix().MultiplyPoint(worldPos)));
}

// Null when the partner field is gone or the stored index no longer fits it. HasConnection looks
// at the entry alone, so it can be true where this returns null.
PlanarFeature* PlanarField::GetConnection(int index) const {
    if (index < 0 || index >= static_cast<int>(ConnectedTo.size())) return nullptr;
    const ConnectionTuple& partner = ConnectedTo[index];
    const PlanarField* field = partner.Field;
    if (!field || partner.IndexOfConnection < 0 ||
        partner.IndexOfConnection >= static_cast<int>(field->Connections.size()))
        return nullptr;
    return field->Connections[partner.IndexOfConnection].get();
}

bool PlanarField::HasConnection(int index) const {
    return index >= 0 && index < static_cast<int>(ConnectedTo.size()) && !ConnectedTo[index].IsEmpty();
}

// An index may be listed once only: HasAvailableConnections compares the length of this list with
// a number of points, and OnDisconnect removes a single entry.
void PlanarField::OnConnect(const PlanarFeature& point) {
    if (!Contains(Connected, point.Index)) Connected.push_back(point.Index);
}

void PlanarField::OnDisconnect(const PlanarFeature& point) { RemoveFirst(Connected, point.Index); }

void PlanarField::Connect(int src, PlanarFeature* dst, bool updateHiddenGeometry) {
    if (src < 0 || src >= static_cast<int>(Connections.size())) return;
    PlanarFeature& point = *Connections[src];
    const ConnectionTuple current = ConnectedTo[src];
    PlanarField* other = dst ? dst->Field() : nullptr;
    if (dst && (!other || other == this)) return;
    // A different point of the field already joined is ignored too; changing over to it takes a
    // Disconnect first.
    if (dst && !current.IsEmpty() && current.Field.Get() == other) return;

    // Called on the old partner, whose Disconnect clears its own end and then this one, in both
    // records.
    if (!current.IsEmpty()) current.Field->Disconnect(current.IndexOfConnection, updateHiddenGeometry);
    if (dst) {
        // Must be stored before the partner is called. The partner calls back, finds this entry
        // and returns at the check above; without it the two fields would call each other
        // endlessly.
        ConnectedTo[src] = {other, dst->Index};
        // The partner records the way back, and stops when it arrives here again.
        other->Connect(dst->Index, &point, updateHiddenGeometry);
        OnConnect(point);
    } else {
        // An entry whose field is null counts as empty and skips the Disconnect above, so what is
        // left of it is cleared here.
        ConnectedTo[src].Reset();
        OnDisconnect(point);
    }
}

void PlanarField::Disconnect(int index, bool /*updateHiddenGeometry*/) {
    if (index < 0 || index >= static_cast<int>(ConnectedTo.size())) return;
    // This end is emptied before the partner is examined, so it is freed even if the partner's
    // field is null or its index does not fit.
    const ConnectionTuple partner = std::exchange(ConnectedTo[index], {});
    OnDisconnect(*Connections[index]);
    PlanarField* field = partner.Field;
    const int k = partner.IndexOfConnection;
    if (!field || k < 0 || k >= static_cast<int>(field->ConnectedTo.size())) return;
    field->ConnectedTo[k].Reset();
    field->OnDisconnect(*field->Connections[k]);
}

void PlanarField::Disconnect(const PlanarFeature& point, bool updateHiddenGeometry) {
    if (point.Index < static_cast<int>(Connections.size())) Disconnect(point.Index, updateHiddenGeometry);
}

void PlanarField::Disconnect(const Pairs& pairs, bool updateHiddenGeometry) {
    // The first point of a pair is enough, since Disconnect clears the other end as well; the
    // second may be null.
    for (const auto& [point, partner] : pairs)
        if (PlanarField* field = point->Field()) field->Disconnect(*point, updateHiddenGeometry);
}

ConnectionPairSet PlanarField::QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) {
    reject = false;
    ConnectionPairSet result;
    const Transform& transform = *GetTransform();
    // One pitch more than the grid spans, so the box reaches half a pitch past the outer points.
    // With GridSize.x = 2 it is 3 pitches wide around x = -1 pitch, from -2.5 to 0.5.
    const float width = static_cast<float>(GridSize.x + 1) * LU_5;
    const float height = static_cast<float>(GridSize.y + 1) * LU_5;
    const Vector3 center = transform.TransformPoint({-(width - LU_5) / 2, 0, (height - LU_5) / 2});
    const auto volume = CollisionShape::Box(center, {width / 2, 0.01f, height / 2}, transform.Rotation());
    const Matrix4x4& ownMatrix = transform.LocalToWorldMatrix();

    ForEachCandidate<PlanarField>(volume, bothKinds, onlyConnectTo, [&](PlanarField& candidate) {
        if (!candidate.Connectivity) return true;
        // Up directions more than about 18 degrees apart rule a candidate out, so fields facing
        // opposite ways do not pair.
        if (Vector3::Dot(candidate.GetTransform()->Up(), transform.Up()) < 0.95f) return true;
        Vector2Int min, max;
        // The candidate goes first, so the range is in its grid units and the pairs below come
        // back as (own point, candidate's point).
        if (!GetOverlap(candidate, *this, candidate.GetTransform()->LocalToWorldMatrix(), ownMatrix, min, max))
            return true;
        const FeaturePairSet pairs = GetConnectionsOnOverlap(candidate, *this, ownMatrix, min, max, reject);
        // A reject also drops the pairs of earlier candidates, leaving the rejecting pair alone.
        // The search must not go on after it, because the next GetConnectionsOnOverlap would set
        // the flag back to false.
        if (reject) result.clear();
        for (const auto& [own, other] : pairs) result.insert({own, other});
        return !reject;
    });
    return result;
}

template <class Keep>
FieldSet PlanarField::DisconnectWhere(Keep keep) {
    // Pairs are gathered first and broken after the loop, because Disconnect removes entries from
    // the Connected list being walked.
    Pairs pairs;
    FieldSet partners;
    for (const int index : Connected) {
        PlanarFeature* point = Connections[index].get();
        PlanarFeature* partner = GetConnection(index);
        if (keep(*point, partner)) continue;
        pairs.emplace_back(point, partner);
        // A partner that was destroyed leaves only this end to clear.
        if (partner && partner->Field()) partners.insert(partner->Field());
    }
    Disconnect(pairs, true);
    return partners;
}

FieldSet PlanarField::DisconnectAll() {
    return DisconnectWhere([](const PlanarFeature&, const PlanarFeature*) { return false; });
}

FieldSet PlanarField::DisconnectAllInvalid() {
    return DisconnectWhere([](const PlanarFeature& point, const PlanarFeature* partner) {
        if (!partner) {
            Log::Error("Failed to get connection!");
            return true;
        }
        return point.CheckConnectionTransformationValid(partner);
    });
}

FieldSet PlanarField::DisconnectInverse(const SceneBrickSet& bricksToKeep) {
    // A null partner counts as not kept, so its point is released.
    return DisconnectWhere([&](const PlanarFeature&, const PlanarFeature* partner) {
        return partner && bricksToKeep.contains(Handle<SceneBrick>(partner->Field()->Brick()));
    });
}

// Maps the corners of f2 into f1's local frame and intersects their x-z bounds with f1's grid;
// height is not compared. For a turned f2 the bounds are larger than the grid itself, so a
// position in the range need not have a point of f2.
bool PlanarField::GetOverlap(const PlanarField& f1, const PlanarField& f2, const Matrix4x4& f1Transform,
                             const Matrix4x4& f2Transform, Vector2Int& min, Vector2Int& max) {
    const float x2 = -static_cast<float>(f2.GridSize.x) * LU_5;
    const float z2 = static_cast<float>(f2.GridSize.y) * LU_5;
    const Matrix4x4 intoF1 = f1Transform.Inverse();
    Vector3 low = Vector3::PositiveInfinity, high = Vector3::NegativeInfinity;
    for (const Vector3 corner : {Vector3{0, 0, 0}, Vector3{x2, 0, 0}, Vector3{0, 0, z2}, Vector3{x2, 0, z2}}) {
        const Vector3 mapped = intoF1.MultiplyPoint(f2Transform.MultiplyPoint(corner));
        low = Vector3::Min(low, mapped);
        high = Vector3::Max(high, mapped);
    }
    const float x1 = -static_cast<float>(f1.GridSize.x) * LU_5;
    const float z1 = static_cast<float>(f1.GridSize.y) * LU_5;
    const float xStart = Math::Min(0.0f, x1), xEnd = Math::Max(0.0f, x1);
    const float zStart = Math::Min(0.0f, z1), zEnd = Math::Max(0.0f, z1);
    // Grids that only touch along an edge still overlap. The zero range set here would name point
    // 0, so callers must go by the return value.
    if (low.x > xEnd || xStart > high.x || low.z > zEnd || zStart > high.z) {
        min = max = {0, 0};
        return false;
    }
    // For f1 four cells wide and an equal, parallel f2 starting at its column 2, x runs from -6 to
    // -2 pitches and is cut to -4 and -2: columns 4 to 2.
    min = {Nearest(Math::Max(low.x, xStart) / LU_5), Nearest(Math::Max(low.z, zStart) / LU_5)};
    max = {Nearest(Math::Min(high.x, xEnd) / LU_5), Nearest(Math::Min(high.z, zEnd) / LU_5)};
    return true;
}

PlanarField::FeaturePairSet PlanarField::GetConnectionsOnOverlap(const PlanarField& lhs, const PlanarField& rhs,
                                                                 const Matrix4x4& rhsTransformation, Vector2Int min,
                                                                 Vector2Int max, bool& reject) {
    reject = false;
    FeaturePairSet result;
    const Matrix4x4 inverse = rhsTransformation.Inverse();
    const int width = Math::Max(0, Math::Abs(max.x - min.x) + 1);
    const int height = Math::Max(0, Math::Abs(max.y - min.y) + 1);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            // Subtracting x turns it into a column. With 5 points a row, min.x = -4 and row 0, i =
            // 0, 1, 2 gives the indices 4, 3, 2.
            const int lhsIndex = (min.y + j) * (lhs.GridSize.x + 1) - (min.x + i);
            if (lhsIndex < 0 || lhsIndex >= static_cast<int>(lhs.Connections.size())) continue;
            PlanarFeature* a = lhs.Connections[lhsIndex].get();
            if (lhs.HasConnection(lhsIndex)) continue;
            // A position outside the grid would wrap into a neighbouring row.
            PlanarFeature* b = rhs.GetConnectionAt(ToGridPos(inverse.MultiplyPoint(lhs.GetPosition(*a))));
            if (!b || rhs.HasConnection(b->Index)) continue;
            const ConnectionInteraction match = a->MatchTypes(b);
            if (match == ConnectionInteraction::Ignore) continue;
            if (match == ConnectionInteraction::Reject) {
                reject = true;
                return {{b, a}};
            }
            result.insert({b, a});
        }
    return result;
}

bool PlanarField::AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation) {
    const Vector3 sourceUp = MathUtils::GetColumn(source, 1);
    const Vector3 destinationUp = MathUtils::GetColumn(destination, 1);
    if (Vector3::Dot(sourceUp, destinationUp) < BrickUtility::Cos80) {
        resultRotation = Quaternion::Identity;
        return false;
    }
    // Two steps: tilt the source so the up directions agree, then turn the tilted axes onto the
    // closest axes of the destination. The tilt stands on the right of the product because it
    // applies first.
    const Quaternion up = Quaternion::FromToRotation(sourceUp, destinationUp);
    const Vector3 right = up * MathUtils::GetColumn(source, 0);
    const Vector3 forward = up * MathUtils::GetColumn(source, 2);
    resultRotation = MathUtils::AlignClosestAxis(destination, forward, right) * up;
    return true;
}

void PlanarField::GetConnectedTransformation(const PlanarFeature* src, const PlanarFeature* dst, Vector3 pivot,
                                             Vector3& offset, float& angle, Vector3& axis) {
    offset = axis = Vector3::Zero;
    angle = 0;
    const PlanarField* from = src ? src->Field() : nullptr;
    const PlanarField* to = dst ? dst->Field() : nullptr;
    if (!from || !to) return;
    Quaternion rotation;
    // The result is not checked: when the tilt is too great the rotation is the identity, and the
    // move becomes a plain shift.
    AlignRotation(from->GetTransform()->LocalToWorldMatrix(), to->GetTransform()->LocalToWorldMatrix(), rotation);
    rotation.ToAngleAxis(angle, axis);
    // The shift that remains after turning about the pivot, so the turn has to be applied about
    // that same pivot.
    offset = dst->GetPosition() - (pivot + rotation * (src->GetPosition() - pivot));
}

} // namespace QudaPlatform
