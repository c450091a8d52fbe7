/*
 * Defines the engine's small vector types: float vectors of two, three and four components, and
 * whole-number ones for pixels and grid cells. Arithmetic returns a new value, and the compound
 * assignments call the binary operators, so one formula serves both. Squared length is a vector's
 * Dot with itself, and magnitude, distance and the tolerant == of the float types rest on squared
 * length, so a change to Dot reaches them all. The whole-number types compare exactly and turn
 * into float vectors only through a named call.
 */
#pragma once

#include "engine/math/Math.h"

#include <iosfwd>
#include <string>

namespace Engine {

/// Vectors closer than this are equal, and one no longer than this has no direction.
inline constexpr float VECTOR_EPSILON = 1e-5f;

/// A point, direction or size in the plane.
struct Vector2 {
    float x = 0;
    float y = 0;

    // A type is incomplete inside its own body and can't have constexpr members of itself, so
    // these are declared const here and get their constexpr values below the types.
    static const Vector2 Zero, One, Half, Up, Down, Left, Right, PositiveInfinity, NegativeInfinity;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    constexpr Vector2 WithX(float value) const { return {value, y}; }
    constexpr Vector2 WithY(float value) const { return {x, value}; }

    // Nothing checks the index: 0 gives x and any other number gives y, so a loop must stop after
    // two components.
    constexpr float& operator[](int index) { return index == 0 ? x : y; }
    constexpr float operator[](int index) const { return index == 0 ? x : y; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float factor) { return {v.x * factor, v.y * factor}; }
    friend constexpr Vector2 operator*(float factor, Vector2 v) { return v * factor; }
    friend constexpr Vector2 operator/(Vector2 v, float divisor) { return {v.x / divisor, v.y / divisor}; }
    constexpr Vector2& operator+=(Vector2 other) { return *this = *this + other; }
    constexpr Vector2& operator-=(Vector2 other) { return *this = *this - other; }
    constexpr Vector2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector2& operator/=(float divisor) { return *this = *this / divisor; }
    /// Tolerant; `Equals` is the exact comparison.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        // Compares the squared distance with the squared limit, 1e-10, which spares a square root
        // and lets the operator be constexpr. Vectors 0.000005 apart give 2.5e-11 and are equal;
        // those 0.00002 apart give 4e-10 and are not. Such equality doesn't carry over: a may
        // equal b and b equal c while a differs from c, so it is unfit for hash keys.
        return (a - b).SqrMagnitude() < VECTOR_EPSILON * VECTOR_EPSILON;
    }
    // Compares without subtracting, so two vectors with the same infinite components are equal
    // here. A NaN component equals nothing, itself included.
    constexpr bool Equals(Vector2 other) const { return x == other.x && y == other.y; }

    // Enough for comparing lengths without a square root: (3, 4) gives 25 and (1, 2) gives 5, the
    // same order as their lengths. Components beyond about 1.8e19 have squares too large for a
    // float and give infinity.
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector too short to have a direction.
    Vector2 Normalized() const;
    std::string ToString() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Follows the line past both ends: from (0, 0) to (10, 0), a t of 1.5 gives (15, 0). Lerp
    // clamps t first and so stops at (10, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 from, Vector2 to, float t) { return from + (to - from) * t; }
    static constexpr Vector2 Lerp(Vector2 from, Vector2 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)}; }
    /// In degrees, from 0 to 180.
    static float Angle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
    // The velocity is a non-const reference, so the caller passes a variable of its own; a
    // constant such as Vector2::Zero won't bind.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Math::INFINITE);
    // Takes away twice the part of the direction that lies along the normal, which flips that part
    // and keeps the rest. The normal must have length 1, since its length enters the formula
    // twice. For (1, -1) and the normal (0, 1), Dot is -1, the normal is scaled to (0, -2), and
    // subtracting that gives (1, 1).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - normal * (2 * Dot(direction, normal));
    }
    /// Positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    /// A quarter turn counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Multiplies component by component, so (2, 3) * (4, 5) is (8, 15); the single number 23 comes
    // from Dot.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return Scale(a, b); }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
};

