/*
 * Decides whether two axle points fit, and keeps the links between axle fields. A type table gives
 * the interaction first; then grabbing, direction, shared axis and caps are tested, with lengths
 * compared along the local y axis from 0 to `Length`. `QueryConnections` runs these tests on
 * nearby candidates, and `DisconnectAllInvalid` repeats them on existing links. Links are stored
 * in both fields, so connecting and disconnecting must change both lists.
 * `GetConnectedTransformation` gives the turn and shift that bring one field onto another.
 */
#include "scene/connectivity/AxleField.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "scene/connectivity/MathUtils.h"

namespace QudaPlatform {
namespace {

using Type = AxleFeature::AxelType;

// One row a type, one letter a column: Reject, Ignore, Hinge, Prismatic, Cylindrical. The table is symmetric.
constexpr std::array<std::string_view, AxleFeature::TYPE_COUNT> ROWS{
    "RIRIRIIIRIRIRIIIRIRIII", // unusedReceptor
    "IRIRIRRIIRIRIRIIIRIRRI", // unusedConnector
    "RIRHRCIIRIRIRCIIRCRHII", // roundAxleReceptor
    "IRHRRRRICRIRIRIIIRIRRI", // roundAxleConnector
    "RIRRRPICRIRIRRIIRIRRIC", // crossAxleReceptor
    "IRCRPRRICRIRCRIIIRIRRI", // crossAxleConnector
    "IRIRIRRCIRIRIRIIIRIRRC", // secondaryPinReceptor
    "IIIICICRIIIIIIRIIIIIIR", // secondaryPinConnector
    "RIRCRCIIRIRIRCIIRIRCII", // plateRoundCrossAxleReceptor
    "IRIRIRRIIRIRIRIIIRIRRI", // unusedPlateRoundCrossAxleConnector
    "RIRIRIIIRIRCRIIIRIRIII", // tokkelNeckReceptor
    "IRIRIRRIIRCRIRIIIRIRRI", // tokkelNeckConnector
    "RIRIRCIIRIRIRCIIRIRIII", // roundCrossAxleReceptor
    "IRCRRRRICRIRCRIIIRIRRI", // roundCrossAxleConnector
    "IIIIIIIRIIIIIIRCIIIIIR", // tinyPinReceptor
    "IIIIIIIIIIIIIICRIIIIII", // tinyPinConnector
    "RIRIRIIIRIRIRIIIRIRIII", // unusedCrossAxlePegHoleCapAlignmentReceptor
    "IRCRIRRIIRIRIRIIIRIRRI", // crossAxlePegHoleCapAlignmentConnector
    "RIRIRIIIRIRIRIIIRIRIII", // unusedRoundAxleReceptorDontRejectSecondaryPinConnector
    "IRHRRRRICRIRIRIIIRIRRI", // roundAxleConnectorDontRejectSecondaryPinConnector
    "IRIRIRRIIRIRIRIIIRIRRI", // unusedSecondaryPinReceptorDontRejectTinyPinConnector
    "IIIICICRIIIIIIRIIIIIIR", // secondaryPinConnectorDontRejectTinyPinConnector
};

// Rows and columns are indexed by the enum's value, so their order must follow `AxelType`, and a
// new type needs its own row plus a letter in every other row. For example, roundAxleReceptor
// against roundAxleConnector reads H, a hinge, from either side.
constexpr InteractionTable<AxleFeature::TYPE_COUNT> INTERACTIONS(ROWS);

Vector3 Up(const Matrix4x4& matrix) { return MathUtils::GetColumn(matrix, 1); }

/// The test of the query and the check alike: the axes are parallel or antiparallel within 46 degrees.
bool AreAligned(float dot) { return !(-BrickUtility::Cos45Epsilon < dot && dot <= BrickUtility::Cos45Epsilon); }

} // namespace

// Null when the point belongs to a field of another kind, so callers either test the result or
// pass it through `Require`.
AxleField* AxleFeature::Field() const { return dynamic_cast<AxleField*>(Connection::Field()); }

ConnectionInteraction AxleFeature::Match(AxelType a, AxelType b) {
    return INTERACTIONS(static_cast<int>(a), static_cast<int>(b));
}

ConnectionInteraction AxleFeature::MatchTypes(const Connection* rhs) const {
    // Points of other classes never meet an axle point.
    const auto* other = dynamic_cast<const AxleFeature*>(rhs);
    return other ? Match(AxleType, other->AxleType) : ConnectionInteraction::Ignore;
}

// The result and `interaction` have to be read together. False with Reject means a clash; false
// with another value only means that the two do not fit as placed. True with Ignore means that
// they may coexist without connecting.
bool AxleFeature::CheckConnectionTransformationValid(const AxleFeature* rhs, ConnectionInteraction& interaction,
                                                     bool allowOverlap) const {
    if (!rhs) {
        interaction = ConnectionInteraction::Reject;
        return false;
    }
    interaction = MatchTypes(rhs);
    if (interaction == ConnectionInteraction::Reject) return false;
    if (interaction == ConnectionInteraction::Ignore) return true;

    AxleField& own = Require(Field());
    AxleField& other = Require(rhs->Field());
    const bool ownIsConnector = own.Kind == FieldKind::connector;
    const AxleField& connector = ownIsConnector ? own : other;
    const AxleField& receptor = ownIsConnector ? other : own;
    if (!MatchGrabbing(connector, receptor)) return false;

    const Transform& connectorTransform = *connector.GetTransform();
    const Transform& receptorTransform = *receptor.GetTransform();
    if (!AreAligned(Vector3::Dot(receptorTransform.Up(), connectorTransform.Up()))) return false;
    // The receptor's origin is taken into the connector's space, where x and z measure the
    // distance from the axis. The y value is left free, since an axle may sit anywhere along its
    // length.
    const Vector3 onAxis = connectorTransform.InverseTransformPoint(receptorTransform.Position());
    if (std::abs(onAxis.x) > AXIS_EPSILON || std::abs(onAxis.z) > AXIS_EPSILON) return false;

    float compensation, overlap;
    const bool overlaps = GetOverlap(receptor, connector, receptorTransform.LocalToWorldMatrix(),
                                     connectorTransform.LocalToWorldMatrix(), compensation, overlap);
    // `GetOverlap` reports how far a cap is overstepped. More than 0.1 turns the answer into
    // Reject, unless the caller allows overlap.
    const bool sticksOut = !allowOverlap && std::abs(compensation) > 0.1f;
    if (sticksOut) interaction = ConnectionInteraction::Reject;
    return overlaps && !sticksOut;
}

bool AxleFeature::MatchGrabbing(const AxleField& connector, const AxleField& receptor) {
    // A grabbing receptor takes any connector. Without grabbing, a connector is refused if it
    // requires grabbing or is capped at both ends; one cap alone is accepted.
    return receptor.Grabbing || !(connector.RequireGrabbing || (connector.StartCapped && connector.EndCapped));
}

bool AxleFeature::GetOverlap(const AxleField& lhs, const AxleField& rhs, const Matrix4x4& lhsTransform,
                             const Matrix4x4& rhsTransform, float& cappedCompensation, float& overlap) {
    return GetOverlap(lhs, rhs, lhsTransform, rhsTransform, cappedCompensation, overlap, Matrix4x4::Identity,
                      CAPPED_EPSILON, CAPPED_EPSILON);
}

bool AxleFeature::GetOverlap(const AxleField& lhs, const AxleField& rhs, const Matrix4x4& lhsTransform,
                             const Matrix4x4& rhsTransform, float& cappedCompensation, float& overlap,
                             const Matrix4x4& resultSpace, float cappedEpsilon, float overlapEpsilon) {
    const Matrix4x4 intoLhs = lhsTransform.Inverse();
    const float start = intoLhs.MultiplyPoint(rhsTransform.MultiplyPoint(Vector3::Zero)).y;
    const float end = intoLhs.MultiplyPoint(rhsTransform.MultiplyPoint({0, rhs.Length, 0})).y;
    // When the fields point opposite ways, the start of `rhs` lies above its end, so the two are
    // sorted before being compared with the range 0 to `length`.
    const float lo = Math::Min(start, end), hi = Math::Max(start, end);
    const float length = lhs.Length;

    float c = 0;
    if (lhs.StartCapped && lo < 0) c = lo;
    // With length 2 and `rhs` reaching from 0.5 to 2.5, a capped end gives c = 0.5. Without any
    // cap c stays 0 and the overlap is 2 - 0.5 = 1.5.
    if (lhs.EndCapped && hi > length) c = hi - length;
    if (rhs.StartCapped || rhs.EndCapped) {
        // The caps of `rhs` are looked at last, so their value replaces one found from the caps of
        // `lhs`. Pointing the same way, its start is at `lo`; pointing the opposite way, its start
        // is at `hi`, which is why the tests swap ends below.
        if (Vector3::Dot(Up(rhsTransform), Up(lhsTransform)) > BrickUtility::Cos45Epsilon) {
            if (rhs.StartCapped && lo > 0)
                c = lo;
            else if (hi - length < 0 && rhs.EndCapped)
                c = hi - length;
        } else if (rhs.StartCapped && hi - length < 0) {
            c = hi - length;
        } else if (lo > 0 && rhs.EndCapped) {
            c = lo;
        }
    }

    overlap = 0;
    // Beyond the tolerance the caps forbid this placement: the caller gets the compensation, but
    // an overlap of 0 and false.
    if (std::abs(c) > cappedEpsilon) {
        cappedCompensation = c;
        return false;
    }
    // Negative when there is a gap: with length 2 and `rhs` from 3 to 5 it is 2 - 3 = -1.
    overlap = Math::Min(hi, length) - Math::Max(lo, 0.0f);
    // Both values are signed along the axis of `lhs`, so they change sign when the result space
    // does not point the same way. The shorter overload passes identity and never gets here.
    if (resultSpace != Matrix4x4::Identity && c != 0 && !std::isnan(c) &&
        Vector3::Dot(Up(resultSpace), Up(lhsTransform)) <= BrickUtility::Cos45Epsilon) {
        c = -c;
        overlap = -overlap;
    }
    cappedCompensation = c;
    // Fields that merely touch, or miss each other by no more than `overlapEpsilon`, still count
    // as overlapping.
    return !(length < lo - overlapEpsilon || hi + overlapEpsilon < 0);
}

Vector3 AxleFeature::GetPreconnectOffset(const AxleFeature& other) const {
    // This field's own grabbing is tested first, so it decides when both fields grab. The sign is
    // reversed when the other one grabs, because the offset then follows the other field's right
    // axis.
    if (Require(Field()).Grabbing) return Field()->GetTransform()->Right() * 0.1f;
    if (const AxleField* otherField = other.Field(); otherField && otherField->Grabbing)
        return otherField->GetTransform()->Right() * -0.1f;
    return Vector3::Zero;
}

void AxleField::Connect(AxleFeature* dst) {
    AxleField* other = dst ? dst->Field() : nullptr;
    // Refusing a field that is already linked keeps one entry per partner, which `Disconnect`
    // relies on, as it erases a single entry.
    if (!other || other == this || HasConnectionTo(other)) return;
    const ConnectionInteraction interaction = Feature->MatchTypes(dst);
    ConnectedTo.push_back({other, interaction});
    other->ConnectedTo.push_back({this, interaction});
}

bool AxleField::HasConnectionTo(const AxleField* field) const {
    return std::ranges::any_of(ConnectedTo, [&](const ConnectionTuple& entry) { return entry.Field.Get() == field; });
}

void AxleField::Disconnect(const AxleFeature& point) {
    AxleField* other = point.Field();
    const auto entry =
        std::ranges::find_if(ConnectedTo, [&](const ConnectionTuple& tuple) { return tuple.Field.Get() == other; });
    if (entry == ConnectedTo.end()) return;
    // Erasing before the call to the partner is what ends the mutual recursion; the other way
    // round, each side would keep finding the other.
    ConnectedTo.erase(entry);
    // The partner removes its way back, and finds nothing when it calls here again.
    if (other) other->Disconnect(*Feature);
}

void AxleField::Disconnect(const Pairs& pairs) {
    for (const auto& [a, b] : pairs)
        if (AxleField* field = a->Field(); field && b->Field()) field->Disconnect(*b);
}

template <class Drop>
FieldSet AxleField::DisconnectWhere(Drop drop) {
    // Pairs are collected first and cut afterwards, since `Disconnect` erases from `ConnectedTo`
    // and would invalidate the loop's iterators. The former partners are returned.
    Pairs pairs;
    FieldSet partners;
    for (const ConnectionTuple& entry : ConnectedTo) {
        AxleField* partner = entry.Field;
        if (!partner || !drop(*partner)) continue;
        pairs.emplace_back(Feature.get(), partner->Feature.get());
        partners.insert(partner);
    }
    Disconnect(pairs);
    return partners;
}

FieldSet AxleField::DisconnectAll() {
    return DisconnectWhere([](const AxleField&) { return true; });
}

FieldSet AxleField::DisconnectAllInvalid() {
    return DisconnectWhere([&](const AxleField& partner) {
        ConnectionInteraction interaction;
        // Overlap is not allowed here, so a link whose caps are overstepped by more than 0.1 is
        // dropped as well as one that has left the axis.
        return !Feature->CheckConnectionTransformationValid(partner.Feature.get(), interaction, false);
    });
}

FieldSet AxleField::DisconnectInverse(const SceneBrickSet& bricksToKeep) {
    // `UpdateConnectivity` passes the moved group, so links inside the group survive and links to
    // other bricks are cut.
    return DisconnectWhere(
        [&](const AxleField& partner) { return !bricksToKeep.contains(Handle<SceneBrick>(partner.Brick())); });
}

ConnectionPairSet AxleField::QueryConnections(bool& reject, bool bothKinds, const FieldSet* onlyConnectTo) {
    reject = false;
    ConnectionPairSet result;
    const Transform& transform = *GetTransform();
    // Slightly more than the capsule's radius, so its rounded ends stop 0.01 short of the field's
    // ends.
    const float inset = BrickUtility::LU_1 + 0.01f;
    const auto volume = CollisionShape::Capsule(transform.TransformPoint({0, inset, 0}),
                                                transform.TransformPoint({0, Length - inset, 0}), BrickUtility::LU_1);
    ForEachCandidate<AxleField>(volume, bothKinds, onlyConnectTo, [&](AxleField& candidate) {
        if (!AreAligned(Vector3::Dot(candidate.GetTransform()->Up(), transform.Up()))) return true;
        ConnectionInteraction interaction;
        const bool valid = Feature->CheckConnectionTransformationValid(candidate.Feature.get(), interaction, false);
        // One clash settles the whole query: earlier finds are discarded, only the clashing pair
        // is returned, and the search stops. A misfit without Reject is just passed over.
        if (!valid && interaction == ConnectionInteraction::Reject) {
            reject = true;
            result.clear();
            result.insert({Feature.get(), candidate.Feature.get()});
            return false;
        }
        // Validity alone is not enough, because ignored type pairs also come back valid.
        if (valid && Connection::IsConnectable(interaction)) result.insert({Feature.get(), candidate.Feature.get()});
        return true;
    });
    return result;
}

bool AxleField::AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation,
                              bool& sameDir) {
    const float d = Vector3::Dot(Up(source), Up(destination));
    sameDir = d > BrickUtility::Cos45Epsilon;
    // The source axis turns towards whichever end of the destination axis is nearer, so opposed
    // axles (d = -1) are not flipped over. Closer to perpendicular than the limit, there is no
    // alignment and the result is identity and false.
    Quaternion up;
    if (sameDir)
        up = Quaternion::FromToRotation(Up(source), Up(destination));
    else if (d <= -BrickUtility::Cos45Epsilon)
        up = Quaternion::FromToRotation(Up(source), -Up(destination));
    else {
        resultRotation = Quaternion::Identity;
        return false;
    }
    const Vector3 right = up * MathUtils::GetColumn(source, 0);
    const Vector3 forward = up * MathUtils::GetColumn(source, 2);
    // `up` acts first and makes the axes parallel; the second rotation then lines up the two side
    // axes with the destination.
    resultRotation = MathUtils::AlignClosestAxis(destination, forward, right) * up;
    return true;
}

void AxleField::GetConnectedTransformation(const AxleFeature* src, const AxleFeature* dst, Vector3 pivot,
                                           Vector3 intersectionPoint, Vector3& offset, float& angle, Vector3& axis) {
    // Null fields and axes that cannot be aligned leave a zero turn and a zero shift.
    offset = axis = Vector3::Zero;
    angle = 0;
    const AxleField* from = src ? src->Field() : nullptr;
    const AxleField* to = dst ? dst->Field() : nullptr;
    if (!from || !to) return;
    Quaternion rotation;
    bool sameDir;
    if (!AlignRotation(from->GetTransform()->LocalToWorldMatrix(), to->GetTransform()->LocalToWorldMatrix(), rotation,
                       sameDir))
        return;
    rotation.ToAngleAxis(angle, axis);
    // The shift applies after the turn about `pivot`. With no turn, a source at (1, 0, 0) and a
    // target at (1, 3, 0), it is (0, 3, 0).
    offset = intersectionPoint - (pivot + rotation * (from->GetTransform()->Position() - pivot));
}

} // namespace QudaPlatform
