#pragma once

#include "engine/math/Bounds.h"

namespace QudaPlatform::Samples {

using namespace Engine;

// The generator works in the frame of the instructions files: right-handed, y up, in centimetres. The standard camera
// sees the +z side of a model (its front) and the -x side (its left).
inline constexpr float STUD_PITCH = 0.8f;
inline constexpr float PLATE_HEIGHT = 0.32f;
inline constexpr float BRICK_HEIGHT = 3 * PLATE_HEIGHT;
inline constexpr float STUD_RADIUS = 0.24f;
inline constexpr float STUD_HEIGHT = 0.17f;

/// A rotation followed by a translation.
struct Pose {
    Vector3 Position;
    Quaternion Rotation;

    Pose Inverse() const { return {Rotation.Inverse() * -Position, Rotation.Inverse()}; }
    Matrix4x4 Matrix() const { return Matrix4x4::TRS(Position, Rotation, Vector3::One); }
    Vector3 Up() const { return Rotation * Vector3::Up; }

    friend Vector3 operator*(const Pose& pose, Vector3 point) { return pose.Position + pose.Rotation * point; }
    friend Bounds operator*(const Pose& pose, const Bounds& box) { return box.Transformed(pose.Matrix()); }
    friend Pose operator*(const Pose& outer, const Pose& inner) {
        return {outer * inner.Position, outer.Rotation * inner.Rotation};
    }
};

inline Quaternion Yaw(float degrees) { return Quaternion::AngleAxis(degrees, {0, 1, 0}); }

/// Lays +y along +z.
inline Quaternion UpToFront() { return Quaternion::AngleAxis(90, {1, 0, 0}); }

} // namespace QudaPlatform::Samples