/// A point, direction or size in space.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vector3 Zero, One, Up, Down, Left, Right, Forward, Back, PositiveInfinity, NegativeInfinity;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // Explicit, so that a plane vector doesn't become one in space unnoticed. The y stays y, so
    // this goes back from XY but not from XZ.
    constexpr explicit Vector3(Vector2 xy, float z = 0) : x(xy.x), y(xy.y), z(z) {}
    constexpr Vector2 XY() const { return {x, y}; }
    // The z lands in the result's y: (1, 2, 3) gives (1, 3).
    constexpr Vector2 XZ() const { return {x, z}; }
    constexpr Vector3 WithX(float value) const { return {value, y, z}; }
    constexpr Vector3 WithY(float value) const { return {x, value, z}; }
    constexpr Vector3 WithZ(float value) const { return {x, y, value}; }
    constexpr float MinComponent() const { return Math::Min(x, y, z); }
    constexpr float MaxComponent() const { return Math::Max(x, y, z); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : z); }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
    friend constexpr Vector3 operator*(float factor, Vector3 v) { return v * factor; }
    friend constexpr Vector3 operator/(Vector3 v, float divisor) {
        return {v.x / divisor, v.y / divisor, v.z / divisor};
    }
    constexpr Vector3& operator+=(Vector3 other) { return *this = *this + other; }
    constexpr Vector3& operator-=(Vector3 other) { return *this = *this - other; }
    constexpr Vector3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector3& operator/=(float divisor) { return *this = *this / divisor; }
    /// Tolerant; `Equals` is the exact comparison.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        // The limit holds for the whole distance, not for each component: differences of 0.000008
        // in both x and y add up to 1.28e-10 when squared and make the vectors unequal, though
        // either alone would pass.
        return (a - b).SqrMagnitude() < VECTOR_EPSILON * VECTOR_EPSILON;
    }
    constexpr bool Equals(Vector3 other) const { return x == other.x && y == other.y && z == other.z; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector too short to have a direction.
    Vector3 Normalized() const;
    std::string ToString() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 LerpUnclamped(Vector3 from, Vector3 to, float t) { return from + (to - from) * t; }
    static constexpr Vector3 Lerp(Vector3 from, Vector3 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    // Takes each component on its own, so the result may be neither input: (1, 5, 0) and (3, 2, 4)
    // give (1, 2, 0). Run over a set of points, Min and Max give the two corners of the box around
    // them.
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
    }
    static constexpr Vector3 Abs(Vector3 v) { return {Math::Abs(v.x), Math::Abs(v.y), Math::Abs(v.z)}; }
    // Gives a vector at right angles to both inputs, as long as the area of the parallelogram they
    // span, and so zero for parallel ones. The order matters: Up and Forward give an x of 1 * 1 -
    // 0 * 0 = 1, which is Right, while Forward and Up give Left.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Divides by component, giving 0 where the divisor is 0.
    static Vector3 InverseScale(Vector3 vector, Vector3 divisor);
    /// In degrees, from 0 to 180.
    static float Angle(Vector3 from, Vector3 to);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = Math::INFINITE);
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - normal * (2 * Dot(direction, normal));
    }
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 vector, Vector3 onto);
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    /// Some unit vector at right angles to the given one.
    static Vector3 AnyPerpendicular(Vector3 vector);
    /// Turns the direction evenly while the length changes linearly.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 SlerpUnclamped(Vector3 from, Vector3 to, float t);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadians, float maxMagnitudeDelta);
};

/// Four floats: a homogeneous point, a shader parameter or a set of four borders.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static const Vector4 Zero, One;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // The default w of 0 suits a direction, which a matrix's translation then leaves alone. A
    // point needs a w of 1 for the translation to count.
    constexpr explicit Vector4(Vector3 xyz, float w = 0) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
    constexpr Vector2 XY() const { return {x, y}; }
    // Drops w without dividing by it, so (2, 4, 6, 2) gives (2, 4, 6). Divide by w first where the
    // position of a homogeneous point is wanted.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr float& operator[](int index) { return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }
    constexpr float operator[](int index) const { return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w)); }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(Vector4 v, float factor) {
        return {v.x * factor, v.y * factor, v.z * factor, v.w * factor};
    }
    friend constexpr Vector4 operator*(float factor, Vector4 v) { return v * factor; }
    friend constexpr Vector4 operator/(Vector4 v, float divisor) {
        return {v.x / divisor, v.y / divisor, v.z / divisor, v.w / divisor};
    }
    constexpr Vector4& operator+=(Vector4 other) { return *this = *this + other; }
    constexpr Vector4& operator-=(Vector4 other) { return *this = *this - other; }
    constexpr Vector4& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vector4& operator/=(float divisor) { return *this = *this / divisor; }
    /// Tolerant; `Equals` is the exact comparison.
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return (a - b).SqrMagnitude() < VECTOR_EPSILON * VECTOR_EPSILON;
    }
    constexpr bool Equals(Vector4 other) const { return x == other.x && y == other.y && z == other.z && w == other.w; }

    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Zero for a vector too short to have a direction.
    Vector4 Normalized() const;
    std::string ToString() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 LerpUnclamped(Vector4 from, Vector4 to, float t) { return from + (to - from) * t; }
    static constexpr Vector4 Lerp(Vector4 from, Vector4 to, float t) {
        return LerpUnclamped(from, to, Math::Clamp01(t));
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
    }
};

