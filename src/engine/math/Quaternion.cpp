/*
 * Makes rotations from angles, axes and directions, applies them to vectors, and reads angles back
 * out. Most builders come down to AngleAxis, and the interpolations run through glm and normalise
 * their result. Vectors are turned on the assumption that the quaternion has unit length.
 */
#include "engine/math/Quaternion.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <ostream>

namespace Engine {
namespace {

// The glm constructor takes w first, while this type keeps it last.
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

/// Rounding noise just below zero reads as 0 and not as 360.
float ToPositiveDegrees(double radians) {
    // For example -90 becomes 270, while -0.00001 becomes 0.
    const double degrees = glm::degrees(radians);
    return static_cast<float>(degrees < -1e-4 ? degrees + 360 : (degrees > 0 ? degrees : 0));
}

} // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    return AngleAxis(degrees.y, Vector3::Up) * AngleAxis(degrees.x, Vector3::Right) *
           AngleAxis(degrees.z, Vector3::Forward);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Magnitude();
    // An axis too short to have a direction would otherwise be divided by nearly zero.
    if (length < 1e-6f) return Identity;
    return FromGlm(glm::angleAxis(degrees * Math::DEG_TO_RAD, ToGlm(axis / length)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    forward = forward.Normalized();
    if (forward == Vector3::Zero) return Identity;
    const Vector3 right = Vector3::Cross(up.Normalized(), forward).Normalized();
    // `right` vanishes when `up` is zero or parallel to `forward`; the roll is then free, and the
    // shortest turn from +z is used.
    if (right == Vector3::Zero) return FromToRotation(Vector3::Forward, forward);
    const glm::mat3 basis(ToGlm(right), ToGlm(Vector3::Cross(forward, right)), ToGlm(forward));
    return FromGlm(glm::quat_cast(basis)).Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    from = from.Normalized();
    to = to.Normalized();
    const Vector3 axis = Vector3::Cross(from, to);
    // The cross product vanishes for equal and for opposite directions alike. The sign of the dot
    // product tells them apart, and opposite ones need a half turn about some perpendicular.
    if (axis.Magnitude() >= 1e-6f) return AngleAxis(Vector3::Angle(from, to), axis);
    return Vector3::Dot(from, to) < 0 ? AngleAxis(180, Vector3::AnyPerpendicular(from)) : Identity;
}

Vector3 operator*(Quaternion rotation, Vector3 vector) {
    const Vector3 axis{rotation.x, rotation.y, rotation.z};
    const Vector3 twist = Vector3::Cross(axis, vector) * 2;
    return vector + twist * rotation.w + Vector3::Cross(axis, twist);
}

Vector3 Quaternion::EulerAngles() const {
    // Column 2 is where +z lands, which fixes pitch and yaw; the y parts of the other two give the
    // roll. The pitch cosine is never negative, so a pitch past 90 comes back in another form:
    // Euler(120, 0, 0) reads as (60, 180, 180).
    const glm::dmat3 basis = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
    const double pitchCosine = std::hypot(basis[2].x, basis[2].z);
    const float pitch = ToPositiveDegrees(std::atan2(-basis[2].y, pitchCosine));
    // Looking straight up or down, yaw and roll turn about one axis, and yaw takes all of it.
    if (pitchCosine < 1e-5) return {pitch, ToPositiveDegrees(std::atan2(-basis[0].z, basis[0].x)), 0};
    return {pitch, ToPositiveDegrees(std::atan2(basis[2].x, basis[2].z)),
            ToPositiveDegrees(std::atan2(basis[0].y, basis[1].y))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    const Vector3 imaginary{x, y, z};
    const float halfSine = imaginary.Magnitude();
    // A negative w gives an angle above 180, as the quaternion is not flipped first.
    degrees = 2 * std::atan2(halfSine, w) * Math::RAD_TO_DEG;
    axis = halfSine > 1e-7f ? imaginary / halfSine : Vector3::Right;
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    return length > 0 ? Quaternion{x / length, y / length, z / length, w / length} : Identity;
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // A quaternion and its negation are the same rotation, hence Abs. The cutoff makes turns under
    // about 0.16 degrees read as 0 and keeps `acos` within its domain.
    const float halfCosine = Math::Abs(Dot(a, b));
    return halfCosine > 0.999999f ? 0 : 2 * std::acos(halfCosine) * Math::RAD_TO_DEG;
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    return LerpUnclamped(from, to, Math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion from, Quaternion to, float t) {
    // The sign flips `to` when it lies in the opposite half, so that the blend takes the shorter
    // way round.
    return FromGlm(ToGlm(from) * (1 - t) + ToGlm(to) * (t * Math::Sign(Dot(from, to)))).Normalized();
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    return SlerpUnclamped(from, to, Math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion from, Quaternion to, float t) {
    return FromGlm(glm::slerp(ToGlm(from), ToGlm(to), t)).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a limit of 30, t is 1/3. The test for 0 prevents a division by
    // zero.
    return angle == 0 ? to : SlerpUnclamped(from, to, Math::Min(1.0f, maxDegrees / angle));
}

std::string Quaternion::ToString() const { return fmt::format("({:.5f}, {:.5f}, {:.5f}, {:.5f})", x, y, z, w); }

std::ostream& operator<<(std::ostream& stream, Quaternion rotation) { return stream << rotation.ToString(); }

} // namespace Engine
