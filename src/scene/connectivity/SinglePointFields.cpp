/*
 * Holds the pose rules of fields with a single point: whether two fixed or hinge fields agree in
 * direction, and what move would seat a source field on a destination. For fixed and hinge fields
 * AlignRotation supplies the turn and Seat derives the shift from it, while ball fields need a
 * shift alone. The moves are returned to the caller and no transform is changed.
 */
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/MathUtils.h"

namespace QudaPlatform {
namespace {

// As the cosine between two unit directions, this allows about 18 degrees.
constexpr float AGREEMENT = 0.95f;

Vector3 Up(const Matrix4x4& matrix) { return MathUtils::GetColumn(matrix, 1); }

/// The seating move of fixed and hinge fields, once their kind has given the turn.
template <class Feature>
void Seat(const Feature* src, const Feature* dst, Vector3 pivot, Quaternion rotation, Vector3& offset, float& angle,
          Vector3& axis) {
    // The turn about the pivot comes first and the offset makes up the rest. With the pivot at the
    // origin, a source at (1, 0, 0) turned 180 degrees about y lands at (-1, 0, 0); a destination
    // at (3, 0, 0) then needs the offset (4, 0, 0).
    rotation.ToAngleAxis(angle, axis);
    const Vector3 from = src->Field()->GetTransform()->Position();
    offset = dst->Field()->GetTransform()->Position() - (pivot + rotation * (from - pivot));
}

// Must hold before Seat, which uses both fields without a check.
template <class Feature>
bool HaveFields(const Feature* src, const Feature* dst) {
    return src && dst && src->Field() && dst->Field();
}

} // namespace

// Up must agree for either kind of axis. Dual also compares the right directions, which fixes the
// twist about up.
bool FixedFeature::AgreesWith(const Transform& own, const Transform& other) const {
    if (Vector3::Dot(own.Up(), other.Up()) <= AGREEMENT) return false;
    return Axes != AxisType::Dual || Vector3::Dot(own.Right(), other.Right()) > AGREEMENT;
}

bool HingeFeature::AgreesWith(const Transform& own, const Transform& other) const {
    return Vector3::Dot(own.Up(), other.Up()) > AGREEMENT;
}

bool FixedField::AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, FixedFeature::AxisType axisType,
                               Quaternion& resultRotation) {
    if (Vector3::Dot(Up(source), Up(destination)) < BrickUtility::Cos80) {
        resultRotation = Quaternion::Identity;
        return false;
    }
    const Quaternion up = Quaternion::FromToRotation(Up(source), Up(destination));
    // Mono keeps whatever twist the tilt leaves. Otherwise the tilted forward axis is aligned to
    // the destination as well, applied after the tilt.
    resultRotation = axisType == FixedFeature::AxisType::Mono
                         ? up
                         : MathUtils::AlignAxis(destination, up * MathUtils::GetColumn(source, 2)) * up;
    return true;
}

void FixedField::GetConnectedTransformation(const FixedFeature* src, const FixedFeature* dst, Vector3 pivot,
                                            Vector3& offset, float& angle, Vector3& axis) {
    offset = axis = Vector3::Zero;
    angle = 0;
    if (!HaveFields(src, dst)) return;
    Quaternion rotation;
    // The destination's axis type decides whether the twist is aligned. A refused alignment yields
    // the identity, so the result is then a shift without a turn.
    AlignRotation(src->Field()->GetTransform()->LocalToWorldMatrix(),
                  dst->Field()->GetTransform()->LocalToWorldMatrix(), dst->Axes, rotation);
    Seat(src, dst, pivot, rotation, offset, angle, axis);
}

bool HingeField::AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation) {
    if (Vector3::Dot(Up(source), Up(destination)) < BrickUtility::Cos80) {
        resultRotation = Quaternion::Identity;
        return false;
    }
    // The shortest turn between the up directions; the angle about the hinge's own axis is not
    // matched to the destination.
    resultRotation = Quaternion::FromToRotation(Up(source), Up(destination));
    return true;
}

void HingeField::GetConnectedTransformation(const HingeFeature* src, const HingeFeature* dst, Vector3 pivot,
                                            Vector3& offset, float& angle, Vector3& axis) {
    offset = axis = Vector3::Zero;
    angle = 0;
    if (!HaveFields(src, dst)) return;
    Quaternion rotation;
    AlignRotation(src->Field()->GetTransform()->LocalToWorldMatrix(),
                  dst->Field()->GetTransform()->LocalToWorldMatrix(), rotation);
    Seat(src, dst, pivot, rotation, offset, angle, axis);
}

// No turn or pivot is involved, so the source keeps its orientation. The offset stays zero if a
// point or its field is null.
void BallField::GetConnectedTransformation(const BallFeature* src, const BallFeature* dst, Vector3& offset) {
    offset = Vector3::Zero;
    if (!HaveFields(src, dst)) return;
    offset = dst->Field()->GetTransform()->Position() - src->Field()->GetTransform()->Position();
}

} // namespace QudaPlatform