/// A pixel position or size.
struct Vector2Int {
    int x = 0;
    int y = 0;

    static const Vector2Int Zero, One;

    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator*(Vector2Int v, int factor) { return {v.x * factor, v.y * factor}; }
    // Rounds toward zero, so {-3, 5} / 2 is {-1, 2}. To find the block that a negative position
    // falls in, divide as a Vector2 and use Floor. The divisor must not be 0.
    friend constexpr Vector2Int operator/(Vector2Int v, int divisor) { return {v.x / divisor, v.y / divisor}; }
    // The casts are required, as braces don't accept an implicit change from int to float. A float
    // holds each whole number up to 16777216 exactly; larger ones may be rounded.
    constexpr Vector2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    std::string ToString() const;

    static Vector2Int Round(Vector2 v) { return {Math::RoundToInt(v.x), Math::RoundToInt(v.y)}; }
    static Vector2Int Floor(Vector2 v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y)}; }
    static Vector2Int Ceil(Vector2 v) { return {Math::CeilToInt(v.x), Math::CeilToInt(v.y)}; }
};

/// A cell of a grid in space.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    constexpr Vector3 ToVector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static Vector3Int Round(Vector3 v) { return {Math::RoundToInt(v.x), Math::RoundToInt(v.y), Math::RoundToInt(v.z)}; }
    // Finds the cell of size 1 that holds a point. A plain cast rounds toward zero and would put
    // both -0.5 and 0.5 into cell 0, making it twice as wide as the others.
    static Vector3Int Floor(Vector3 v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y), Math::FloorToInt(v.z)}; }
};

inline constexpr Vector2 Vector2::Zero{0, 0};
inline constexpr Vector2 Vector2::One{1, 1};
inline constexpr Vector2 Vector2::Half{0.5f, 0.5f};
inline constexpr Vector2 Vector2::Up{0, 1};
inline constexpr Vector2 Vector2::Down{0, -1};
inline constexpr Vector2 Vector2::Left{-1, 0};
inline constexpr Vector2 Vector2::Right{1, 0};
// A start for a running minimum, as the first Min with a finite point gives that point;
// NegativeInfinity does the same for Max. Test for either with Equals, since == would subtract
// infinity from infinity and get NaN.
inline constexpr Vector2 Vector2::PositiveInfinity{Math::INFINITE, Math::INFINITE};
inline constexpr Vector2 Vector2::NegativeInfinity{-Math::INFINITE, -Math::INFINITE};

// With x to the right, y up and z forward, the axes are left-handed, so data from a right-handed
// system needs one axis turned around.
inline constexpr Vector3 Vector3::Zero{0, 0, 0};
inline constexpr Vector3 Vector3::One{1, 1, 1};
inline constexpr Vector3 Vector3::Up{0, 1, 0};
inline constexpr Vector3 Vector3::Down{0, -1, 0};
inline constexpr Vector3 Vector3::Left{-1, 0, 0};
inline constexpr Vector3 Vector3::Right{1, 0, 0};
inline constexpr Vector3 Vector3::Forward{0, 0, 1};
inline constexpr Vector3 Vector3::Back{0, 0, -1};
inline constexpr Vector3 Vector3::PositiveInfinity{Math::INFINITE, Math::INFINITE, Math::INFINITE};
inline constexpr Vector3 Vector3::NegativeInfinity{-Math::INFINITE, -Math::INFINITE, -Math::INFINITE};

inline constexpr Vector4 Vector4::Zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::One{1, 1, 1, 1};

inline constexpr Vector2Int Vector2Int::Zero{0, 0};
inline constexpr Vector2Int Vector2Int::One{1, 1};

// The header includes only iosfwd, enough to name the stream type, so a source that writes vectors
// out has to include the full stream header itself.
std::ostream& operator<<(std::ostream& stream, Vector2 vector);
std::ostream& operator<<(std::ostream& stream, Vector3 vector);
std::ostream& operator<<(std::ostream& stream, Vector4 vector);
std::ostream& operator<<(std::ostream& stream, Vector2Int vector);

} // namespace Engine
