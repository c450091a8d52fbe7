#pragma once

#include "engine/math/Vector.h"

namespace Engine {

/// A rotation, the identity by default; all angles are degrees, and Euler angles apply in the order z, x, y.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quaternion Identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler({x, y, z}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// Turns +z to `forward`, with +y as near to `up` as it can be; the identity for a zero `forward`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    /// Applies `b` first, then `a`.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion rotation, Vector3 vector);
    constexpr Quaternion& operator*=(Quaternion other) { return *this = *this * other; }
    /// Tolerant, but a quaternion and its negation differ; `Equals` is the exact comparison.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f; }
    constexpr bool Equals(Quaternion other) const {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    /// Each from 0 up to 360.
    Vector3 EulerAngles() const;
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    Quaternion Normalized() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    std::string ToString() const;

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// From 0 to 180, and exactly 0 for rotations that compare equal.
    static float Angle(Quaternion a, Quaternion b);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion LerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
};

inline constexpr Quaternion Quaternion::Identity{0, 0, 0, 1};

std::ostream& operator<<(std::ostream& stream, Quaternion rotation);

/// Between this left-handed frame and a right-handed one that mirrors it in x, either way: a point turned by a rotation
/// and then converted lands where the converted point turned by the converted rotation does.
constexpr Vector3 SwitchHandedness(Vector3 point) { return {-point.x, point.y, point.z}; }
constexpr Quaternion SwitchHandedness(Quaternion rotation) {
    return {rotation.x, -rotation.y, -rotation.z, rotation.w};
}

} // namespace Engine
