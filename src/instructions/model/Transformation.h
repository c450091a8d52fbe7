#pragma once

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace Tavo::MekLib {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

struct RowMatrix;

/// A point or direction in the file's right-handed frame.
struct Position3D {
    Vector3 Value{0, 0, 0};

    Position3D() = default;
    Position3D(float x, float y, float z) : Value(x, y, z) {}
    explicit Position3D(const Vector3& value) : Value(value) {}

    /// The same point in the scene's frame, which mirrors the file's in x.
    Vector3 VexelValue() const;
    std::string ToString() const;
    bool operator==(const Position3D& other) const;
};

/// A rotation in the file's frame, never normalised; all zero (not the identity) until it is set.
struct Rotation3D {
    Quaternion Value{0, 0, 0, 0};

    Rotation3D() = default;
    Rotation3D(float x, float y, float z, float w) : Value(x, y, z, w) {}
    explicit Rotation3D(const Quaternion& value) : Value(value) {}

    /// The same rotation in the scene's frame.
    Quaternion VexelValue() const;
    std::string ToString() const;
    bool operator==(const Rotation3D& other) const;
};

/// A pose in the file's frame.
struct Transformation {
    Position3D Position;
    Rotation3D Rotation;

    Transformation() = default;
    Transformation(const Vector3& position, const Quaternion& rotation) : Position(position), Rotation(rotation) {}
    /// Takes the matrix as it is: scale is not removed and the rotation is not normalised.
    explicit Transformation(const RowMatrix& matrix);

    std::string ToString() const;
    bool operator==(const Transformation&) const = default;
};

/// An axis-aligned box in the file's frame; the zero box stands for "none given".
struct Box {
    Position3D Min;
    Position3D Max;

    Box() = default;
    Box(float minX, float minY, float minZ, float maxX, float maxY, float maxZ)
        : Min(minX, minY, minZ), Max(maxX, maxY, maxZ) {}
    Box(const Vector3& min, const Vector3& max) : Min(min), Max(max) {}

    bool IsZero() const;
    std::string ToString() const;
    bool operator==(const Box&) const = default;
};

} // namespace Tavo::MekLib
