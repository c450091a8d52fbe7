/*
 * The longer vector operations: angles, projections, movement towards a target, and text. The
 * Vector2 versions lift their arguments into Vector3 and drop z again, so a change to the Vector3
 * code reaches both. Turning works on directions alone, and the callers blend or step the length
 * separately. Vectors too short to have a direction take a path of their own.
 */
#include "engine/math/Vector.h"

#include "engine/math/Quaternion.h"

#include <fmt/format.h>
#include <ostream>

namespace Engine {
namespace {

template <class V>
V UnitOrZero(V vector) {
    // Anything at or below the epsilon gives V{}, which callers here compare with Zero to detect a
    // missing direction.
    const float length = vector.Magnitude();
    return length > VECTOR_EPSILON ? vector / length : V{};
}

/// Turns the direction of `from` towards that of `to`, giving a unit vector.
Vector3 TurnTowards(Vector3 from, Vector3 to, float degrees) {
    const Vector3 direction = from.Normalized();
    Vector3 axis = Vector3::Cross(direction, to.Normalized()).Normalized();
    // The cross product vanishes for parallel and opposite directions. Any perpendicular then
    // serves, and a half turn to the opposite direction stays possible.
    if (axis == Vector3::Zero) axis = Vector3::AnyPerpendicular(direction);
    return Quaternion::AngleAxis(degrees, axis) * direction;
}

bool HasDirection(Vector3 vector) { return vector.Magnitude() > VECTOR_EPSILON; }

} // namespace

Vector2 Vector2::Normalized() const { return UnitOrZero(*this); }

Vector3 Vector3::Normalized() const { return UnitOrZero(*this); }

Vector4 Vector4::Normalized() const { return UnitOrZero(*this); }

float Vector2::Angle(Vector2 from, Vector2 to) { return Vector3::Angle(Vector3(from), Vector3(to)); }

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // Turning from +x to +y counts as positive.
    return Vector3::SignedAngle(Vector3(from), Vector3(to), Vector3::Forward);
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return Vector3::ClampMagnitude(Vector3(vector), maxLength).XY();
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return Vector3::MoveTowards(Vector3(current), Vector3(target), maxDistance).XY();
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    // The spring needs a Vector3 to update, so the velocity is copied in and back out; without the
    // copy back its state would be lost between calls.
    Vector3 spatialVelocity(velocity);
    const Vector3 result =
        Vector3::SmoothDamp(Vector3(current), Vector3(target), spatialVelocity, smoothTime, deltaTime, maxSpeed);
    velocity = spatialVelocity.XY();
    return result.XY();
}

Vector3 Vector3::InverseScale(Vector3 vector, Vector3 divisor) {
    // A zero divisor gives 0 and not infinity: (6, 5, 4) by (2, 0, 4) is (3, 0, 1).
    for (int axis = 0; axis < 3; ++axis) vector[axis] = divisor[axis] != 0 ? vector[axis] / divisor[axis] : 0;
    return vector;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    if (from.Magnitude() * to.Magnitude() < 1e-15f) return 0;
    // Both arguments scale with the two lengths, so neither vector need be normalised. Unlike
    // `acos` of the dot product, this stays accurate near 0 and 180.
    return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Math::RAD_TO_DEG;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Sign counts zero as positive, so opposite vectors give +180 whatever the axis.
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    const float length = vector.Magnitude();
    return length > maxLength && length > 0 ? vector / length * maxLength : vector;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const float distance = Distance(current, target);
    // The test for 0 matters when `maxDistance` is negative, which moves away from the target:
    // without it, equal points would divide zero by zero.
    if (distance == 0 || distance <= maxDistance) return target;
    return current + (target - current) / distance * maxDistance;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                            float maxSpeed) {
    // Keeps the division below finite for a zero or negative time.
    smoothTime = Math::Max(0.0001f, smoothTime);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // Limiting the offset limits the speed; the step then aims at `current - offset`, which is
    // nearer than the target.
    const Vector3 offset = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 drift = (velocity + frequency * offset) * deltaTime;
    // The closed solution of the spring, so a long step stays stable. From 0 to 10 at rest, with a
    // smooth time of 1 and a step of 0.5, decay is 0.368, the result 2.64 and the velocity 7.36.
    const Vector3 result = current - offset + (offset + drift) * decay;
    velocity = (velocity - frequency * drift) * decay;
    // A positive product means the step went past the target; it then stops there with no velocity
    // left.
    if (Dot(target - current, result - target) <= 0) return result;
    velocity = Zero;
    return target;
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onto) {
    const float sqrLength = onto.SqrMagnitude();
    // Dividing by the squared length lets `onto` have any length. A zero `onto` gives Zero, so
    // ProjectOnPlane then returns its vector unchanged.
    return sqrLength > 0 ? onto * Dot(vector, onto) / sqrLength : Zero;
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) { return vector - Project(vector, planeNormal); }

Vector3 Vector3::AnyPerpendicular(Vector3 vector) {
    const Vector3 direction = vector.Normalized();
    if (direction == Zero) return Right;
    // Crossing with Forward fails for vectors close to z, so those are crossed with Right.
    return Cross(direction, Math::Abs(direction.z) < 0.9f ? Forward : Right).Normalized();
}

Vector3 Vector3::Slerp(Vector3 from, Vector3 to, float t) { return SlerpUnclamped(from, to, Math::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 from, Vector3 to, float t) {
    if (!HasDirection(from) || !HasDirection(to)) return LerpUnclamped(from, to, t);
    // Direction and length are blended apart: halfway from (1, 0, 0) to (0, 3, 0) points at 45
    // degrees with length 2.
    return TurnTowards(from, to, Angle(from, to) * t) * Math::LerpUnclamped(from.Magnitude(), to.Magnitude(), t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta) {
    if (!HasDirection(current) || !HasDirection(target)) return MoveTowards(current, target, maxMagnitudeDelta);
    // The limit comes in radians, while Angle and TurnTowards work in degrees. The smaller of the
    // two angles keeps the turn from passing the target.
    const float degrees = Math::Min(Angle(current, target), maxRadians * Math::RAD_TO_DEG);
    const float length = Math::MoveTowards(current.Magnitude(), target.Magnitude(), maxMagnitudeDelta);
    return TurnTowards(current, target, degrees) * length;
}

std::string Vector2::ToString() const { return fmt::format("({:.2f}, {:.2f})", x, y); }

std::string Vector3::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f})", x, y, z); }

std::string Vector4::ToString() const { return fmt::format("({:.2f}, {:.2f}, {:.2f}, {:.2f})", x, y, z, w); }

std::string Vector2Int::ToString() const { return fmt::format("({}, {})", x, y); }

// Writes the shortest digits that read back as the same float, where ToString rounds to two
// places: 0.123 stays 0.123 here and becomes 0.12 there.
std::ostream& operator<<(std::ostream& stream, Vector2 vector) {
    return stream << fmt::format("({}, {})", vector.x, vector.y);
}

std::ostream& operator<<(std::ostream& stream, Vector3 vector) {
    return stream << fmt::format("({}, {}, {})", vector.x, vector.y, vector.z);
}

std::ostream& operator<<(std::ostream& stream, Vector4 vector) {
    return stream << fmt::format("({}, {}, {}, {})", vector.x, vector.y, vector.z, vector.w);
}

std::ostream& operator<<(std::ostream& stream, Vector2Int vector) { return stream << vector.ToString(); }

} // namespace Engine
